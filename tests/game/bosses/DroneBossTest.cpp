// The drone boss: wave thresholds, one wave at a time, the return after the last drone, giving
// up, the hero's death, the charged shot cycle, the curves and the facing angles.
#include "game/GameStatics.h"
#include "game/enemies/EnemyFixture.h"

#include "engine/io/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "game/bosses/DronBossManager.h"
#include "game/bosses/DronBossMover.h"
#include "game/bosses/DronBossShootLogic.h"
#include "game/enemies/DroneDestroyer.h"
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Autoplay.h"
#include "game/level/Gun.h"
#include "game/level/Laser.h"
#include "engine/render/LineRenderer.h"
#include "game/track/PlatformGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rs::test {
namespace {

// Tests of one boss, driven from outside: Hit() raises its damage event by hand, Seconds() and
// Frames() let time run, and the manager, mover and shoot logic are read back. Timed rules are
// bracketed by a check shortly before the moment and one shortly after it, so a changed delay in
// the game code shows up here as a failed pair.
class DroneBoss : public FlyerWorld {
protected:
    // Borrowed pointers into the boss object and its platform chain. They hold while those objects
    // live; the scene owns them.
    struct Boss {
        GameObject* go;
        DronBossManager* manager;
        DronBossMover* mover;
        DronBossShootLogic* shoot;
        EnemyDestroyer* destroyer;
        PlatformGenerator* chain;
        int attacks = 0;
    };

    // A point list under a root, laid out as `pts`.
    std::vector<Ref<GameObject>> Points(GameObject* root, std::vector<glm::vec3> pts) {
        // Each point is a child placed in local space, so moving the root moves the whole curve.
        // The order of `pts` is the order of the returned list.
        std::vector<Ref<GameObject>> out;
        for (glm::vec3 p : pts) {
            GameObject* o = GameObject::Create("P", &root->transform());
            o->transform().setLocalPosition(p);
            out.emplace_back(o);
        }
        return out;
    }

    // The shipped boss with 100 lives at (0, 2, 20), short curves, its own drones and a platform
    // chain of one section.
    Boss MakeBoss(int lives = 100) {
        Boss b{};
        b.go = Instantiate(Assets::Prefab("prefabs/bosses/DroneBoss.json"), {0, 2, 20}, glm::quat(1, 0, 0, 0));
        b.destroyer = b.go->GetComponent<EnemyDestroyer>();
        // Replaces the prefab's own count. Hit() works out its fraction from 100, so a boss made
        // with another number of lives would get events that do not match it.
        b.destroyer->_countLifes = lives;
        b.mover = b.go->GetComponent<DronBossMover>();
        b.shoot = b.go->GetComponent<DronBossShootLogic>();
        b.manager = b.go->GetComponent<DronBossManager>();
        GameObject* intro = GameObject::Create("Intro");
        b.mover->_introTrajectoryList = Points(intro, {{0, 3, 30}, {0, 2, 40}});
        // Pairs each root field with its list field, through pointers, so one body fills three
        // curves. Each curve gets a root of its own.
        for (auto [root, list] : {std::pair{&b.mover->_secondTrajectory, &b.mover->_secondTrajectoryList},
                                  std::pair{&b.mover->_thirdTrajectory, &b.mover->_thirdTrajectoryList},
                                  std::pair{&b.mover->_loseTrajectory, &b.mover->_loseTrajectoryList}}) {
            GameObject* r = GameObject::Create("Root");
            *root = r;
            *list = Points(r, {{2, 3, 10}, {0, 4, 20}});
        }
        // Has to come after the loop, which fills the list: back() on an empty vector is
        // undefined.
        b.mover->_thirdTrajectoryEndPoint = b.mover->_thirdTrajectoryList.back();
        b.mover->_aroundPoint = GameObject::Create("Around");
        GameObject* section = GameObject::Create("Section");
        b.chain = section->AddComponent<PlatformGenerator>();
        // The section is its own generation object. The chain is kept in the result so that a test
        // can ask whether the boss has stopped it.
        b.chain->_generationObject = section;
        b.manager->_platformGenerator = b.chain;
        return b;
    }

