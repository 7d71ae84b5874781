// The references the game code uses without a check are required: each shipped prefab sets them,
// and the same prefab with one of them emptied fails to load, naming its file and the field.
#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace rs::test {
namespace {

struct RequiredRow {
    const char* name;
    const char* prefab;  // under the asset folder
    const char* object;  // path below the prefab's root ("" for the root)
    const char* type;
    const char* field;
};

class RequiredPrefab : public ::testing::TestWithParam<RequiredRow> {
protected:
    Engine engine;  // prefabs load into it
};

// The component `type` on the object at `path` (names, '/' between) under `obj`.
Json* FindComponent(Json& obj, const std::string& path, const std::string& type) {
    Json* at = &obj;
    for (std::size_t from = 0; from < path.size();) {
        std::size_t to = path.find('/', from);
        std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        Json* next = nullptr;
        for (Json& child : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) return nullptr;
        at = next;
        from = to == std::string::npos ? path.size() : to + 1;
    }
    for (Json& c : (*at)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

TEST_P(RequiredPrefab, TheShippedPrefabSetsItAndOneWithoutItFailsToLoad) {
    const RequiredRow& r = GetParam();
    std::ifstream in(Assets::Path(r.prefab));
    ASSERT_TRUE(in) << r.prefab;
    Json doc = Json::parse(in);
    Json* component = FindComponent(doc, r.object, r.type);
    ASSERT_NE(component, nullptr) << r.type << " at '" << r.object << "'";
    ASSERT_TRUE(component->contains(r.field)) << "the prefab sets " << r.field << " itself";
    EXPECT_NO_THROW(Assets::Prefab(r.prefab));

    (*component)[r.field] = nullptr;
    Scene scratch("Broken", false);
    try {
        SceneLoader::BuildPrefab(scratch, JsonDoc::Parse(doc.dump(2), r.prefab));
        FAIL() << "loaded without " << r.field;
    } catch (const AssetError& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind(std::string(r.prefab) + ":", 0), 0u) << what;
        EXPECT_NE(what.find(std::string(r.type) + "." + r.field + " is required"), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Game, RequiredPrefab,
    ::testing::Values(
        RequiredRow{"BossLaser", "prefabs/bosses/DroneBoss.json", "", "DronBossShootLogic", "_laser"},
        RequiredRow{"BossMuzzle", "prefabs/bosses/DroneBoss.json", "", "DronBossShootLogic", "_muzzleFire"},
        RequiredRow{"BossDrones", "prefabs/bosses/DroneBoss.json", "", "DronBossManager", "_droneEnemy"},
        RequiredRow{"BossShotLogic", "prefabs/bosses/DroneBoss.json", "", "DronBossManager", "_shootLogic"},
        RequiredRow{"DroneGun", "prefabs/enemies/Drone.json", "Body", "DroneShooter", "_gun"},
        RequiredRow{"DroneZone", "prefabs/enemies/Drone.json", "", "DroneMover", "_trigger"},
        RequiredRow{"DroneBoom", "prefabs/enemies/Drone.json", "Body", "DroneAnimator", "_boomParticles"},
        RequiredRow{"DroneLives", "prefabs/enemies/Drone.json", "Body", "DroneDestroyer", "_animator"},
        RequiredRow{"ShooterBody", "prefabs/enemies/Shooter.json", "", "EnemyAnimator", "_destroyObj"},
        RequiredRow{"WalkerSound", "prefabs/enemies/Walker.json", "", "EnemyMoveAnimator", "_sourseExplouseion"},
        RequiredRow{"WalkerLives", "prefabs/enemies/Walker.json", "", "EnemyDestroyer", "_animator"},
        RequiredRow{"GrenadeBlast", "prefabs/enemies/Grenade.json", "", "Grenade", "_blast"}),
    [](const ::testing::TestParamInfo<RequiredRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
