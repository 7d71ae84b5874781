// Shooting and throwing enemies: arming, shots per clip event, volleys, death, grenades.
#include "EnemyFixture.h"

#include "engine/anim/AnimAssets.h"
#include "game/enemies/EnemyShooter.h"
#include "game/enemies/Grenade.h"
#include "game/enemies/StayEnemyController.h"
#include "game/level/AnimationEventListener.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Gun.h"

#include <cmath>

namespace rs::test {
namespace {

// Drives shooting and throwing enemies by calling their trigger callbacks by hand, then checks the
// animation, the bullets or grenade spawned and the lives the hero has left. A shooter is built by
// MakeShooter, armed by a contact and fired through its event relay, after which Shots counts the
// bullets in the scene. A thrower is built by MakeThrower, armed the same way, and then time is
// stepped until Thrown returns the grenade. In both groups a frame runs between building the
// objects and the first contact. The bullet and grenade templates are held in fixture members and
// stay inactive.
class Shooters : public EnemyWorld {
protected:
    // An enemy facing the hero (-z) with a gun whose shots fly towards -z, and an event relay.
    struct Armed {
        Enemy e;
        EnemyShooter* shooter;
        AnimationEventListener* events;
        Gun* gun;
    };
    // Call this once per test: bulletTpl is overwritten, and Shots leaves out only the latest
    // template, so an earlier one would be counted as a shot.
    Armed MakeShooter(glm::vec3 pos, int queue) {
        Armed a{MakeEnemy(pos), nullptr, nullptr, nullptr};
        bulletTpl = MakeBullet({0, -50, 0}, {}, true, Tag::EnemyBullet);
        // Shots finds bullets by this name, so it relies on each copy keeping the name of its
        // template.
        bulletTpl->setName("EnemyShot");
        bulletTpl->SetActive(false);
        GameObject* gunGo = GameObject::Create("Gun", &a.e.go->transform());
        gunGo->transform().setLocalPosition({0, 0.5f, -0.8f});
        a.gun = ArmGun(gunGo, bulletTpl, {0, 0, -0.3f});
        a.gun->_bulletVelocity = 20;
        a.gun->_bulletLifeTime = 3;
        a.events = a.e.go->AddComponent<AnimationEventListener>();
        GameObject* zone = GameObject::Create("Zone", &a.e.go->transform());
        a.shooter = zone->AddComponent<EnemyShooter>();
        a.shooter->_gun = a.gun;
        a.shooter->_enemyDestroyer = a.e.destroyer;
        a.shooter->_animator = a.e.animator;
        // The shooter listens to the same relay the tests raise events on, which lets them fire
        // without a playing clip.
        a.shooter->_shootEvent = a.events;
        a.shooter->_queueLength = queue;
        return a;
    }
    // Bullets already being destroyed drop out of the count. The tests that use it raise their
    // events without stepping frames afterwards, so no bullet can hit or expire before it is
    // counted.
    int Shots() const {
        int n = 0;
        for (auto& o : engine->scene().objects())
            if (o->name() == "EnemyShot" && o.get() != bulletTpl && !o->isDestroying()) ++n;
        return n;
    }
    GameObject* bulletTpl = nullptr;
};

TEST_F(Shooters, OnlyTheHerosBodyArmsAShooterAndOnlyOnce) {
    Armed a = MakeShooter({0, 0, 0}, 0);
    Frames(1);
    a.shooter->OnTriggerEnter(Toucher(Tag::Player, true));  // the hero's firing zone or side volume
    a.shooter->OnTriggerEnter(Toucher(Tag::Enemy));
    EXPECT_FALSE(a.shooter->IsShoot());
    EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Stay);
    // An event before arming must spawn nothing, although the relay is already wired to the
    // shooter.
    a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), 0);
    a.shooter->OnTriggerEnter(Toucher(Tag::Player));
    EXPECT_TRUE(a.shooter->IsShoot());
    EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Shoot);
    a.shooter->OnTriggerEnter(Toucher(Tag::Player));  // a later contact adds nothing
    // Four events must give exactly four bullets. Had the second contact subscribed the handler
    // again, there would be eight.
    for (int i = 0; i < 4; ++i) a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), 4);
}

