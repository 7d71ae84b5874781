// The authored content: every hero of the roster has a complete prefab whose animator binds, the
// sound slots name real recipes, pickups play the sound of their kind, the camera follows.
#include "LevelFixture.h"

#include "engine/audio/AudioClips.h"
#include "engine/core/AssetRoot.h"
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include <set>
#include "engine/render/MeshRenderer.h"
#include "game/level/GetAnimation.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Shield.h"
#include "game/level/ShootLogic.h"
#include "game/level/Teleport.h"
#include "game/level/ThingsCounter.h"
#include "game/level/Tag.h"
#include "game/level/Trigger.h"
#include "game/level/Gun.h"

namespace rs::test {
namespace {

using ContentTest = LevelFixture;

// Loads Hero0 to Hero3 and looks their parts up by child name, so renaming Model, Zone, GunMount,
// SideR, SideL or the body parts in a prefab breaks this test. Each hero's look is gathered as a
// string in a set, which shows at the end whether two are alike.
TEST_F(ContentTest, EveryRosterHeroHasACompletePrefab) {
    std::set<std::string> looks;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Heroes stay in the scene through the loop, so they are placed 10 apart, at x 0, 10, 20
        // and 30.
        GameObject* h = Instantiate(Assets::Prefab("prefabs/heroes/Hero" + std::to_string(i) + ".json"), {float(i) * 10, 1, 0},
                                    glm::quat(1, 0, 0, 0));
        EXPECT_EQ(h->tag(), "Player");
        for (bool present : {h->GetComponent<HeroMover>() != nullptr, h->GetComponent<HeroDestroyer>() != nullptr,
                             h->GetComponent<Shield>() != nullptr, h->GetComponent<ManagerAnimation>() != nullptr,
                             h->GetComponent<ThingsCounter>() != nullptr, h->GetComponent<Rigidbody>() != nullptr})
            EXPECT_TRUE(present);
        auto* anim = h->transform().Find("Model")->gameObject().GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->hasController());
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(anim->bindErrors().empty()) << anim->bindErrors().front();
        EXPECT_NE(h->transform().Find("Zone")->gameObject().GetComponent<ShootLogic>(), nullptr);
        EXPECT_NE(h->transform().Find("GunMount")->gameObject().GetComponent<Gun>(), nullptr);
        EXPECT_EQ(h->transform().Find("SideR")->gameObject().GetComponent<Trigger>()->index, 1);
        EXPECT_EQ(h->transform().Find("SideL")->gameObject().GetComponent<Trigger>()->index, -1);
        // Each hero looks different: its torso colour and headgear.
        Transform* head = h->transform().Find("Model/Body/Head");
        std::string look = h->transform().Find("Model/Body/Torso")->gameObject().GetComponent<MeshRenderer>()->material;
        // The look is the torso material followed by the names of the head's children, joined with
        // slashes. Child order counts, so the same headgear listed in another order would pass as
        // a different look.
        for (Transform* c : head->children()) look += "/" + c->gameObject().name();
        looks.insert(look);
    }
    // A set drops duplicates, so two heroes with the same look would leave 3.
    EXPECT_EQ(looks.size(), 4u);
}