    // The first wave's drones out: the boss hit down to 80 % and 3 s for them to take off.
    std::vector<DroneDestroyer*> FirstWaveOut(Boss& b) {
        // One frame runs before the hit, so that the components have started when the event
        // reaches them.
        Frames(1);
        Hit(b, 80);
        Seconds(3.0f);
        return WaveDrones();
    }

    // The living drones of the running wave. A wave drone is a DroneDestroyer whose direct parent
    // is active and carries a DroneMover; anything being destroyed or already dead is left out.
    // The list is a snapshot, so a test can destroy drones while looping over it, but its pointers
    // must not be used once their objects are gone.
    std::vector<DroneDestroyer*> WaveDrones() {
        std::vector<DroneDestroyer*> out;
        for (auto& o : engine->scene().objects()) {
            Transform* up = o->transform().parent();
            // The null check on the parent comes before the calls through it, since root objects
            // have none.
            if (o->isDestroying() || !up || !up->gameObject().activeSelf() || !up->gameObject().GetComponent<DroneMover>())
                continue;
            if (auto* d = o->GetComponent<DroneDestroyer>(); d && !d->IsDead()) out.push_back(d);
        }
        return out;
    }

    // `lives` is what the boss has left, not the damage done: Hit(b, 80) reports 80 lives and the
    // fraction 0.8. The event is raised directly, with no bullet or collision involved.
    void Hit(Boss& b, int lives) { b.destroyer->ActionGetDamage.Invoke(lives, float(lives) / 100.0f); }
};

// The handover falls between 11.8 s and 12.2 s. Until then the mover runs its first mode along a
// curve and the shoot logic stays off.
TEST_F(DroneBoss, OpeningHandsOverToTheGunAfterTwelveSeconds) {
    Boss b = MakeBoss();
    Frames(1);
    EXPECT_TRUE(b.mover->_startFirstMode);
    EXPECT_TRUE(b.mover->CurveRunning());
    Seconds(11.8f);
    EXPECT_FALSE(b.shoot->isActive);
    Seconds(0.4f);
    EXPECT_TRUE(b.shoot->isActive) << "first attack: the gun, the threshold being above one half";
    EXPECT_FALSE(b.mover->_startFirstMode);
    // Once the opening is over, the height the mover has stored equals the height the boss is at.
    EXPECT_NEAR(b.mover->_deltaPosition.y, b.go->transform().position().y, 1e-4);
}

// A threshold counts as reached when the fraction equals it: 0.85 starts nothing, 0.80 starts the
// first wave and moves the next threshold down to 0.6.
TEST_F(DroneBoss, WavesStartAtTheFourFractionsOneAtATime) {
    Boss b = MakeBoss();
    Frames(1);
    Hit(b, 85);
    EXPECT_EQ(b.manager->WavesStarted(), 0);
    Hit(b, 80);
    EXPECT_EQ(b.manager->WavesStarted(), 1);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::First);
    EXPECT_NEAR(b.manager->_nextStateValue, 0.6f, 1e-5);
    Hit(b, 50);  // past the next threshold while the wave runs: nothing
    EXPECT_EQ(b.manager->WavesStarted(), 1);
    Seconds(3.0f);
    // Must hold before the drones are destroyed: the wave ends by its third drone, so a missing
    // one would make the state check below meaningless.
    ASSERT_EQ(b.manager->DronesReleased(), 3);
    for (DroneDestroyer* d : WaveDrones()) d->Destroy();
    Frames(2);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::None);
    Hit(b, 49);  // one threshold applies: 0.6, then the next needs 0.4
    EXPECT_EQ(b.manager->WavesStarted(), 2);
    EXPECT_NEAR(b.manager->_nextStateValue, 0.4f, 1e-5);
}