// The expected rule is that a positive queue of n fires n + 2 shots in the volley (1 gives 3, 3
// gives 5), while zero or a negative queue skips the volley.
struct VolleyCase {
    int queue;
    int volleyShots;  // shots fired under the queue animation, the last one switching to Shoot
};

class Volleys : public Shooters, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(Volleys, VolleyThenOneShotPerEvent) {
    Armed a = MakeShooter({0, 0, 0}, GetParam().queue);
    Frames(1);
    a.shooter->OnTriggerEnter(Toucher(Tag::Player));
    int expectVolley = GetParam().volleyShots;
    if (expectVolley == 0) {
        EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Shoot);
        // Raised through Event where the other shots use ShootEvent: both entries of the relay
        // must fire one bullet.
        a.events->Event(0);
        EXPECT_EQ(Shots(), 1);
        return;
    }
    EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Queue);
    // Stops one short of the volley. With a queue of 1 the volley is 3, so two events keep the
    // Queue animation and the third, below, switches to Shoot.
    for (int i = 1; i < expectVolley; ++i) {
        a.events->ShootEvent(0);
        EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Queue) << i;
    }
    a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), expectVolley);
    EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Shoot) << "the last volley shot ends the volley";
    // After the volley each event is still worth one bullet, so a queue of 1 ends at 3 + 3 = 6.
    for (int i = 0; i < 3; ++i) a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), expectVolley + 3);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Volleys,
                         ::testing::Values(VolleyCase{0, 0}, VolleyCase{-2, 0}, VolleyCase{1, 3}, VolleyCase{3, 5}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -2 becomes QueueMinus2.
                             return "Queue" + std::string(info.param.queue < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.queue));
                         });

TEST_F(Shooters, DeadShooterFiresNoMoreThoughEventsKeepComing) {
    Armed a = MakeShooter({0, 0, 0}, 2);
    Frames(1);
    a.shooter->OnTriggerEnter(Toucher(Tag::Player));
    a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), 1);
    // No frame runs between the death and the next events, so firing has to stop at once. The six
    // events outnumber what was left of the volley, which covers the single shots after it too.
    a.e.destroyer->Destroy();
    for (int i = 0; i < 6; ++i) a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), 1);
    EXPECT_TRUE(a.shooter->IsDie());
}

TEST_F(Shooters, ZoneBehindMakesTheShooterStand) {
    Armed a = MakeShooter({0, 0, 0}, 0);
    Frames(1);
    a.shooter->OnTriggerEnter(Toucher(Tag::Player));
    a.shooter->OnTrigger(Toucher(Tag::Enemy), 0);
    EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Shoot);
    a.shooter->OnTrigger(Toucher(Tag::Player), 3);
    EXPECT_EQ(a.e.animator->CurrentAnimation, AnimationType::Stay);
    // Nothing was fired earlier in this test, so the one bullet comes from this event, raised
    // after the animation went back to Stay.
    a.events->ShootEvent(0);
    EXPECT_EQ(Shots(), 1) << "firing stays armed";
}

