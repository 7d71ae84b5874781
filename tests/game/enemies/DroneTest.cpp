// Drones: the shared zone shift, drift bands, the ground probe, following and tilting, firing
// every 2 s, death by bullets and by any solid contact, and the explosion.
#include "EnemyFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "game/GameStatics.h"
#include "game/enemies/DroneAnimator.h"
#include "game/enemies/DroneDestroyer.h"
#include "game/enemies/DroneMover.h"
#include "game/enemies/DroneShooter.h"
#include "game/level/HeroMover.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Trigger.h"
#include "game/level/Gun.h"

#include <cmath>

namespace rs::test {
namespace {

// Builds drones and a hero in code, so each test controls positions, wiring and timing itself.
// Contacts are mostly delivered by calling OnTriggerEnter directly, and time passes only through
// Frames and Seconds.
class Drones : public FlyerWorld {
protected:
    // Cached prefabs are dropped before the base class takes the world down. The override hides
    // the base version, so that has to be called by hand.
    void TearDown() override {
        Assets::ClearPrefabs();
        FlyerWorld::TearDown();
    }

    // A hero stand-in the drones find through the level: tagged "Player", on a kinematic body so
    // that it stays where the test moves it by hand.
    GameObject* MakeHero(glm::vec3 pos) {
        // Creates the level as well, so a test that needs a hero does not also call MakeLevel.
        Level* level = MakeLevel();
        GameObject* h = GameObject::Create("Hero");
        h->setTag(Tag::Player);
        h->transform().setPosition(pos);
        auto* body = h->AddComponent<Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        auto* anim = h->AddComponent<ManagerAnimation>();
        anim->_animator = AddAnimator(h, "Hero");
        auto* mover = h->AddComponent<HeroMover>();
        mover->_destroyer = h->AddComponent<HeroDestroyer>();
        mover->_managerAnimation = anim;
        level->SetHero(h);
        return h;
    }