// The first drone comes about 1 s after the hit (none at 0.9 s, one at 1.1 s), and the third is
// out by 2.6 s.
TEST_F(DroneBoss, AWaveReleasesThreeDronesInTurnAtTheirPlaces) {
    Boss b = MakeBoss();
    Frames(1);
    Hit(b, 80);
    Seconds(0.9f);
    EXPECT_EQ(b.manager->DronesReleased(), 0);
    Seconds(0.2f);
    EXPECT_EQ(b.manager->DronesReleased(), 1);
    Seconds(1.5f);
    ASSERT_EQ(b.manager->DronesReleased(), 3);
    std::vector<float> xs, heights;
    // Collects the sideways place of each active flyer. The search promises no order, so the
    // values are sorted; 0, 1 and 2 are exact as floats, which allows a plain comparison.
    for (GameObject* o : GameObject::FindGameObjectsWithTag(Tag::Untagged))
        if (auto* m = o->GetComponent<DroneMover>(); m && o->activeSelf()) xs.push_back(m->_flyDistanceX);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2}));
}

// Follows one wave from the running gun to the next attack. It starts at 13 s because the gun
// comes on at about 12 s, and the check after the hit needs a gun that was on.
TEST_F(DroneBoss, TheLastDroneOfAWaveStartsTheReturnAndTheAttackAfterIt) {
    Boss b = MakeBoss();
    Seconds(13);  // past the opening
    Hit(b, 80);
    EXPECT_FALSE(b.shoot->isActive) << "the gun stops for the wave";
    Seconds(3.0f);
    std::vector<DroneDestroyer*> drones = WaveDrones();
    ASSERT_EQ(drones.size(), 3u);
    drones[0]->Destroy();
    drones[1]->Destroy();
    // Two of three drones dead is not enough; the wave is still the first one.
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::First);
    drones[2]->Destroy();
    // No frame runs between the last Destroy() and this check, so the manager has to leave the
    // wave inside that call.
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::None);
    // 5.8 s and then 6.2 s after the last drone died, on either side of the 6 s return.
    Seconds(5.8f);
    EXPECT_FALSE(b.shoot->isActive);
    Seconds(0.4f);
    EXPECT_TRUE(b.shoot->isActive) << "the attack comes 6 s after the return starts";
}

// The manager cannot rely on deaths alone to count a wave down. A drone removed in any other way
// has to be noticed too, or the boss would wait for it.
TEST_F(DroneBoss, ADroneThatVanishesWithoutDyingStillEndsTheWave) {
    Boss b = MakeBoss();
    std::vector<DroneDestroyer*> drones = FirstWaveOut(b);
    ASSERT_EQ(drones.size(), 3u);
    drones[0]->Destroy();
    drones[1]->Destroy();
    // Removes the flyer, which is the parent, together with the drone below it, without calling
    // the drone's Destroy(). One frame later the count has to be 0.
    DestroyImmediate(&drones[2]->transform().parent()->gameObject());
    Frames(1);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::None);
    EXPECT_EQ(b.manager->_dronesCount, 0);
}

// A drone the hero has passed is kept at 5 units behind him and removed at 11, so the limit lies
// between the two. Its removal then ends the wave as a death would.
TEST_F(DroneBoss, ADroneTheHeroLeftBehindEndsTheWaveToo) {
    Level* level = MakeLevel(0);
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().setPosition({0, 1, 0});
    level->SetHero(hero);
    Boss b = MakeBoss();
    std::vector<DroneDestroyer*> drones = FirstWaveOut(b);
    ASSERT_EQ(drones.size(), 3u);
    drones[0]->Destroy();
    drones[1]->Destroy();
    // A Ref reads as null once its object is destroyed, so the last check can ask for the drone
    // after its removal, where a raw pointer would dangle.
    Ref<GameObject> last = &drones[2]->transform().parent()->gameObject();
    hero->transform().setPosition({0, 1, last->transform().position().z + 5});
    Frames(2);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::First) << "just passed: still in the fight";
    // The position is read again because the drone may have moved during the two frames above.
    hero->transform().setPosition({0, 1, last->transform().position().z + 11});
    Frames(2);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::None);
    EXPECT_FALSE(last.get()) << "removed";
}

