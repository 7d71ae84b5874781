// Enemy lives: hero bullets, the hero's touch, Destroy, and the kill reaching the level's count.
#include "EnemyFixture.h"
#include "engine/render/ParticleSystem.h"

#include "game/level/Gun.h"

#include <vector>

namespace rs::test {
namespace {

using Hits = std::vector<std::pair<int, float>>;

// Hits enemies with bullets and touches and follows the outcome through the destroyer's lives and
// events, the animation, and the kill counts of level and player. Most tests call OnTriggerEnter
// or Destroy by hand, so results can be read without a physics step; the last one fires a real gun
// and times the aftermath. A level, where used, is made before the enemy's first frame, after
// which the destroyer knows the hero's damage and the enemy is counted.
struct HitCase {
    const char* name;
    bool withLevel;
    int damageLevel;
    int lives;
    std::vector<const char*> contacts;  // "hero", "enemy" (an enemy's bullet), "tagonly", "player"
    int expectLives;
    int expectDeaths;
};

class EnemyHits : public EnemyWorld, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHits, LivesAndDeaths) {
    const HitCase& c = GetParam();
    Level* level = c.withLevel ? MakeLevel(c.damageLevel) : nullptr;
    Enemy e = MakeEnemy({0, 0, 0}, c.lives);
    Frames(1);
    // Without a level the damage is 0, yet a hit is still reported: the NoLevelNoDamage row
    // expects (3, 1.0) twice with its lives untouched.
    int damage = level ? level->HeroData().DamageCount() : 0;
    EXPECT_EQ(e.destroyer->HeroDamage(), damage);
    int deaths = 0;
    Hits hits;
    e.destroyer->ActionDie += [&] { ++deaths; };
    e.destroyer->ActionGetDamage += [&](int l, float f) { hits.emplace_back(l, f); };
    Hits expected;
    int lives = c.lives;
    for (const char* what : c.contacts) {
        std::string w = what;
        if (w == "hero" || w == "enemy") {
            GameObject* b = MakeBullet({50, 0, 0}, {0, 0, 0}, w == "enemy");
            // A hit is reported only while lives remain. With 2 lives and damage 1 the events are
            // (1, 0.5) and (0, 0.0), and the third and fourth bullets add nothing.
            if (w == "hero" && lives >= 1) {
                lives -= damage;
                expected.emplace_back(lives, float(lives) / float(c.lives));
            }
            e.destroyer->OnTriggerEnter(*b->GetComponent<Collider>());
        } else if (w == "tagonly") {
            e.destroyer->OnTriggerEnter(Toucher(Tag::Bullet));
        } else {
            // Whatever word matched nothing above ends here, so a misspelt contact in a row runs
            // as a player's touch.
            e.destroyer->OnTriggerEnter(Toucher(Tag::Player));
        }
    }
    EXPECT_EQ(e.destroyer->CountLifes(), c.expectLives);
    EXPECT_EQ(deaths, c.expectDeaths);
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCount(), c.expectDeaths);
    if (level) {
        EXPECT_EQ(level->CountKilledEnemies(), c.expectDeaths);
        EXPECT_EQ(level->CountAllEnemies(), 1);
    }
}