// The hero's side and firing volumes sit on a layer of their own so that pickups, bullets and
// enemies' sight volumes (which only the body answers to) cost them nothing. They must still meet
// everything their receivers act on that the body meets: ramps, stop spots, enemies, kegs and
// untagged solids (walls), in every prefab and scene.
TEST_F(ContentTest, TheHerosVolumesMeetWhatTheyActOnWhereverTheBodyDoes) {
    GameObject* h = Instantiate(Assets::Prefab("prefabs/heroes/Hero0.json"), {0, 1, 0}, glm::quat(1, 0, 0, 0));
    const int body = h->layer();
    std::vector<int> volumes;
    for (const char* name : {"SideR", "SideL", "Zone"}) volumes.push_back(h->transform().Find(name)->gameObject().layer());
    for (int v : volumes) {
        // The first half of the rule: none of the volumes may meet these layers.
        for (const char* other : {"Pickup", "Bullet", "EnemyZone", "Player"})
            EXPECT_FALSE(phys::PhysicsLayers::Collide(v, phys::PhysicsLayers::FromName(other))) << other;
    }
    const std::set<std::string> actedOn = {Tag::Jump, Tag::StopSpot, Tag::Enemy, Tag::Barrel};
    int seen = 0;
    // Needs a named std::function because it calls itself for nested objects. For each object it
    // works out tag, layer and colliders, and checks the volumes only where the body would meet
    // that object.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o, const std::string& file) {
        // A file that fails to parse arrives as a discarded value, which is not an object, so it
        // is skipped here without an exception.
        if (!o.is_object()) return;
        const std::string tag = o.value("tag", std::string(Tag::Untagged));
        const int layer = o.value("layer", 0);
        bool solid = false, any = false;
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            std::string type = c.value("type", "");
            if (type.size() > 8 && type.compare(type.size() - 8, 8, "Collider") == 0) {
                // Matches any component type that ends in Collider with something before it: for
                // BoxCollider the last 8 of its 11 letters are compared.
                any = true;
                // One collider that is not a trigger makes the object solid, and a missing
                // isTrigger counts as not a trigger.
                solid = solid || !c.value("isTrigger", false);
            }
        }
        // Tagged objects count with any collider, triggers included, since ramps and stop spots
        // matter either way. Untagged ones count only when solid, which leaves out plain trigger
        // areas.
        if (any && (actedOn.count(tag) || (tag == Tag::Untagged && solid)) && phys::PhysicsLayers::Collide(body, layer)) {
            ++seen;
            for (int v : volumes)
                EXPECT_TRUE(phys::PhysicsLayers::Collide(v, layer)) << file << ": " << o.value("name", "?") << " (" << tag << ")";
        }
        // Both keys are tried at every level, so nested children and the object list of a scene go
        // through the same walk. A missing key gives an empty array and ends the recursion.
        for (const char* key : {"children", "objects"})
            for (const auto& child : o.value(key, nlohmann::json::array())) walk(child, file);
    };
    for (const char* dir : {"prefabs", "scenes"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(AssetRoot() + "/" + dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            walk(nlohmann::json::parse(in, nullptr, false), e.path().filename().string());
        }
    // Without this the test would pass when the walk finds nothing, for example after a change to
    // the file format.
    EXPECT_GT(seen, 30);
}

TEST_F(ContentTest, EverySoundSlotNamesARecipe) {
    GameObject* go = GameObject::Create("Sounds");
    auto* list = go->AddComponent<SoundList>();
    const TypeInfo& t = SoundList::StaticType();
    // Pins the number of slots, so adding or removing one means updating this figure.
    EXPECT_EQ(t.fields.size(), 21u);
    for (const FieldInfo& f : t.fields) {
        // The reflected address is read as a std::string without a type check, so every field of
        // SoundList has to be a string.
        const std::string& name = *static_cast<std::string*>(f.address(*list));
        EXPECT_NE(SoundList::Clip(name), nullptr) << f.name << " -> " << name;
    }
}

TEST_F(ContentTest, PickupsPlayTheSoundOfTheirKindOnTheirSource) {
    struct Row {
        const char* prefab;
        const char* clip;
        const char* source;
    };
    Audio::Init(Audio::Mode::Silent);
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(2);
    // The heart and the shield pickup share the Mine source, while the crystal has its own.
    for (Row r : {Row{"Crystal", "CrystalCrush", "Crystal"}, Row{"Heart", "Up", "Mine"},
                  Row{"ShieldPickup", "AppearanceShield", "Mine"}}) {
        SCOPED_TRACE(r.prefab);
        GameObject* p = Put(r.prefab, {10, 1, 0});
        // Taken while the pickup still exists, so that its removal shows after the next frame.
        Ref<GameObject> ref(p);
        // Starts from an empty record, so the last entry read below belongs to this pickup and not
        // to the row before.
        Audio::Silent()->ClearPlays();
        p->GetComponent<GetAnimation>()->PlayGetAnimation();
        Frames(1);
        EXPECT_FALSE(ref) << "the pickup is gone";
        ASSERT_FALSE(Audio::Silent()->plays().empty());
        EXPECT_EQ(Audio::Silent()->plays().back().clip, r.clip);
        // The clip name alone does not tell where it was played. Comparing voices ties the play to
        // the named child of the level's audio object.
        VoiceId v = m.audio->transform().Find(r.source)->gameObject().GetComponent<AudioSource>()->voice();
        EXPECT_EQ(Audio::Silent()->plays().back().voice, v);
    }
}

TEST_F(ContentTest, CameraFollowsAllForwardMotionAndAFifthOfTheSideways) {
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(60);
    hero().transform().setPosition({2.5f, hero().transform().position().y, hero().transform().position().z});
    Frames(2);
    glm::vec3 h = hero().transform().position();
    glm::vec3 c = m.camera->transform().position();
    // A fifth of the hero's 2.5 sideways is 0.5, while z keeps the full forward motion at 8.5
    // behind the hero.
    EXPECT_NEAR(c.x, 2.5f / 5, 0.05);
    EXPECT_NEAR(c.z, h.z - 8.5f, 0.4);
    float pitch = m.camera->transform().eulerAngles().x;
    EXPECT_GT(pitch, 10);
    EXPECT_LT(pitch, 40);
    m.camera->GetComponent<CameraController>()->FnishAnimationPlay();
    glm::vec3 stopped = m.camera->transform().position();
    Frames(30);
    // Compared exactly: after the call above the camera may not drift at all in 30 frames.
    EXPECT_EQ(m.camera->transform().position(), stopped);
}

TEST_F(ContentTest, ShieldActivationsOfAContinuedHeroAreCountedButNotTheFreeContinueShield) {
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(30);
    KillHero();
    level().Contiune();
    EXPECT_EQ(PlayerData::GetPlayerData().ShieldUseCount(), 0) << "the continue's own shield is free";
    Frames(200);
    // The crystal is added before the shield is asked for. The count was 0 after the continue, so
    // the 1 below comes from this request.
    PlayerData::GetPlayerData().AddElectroCrystal(1);
    EXPECT_EQ(level().ShieldRequest(), -1);
    EXPECT_EQ(PlayerData::GetPlayerData().ShieldUseCount(), 1);
}

TEST_F(ContentTest, TeleportMovesWhateverEntersToItsEndPoint) {
    Audio::Init(Audio::Mode::Silent);
    GameObject* end = GameObject::Create("End");
    end->transform().setPosition({0, 2, 100});
    GameObject* gate = GameObject::Create("Gate");
    // The gate stays inactive while it is put together, so the end point is already set when it
    // becomes active.
    gate->SetActive(false);
    gate->AddComponent<AudioSource>();
    gate->AddComponent<Teleport>()->_endPoint = end;
    gate->SetActive(true);
    // The tag makes no difference: hero, bullet and enemy are all moved.
    for (const char* tag : {"Player", "Bullet", "Enemy"}) {
        GameObject* body = GameObject::Create("Body");
        body->setTag(tag);
        body->AddComponent<Rigidbody>();
        GameObject* part = GameObject::Create("Part", &body->transform());
        // The collider sits on a child, while the Rigidbody is on the parent. The gate has to move
        // the whole body, so the parent's position is checked.
        Collider* c = part->AddComponent<BoxCollider>();
        // Cleared for each body, so exactly one play has to come from each entry.
        Audio::Silent()->ClearPlays();
        gate->GetComponent<Teleport>()->OnTriggerEnter(*c);
        EXPECT_EQ(body->transform().position(), glm::vec3(0, 2, 100)) << tag;
        ASSERT_EQ(Audio::Silent()->plays().size(), 1u);
        EXPECT_EQ(Audio::Silent()->plays()[0].clip, "Teleport");
    }
}

}  // namespace
}  // namespace rs::test
