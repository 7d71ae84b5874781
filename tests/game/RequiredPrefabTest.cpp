// The references the game code uses without a check are required: each shipped prefab or scene
// sets them, and the same file with one of them emptied fails to load, naming the file and field.
// Likewise the components the game code needs on its own object (a mover's body, a mine's box).
#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace rs::test {
namespace {

// Checks on the shipped files that a load refuses an emptied reference or a missing component. Two
// parameterised suites share the helpers: each row names a file, an object path and a component,
// and its test parses the JSON, loads it unchanged, edits it in memory and expects an AssetError
// with a set wording. The unchanged load comes first, so that a later failure can be put down to
// the edit. FindObject and FindComponent return pointers into the parsed document, so a change
// made through them shows up in the next dump.
struct RequiredRow {
    const char* name;
    const char* file;    // a prefab or a scene, under the asset folder
    const char* object;  // a prefab: the path below its root ("" for the root); a scene: from a root
    const char* type;
    const char* field;
};

// gtest builds a new fixture for each row, so every row starts on its own Engine.
class RequiredPrefab : public ::testing::TestWithParam<RequiredRow> {
protected:
    Engine engine;  // prefabs load into it
};

// A search that starts at 0 and runs backwards can match only at 0, which makes this a prefix
// test: "scenes/Menu.json" passes, "prefabs/track/Mine.json" does not.
bool IsScene(const std::string& file) { return file.rfind("scenes/", 0) == 0; }

// The object at `path` (names, '/' between) in a prefab or scene document.
Json* FindObject(Json& doc, const std::string& path, bool scene) {
    // An empty path skips the loop and returns the document itself, which in a prefab file is the
    // root object. In a scene file it would be the whole scene, so the scene rows name an object.
    Json* at = &doc;
    for (std::size_t from = 0; from < path.size();) {
        std::size_t to = path.find('/', from);
        // For "Body/GunMount" the first turn has from 0 and to 4 and takes "Body"; the second has
        // from 5 and no further slash, takes "GunMount" and sets from to 13, the path's length,
        // which ends the loop.
        std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        Json* next = nullptr;
        // Only the first step in a scene searches "objects"; later steps, and every step in a
        // prefab, search "children". The loop does not stop at a match, so among siblings of one
        // name the last is taken.
        for (Json& child : (scene && at == &doc) ? doc["objects"] : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) return nullptr;
        at = next;
        from = to == std::string::npos ? path.size() : to + 1;
    }
    return at;
}

// The component `type` on the object at `path`.
Json* FindComponent(Json& doc, const std::string& path, const std::string& type, bool scene) {
    Json* at = FindObject(doc, path, scene);
    if (!at) return nullptr;
    // Here the first match wins, so if an object had two components of one type, only the first
    // would be looked at or edited.
    for (Json& c : (*at)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Builds a file's objects in a scene that is not live, so no component code runs.
void Load(const std::string& text, const std::string& file) {
    // The text comes from memory, so the file name is passed beside it for the error message. The
    // scratch scene goes away on return, and each call builds its objects anew.
    Scene scratch("Check", false);
    if (IsScene(file)) SceneLoader::LoadInto(scratch, JsonDoc::Parse(text, file));
    else SceneLoader::BuildPrefab(scratch, JsonDoc::Parse(text, file));
}

// The edited file must fail to load, naming the file first and saying what is wrong.
void ExpectLoadFailsSaying(const std::string& text, const std::string& file, const std::string& says) {
    try {
        // Only AssetError is caught below. Another exception type leaves this function and gtest
        // reports the test as failed, so a crash in parsing cannot pass for the expected refusal.
        Load(text, file);
        FAIL() << "loaded, though " << says;
    } catch (const AssetError& e) {
        std::string what = e.what();
        // Position 0 means the message opens with the file, as in "prefabs/track/Mine.json:".
        EXPECT_EQ(what.rfind(file + ":", 0), 0u) << what;
        EXPECT_NE(what.find(says), std::string::npos) << what;
    }
}

TEST_P(RequiredPrefab, TheShippedFileSetsItAndOneWithoutItFailsToLoad) {
    const RequiredRow& r = GetParam();
    std::ifstream in(Assets::Path(r.file));
    ASSERT_TRUE(in) << r.file;
    Json doc = Json::parse(in);
    Json* component = FindComponent(doc, r.object, r.type, IsScene(r.file));
    ASSERT_NE(component, nullptr) << r.type << " at '" << r.object << "'";
    // Without the key in the file, the [] below would add a new entry instead of emptying a set
    // one, and the test would say nothing about the shipped value.
    ASSERT_TRUE(component->contains(r.field)) << "the file sets " << r.field << " itself";
    EXPECT_NO_THROW(Load(doc.dump(2), r.file));

    Json& field = (*component)[r.field];
    // This is a reference into doc, so the dump below carries the change. The old value's kind
    // picks the empty form: an array becomes [], anything else null. For the MineMesh row the load
    // must then say "Mine._destroyMineMash is required".
    field = field.is_array() ? Json::array() : Json(nullptr);  // a list left empty, or a reference
    ExpectLoadFailsSaying(doc.dump(2), r.file, std::string(r.type) + "." + r.field + " is required");
}

// The lambda at the end turns a row's first column into the test's suffix. gtest accepts only
// letters, digits and underscores there and wants each name once per suite, so a new row needs a
// fresh name of that form.
INSTANTIATE_TEST_SUITE_P(
    Game, RequiredPrefab,
    ::testing::Values(
        RequiredRow{"BossLaser", "prefabs/bosses/DroneBoss.json", "", "DronBossShootLogic", "_laser"},
        RequiredRow{"BossMuzzle", "prefabs/bosses/DroneBoss.json", "", "DronBossShootLogic", "_muzzleFire"},
        RequiredRow{"BossDrones", "prefabs/bosses/DroneBoss.json", "", "DronBossManager", "_droneEnemy"},
        RequiredRow{"BossShotLogic", "prefabs/bosses/DroneBoss.json", "", "DronBossManager", "_shootLogic"},
        RequiredRow{"JumperWaves", "prefabs/bosses/JumpBoss.json", "", "BossManagerAniamtion", "_landWeapons"},
        RequiredRow{"DroneGun", "prefabs/enemies/Drone.json", "Body", "DroneShooter", "_gun"},
        RequiredRow{"DroneZone", "prefabs/enemies/Drone.json", "", "DroneMover", "_trigger"},
        RequiredRow{"DroneBoom", "prefabs/enemies/Drone.json", "Body", "DroneAnimator", "_boomParticles"},
        RequiredRow{"DroneLives", "prefabs/enemies/Drone.json", "Body", "DroneDestroyer", "_animator"},
        RequiredRow{"ShooterBody", "prefabs/enemies/Shooter.json", "", "EnemyAnimator", "_destroyObj"},
        RequiredRow{"WalkerSound", "prefabs/enemies/Walker.json", "", "EnemyMoveAnimator", "_sourseExplouseion"},
        RequiredRow{"WalkerLives", "prefabs/enemies/Walker.json", "", "EnemyDestroyer", "_animator"},
        RequiredRow{"DroneGunBack", "prefabs/enemies/Drone.json", "Body/GunMount", "Gun", "_backPoint"},
        RequiredRow{"BossBeamStart", "prefabs/bosses/DroneBoss.json", "Laser", "Laser", "_muzzlePoint"},
        RequiredRow{"BossBeamAim", "prefabs/bosses/DroneBoss.json", "Laser", "Laser", "_backPoint"},
        RequiredRow{"HeartBurst", "prefabs/level/Heart.json", "", "GetAnimation", "_particleSystem"},
        RequiredRow{"TargetBar", "prefabs/level/Target.json", "", "Target", "_healthFill"},
        RequiredRow{"GrenadeBlast", "prefabs/enemies/Grenade.json", "", "Grenade", "_blast"},
        RequiredRow{"MineMesh", "prefabs/track/Mine.json", "", "Mine", "_destroyMineMash"},
        RequiredRow{"KegBoom", "prefabs/track/Keg.json", "", "Keg", "_boomParticle"},
        RequiredRow{"PlatformNext", "prefabs/track/PlatformSection.json", "", "PlatformGenerator", "_generationObject"},
        RequiredRow{"ShieldDoubleTap", "prefabs/ui/LevelUI.json", "HUD/Shield/Control", "DoubleClickController", "_guideButton"},
        RequiredRow{"BoulderDust", "prefabs/track/Boulder.json", "", "FallBoom", "_fallParticlesEffect"},
        RequiredRow{"BoulderSound", "prefabs/track/Boulder.json", "", "FallBoom", "_audio"},
        RequiredRow{"MenuSkyClips", "scenes/Menu.json", "Main Camera", "FonChanger", "_animation"},
        RequiredRow{"RoadBridge", "scenes/Survival.json", "RoadGenerator", "RoadGenerator", "_bridge"},
        RequiredRow{"RoadSky", "scenes/Survival.json", "RoadGenerator", "RoadGenerator", "_changerFon"},
        RequiredRow{"RoadScore", "scenes/Survival.json", "RoadGenerator", "RoadGenerator", "_survivalLogic"},
        RequiredRow{"SurvivalLevel", "scenes/Survival.json", "Level", "SurvivalLogic", "_level"},
        RequiredRow{"SurvivalInterface", "scenes/Survival.json", "Level", "SurvivalLogic", "_survivalUI"},
        RequiredRow{"SurvivalMusic", "scenes/Survival.json", "Level", "SurvivalLogic", "_levelAudioSource"},
        RequiredRow{"SurvivalContinue", "scenes/Survival.json", "Level", "SurvivalLogic", "_continueButton"},
        RequiredRow{"SurvivalKills", "scenes/Survival.json", "Level", "SurvivalUI", "_killsCount"},
        RequiredRow{"HeroGun", "prefabs/heroes/Hero0.json", "Zone", "ShootLogic", "_gun"},
        RequiredRow{"WalkerAim", "prefabs/enemies/Walker.json", "", "EnemyMover", "_moverLogic"},
        RequiredRow{"FlightCamera", "scenes/Level7.json", "Flight7A/PlaneCamera", "PlaneCamera", "_target"},
        RequiredRow{"FlightTimeline", "scenes/Level7.json", "Flight7A", "FlightSection", "_timeLine"},
        RequiredRow{"FlightPlane", "scenes/Level7.json", "Flight7A", "FlightSection", "_planeMover"},
        RequiredRow{"FlightSeat", "scenes/Level7.json", "Flight7A", "FlightSection", "_seat"}),
    [](const ::testing::TestParamInfo<RequiredRow>& info) { return std::string(info.param.name); });

// A row takes out a whole component where RequiredRow empties one field. Both type and need are
// looked up at the same object path.
struct NeededRow {
    const char* name;
    const char* file;
    const char* object;  // as in RequiredRow
    const char* type;    // the component that needs
    const char* need;    // the component it needs on its object, taken out of the file
};

// A fixture of its own, because TestWithParam is bound to one row type.
class NeededOnItsObject : public ::testing::TestWithParam<NeededRow> {
protected:
    Engine engine;
};

TEST_P(NeededOnItsObject, TheShippedFileHasItAndOneWithoutItFailsToLoad) {
    const NeededRow& r = GetParam();
    std::ifstream in(Assets::Path(r.file));
    ASSERT_TRUE(in) << r.file;
    Json doc = Json::parse(in);
    // The dependent component must be there too; with it absent, taking out the other one would
    // give the loader nothing to complain about.
    ASSERT_NE(FindComponent(doc, r.object, r.type, IsScene(r.file)), nullptr) << r.type << " at '" << r.object << "'";
    Json* need = FindComponent(doc, r.object, r.need, IsScene(r.file));
    ASSERT_NE(need, nullptr) << "the file puts a " << r.need << " beside the " << r.type;
    EXPECT_NO_THROW(Load(doc.dump(2), r.file));

    // The result can be dereferenced unchecked, since two components were just found through the
    // same path.
    Json& list = (*FindObject(doc, r.object, IsScene(r.file)))["components"];
    // std::find compares by value, and need points at an element of this list, so there is a match
    // to erase. The erase leaves need pointing at a removed place, so it must not be used
    // afterwards; the message below is built from the row instead.
    list.erase(std::find(list.begin(), list.end(), *need));
    ExpectLoadFailsSaying(doc.dump(2), r.file, std::string(r.type) + " needs a " + r.need + " on its object");
}

// HeroBody and HeroAnimationBody take the same Rigidbody off the same object but look for
// different texts, one naming HeroMover and one ManagerAnimation. A single error message therefore
// has to list both components that miss it.
INSTANTIATE_TEST_SUITE_P(
    Game, NeededOnItsObject,
    ::testing::Values(NeededRow{"HeroBody", "prefabs/heroes/Hero0.json", "", "HeroMover", "Rigidbody"},
                      NeededRow{"HeroAnimationBody", "prefabs/heroes/Hero0.json", "", "ManagerAnimation", "Rigidbody"},
                      NeededRow{"ShotBody", "prefabs/level/HeroBullet.json", "", "Bullet", "Rigidbody"},
                      NeededRow{"WalkerBody", "prefabs/enemies/Walker.json", "", "EnemyMover", "Rigidbody"},
                      NeededRow{"DroneBody", "prefabs/enemies/Drone.json", "", "DroneMover", "Rigidbody"},
                      NeededRow{"DroneBossBody", "prefabs/bosses/DroneBoss.json", "", "DronBossMover", "Rigidbody"},
                      NeededRow{"JumperBody", "prefabs/bosses/JumpBoss.json", "", "BossBehavior_1", "Rigidbody"},
                      NeededRow{"CutSceneHeroBody", "scenes/Level10.json", "CutScene/Actors/Scout", "HeroCatController", "Rigidbody"},
                      NeededRow{"CutSceneBruteBody", "scenes/Level10.json", "CutScene/Actors/Brute", "BossCatController", "Rigidbody"},
                      NeededRow{"MineBox", "prefabs/track/Mine.json", "", "Mine", "BoxCollider"},
                      NeededRow{"KegBox", "prefabs/track/Keg.json", "", "Keg", "BoxCollider"},
                      NeededRow{"BoulderBody", "prefabs/track/Boulder.json", "", "FallBoom", "Rigidbody"},
                      NeededRow{"PlaneBody", "scenes/Level7.json", "Flight7A/Plane", "PlaneMover", "Rigidbody"}),
    [](const ::testing::TestParamInfo<NeededRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