    // Plain pointers into the scene, which own nothing. Once a drone may have been destroyed they
    // must not be followed, so tests about death take a Ref first and ask that.
    struct Drone {
        GameObject* go;
        DroneMover* mover;
        GameObject* zone;
        DroneShooter* shooter;
        DroneDestroyer* destroyer;
        DroneAnimator* animator;
        GameObject* sound;
    };
    // The drone as its prefab builds it, in code: a body on the root, a trigger zone reaching
    // back towards the hero, and a gun firing towards -z (only when the zone lets it).
    Drone MakeDrone(glm::vec3 pos) {
        Drone d{};
        d.go = GameObject::Create("Drone");
        d.go->transform().setPosition(pos);
        auto* rb = d.go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        // Physics cannot turn the body, so a tilt seen in a test comes from the drone's scripts.
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        GameObject* body = GameObject::Create("Body", &d.go->transform());
        body->setTag(Tag::Enemy);
        auto* box = body->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({1, 0.5f, 1});
        d.animator = body->AddComponent<DroneAnimator>();
        d.destroyer = body->AddComponent<DroneDestroyer>();
        // Two lives, which the bullet test uses up with exactly two hits.
        d.destroyer->_countLifes = 2;
        d.destroyer->_animator = d.animator;
        // Has to come before the next line, which reads the sound source from the animator.
        Explosion(*d.animator, *d.go);
        d.sound = &d.animator->_sourseExplouseion->gameObject();
        d.shooter = body->AddComponent<DroneShooter>();
        // One template serves each drone of a test. It is parked inactive far below the scene and
        // renamed so that Shots can recognise its copies.
        if (!bulletTpl) {
            bulletTpl = MakeBullet({0, -50, 0}, {}, true, Tag::EnemyBullet);
            bulletTpl->setName("DroneShot");
            bulletTpl->SetActive(false);
        }
        // Clear of the body box: an enemy bullet ends on anything tagged "Enemy".
        GameObject* gunGo = GameObject::Create("Gun", &body->transform());
        // The body box reaches 0.5 from its centre, so this leaves 0.3 between the box and the
        // gun.
        gunGo->transform().setLocalPosition({0, 0, -0.8f});
        Gun* gun = ArmGun(gunGo, bulletTpl, {0, 0, -0.3f});
        // Longer than the firing test's 6.1 seconds, so no shot expires on its own and the number
        // of bullets equals the number fired.
        gun->_bulletLifeTime = 10;
        d.shooter->_gun = gun;
        d.zone = GameObject::Create("Zone", &d.go->transform());
        // This offset is the -20 in the zone positions that the shift test expects.
        d.zone->transform().setLocalPosition({0, 0, -20});
        d.mover = d.go->AddComponent<DroneMover>();
        d.mover->_trigger = d.zone;
        d.mover->_flyDistanceX = 2;
        return d;
    }
    // Counts live copies of the shot template. The template itself is left out, and so are bullets
    // already marked for destruction but not yet removed.
    int Shots() const {
        int n = 0;
        for (auto& o : engine->scene().objects())
            if (o->name() == "DroneShot" && o.get() != bulletTpl && !o->isDestroying()) ++n;
        return n;
    }
    // Null until the first MakeDrone. Each test gets a new fixture object, so no template is
    // carried over from an earlier world.
    GameObject* bulletTpl = nullptr;
};

// The shift is a static shared by the drones: each one that stays moves its zone by the current
// value and lowers it by 3. Drone 5 has its zone at 90 - 20 - 15 = 55. The seventh finds -18,
// removes itself and leaves the value unchanged.
TEST_F(Drones, SuccessiveDronesShiftTheirZonesUntilTheSeventhRemovesItself) {
    Log::StartCapture();
    std::vector<Drone> drones;
    for (int i = 0; i < 7; ++i) drones.push_back(MakeDrone({0, 5, 40.0f + 10 * i}));
    std::vector<Ref<GameObject>> refs;
    for (auto& d : drones) refs.emplace_back(d.go);
    Frames(1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Stops before the raw zone pointer is used, which would dangle if the drone had removed
        // itself.
        ASSERT_TRUE(refs[i].get());
        EXPECT_FLOAT_EQ(drones[i].zone->transform().position().z, 40.0f + 10 * i - 20 - 3.0f * i);
    }
    EXPECT_FALSE(refs[6].get()) << "the seventh starts below the restriction";
    EXPECT_FLOAT_EQ(DroneMover::DeltaDistance, -18);
    EXPECT_TRUE(Log::ContainsCaptured("Distance: -15"));
    EXPECT_TRUE(Log::ContainsCaptured("DIE"));
    Log::StopCapture();
    // The shift outlives the drones, so without this the next one would also find -18 and remove
    // itself.
    rs::ResetStatics();
    Drone again = MakeDrone({0, 5, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(again.zone->transform().position().z, -20) << "after a reset the next drone starts at 0";
}

TEST_F(Drones, BornActionHearsEachDroneThatStays) {
    std::vector<DroneMover*> born;
    DroneMover::BornDroneAction += [&](DroneMover* m) { born.push_back(m); };
    // Leaves room for one drone. The first still fits at -15, and the second meets -18, goes away
    // and must not be announced.
    DroneMover::DeltaDistance = -15;
    Drone a = MakeDrone({0, 5, 0});
    MakeDrone({0, 5, 10});
    Frames(1);
    ASSERT_EQ(born.size(), 1u);
    EXPECT_EQ(born[0], a.mover);
}

TEST_F(Drones, InitialDriftIsAFewTenthsEitherWay) {
    std::vector<Drone> drones;
    // The drones start at the centre of the band, x 0 and y 5. The band check in the first frame
    // then has nothing to correct, and the drift read below is the one they began with.
    for (int i = 0; i < 6; ++i) drones.push_back(MakeDrone({0, 5, float(i)}));
    Frames(1);
    for (Drone& d : drones) {
        glm::vec3 f = d.mover->MoveForce();
        for (float v : {f.x, f.y}) {
            float a = std::abs(v);
            // The two directions have different ranges, 0.3 to 0.6 upwards or right and 0.4 to 0.7
            // the other way, each with 0.01 of slack. A drift near zero, which would leave a drone
            // hanging still, fits neither.
            EXPECT_TRUE((v > 0 && a >= 0.29f && a <= 0.61f) || (v < 0 && a >= 0.39f && a <= 0.71f)) << v;
        }
        EXPECT_EQ(f.z, 0);
    }
}

// One starting position and the drift it must lead to. A NAN minimum means that axis is not
// checked, because its drift stays random.
struct BandCase {
    const char* name;
    glm::vec3 pos;
    float minX, maxX;  // expected drift x after one frame (NAN: unchanged)
    float minY, maxY;
};

class DroneBands : public Drones, public ::testing::WithParamInterface<BandCase> {};

TEST_P(DroneBands, DriftTurnsBackAtTheBandEdges) {
    const BandCase& c = GetParam();
    Drone d = MakeDrone(c.pos);
    Frames(1);  // start-up and the first band check
    glm::vec3 f = d.mover->MoveForce();
    // NAN never compares equal to anything, itself included, so it has to be detected with isnan.
    if (!std::isnan(c.minX)) {
        EXPECT_GE(f.x, c.minX - 1e-5f);
        EXPECT_LE(f.x, c.maxX + 1e-5f);
    }
    if (!std::isnan(c.minY)) {
        EXPECT_GE(f.y, c.minY - 1e-5f);
        EXPECT_LE(f.y, c.maxY + 1e-5f);
    }
}

// Band: x within ±2, y within 5 ± 1; far below is under 5 − 2.3.
INSTANTIATE_TEST_SUITE_P(
    Edges, DroneBands,
    ::testing::Values(BandCase{"RightOfBand", {2.5f, 5, 0}, -0.9f, -0.1f, NAN, NAN},
                      BandCase{"LeftOfBand", {-2.5f, 5, 0}, 0.1f, 0.9f, NAN, NAN},
                      BandCase{"AboveBand", {0, 6.5f, 0}, NAN, NAN, -0.6f, -0.4f},
                      BandCase{"BelowBand", {0, 3.5f, 0}, NAN, NAN, 0.4f, 0.6f},
                      BandCase{"FarBelowClimbsFast", {0, 2.5f, 0}, NAN, NAN, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger volume over the road (the hero's firing zone, under a drone that holds its distance
// ahead) hides the road from a probe above it: the band stays where it started. A drone given
// its own band still comes down to it; one left at the default hangs at 5.
TEST_F(Drones, AHiddenRoadLeavesTheBandWhereTheSceneSetIt) {
    GameObject* ground = GameObject::Create("Ground");
    ground->setTag(Tag::Road);
    // A box 1 high centred at -0.5 puts the road surface at y 0. The zone below fills y 0 to 2, so
    // a probe from height 7 meets the zone first.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({20, 1, 200});
    GameObject* zone = GameObject::Create("FiringZone");
    zone->transform().setPosition({0, 1, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->setSize({20, 2, 200});
    box->setIsTrigger(true);
    zone->AddComponent<Rigidbody>()->setIsKinematic(true);
    MakeHero({0, 1, -60});
    Drone own = MakeDrone({-5, 7, 0});
    own.mover->_heightOverRoad = 1.3f;
    own.mover->_flyHeight = 1.3f;
    Drone plain = MakeDrone({5, 7, 0});
    // Narrows the band to 0.35 either side of its centre, which the 0.36 tolerances on the final
    // heights follow.
    for (Drone* d : {&own, &plain}) d->mover->_flyDiapasoneY = 0.35f;
    // Coming down from 7 to 1.3 is 5.7 units. At the slowest correcting drift of 0.4 per second
    // that takes just over 14 seconds, so 16 lets both drones settle.
    Seconds(16);
    EXPECT_NEAR(own.mover->FlyHeight(), 1.3f, 1e-2);  // inside the volume it sees the road: the same band
    EXPECT_NEAR(own.go->transform().position().y, 1.3f, 0.36f);
    EXPECT_FLOAT_EQ(plain.mover->FlyHeight(), 5.0f);
    EXPECT_NEAR(plain.go->transform().position().y, 5.0f, 0.36f);
}

// The ledge surface is at 1.5 + 0.5 = 2, so a tagged one puts the band centre at 2 + 7 = 9.
// Without the tag the same box is ignored and the default 5 remains.
TEST_F(Drones, GroundProbeSettlesSevenAboveTheRoadOnly) {
    for (bool road : {true, false}) {
        SCOPED_TRACE(road);
        GameObject* ground = GameObject::Create("Ground");
        if (road) ground->setTag(Tag::Road);
        ground->transform().setPosition({0, -0.5f + (road ? 0 : 100), 0});
        ground->AddComponent<BoxCollider>()->setSize({6, 1, 60});
        GameObject* ground2 = GameObject::Create("Ledge");
        if (road) ground2->setTag(Tag::Road);
        ground2->transform().setPosition({50, 1.5f, 0});  // x = 50: under the second drone
        ground2->AddComponent<BoxCollider>()->setSize({6, 1, 60});
        MakeHero({0, 1, -30});
        Drone d = MakeDrone({50, 9, 0});
        // The drone stands at x 50, so the sideways band is widened to keep the drift from turning
        // it back.
        d.mover->_flyDistanceX = 100;
        Frames(3);
        EXPECT_NEAR(d.mover->FlyHeight(), road ? 9.0f : 5.0f, 1e-3);
        rs::Destroy(ground);
        rs::Destroy(ground2);
        rs::Destroy(d.go);
        // Destroyed objects go during a frame, so this clears the first round's boxes before the
        // second round probes for ground.
        Frames(1);
    }
}

TEST_F(Drones, AFarBelowDroneClimbsAtThreeUnitsPerSecond) {
    MakeHero({0, 1, -30});
    Drone d = MakeDrone({0, 1, 0});
    // Lets the drone start up and begin climbing before the height is measured. The 30 frames at
    // 60 per second last half a second, so 3 units per second gives 1.5. It ends near 2.6, still
    // under the 2.7 where the fast climb stops.
    Frames(2);
    float y0 = d.go->transform().position().y;
    Frames(30);
    EXPECT_NEAR(d.go->transform().position().y - y0, 1.5f, 0.1f);
}

TEST_F(Drones, UntriggeredDroneNeverFollowsNorFires) {
    GameObject* h = MakeHero({0, 1, 0});
    Drone d = MakeDrone({0, 5, 40});
    Frames(1);
    // Five seconds is longer than two shot intervals, so a gun that was armed by mistake would
    // have fired. The zone here has no Trigger component, so nothing can arm it.
    for (int i = 0; i < 300; ++i) {
        h->transform().setPosition({0, 1, float(i) * 0.05f});
        Frames(1);
    }
    EXPECT_FALSE(d.mover->CanMove());
    EXPECT_FALSE(d.shooter->CanShoot());
    EXPECT_EQ(Shots(), 0);
    EXPECT_NEAR(d.go->transform().position().z, 40, 1e-3);
}

TEST_F(Drones, TriggeredDroneLeavesItsParentKeepsItsDistanceAndFiresEveryTwoSeconds) {
    GameObject* h = MakeHero({0, 1, 0});
    GameObject* carrier = GameObject::Create("Carrier");
    Drone d = MakeDrone({0, 5, 20});
    // The second argument keeps the world position, so the drone is still at z 20 when the
    // distance is taken.
    d.go->transform().SetParent(&carrier->transform(), true);
    // The zone reports the hero to both receivers, as the prefab wires it.
    auto* trig = d.zone->AddComponent<Trigger>();
    trig->triggerables = {Ref<Triggerable>(d.mover), Ref<Triggerable>(d.shooter)};
    Frames(1);
    Collider& heroBody = Toucher(Tag::Player);
    trig->OnTriggerEnter(heroBody);
    // The drone must leave the carrier once triggered, because a moving parent would add its own
    // motion to the following.
    EXPECT_EQ(d.go->transform().parent(), nullptr);
    // The distance is measured along z alone. Counting the 4 units of height as well would give
    // about 20.4.
    EXPECT_NEAR(d.mover->ToHeroDistance(), 20, 1e-4);
    // The shot timer starts on the first frame after arming and fires after 2 s, then again.
    std::vector<std::pair<float, int>> expect = {{1.9f, 0}, {2.1f, 1}, {3.9f, 1}, {4.1f, 2}, {6.1f, 3}};
    float t = 0;
    for (auto [at, shots] : expect) {
        // The time runs on from one entry to the next, so each pair checks just before and just
        // after a shot. The hero moves 0.25 per frame, 15 units per second.
        while (t < at) {
            h->transform().setPosition(h->transform().position() + glm::vec3(0, 0, 15.0f / 60));
            Frames(1);
            t += 1.0f / 60;
        }
        EXPECT_EQ(Shots(), shots) << "at " << at << " s";
    }
    // The tolerance is slightly more than the 0.25 the hero covers in one frame, so a drone that
    // follows one frame late still passes.
    EXPECT_NEAR(d.go->transform().position().z - h->transform().position().z, 20, 0.3f) << "keeps its distance";
    EXPECT_NEAR(d.go->transform().position().x, 0, 3.0f);
}

TEST_F(Drones, TiltPointsTheGunAtTheHero) {
    GameObject* h = MakeHero({0, 1, 0});
    Drone d = MakeDrone({0, 7, 12});
    d.mover->_flyDistanceX = 100;
    Frames(2);
    glm::vec3 toHero = glm::normalize(h->transform().position() - d.go->transform().position());
    glm::vec3 gun = d.go->transform().rotation() * glm::vec3(0, 0, -1);  // the gun fires along -z
    // Allows an error of about 2.6 degrees. The drone is 6 above and 12 ahead of the hero, so the
    // tilt needed is near 27 degrees and an untilted gun would fail.
    EXPECT_GT(glm::dot(gun, toHero), 0.999f);
    // Level with the hero along z: the tilt stays as it was.
    glm::vec3 before = d.go->transform().eulerAngles();
    // Removes the distance along z, which leaves no forward direction to tilt towards. The drone
    // must keep its last angle and not jump to a new one.
    h->transform().setPosition({0, 1, d.go->transform().position().z});
    Frames(1);
    EXPECT_NEAR(d.go->transform().eulerAngles().x, before.x, 1e-3);
}

// One touching collider and the outcome expected. The dieOnPlayer field sets the drone's own
// switch for dying on the hero, which works beside the general rule for solid contacts.
struct ContactCase {
    const char* name;
    const char* tag;
    bool trigger;
    bool dieOnPlayer;
    bool dies;
};

class DroneContacts : public Drones, public ::testing::WithParamInterface<ContactCase> {};

// A fatal contact must raise ActionDie once and add one kill both to the level and to the player's
// saved total. A harmless one must change none of the three.
TEST_P(DroneContacts, SolidContactKillsOnceAndCountsOneKill) {
    const ContactCase& c = GetParam();
    Level* level = MakeLevel();
    Drone d = MakeDrone({0, 5, 0});
    d.destroyer->_dieThrowPlayerEnter = c.dieOnPlayer;
    Frames(1);
    int deaths = 0;
    d.destroyer->ActionDie += [&] { ++deaths; };
    // Both objects may be gone after the next frames, so they are watched through Ref. The first
    // watches the root, since death has to remove the whole drone and not just the child that
    // holds the destroyer.
    Ref<GameObject> body(d.go), sound(d.sound);
    d.destroyer->OnTriggerEnter(Toucher(c.tag, c.trigger));
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
    EXPECT_EQ(level->CountKilledEnemies(), c.dies ? 1 : 0);
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCount(), c.dies ? 1 : 0);
    Frames(1);
    EXPECT_EQ(bool(body.get()), !c.dies) << "a dead drone goes at once";
    if (c.dies) {
        ASSERT_TRUE(sound.get()) << "its blast sound stays behind";
        // The sound starts as part of the drone and must be detached before the drone is removed,
        // or it would be destroyed along with it. It then removes itself, within 5.1 seconds.
        EXPECT_EQ(sound->transform().parent(), nullptr);
        Seconds(5.1f);
        EXPECT_FALSE(sound.get());
    }
}

// The hero's solid body kills even with the switch off, because the solid rule covers it. Trigger
// colliders do not count as solid, and neither enemy parts nor objects tagged as bullets set the
// rule off.
INSTANTIATE_TEST_SUITE_P(
    Rules, DroneContacts,
    ::testing::Values(ContactCase{"Wall", "", false, true, true}, ContactCase{"Road", Tag::Road, false, true, true},
                      ContactCase{"Keg", Tag::Barrel, false, true, true},
                      ContactCase{"HeroBodyBothRules", Tag::Player, false, true, true},
                      ContactCase{"HeroBodyByTheSolidRuleAlone", Tag::Player, false, false, true},
                      ContactCase{"HeroTriggerVolume", Tag::Player, true, false, false},
                      ContactCase{"AnyTrigger", "", true, true, false},
                      ContactCase{"EnemyPart", Tag::EnmeyPart, false, true, false},
                      ContactCase{"BulletTagWithoutBullet", Tag::Bullet, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drones, HeroBulletsTakeLivesAndTheLastOneKills) {
    Level* level = MakeLevel();
    Drone d = MakeDrone({0, 5, 0});
    Frames(1);
    for (int i = 0; i < 2; ++i) {
        // The bullet is placed far to the side and stands still, so physics adds no hits of its
        // own. Only the direct call below counts.
        GameObject* b = MakeBullet({50, 0, 0}, {0, 0, 0});
        d.destroyer->OnTriggerEnter(*b->GetComponent<Collider>());
    }
    // Read before another frame runs, because that frame removes the dead drone and this component
    // with it. Two hits take the lives from 2 to 0 and count as a single kill.
    EXPECT_EQ(d.destroyer->CountLifes(), 0);
    EXPECT_TRUE(d.destroyer->IsDead());
    EXPECT_EQ(level->CountKilledEnemies(), 1);
}

TEST_F(Drones, OnlyTheDeathPlaysOnADrone) {
    Drone d = MakeDrone({0, 5, 0});
    Frames(1);
    Ref<GameObject> body(d.go);
    // These requests must be ignored completely: the drone survives them and its recorded
    // animation stays at Stay.
    for (AnimationType a : {AnimationType::GetDamage, AnimationType::Shoot, AnimationType::Run}) d.animator->PlayAnimation(a);
    Frames(1);
    EXPECT_TRUE(body.get());
    EXPECT_EQ(d.animator->CurrentAnimation, AnimationType::Stay) << "nothing is recorded";
}

TEST_F(Drones, PrefabIsWiredAndBurstsOnAWallWithOneKill) {
    // The level has to exist before the drone starts, so that it can count the new enemy.
    Level* level = MakeLevel();
    GameObject* d = Instantiate(Assets::Prefab("prefabs/enemies/Drone.json"), {0, 5, 10}, glm::quat(1, 0, 0, 0));
    auto* mover = d->GetComponent<DroneMover>();
    ASSERT_NE(mover, nullptr);
    GameObject& body = d->transform().GetChild(0)->gameObject();
    auto* destroyer = body.GetComponent<DroneDestroyer>();
    auto* shooter = body.GetComponent<DroneShooter>();
    ASSERT_TRUE(destroyer && shooter && body.GetComponent<DroneAnimator>()) << "the first child carries lives, death and gun";
    EXPECT_EQ(destroyer->_animator.get(), body.GetComponent<DroneAnimator>());
    ASSERT_NE(mover->_trigger.get(), nullptr);
    auto* trig = mover->_trigger->GetComponent<Trigger>();
    ASSERT_NE(trig, nullptr);
    // The zone has to report to both parts, the mover first and the shooter second, or a triggered
    // drone would follow without firing or fire without following.
    ASSERT_EQ(trig->triggerables.size(), 2u);
    EXPECT_EQ(trig->triggerables[0].get(), mover);
    EXPECT_EQ(trig->triggerables[1].get(), shooter);
    ASSERT_NE(shooter->_gun.get(), nullptr);
    Frames(10);
    EXPECT_EQ(level->CountAllEnemies(), 1);
    // A wall moved into its way: the solid-contact rule.
    GameObject* wall = GameObject::Create("Wall");
    // The wall is solid, has no tag and overlaps the drone. Here physics finds the contact, so
    // this also checks the prefab's colliders, which the direct calls above skip.
    wall->transform().setPosition(d->transform().position());
    wall->AddComponent<BoxCollider>()->setSize({4, 4, 1});
    // Taken while the drone still exists, since the raw pointer is of no use after the frames
    // below.
    Ref<GameObject> ref(d);
    Frames(3);
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(level->CountKilledEnemies(), 1);
    EXPECT_NE(GameObject::Find("Boom"), nullptr) << "the explosion plays on where the drone was";
}

}  // namespace
}  // namespace rs::test