// In a running world the clips pace the shots: the shooting clip raises one event per 0.8 s loop,
// and each shot is a real bullet that costs the hero a life unless its shield is up.
TEST_F(Shooters, ClipEventsFireBulletsThatHurtTheHeroUnlessShielded) {
    MakeLevel();
    Armed a = MakeShooter({0, 0, 12}, 0);
    Animator* animator = AddAnimator(a.e.go);
    // With a real animator behind it, the Shoot animation plays its clip and the clip raises the
    // events, instead of the test.
    a.e.animator->_animator = animator;
    GameObject* hero = GameObject::Create("Hero");
    hero->setTag(Tag::Player);
    hero->transform().setPosition({0, 0.5f, 0});
    hero->AddComponent<BoxCollider>()->setSize({1, 2, 1});
    auto* hrb = hero->AddComponent<Rigidbody>();
    // A kinematic body neither falls nor is pushed by hits, so every bullet meets the hero in the
    // same place.
    hrb->setIsKinematic(true);
    auto* lives = hero->AddComponent<HeroDestroyer>();
    Frames(1);
    // Ten lives outlast the whole test: three hits leave 7, two shielded shots leave 7, and one
    // more hit leaves 6.
    lives->SetCountLifes(10);
    int events = 0;
    a.shooter->OnTriggerEnter(*hero->GetComponent<Collider>());
    a.events->Action += [&] { ++events; };  // after the shooter's own handler
    // The argument is a running total, not an increment: untilEvents(5) after untilEvents(3) waits
    // for two more. The limit of 600 frames turns a clip that raises no events into a failed check
    // instead of an endless loop.
    auto untilEvents = [&](int n) {
        for (int i = 0; i < 600 && events < n; ++i) Frames(1);
        // The gun is about 11 units from the hero and bullets fly at 20, so a shot lands after
        // roughly 0.55 s. Waiting 0.7 s covers that and still ends before the next event, so the
        // shield is never switched with a bullet in the air.
        Seconds(0.7f);  // the last bullet arrives; the next event is 0.8 s after the last
    };
    untilEvents(3);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(lives->GetCountLifes(), 7) << "three clip events, three shots, three hits";
    lives->IgnoreDamage(true);
    untilEvents(5);
    EXPECT_EQ(lives->GetCountLifes(), 7) << "the shield stops enemy fire";
    lives->IgnoreDamage(false);
    untilEvents(6);
    EXPECT_EQ(lives->GetCountLifes(), 6);
}

class Throwers : public EnemyWorld {
protected:
    struct Thrower {
        Enemy e;
        StayEnemyController* ctl;
        GameObject* hand;
    };
    // The burst a grenade leaves where it goes off.
    static GameObject* Blast() {
        GameObject* fx = GameObject::Create("BlastTemplate");
        fx->AddComponent<ParticleSystem>()->looping = false;
        fx->SetActive(false);
        return fx;
    }
    // Builds the grenade template, the hand it is thrown from and the zone with the controller.
    // Each call makes a new template and points the member at it, while earlier throwers keep
    // their own through _throwTemplate.
    Thrower MakeThrower(glm::vec3 pos) {
        Thrower t{MakeEnemy(pos), nullptr, nullptr};
        t.e.go->transform().setEulerAngles({0, 180, 0});  // facing the hero
        grenade = GameObject::Create("Grenade");
        grenade->setTag(Tag::EnemyBullet);
        auto* s = grenade->AddComponent<SphereCollider>();
        s->setRadius(0.15f);
        s->setIsTrigger(true);
        // The mass sets the throw speed: the throw test expects 10 / 0.5 = 20.
        grenade->AddComponent<Rigidbody>()->setMass(0.5f);
        auto* b = grenade->AddComponent<Bullet>();
        b->_isEnemy = true;
        b->_throwEnemy = true;
        b->_mainParticles = Trail(*grenade);
        grenade->AddComponent<Grenade>()->_blast = Blast();
        grenade->SetActive(false);
        t.hand = GameObject::Create("Hand", &t.e.go->transform());
        t.hand->transform().setLocalPosition({0.4f, 1.5f, 0.3f});
        GameObject* zone = GameObject::Create("Zone", &t.e.go->transform());
        t.ctl = zone->AddComponent<StayEnemyController>();
        t.ctl->_enemy = t.e.go;
        t.ctl->_animation = t.e.animator;
        t.ctl->_throwTemplate = grenade;
        t.ctl->_erisePosition = t.hand;
        t.ctl->_destroyer = t.e.destroyer;
        return t;
    }
    GameObject* grenade = nullptr;
};