// Two drones are left alive on purpose. The wave has to end by its time limit and take them out of
// the scene.
TEST_F(DroneBoss, StragglersOutOfReachLeaveAfterTheTimeLimit) {
    Boss b = MakeBoss();
    std::vector<DroneDestroyer*> drones = FirstWaveOut(b);
    ASSERT_EQ(drones.size(), 3u);
    drones[0]->Destroy();
    // The limit runs from the wave's last drone, 3.1 s after the hit.
    Seconds(DronBossManager::WAVE_TIME_LIMIT - 0.3f);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::First);
    // Now 0.3 s beyond the limit, where the earlier check was 0.3 s short of it, give or take the
    // 0.1 s between the 3 s wait and the start of the limit.
    Seconds(0.6f);
    EXPECT_EQ(b.manager->_currentState, DronBossManager::State::None);
    EXPECT_TRUE(WaveDrones().empty());
}

// Five lives are a fraction of 0.05, which would also pass the 0.8 threshold. Giving up has to
// win: no wave is counted, the shooting stops and so does the platform chain.
TEST_F(DroneBoss, FiveLivesOrFewerGivesUpEvenAcrossAThreshold) {
    Boss b = MakeBoss();
    Seconds(13);
    EXPECT_TRUE(b.shoot->isActive);
    Hit(b, 5);  // also far below 0.8
    EXPECT_TRUE(b.manager->_isLose);
    EXPECT_EQ(b.manager->WavesStarted(), 0);
    EXPECT_FALSE(b.shoot->isActive);
    EXPECT_TRUE(b.chain->IsDestroy()) << "the platform chain stops";
    // The exit is under way at 1.9 s but away mode is not on yet; at 2.1 s it is.
    Seconds(1.9f);
    EXPECT_FALSE(b.mover->_awayMode);
    Seconds(0.2f);
    EXPECT_EQ(b.manager->DronesReleased(), 0);
    EXPECT_TRUE(b.mover->_awayMode) << "facing the last exit point 2 s into the exit";
    Hit(b, 4);  // nothing more once given up
    EXPECT_EQ(b.manager->WavesStarted(), 0);
}

// The wave has begun but its first drone is due about 1 s after the hit. Giving up at 0.5 s has to
// cancel the releases still waiting; the 3 s that follow would be long enough for three drones.
TEST_F(DroneBoss, GivingUpDuringTheFirstSecondOfAWaveSpawnsNothing) {
    Boss b = MakeBoss();
    Frames(1);
    Hit(b, 80);
    Seconds(0.5f);
    Hit(b, 5);
    Seconds(3.0f);
    EXPECT_EQ(b.manager->DronesReleased(), 0);
}

// The attack goes by the next threshold: after the first wave it is 0.6, above one half, which
// means the gun; after the second it is 0.4, which means the laser.
TEST_F(DroneBoss, AfterTheFirstWaveTheGunAfterLaterWavesTheSlowLaser) {
    Boss b = MakeBoss();
    Seconds(13);
    for (int wave = 0; wave < 2; ++wave) {
        Hit(b, wave == 0 ? 80 : 60);
        // 3 s brings the three drones out, and the 6.2 s at the end of the pass covers the 6 s
        // return, so each pass ends with the next attack already chosen.
        Seconds(3.0f);
        for (DroneDestroyer* d : WaveDrones()) d->Destroy();
        Seconds(6.2f);
    }
    // The laser is recognised by the mover's turn time, which the manager sets along with the
    // attack.
    EXPECT_FLOAT_EQ(b.mover->SpeedRotation(), DronBossManager::LASER_TURN_TIME);
}