// The starting hero's damage is 1 at level 0; higher levels hit harder (checked below).
INSTANTIATE_TEST_SUITE_P(
    Rules, EnemyHits,
    ::testing::Values(
        HitCase{"HeroBulletTakesDamage", true, 0, 3, {"hero"}, 2, 0},
        HitCase{"EnemyBulletNeverHurts", true, 0, 3, {"enemy", "enemy"}, 3, 0},
        HitCase{"BulletTagWithoutBulletIgnored", true, 0, 3, {"tagonly"}, 3, 0},
        HitCase{"LastLifeKillsOnce", true, 0, 2, {"hero", "hero", "hero", "hero"}, 0, 1},
        HitCase{"NoLevelNoDamage", false, 0, 3, {"hero", "hero"}, 3, 0},
        HitCase{"TouchKillsAtFullLives", true, 0, 5, {"player"}, 5, 1},
        HitCase{"TouchAfterShotDeathCountsNoSecondKill", true, 0, 1, {"hero", "player", "player"}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, UpgradedDamageDrivesLivesNegativeAndDiesOnce) {
    Level* level = MakeLevel(1);
    int damage = level->HeroData().DamageCount();
    ASSERT_EQ(damage, 2) << "the first hero's second damage step";
    Enemy e = MakeEnemy({0, 0, 0}, 1);
    Frames(1);
    Hits hits;
    int deaths = 0;
    e.destroyer->ActionGetDamage += [&](int l, float f) { hits.emplace_back(l, f); };
    e.destroyer->ActionDie += [&] { ++deaths; };
    e.destroyer->OnTriggerEnter(*MakeBullet({50, 0, 0}, {})->GetComponent<Collider>());
    ASSERT_EQ(hits.size(), 1u);
    // Lives are not held at zero: 1 life less 2 damage gives -1, and as a fraction of the single
    // starting life that is -1 too, so listeners must cope with values below zero.
    EXPECT_EQ(hits[0].first, 1 - damage);
    EXPECT_FLOAT_EQ(hits[0].second, float(1 - damage));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(e.box->enabled());
    EXPECT_EQ(level->CountKilledEnemies(), 1);
}

TEST_F(EnemyWorld, TouchKillLeavesLivesAndColliderAlone) {
    MakeLevel();
    Enemy e = MakeEnemy({0, 0, 0}, 4);
    Enemy calm = MakeEnemy({5, 0, 0}, 4);
    // With this switch off the same touch does nothing, so only the first enemy dies.
    calm.destroyer->_dieThrowPlayerEnter = false;
    Frames(1);
    e.destroyer->OnTriggerEnter(Toucher(Tag::Player));
    calm.destroyer->OnTriggerEnter(Toucher(Tag::Player));
    EXPECT_TRUE(e.destroyer->IsDead());
    // A touch kills without spending lives or disabling the box, unlike a fatal shot or Destroy,
    // so neither of them tells whether an enemy is dead; IsDead does.
    EXPECT_TRUE(e.box->enabled());
    EXPECT_EQ(e.destroyer->CountLifes(), 4);
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::Die);
    EXPECT_FALSE(calm.destroyer->IsDead());
}

TEST_F(EnemyWorld, DestroyKillsOnceEvenWhenCalledAgain) {
    Level* level = MakeLevel();
    Enemy e = MakeEnemy({0, 0, 0}, 9);
    Frames(1);
    Hits hits;
    e.destroyer->ActionGetDamage += [&](int l, float f) { hits.emplace_back(l, f); };
    e.destroyer->Destroy();
    e.destroyer->Destroy();  // a second keg in range, or a crash after a keg
    // One event reporting no lives left, whatever was there before (9 here); the second call adds
    // neither an event nor a kill.
    EXPECT_EQ(hits, (Hits{{0, 0.0f}}));
    EXPECT_FALSE(e.box->enabled());
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::Die);
    EXPECT_EQ(level->CountKilledEnemies(), 1);
}

// The whole path in a running world: a gun fires real bullets into an enemy until it dies; it is
// pushed at once, explodes 1.1 s later, its body goes 0.1 s after that, and one kill is counted.
TEST_F(EnemyWorld, ShotDownEnemyIsPushedExplodesLaterAndCountsOneKill) {
    Level* level = MakeLevel();
    Enemy e = MakeEnemy({0, 1, 10}, 2);
    e.body->setConstraints(RigidbodyConstraints::FreezeAll);
    e.animator->_pushForce = 2;
    ParticleSystem* ps = e.animator->_boomParticles.get();
    GameObject* boom = &ps->gameObject();

    GameObject* bulletTpl = MakeBullet({0, -50, 0}, {});
    bulletTpl->SetActive(false);
    GameObject* gunGo = GameObject::Create("Gun");
    gunGo->transform().setPosition({0, 1, 0});
    Gun* gun = ArmGun(gunGo, bulletTpl, {0, 0, 0.5f});
    gun->_bulletVelocity = 30;

    Frames(1);
    gun->ShootOnce();
    // From the muzzle at z = 0.5 to the box's near face at 9.5 is 9 units, about 0.3 s or 18
    // frames at speed 30, so 30 frames are enough for the hit.
    Frames(30);
    EXPECT_EQ(e.destroyer->CountLifes(), 1);
    EXPECT_FALSE(e.destroyer->IsDead());
    gun->ShootOnce();
    // The loop ends on the frame of the death, so the waits below count from there.
    for (int i = 0; i < 60 && !e.destroyer->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(e.destroyer->IsDead());
    Seconds(0.5f);  // dead, pushed, still there
    EXPECT_EQ(e.body->constraints(), unsigned(RigidbodyConstraints::FreezeNone));
    EXPECT_GT(e.go->transform().position().y, 1.0f) << "the death push lifts the body";
    EXPECT_FALSE(ps->isPlaying());
    // A Ref reads null once its object is destroyed, where the raw pointer in e would dangle.
    Ref<GameObject> body(e.go);
    Seconds(0.55f);  // 1.05 s after death: not yet exploded
    EXPECT_FALSE(ps->isPlaying());
    Seconds(0.1f);   // 1.15 s: the explosion has begun; the body goes 0.1 s after it
    EXPECT_TRUE(ps->isPlaying());
    // The particles must have left the body by now, or they would be destroyed along with it.
    EXPECT_EQ(boom->transform().parent(), nullptr);
    Seconds(0.1f);
    EXPECT_FALSE(body.get());
    EXPECT_EQ(level->CountKilledEnemies(), 1);
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCount(), 1);
    Ref<GameObject> boomRef(boom);
    Seconds(3.0f);
    EXPECT_FALSE(boomRef.get()) << "the explosion's particles are removed after 3 s";
}

}  // namespace
}  // namespace rs::test