TEST_F(Throwers, TurnAngleRule) {
    struct Row {
        glm::vec3 d;
        float deg;
    };
    // The angle is atan(x / z) in degrees times 1.6: for (10, 0, -10) that is -45 * 1.6 = -72.
    // Height plays no part, and a z of 0 gives 0, where the division would have no usable result.
    for (Row r : {Row{{0, 0, -10}, 0}, Row{{10, 0, -10}, -72}, Row{{-10, 3, -10}, 72}, Row{{5, 0, 0}, 0}, Row{{0, 0, 0}, 0}})
        EXPECT_NEAR(StayEnemyController::TurnAngle(r.d), r.deg, 1e-3) << r.d.x << "," << r.d.z;
}

TEST_F(Throwers, ThrowsOnceAtWhereTheHeroIsAtTheThrowThreeUnitsOn) {
    Thrower t = MakeThrower({0, 0, 20});
    GameObject* hero = GameObject::Create("Hero");
    hero->setTag(Tag::Player);
    hero->transform().setPosition({1, 0.5f, 8});
    auto* hbox = hero->AddComponent<BoxCollider>();
    Frames(1);
    t.ctl->OnTriggerEnter(Toucher(Tag::Player, true));
    t.ctl->OnTriggerEnter(Toucher(Tag::Enemy));
    EXPECT_FALSE(t.ctl->WasThrowed());
    t.ctl->OnTriggerEnter(*hbox);
    EXPECT_TRUE(t.ctl->WasThrowed());
    EXPECT_EQ(t.e.animator->CurrentAnimation, AnimationType::Throw);
    // Long enough for the turn to finish, yet short of the throw, which is why Thrown is still
    // null below.
    Seconds(0.35f);
    // Turned towards the hero: yaw 180 + atan(dx/dz) * 1.6.
    float expectYaw = glm::radians(180 + std::atan(1.0f / -12.0f) * 180 / 3.1415927f * 1.6f);
    glm::vec3 f = t.e.go->transform().forward();
    EXPECT_NEAR(f.x, std::sin(expectYaw), 1e-3);
    EXPECT_NEAR(f.z, std::cos(expectYaw), 1e-3);
    EXPECT_EQ(t.ctl->Thrown(), nullptr);
    // Moved after arming and before the throw, so aiming at the position seen on contact would
    // fail the direction checks.
    hero->transform().setPosition({-2, 0.5f, 11});  // the hero ran on and steered
    // Single frames catch the grenade as soon as it appears, before gravity gives its velocity a
    // vertical part.
    for (int i = 0; i < 30 && !t.ctl->Thrown(); ++i) Frames(1);
    GameObject* g = t.ctl->Thrown();
    ASSERT_NE(g, nullptr);
    glm::vec3 from = g->transform().position();
    glm::vec3 v = g->GetComponent<Rigidbody>()->velocity();
    // The aim point lies 3 further along +z than the hero, at z 14, and height is left out.
    glm::vec3 want = glm::normalize(glm::vec3(-2 - from.x, 0, 11 - from.z + 3));
    EXPECT_FLOAT_EQ(v.y, 0) << "no vertical part in the throw";
    EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 10 / 0.5f, 1e-3);
    EXPECT_NEAR(v.x / 20, want.x, 1e-4);
    EXPECT_NEAR(v.z / 20, want.z, 1e-4);
    // A second contact throws nothing more.
    t.ctl->OnTriggerEnter(*hbox);
    Seconds(1);
    EXPECT_EQ(t.ctl->Thrown(), g);
}