// The gun stops and the turn time changes within the death event itself. The boss is at rest by
// 2.1 s, and away mode is on by 4.2 s: the 2 s wait, then the 2 s an exit takes before it.
TEST_F(DroneBoss, HeroDeathSendsTheBossOffAfterTwoSeconds) {
    Level* level = MakeLevel(0);
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().setPosition({0, 1, 0});
    auto* hd = hero->AddComponent<HeroDestroyer>();
    level->SetHero(hero);
    Frames(1);
    Boss b = MakeBoss();
    Seconds(13);
    ASSERT_TRUE(b.shoot->isActive);
    // Gives the boss some speed, so that the zero velocity checked later shows a stop and not a
    // body that never moved.
    b.go->GetComponent<Rigidbody>()->setVelocity({0, 0, 15});
    hd->SetCountLifes(1);
    hd->DieAction.Invoke();
    EXPECT_FALSE(b.shoot->isActive);
    EXPECT_FLOAT_EQ(b.mover->SpeedRotation(), DronBossManager::HERO_DEATH_TURN_TIME);
    Seconds(1.9f);
    EXPECT_FALSE(b.mover->_awayMode);
    Seconds(0.2f);
    EXPECT_NEAR(glm::length(b.go->GetComponent<Rigidbody>()->velocity()), 0, 1e-3);
    Seconds(2.1f);
    EXPECT_TRUE(b.mover->_awayMode);
}

// ---- the shot cycle ----

class BossShots : public DroneBoss {
protected:
    // The three parts a shot test needs: the logic under test, the renderer whose material shows
    // the charge, and the gun.
    struct Rig {
        DronBossShootLogic* shoot;
        MeshRenderer* muzzle;
        Gun* gun;
    };
    // A beam at `parent` reaching 45 ahead.
    static Laser* MakeLaser(GameObject* parent) {
        GameObject* go = GameObject::Create("Beam", &parent->transform());
        auto* laser = go->AddComponent<Laser>();
        // The beam object serves as its own muzzle, with the back point 10 units behind it in
        // local space.
        laser->_muzzlePoint = go;
        laser->_backPoint = GameObject::Create("Back", &go->transform());
        laser->_backPoint->transform().setLocalPosition({0, 0, -10});
        laser->_distance = 45;
        laser->_laserLine = GameObject::Create("Line", &parent->transform())->AddComponent<LineRenderer>();
        laser->_hitModel = GameObject::Create("Hit", &parent->transform());
        return laser;
    }
    // `rate` is the length of one cycle in seconds, so a larger value means slower fire.
    Rig MakeRig(float rate) {
        GameObject* go = GameObject::Create("Shooter");
        auto* muzzle = GameObject::Create("Muzzle", &go->transform())->AddComponent<MeshRenderer>();
        // The idle material. The tests expect exactly this string back after a shot, so it is set
        // before the logic is added.
        muzzle->material = "#5A1E3A";
        GameObject* shot = GameObject::Create("Shot");
        // The bullet is a template and stays inactive.
        shot->SetActive(false);
        Gun* gun = ArmGun(GameObject::Create("Gun", &go->transform()), shot, {}, false);
        auto* s = go->AddComponent<DronBossShootLogic>();
        s->_gun = gun;
        s->_laser = MakeLaser(go);
        s->_rateFire = rate;
        s->_muzzleFire = &muzzle->gameObject();
        s->_animMuzzleMaterial = "Unlit:#FF3B5C";
        return {s, muzzle, gun};
    }
};

TEST_F(BossShots, AShotEveryRateSecondsChargingForTheLastHalfSecond) {
    Rig r = MakeRig(2);
    Frames(1);
    r.shoot->Shooting(true);
    Seconds(1.4f);
    EXPECT_EQ(r.muzzle->material, "#5A1E3A");
    Seconds(0.2f);
    EXPECT_EQ(r.muzzle->material, "Unlit:#FF3B5C");
    EXPECT_EQ(r.shoot->Shots(), 0);
    Seconds(0.45f);
    EXPECT_EQ(r.shoot->Shots(), 1);
    EXPECT_EQ(r.muzzle->material, "#5A1E3A");
    Seconds(4.0f);
    EXPECT_EQ(r.shoot->Shots(), 3);
}

// Switching off does not cut a running cycle short. The shot due at 2 s is still fired although
// the logic was switched off at 0.5 s, and the muzzle gets its idle material back.
TEST_F(BossShots, SwitchedOffMidCycleStillEndsWithItsShot) {
    Rig r = MakeRig(2);
    Frames(1);
    r.shoot->Shooting(true);
    Seconds(0.5f);
    r.shoot->Shooting(false);
    Seconds(3.0f);
    EXPECT_EQ(r.shoot->Shots(), 1);
    EXPECT_EQ(r.muzzle->material, "#5A1E3A");
}

// A wave drone holds its distance near the far end of the hero's reach and never comes closer:
// the bot lines up with it rather than with a crystal on its own lane. A standing enemy there
// is left for later (running on brings it closer).
TEST_F(DroneBoss, TheBotLinesUpWithAWaveDroneHoldingItsDistanceFarAhead) {
    // Both passes use the same places, with the enemy at x 1.8 and z 25 and the crystal straight
    // ahead at z 18. Just the flyer parts differ, so the change of lane comes from them.
    for (bool drone : {true, false}) {
        SCOPED_TRACE(drone);
        GameObject* hero = GameObject::Create("Hero");
        hero->transform().setPosition({0, 0.95f, 0});
        GameObject* crystal = GameObject::Create("Crystal");
        crystal->setTag(Tag::Crystal);
        crystal->transform().setPosition({0, 1.35f, 18});
        auto* c = crystal->AddComponent<BoxCollider>();
        c->setIsTrigger(true);
        c->setSize({0.6f, 0.6f, 0.6f});
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->transform().setPosition({1.8f, 1.3f, 25});
        if (drone) {
            // Without gravity the flyer keeps its place while the frame runs.
            enemy->AddComponent<Rigidbody>()->setUseGravity(false);
            enemy->AddComponent<DroneMover>()->_trigger = GameObject::Create("Zone", &enemy->transform());
        }
        GameObject* body = GameObject::Create("Body", &enemy->transform());
        body->setTag(Tag::Enemy);
        auto* b = body->AddComponent<BoxCollider>();
        b->setIsTrigger(true);
        b->setSize({1.5f, 0.6f, 1.4f});
        auto* bot = GameObject::Create("Bot")->AddComponent<Autoplay>();
        Frames(1);
        // 1.8 is the drone's lane; 0 is the lane the hero and the crystal share.
        EXPECT_NEAR(bot->ChooseLane(*hero), drone ? 1.8f : 0.0f, 1e-4);
        // Clears the scene for the second pass, since the bot would otherwise weigh up the objects
        // of both. The frame after it lets the removal take effect.
        for (GameObject* g : {hero, crystal, enemy, &bot->gameObject()}) rs::Destroy(g);
        Frames(1);
    }
}

// A boss's beam runs back along the track to the hero: the bot keeps clear of where it crosses
// the hero's line, on the side it is on rather than through the beam.
TEST_F(DroneBoss, TheBotKeepsClearOfABeamRunningAlongTheTrack) {
    struct Row {
        float heroX, beamX;
    };
    // The hero straight in the beam's line, then to its right, then to its left.
    for (Row r : {Row{0, 0}, Row{1.2f, 0.6f}, Row{-0.6f, 0.4f}}) {
        SCOPED_TRACE(r.heroX);
        GameObject* hero = GameObject::Create("Hero");
        hero->transform().setPosition({r.heroX, 0.95f, 0});
        GameObject* go = GameObject::Create("Beam");
        go->transform().setPosition({r.beamX, 0.9f, 22});
        GameObject* back = GameObject::Create("Back", &go->transform());
        back->transform().setLocalPosition({0, 0, -10});
        auto* laser = go->AddComponent<Laser>();
        laser->_muzzlePoint = go;
        laser->_backPoint = back;
        laser->_distance = 45;
        laser->_laserLine = GameObject::Create("Line")->AddComponent<LineRenderer>();
        laser->_hitModel = GameObject::Create("Hit");
        auto* bot = GameObject::Create("Bot")->AddComponent<Autoplay>();
        Frames(1);
        float lane = bot->ChooseLane(*hero);
        // At least 1.6 units clear of the beam. With the beam at 0.6 and the hero at 1.2, a lane
        // of 2.2 or more passes.
        EXPECT_GE(std::abs(lane - r.beamX), 1.6f - 1e-4f) << lane;
        // With the hero exactly in line there is no side to keep, so either way out is accepted.
        if (r.heroX != r.beamX) {
            // The product is positive when lane and hero lie on the same side of the beam.
            EXPECT_GT((lane - r.beamX) * (r.heroX - r.beamX), 0) << "not through the beam: " << lane;
        }
        laser->SetIsActive(false);
        EXPECT_NEAR(bot->ChooseLane(*hero), r.heroX, 1e-4) << "a beam switched off is no hazard";
        // The line and the hit model are roots here, not children of the beam, so they are removed
        // by name.
        for (GameObject* g : {hero, go, &laser->_laserLine->gameObject(), laser->_hitModel.get(), &bot->gameObject()})
            rs::Destroy(g);
        Frames(1);
    }
}