TEST_F(Throwers, GrenadeArcLandsOnTheAimedLine) {
    Thrower t = MakeThrower({0, 0, 20});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().setPosition({0, -0.5f, 10});
    // The top face is at y 0, and the slab reaches from x -20 to 20 and from z -20 to 40.
    ground->AddComponent<BoxCollider>()->setSize({40, 1, 60});
    GameObject* hero = GameObject::Create("Hero");
    hero->setTag(Tag::Player);
    hero->transform().setPosition({3, 0.5f, 8});
    auto* hbox = hero->AddComponent<BoxCollider>();
    Frames(1);
    t.ctl->OnTriggerEnter(*hbox);
    // The throw aims at where the hero is by then, so this also swings the aimed line far to the
    // side.
    hero->transform().setPosition({100, 0.5f, 8});  // out of the way: the grenade must reach the ground
    Seconds(0.5f);
    GameObject* g = t.ctl->Thrown();
    ASSERT_NE(g, nullptr);
    glm::vec3 from = g->transform().position();
    // The grenade may already be in flight here. Seen from above it flies straight at the aim
    // point, so any position on its way gives the same direction.
    glm::vec3 aimDir = glm::normalize(glm::vec3(100 - from.x, 0, 8 - from.z + 3));
    auto* gr = g->GetComponent<Grenade>();
    glm::vec3 last = from;
    // Turns null once the grenade object is gone, so the loop and the check after it test it
    // before they touch gr.
    Ref<GameObject> ref(g);
    for (int i = 0; i < 180 && ref && !gr->Exploded(); ++i) {
        // Stored before the frame, because the grenade may no longer exist after it.
        last = g->transform().position();
        Frames(1);
    }
    ASSERT_TRUE(ref.get() == nullptr || gr->Exploded()) << "the grenade lands within 3 s";
    glm::vec3 flown = last - from;
    flown.y = 0;
    ASSERT_GT(glm::length(flown), 1.0f);
    // A dot product within 0.001 of 1 allows about 2.6 degrees between the two directions.
    EXPECT_NEAR(glm::dot(glm::normalize(flown), aimDir), 1.0f, 1e-3) << "the landing point lies on the aimed line";
}

TEST_F(Throwers, DyingBeforeTheThrowThrowsNothing) {
    Thrower t = MakeThrower({0, 0, 20});
    Frames(1);
    t.ctl->OnTriggerEnter(Toucher(Tag::Player));
    Seconds(0.3f);
    t.e.destroyer->Destroy();
    // That makes 0.8 s since the contact, well past the moment a living thrower lets go.
    Seconds(0.5f);
    EXPECT_EQ(t.ctl->Thrown(), nullptr);
    // And a dead thrower is never armed.
    Thrower u = MakeThrower({10, 0, 20});
    Frames(1);
    u.e.destroyer->Destroy();
    u.ctl->OnTriggerEnter(Toucher(Tag::Player));
    EXPECT_FALSE(u.ctl->WasThrowed());
}

TEST_F(Throwers, BlastHurtsAHeroInRangeUnlessShielded) {
    MakeLevel();
    for (bool shield : {false, true}) {
        SCOPED_TRACE(shield);
        GameObject* hero = GameObject::Create("Hero");
        hero->setTag(Tag::Player);
        // Both passes share one world, so the shielded hero stands 20 units away from what the
        // first pass left behind.
        hero->transform().setPosition({shield ? 20.f : 0.f, 0.5f, 1});
        hero->AddComponent<BoxCollider>();
        hero->AddComponent<Rigidbody>()->setIsKinematic(true);
        auto* lives = hero->AddComponent<HeroDestroyer>();
        GameObject* g = GameObject::Create("Grenade");
        g->transform().setPosition({shield ? 20.f : 0.f, 0.2f, 0});
        // The grenade has no Bullet or collider of its own here, so the lost life can only come
        // from the hurt zone that Explode makes.
        auto* gr = g->AddComponent<Grenade>();
        gr->_blast = Blast();
        Frames(1);
        lives->SetCountLifes(3);
        lives->IgnoreDamage(shield);
        gr->Explode(true);
        ASSERT_NE(gr->HurtZone(), nullptr);
        EXPECT_EQ(gr->HurtZone()->tag(), Tag::EnemyBullet);
        // Several frames inside the zone must still cost just one life.
        Frames(3);
        EXPECT_EQ(lives->GetCountLifes(), shield ? 3 : 2);
        Seconds(0.3f);
        EXPECT_EQ(gr->HurtZone(), nullptr) << "the blast is brief";
    }
}

}  // namespace
}  // namespace rs::test