// Facing back towards the hero (a yaw near 180) the boss keeps level: during the opening, set
// outright every frame, and through the turns after it, with the hero moving about below.
TEST_F(DroneBoss, FacingKeepsTheBossUpright) {
    Level* level = MakeLevel(0);
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().setPosition({0, 1, 0});
    level->SetHero(hero);
    Boss b = MakeBoss();
    b.mover->_aroundPoint->transform().setPosition({1, 1, -40});
    // Starts at the highest value the dot product of two unit vectors can have.
    float lowest = 1;
    // 20 s in steps of a sixtieth: the 12 s opening and about 8 s of what follows.
    for (int i = 0; i < 20 * 60; ++i) {
        float t = float(i) / 60;
        hero->transform().setPosition({2.5f * std::sin(t), 1, t - 30});
        Frames(1);
        // The boss's own up direction against the world's, which is the cosine of its tilt. A
        // lowest value above 0.95 means it never leaned more than about 18 degrees.
        lowest = std::min(lowest, glm::dot(b.go->transform().rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)));
    }
    EXPECT_GT(lowest, 0.95f);
    glm::vec3 ahead = b.go->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_LT(ahead.z, -0.9f) << "it faces back towards the hero";
}

// One rotation can be written with two sets of angles: (0, 180, 0) is also (180, 0, 180). Bank()
// has to give the roll of the first form, here 0; reading 180 would tip over a boss that faces
// backwards.
TEST(DronBossFacing, TheBankReadsInTheFormTheAnglesAreSetIn) {
    for (glm::vec3 e : {glm::vec3(0, 180, 0), glm::vec3(10, 170, 0), glm::vec3(-20, -150, 15), glm::vec3(5, 30, -10),
                        glm::vec3(0, 0, 0)}) {
        glm::quat q(glm::radians(e));
        EXPECT_NEAR(DronBossMover::Bank(q), e.z, 1e-3) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(DronBossFacing, AnglesTowardsTheTarget) {
    struct Row {
        glm::vec3 from, to;
        float pitch, yaw;
    };
    // Pitch is positive when the target is lower: 5 down and 5 along gives 45. Yaw is measured
    // from +z towards +x, so a target at (10, 0, 10) gives 45 and one at -x gives -90. Two equal
    // points give 0, 0 instead of an undefined direction.
    for (const Row& r : {Row{{0, 2, 20}, {0, 2, 0}, 0, 180}, Row{{0, 2, 0}, {0, 2, 10}, 0, 0},
                         Row{{0, 5, 10}, {0, 0, 5}, 45, 180}, Row{{0, 0, 0}, {10, 0, 10}, 0, 45},
                         Row{{0, 0, 0}, {-4, 0, 0}, 0, -90}, Row{{1, 1, 1}, {1, 1, 1}, 0, 0}}) {
        glm::vec2 a = DronBossMover::FacingAngles(r.from, r.to);
        // Wraps the difference into -180 to 180, so that -180 and 180 count as the same heading:
        // -360 + 540 is 180, less 180 is 0.
        float yaw = std::fmod(a.y - r.yaw + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(a.x, r.pitch, 1e-3) << r.to.x << "," << r.to.y << "," << r.to.z;
        EXPECT_NEAR(yaw, 0, 1e-3) << a.y;
    }
}

}  // namespace
}  // namespace rs::test
