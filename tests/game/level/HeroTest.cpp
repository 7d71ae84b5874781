// The hero's components on a short road: steering, side blocking, ramps, stop spots, lives,
// shield, fire rate, trigger forwarding, bullets and the laser.
#include "LevelFixture.h"

#include "engine/physics/Collision.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/level/Bullet.h"
#include "game/level/GetAnimation.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/level/Laser.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/MoverLogic.h"
#include "game/level/Shield.h"
#include "game/level/Tag.h"
#include "game/level/ThingsCounter.h"
#include "game/level/Trigger.h"

namespace rs::test {
namespace {

class HeroTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        m = BuildMiniLevel(2, 2000);
    }
    void Start() {
        StartMiniLevel(m);
        Frames(30);  // landed and running
    }
    MoverLogic& drag() { return *GameObject::Find("DragSurface")->GetComponent<MoverLogic>(); }
    void Drag(float fromX, float toX) {
        PointerEventData e;
        e.position = {fromX, 600};
        drag().OnBeginDrag(e);
        e.position = {toX, 600};
        drag().OnDrag(e);
    }
    void DragTo(float toX) {
        PointerEventData e;
        e.position = {toX, 600};
        drag().OnDrag(e);
    }
    void Release() {
        PointerEventData e;
        drag().OnEndDrag(e);
    }
    float heroX() { return hero().transform().position().x; }
    // A loose object with a collider and a tag, for contacts delivered by hand.
    Collider& Thing(const char* tag, bool trigger = true, glm::vec3 pos = glm::vec3(0, -50, 0)) {
        GameObject* go = GameObject::Create(tag);
        go->setTag(tag);
        go->transform().setPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->setIsTrigger(trigger);
        return *c;
    }
    Animator& animator() { return *hero().transform().Find("Model")->gameObject().GetComponent<Animator>(); }
    Mini m;
};

TEST_F(HeroTest, DragMovesTheHeroFromWhereTheDragBeganWithinTheTrack) {
    Start();
    struct Row {
        float drag;  // pixels from the drag's start
        float x;     // hero x after it
    };
    Drag(300, 300);
    for (Row r : {Row{250, 2.5f}, Row{400, 2.7f}, Row{300, 2.7f}, Row{260, 2.6f}, Row{-100, -1.0f}, Row{-500, -2.7f}}) {
        DragTo(300 + r.drag);
        Frames(1);
        EXPECT_NEAR(heroX(), r.x, 1e-4) << "drag " << r.drag;
    }
    Release();
    Frames(1);
    Drag(100, 150);  // a new drag continues from wherever the hero is
    Frames(1);
    EXPECT_NEAR(heroX(), -2.2f, 1e-4);
}

TEST_F(HeroTest, AWallAlongTheRightSideBlocksOnlyDragsToTheRightThoughTheRoadTouchesTheHero) {
    // A long untagged solid just right of the hero, reaching down into the road like a real wall.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({1.0f, 1.2f, 200});
    wall->AddComponent<BoxCollider>()->setSize({0.8f, 2.4f, 400});
    Start();
    auto* mover = hero().GetComponent<HeroMover>();
    EXPECT_FALSE(mover->CanMoveToRight());
    EXPECT_TRUE(mover->CanMoveToLeft());
    Drag(300, 400);
    Frames(2);
    EXPECT_NEAR(heroX(), 0, 1e-4);
    DragTo(200);
    Frames(2);
    EXPECT_NEAR(heroX(), -1, 1e-4);
    Frames(2);  // away from the wall, the right side is free again
    EXPECT_TRUE(mover->CanMoveToRight());
    DragTo(350);  // half a unit to the right of the drag's start: only up to the wall's face
    Frames(3);    // a physics step with the volume at the new place
    EXPECT_NEAR(heroX(), 0.6f - HeroMover::BODY_HALF_WIDTH, 0.02f);
    EXPECT_FALSE(mover->CanMoveToRight());
}

TEST_F(HeroTest, ALongDragInOneFrameStopsAtTheWallInsteadOfJumpingIntoIt) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({-2.1f, 1.2f, 200});
    wall->AddComponent<BoxCollider>()->setSize({2, 2.4f, 400});  // faces at x -3.1 and -1.1
    Start();
    Drag(600, 100);  // five units to the left at once
    Frames(2);
    EXPECT_GT(heroX(), -1.1f + HeroMover::BODY_HALF_WIDTH - 0.02f);
    EXPECT_LT(heroX(), -0.6f);  // but it did slide up to the wall
    Frames(30);
    EXPECT_GT(hero().transform().position().z, 10.f);  // still running, not stuck on the wall
}

// Running into a face ahead stops the hero, but must not hold it there: steered aside it slides
// off the face and runs on.
TEST_F(HeroTest, AHeroRunIntoAWallSlidesOffItsFaceWhenSteeredAside) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({0, 1.2f, 20.5f});
    wall->AddComponent<BoxCollider>()->setSize({2, 2.4f, 1});  // face at z 20, x -1..1
    Start();
    Frames(90);
    float held = hero().transform().position().z;
    EXPECT_NEAR(held, 20 - HeroMover::BODY_HALF_WIDTH, 0.1f) << "stopped at the face";
    Drag(300, 300);
    for (int i = 1; i <= 50; ++i) {
        DragTo(300 + 5.0f * float(i));
        Frames(1);
    }
    ASSERT_TRUE(RunUntil([&] { return hero().transform().position().z > 30; }, 2)) << "held at the face, x " << heroX();
    EXPECT_NEAR(heroX(), 2.5f, 0.05f);
    EXPECT_NEAR(hero().transform().position().y, 0.9f, 0.1f) << "on the road";
}

// The far face of a gap is no ledge: a hero that runs into it below the road falls on down, and
// one that only dips climbs out over the edge; neither is held there. By the gap's length the
// hero meets the face at a different height (from its feet to well above its head).
TEST_F(HeroTest, AHeroThatRunsIntoTheFarFaceOfAGapFallsOrClimbsOutButIsNotHeld) {
    for (float gap : {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 10.0f}) {
        SCOPED_TRACE(gap);
        TearDown();
        SetUp();
        GameObject* road = GameObject::Find("Road");
        road->transform().setPosition({0, -0.5f, 2.5f});
        road->GetComponent<BoxCollider>()->setSize({6, 1, 25});  // ends at z 15
        GameObject* far = GameObject::Create("FarTile");
        far->setTag("Road");
        far->transform().setPosition({0, -3, 115 + gap});
        far->AddComponent<BoxCollider>()->setSize({6, 6, 200});  // its face 6 deep
        Start();
        ASSERT_TRUE(RunUntil([&] { return hero().transform().position().z > 15; }, 2));
        Frames(120);
        glm::vec3 p = hero().transform().position();
        bool fell = p.y < -5;
        bool ranOn = p.z > 15 + gap + 10 && std::abs(p.y - 0.9f) < 0.2f;  // back on the road, running
        EXPECT_TRUE(fell || ranOn) << "held at " << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST_F(HeroTest, SensitivityScalesDragAndKeySteering) {
    Start();
    auto* mover = hero().GetComponent<HeroMover>();
    struct Row {
        float sensitivity;
        float dragX;  // hero x after a 100-pixel drag to the right
        float keyX;   // hero x after holding Left for half a second
    };
    for (Row r : {Row{1.0f, 1.0f, -3.0f}, Row{0.5f, 0.5f, -1.5f}, Row{2.0f, 2.0f, -2.7f}}) {
        Release();
        hero().transform().setPosition({0, hero().transform().position().y, hero().transform().position().z});
        mover->SetVelocityXMultiplier(r.sensitivity);
        Frames(1);
        Drag(300, 400);
        Frames(1);
        EXPECT_NEAR(heroX(), r.dragX, 1e-4) << "sensitivity " << r.sensitivity;
        Release();
        Frames(1);
        hero().transform().setPosition({0, hero().transform().position().y, hero().transform().position().z});
        Input::QueueKey("Left", true);
        Frames(30);
        Input::QueueKey("Left", false);
        Frames(1);
        EXPECT_NEAR(heroX(), std::max(r.keyX, -2.7f), 0.02f) << "sensitivity " << r.sensitivity;
    }
}

TEST_F(HeroTest, AFingerOnTheScreenWinsOverKeysAndADragAfterKeysStartsWhereTheHeroIs) {
    GameObject* hint = GameObject::Create("Hint");
    drag()._handAnimation = hint;
    Start();
    ASSERT_TRUE(hint->activeSelf());
    Input::QueueKey("Right", true);
    Frames(10);
    EXPECT_FALSE(hint->activeSelf()) << "steering by keys, the drag hint has done its job";
    float afterKeys = heroX();
    EXPECT_NEAR(afterKeys, 1.0f, 0.02f);
    Drag(300, 250);  // the key is still held
    Frames(5);
    EXPECT_NEAR(heroX(), afterKeys - 0.5f, 1e-4);
    Input::QueueKey("Right", false);
    Release();
    Frames(1);
    Input::SetGamepadStick({-0.5f, 0});
    Frames(20);
    EXPECT_NEAR(heroX(), afterKeys - 0.5f - 1.0f, 0.02f);
}

TEST_F(HeroTest, RampLaunchesOncePerRampAndTheJumpLastsAtLeastHalfASecond) {
    Start();
    auto* mover = hero().GetComponent<HeroMover>();
    auto* rb = hero().GetComponent<Rigidbody>();
    Collider& ramp = Thing("JumpPlace");
    Collider& other = Thing("JumpPlace");
    mover->OnTrigger(ramp, 1);
    EXPECT_TRUE(mover->IsJump());
    EXPECT_NEAR(rb->velocity().y, 3.0f / rb->mass(), 0.3f);  // an impulse of 3
    EXPECT_EQ(animator().GetInteger("MainLayer"), int(AnimationType::Jump));
    rb->setVelocity({0, 0, 15});
    mover->OnTrigger(ramp, -1);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-3) << "the same ramp does not launch twice";
    Collision touch;
    Frames(20);
    mover->OnCollisionStay(touch);
    EXPECT_TRUE(mover->IsJump()) << "before 0.5 s a contact does not end the jump";
    Frames(12);
    mover->OnCollisionStay(touch);
    EXPECT_FALSE(mover->IsJump());
    mover->OnTrigger(other, 0);
    EXPECT_TRUE(mover->IsJump()) << "another ramp launches again";
}

TEST_F(HeroTest, StopSpotSlowsTheHeroAndHoldsFire) {
    Start();
    auto* mover = hero().GetComponent<HeroMover>();
    auto* rb = hero().GetComponent<Rigidbody>();
    Collider& spot = Thing("StopSpot");
    mover->OnTrigger(spot, 0);
    Frames(1);
    EXPECT_NEAR(rb->velocity().z, 6, 0.05);
    EXPECT_EQ(animator().GetInteger("MainLayer"), int(AnimationType::Stay));
    mover->TriggerExit(spot, 0);
    Frames(1);
    EXPECT_NEAR(rb->velocity().z, 15, 0.05);
    EXPECT_EQ(animator().GetInteger("MainLayer"), int(AnimationType::Run));
}

TEST_F(HeroTest, ContactDamageByTagAndTheShield) {
    Start();
    HeroDestroyer* d = level().HeroDestroyer();
    struct Row {
        const char* tag;
        glm::vec3 at;  // relative to the hero
        bool shield;
        int lost;
    };
    for (Row r : {Row{"EnemyBullet", {0, 0, 5}, false, 1}, Row{"Mine", {0, 0, 5}, false, 1},
                  Row{"BossBullet", {0, 0, 5}, false, 2}, Row{"Barrel", {0.5f, 0, 0}, false, 5},
                  Row{"Barrel", {1.0f, 0, 0}, false, 0}, Row{"EnemyBullet", {0, 0, 5}, true, 0},
                  Row{"Dead", {0, 0, 5}, true, 50}, Row{"Crystal", {0, 0, 5}, false, 0}}) {
        SCOPED_TRACE(std::string(r.tag) + (r.shield ? " shielded" : ""));
        d->SetCountLifes(60);
        d->IgnoreDamage(r.shield);
        d->OnTriggerEnter(Thing(r.tag, true, hero().transform().position() + r.at));
        EXPECT_EQ(d->GetCountLifes(), 60 - r.lost);
    }
}

TEST_F(HeroTest, HeartsRaiseTheTopOnlyWhenFull) {
    Start();
    HeroDestroyer* d = level().HeroDestroyer();
    struct Row {
        int lives;
        int after;
        float fraction;
    };
    for (Row r : {Row{3, 4, 1.0f}, Row{2, 3, 1.0f}, Row{1, 2, 0.5f}}) {
        d->SetCountLifes(3);
        while (d->GetCountLifes() > r.lives) d->OnTriggerEnter(Thing("EnemyBullet"));
        float got = -1;
        auto token = d->AddHealthAction += [&](int, float f) { got = f; };
        hero().GetComponent<ThingsCounter>()->OnTriggerEnter(Thing("Heart"));  // the level adds the life
        d->AddHealthAction -= token;
        EXPECT_EQ(d->GetCountLifes(), r.after) << r.lives;
        EXPECT_FLOAT_EQ(got, r.fraction) << r.lives;
    }
}

// A heart and a hazard met in one physics step: contacts arrive in the order the objects were
// made, so the rows cover both orders. A dead hero stays dead with no lives.
struct HeartStepRow {
    const char* first;
    const char* second;
    bool dies;
    int lives;  // as the run's summary reports them
};
void PrintTo(const HeartStepRow& r, std::ostream* os) { *os << r.first << " then " << r.second; }

class HeartInTheDeathStep : public HeroTest, public ::testing::WithParamInterface<HeartStepRow> {};

TEST_P(HeartInTheDeathStep, LeavesADeadHeroDeadWithNoLives) {
    const HeartStepRow r = GetParam();
    const bool heartFirst = std::string(r.first) == "Heart";
    Start();
    HeroDestroyer* d = level().HeroDestroyer();
    while (d->GetCountLifes() > 1) d->OnTriggerEnter(Thing("EnemyBullet"));
    std::vector<std::string> seen;
    int raised = 0;
    d->DieAction += [&] { seen.push_back("die"); };
    d->AddHealthAction += [&](int, float) { ++raised; };
    hero().GetComponent<ThingsCounter>()->CollectAction += [&](const std::string& t) {
        if (t == "Heart") seen.push_back(t);
    };
    const glm::vec3 at = hero().transform().position();
    Thing(r.first, true, at);
    Thing(r.second, true, at);
    // A 1/60 s frame runs at most one 0.02 s step, so the frame of the first contact holds its step.
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }, 1));
    ASSERT_EQ(seen.size(), r.dies ? 2u : 1u) << "both contacts in one step";
    if (r.dies) {
        EXPECT_EQ(seen[0], heartFirst ? "Heart" : "die") << "contact order";
    }
    EXPECT_EQ(d->IsDie(), r.dies);
    EXPECT_EQ(std::max(d->GetCountLifes(), 0), r.lives);
    EXPECT_EQ(engine->report()["lives"], r.lives) << "the frame's summary";
    EXPECT_EQ(raised, heartFirst ? 1 : 0) << "the lives label shows no heart on a dead hero";
}

INSTANTIATE_TEST_SUITE_P(Orders, HeartInTheDeathStep,
                         ::testing::Values(HeartStepRow{"Dead", "Heart", true, 0}, HeartStepRow{"Heart", "Dead", true, 0},
                                           HeartStepRow{"Mine", "Heart", true, 0}, HeartStepRow{"Heart", "Mine", false, 1}),
                         [](const auto& info) { return std::string(info.param.first) + "Then" + info.param.second; });

TEST_F(HeroTest, LaserCostsALifeAtOnceThenEveryFortySteps) {
    Start();
    HeroDestroyer* d = level().HeroDestroyer();
    d->SetCountLifes(10);
    d->LaserDamage(true);
    EXPECT_EQ(d->GetCountLifes(), 9);
    for (int i = 0; i < 39; ++i) d->LaserDamage(true);
    EXPECT_EQ(d->GetCountLifes(), 9);
    d->LaserDamage(true);
    EXPECT_EQ(d->GetCountLifes(), 8);
    d->LaserDamage(false);
    d->LaserDamage(true);
    EXPECT_EQ(d->GetCountLifes(), 7) << "a beam that comes back costs a life at once";
    d->IgnoreDamage(true);
    for (int i = 0; i < 100; ++i) d->LaserDamage(true);
    EXPECT_EQ(d->GetCountLifes(), 7);
}

TEST_F(HeroTest, LaserGateBeamFindsTheHeroStandingInIt) {
    GameObject* gate = Put("Laser", {-3.6f, 0, 40});
    Start();
    HeroDestroyer* d = level().HeroDestroyer();
    int lives = d->GetCountLifes();
    ASSERT_TRUE(RunUntil([&] { return hero().transform().position().z > 41; }, 4));
    EXPECT_EQ(d->GetCountLifes(), lives - 1) << "the beam runs across the hero's lane";
    (void)gate;
}

// Running through one beam costs one life however many other beams shine elsewhere: their
// "not on the hero" must not restart the count of the one that is.
TEST_F(HeroTest, RunningThroughABeamCostsOneLifeWhateverOtherBeamsDo) {
    for (int others : {0, 1, 3}) {
        SCOPED_TRACE(others);
        TearDown();
        SetUp();
        Put("Laser", {-3.6f, 0, 40});
        for (int i = 0; i < others; ++i) Put("Laser", {-3.6f, 0, 300.0f + 20.0f * float(i)});  // on their receivers
        Start();
        HeroDestroyer* d = level().HeroDestroyer();
        d->SetCountLifes(10);
        ASSERT_TRUE(RunUntil([&] { return hero().transform().position().z > 43; }, 4));
        EXPECT_EQ(d->GetCountLifes(), 9);
    }
}

// A beam switched on pointing at the hero (a boss's laser) shows without harm for its warm-up;
// then it costs a life as any beam does. One on from the start has none.
TEST_F(HeroTest, ABeamSwitchedOnHarmsOnlyAfterItsWarmUp) {
    Start();
    HeroDestroyer* d = level().HeroDestroyer();
    glm::vec3 h = hero().transform().position();
    GameObject* go = GameObject::Create("Beam");
    go->transform().setPosition({h.x, h.y, h.z + 40});
    GameObject* back = GameObject::Create("Back", &go->transform());
    back->transform().setLocalPosition({0, 0, -10});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    GameObject* hit = GameObject::Create("Hit");
    auto* laser = go->AddComponent<Laser>();
    laser->_muzzlePoint = go;
    laser->_backPoint = back;
    laser->_distance = 60;
    laser->_laserLine = line;
    laser->_hitModel = hit;
    laser->_isActive = false;
    laser->_warmUp = 0.5f;
    Frames(1);
    int lives = d->GetCountLifes();
    laser->SetIsActive(true);
    EXPECT_TRUE(laser->WarmingUp());
    Frames(int(0.4f * 60));
    EXPECT_EQ(d->GetCountLifes(), lives);
    Frames(int(0.2f * 60));
    EXPECT_FALSE(laser->WarmingUp());
    EXPECT_EQ(d->GetCountLifes(), lives - 1);
    laser->SetIsActive(true);  // already on: no new warm-up
    EXPECT_FALSE(laser->WarmingUp());
}

TEST_F(HeroTest, ShieldGrowsHoldsShrinksAndOnlyTheTimerEndsIt) {
    Start();
    Shield* s = hero().GetComponent<Shield>();
    HeroDestroyer* d = level().HeroDestroyer();
    GameObject& bubble = hero().transform().Find("ShieldBubble")->gameObject();
    int activations = 0;
    s->ActivateAction += [&] { ++activations; };
    s->Activate(3);
    EXPECT_TRUE(d->IsIgnoreDamage());
    EXPECT_TRUE(bubble.activeSelf());
    EXPECT_FLOAT_EQ(s->ShieldScaleValue(), 1);
    int steps = 0;
    float last = s->ShieldScaleValue();
    ASSERT_TRUE(RunUntil([&] {
        if (s->ShieldScaleValue() != last) ++steps, last = s->ShieldScaleValue();
        return !s->Growing();
    }, 1));
    EXPECT_EQ(steps, 9) << "nine steps of 0.6 up to 6";
    EXPECT_FLOAT_EQ(s->ShieldScaleValue(), 6);
    Frames(30);
    s->Activate(10);  // restarts the timer, keeps the duration
    EXPECT_EQ(s->ShieldTimeActive(), 3);
    EXPECT_EQ(activations, 2);
    Frames(int(2.9f * 60));
    EXPECT_TRUE(d->IsIgnoreDamage()) << "three seconds from the second activation";
    ASSERT_TRUE(RunUntil([&] { return s->Shrinking(); }, 0.3f));
    EXPECT_FALSE(d->IsIgnoreDamage()) << "shrinking: shown but no longer immune";
    EXPECT_TRUE(s->ShieldIsActive());
    ASSERT_TRUE(RunUntil([&] { return !s->ShieldIsActive(); }, 1));
    EXPECT_FLOAT_EQ(s->ShieldScaleValue(), 1);
    EXPECT_FALSE(bubble.activeSelf());
    // The player's activation; a second one while shown raises nothing and keeps the timer.
    s->SetActive(true);
    EXPECT_EQ(activations, 3);
    Frames(30);
    s->SetActive(true);
    EXPECT_EQ(activations, 3);
    Frames(int(3.0f * 60) - 30 + 3);
    EXPECT_FALSE(d->IsIgnoreDamage()) << "the first timer still ends it";
}

TEST_F(HeroTest, DoubleFireRateLastsFiveSecondsFromTheLastPickupAndNeverStacks) {
    Start();
    auto* m2 = hero().GetComponent<ManagerAnimation>();
    float base = animator().GetFloat("SpeedShoot");
    Collider& pickup = Thing("Rate2X");
    hero().GetComponent<ThingsCounter>()->OnTriggerEnter(pickup);
    EXPECT_FLOAT_EQ(animator().GetFloat("SpeedShoot"), base * 2);
    Frames(3 * 60);
    hero().GetComponent<ThingsCounter>()->OnTriggerEnter(pickup);
    EXPECT_FLOAT_EQ(animator().GetFloat("SpeedShoot"), base * 2) << "never four times";
    Frames(int(4.9f * 60));
    EXPECT_TRUE(m2->Is2XMode());
    Frames(12);
    EXPECT_FALSE(m2->Is2XMode());
    EXPECT_FLOAT_EQ(animator().GetFloat("SpeedShoot"), base);
}

TEST_F(HeroTest, HandsShootOnlyWithATargetInTheZoneOutsideStopSpotsUnlessBoosted) {
    GameObject* target = Put("Target", {0, 0, 25});
    Start();
    ASSERT_TRUE(RunUntil([&] { return animator().GetInteger("HandLayer") == int(AnimationType::Shoot); }, 1));
    DestroyImmediate(target);
    Frames(4);
    EXPECT_EQ(animator().GetInteger("HandLayer"), int(AnimationType::Stay));
    hero().GetComponent<ManagerAnimation>()->ShootingSpeed2XPlay(5);
    Frames(2);
    EXPECT_EQ(animator().GetInteger("HandLayer"), int(AnimationType::Shoot)) << "the boost shoots without a target";
}

TEST_F(HeroTest, BulletsKillATargetAndItCountsAsAKill) {
    Put("Target", {0.4f, 0, 30});
    Start();
    ASSERT_TRUE(RunUntil([&] { return level().CountKilledEnemies() == 1; }, 3));
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCount(), 1);
}

TEST_F(HeroTest, CrystalsGoToThePurseAndEveryTouchIsReportedByTag) {
    Start();
    auto* counter = hero().GetComponent<ThingsCounter>();
    std::vector<std::string> tags;
    counter->CollectAction += [&](const std::string& t) { tags.push_back(t); };
    PlayerData& p = PlayerData::GetPlayerData();
    int usual = p.CountUsualCrystals(), electro = p.CountElectroCrystals();
    for (const char* t : {"Crystal", "ElectroCrystal", "EnemyBullet", "JumpPlace"}) counter->OnTriggerEnter(Thing(t));
    EXPECT_EQ(p.CountUsualCrystals(), usual + 1);
    EXPECT_EQ(p.CountElectroCrystals(), electro + 1);
    EXPECT_EQ(tags, (std::vector<std::string>{"Crystal", "ElectroCrystal", "EnemyBullet", "JumpPlace"}));
    EXPECT_EQ(level().CatchedCrystals(), 1);
    EXPECT_EQ(level().CatchedUsualCrystals(), 1);
}

TEST_F(HeroTest, PickupIgnoresTheHerosSensorsAndGoesOnItsBody) {
    GameObject* crystal = Put("Crystal", {0, 1, 500});
    Start();
    Ref<GameObject> ref(crystal);
    auto* effect = crystal->GetComponent<GetAnimation>();
    effect->OnTriggerEnter(*hero().transform().Find("SideR")->gameObject().GetComponent<Collider>());
    Frames(1);
    EXPECT_TRUE(ref) << "a side volume is a trigger: the pickup stays";
    effect->OnTriggerEnter(*hero().GetComponent<Collider>());
    Frames(1);
    EXPECT_FALSE(ref);
}

// A receiver that records what a Trigger forwards.
class Recorder : public Triggerable {
    RS_COMPONENT(Recorder)
public:
    std::vector<std::string> got;
    void OnTrigger(Collider& c, int i) override { got.push_back("enter " + c.gameObject().name() + " " + std::to_string(i)); }
    void TriggerStay(Collider& c, int i) override { got.push_back("stay " + c.gameObject().name() + " " + std::to_string(i)); }
    void TriggerExit(Collider& c, int i) override { got.push_back("exit " + c.gameObject().name() + " " + std::to_string(i)); }
};

// The shipped hero in a shipped level, dragged hard toward a wall row while running beside it:
// it slides up to the row's face, keeps running, and is free again once past the row.
struct WallRow {
    int level;
    float z0, z1;  // the row's extent along the track
    float side;    // -1: the row is on the left
    float face;    // x of the row's face toward the road's middle
};

class HeroAtWallRow : public LevelFixture, public ::testing::WithParamInterface<WallRow> {};

TEST_P(HeroAtWallRow, StaysOutsideTheRowAndRunsOn) {
    const WallRow r = GetParam();
    LoadLevel(r.level);
    Frames(30);
    GameObject& h = hero();
    h.transform().setPosition({0, h.transform().position().y, r.z0 - 6});
    ASSERT_TRUE(RunUntil([&] { return h.transform().position().z > r.z0 + 1; }, 2));
    MoverLogic& drag = *GameObject::Find("DragSurface")->GetComponent<MoverLogic>();
    PointerEventData e;
    e.position = {700, 600};
    drag.OnBeginDrag(e);
    e.position = {700 + r.side * 600, 600};
    drag.OnDrag(e);
    // At 15 units a second the row is passed in time unless the hero stalls on it.
    const int frameLimit = int((r.z1 + 1 - h.transform().position().z) / 15 * 60) + 10;
    for (int f = 0; h.transform().position().z < r.z1 + 1; ++f) {
        ASSERT_LT(f, frameLimit) << "stalled at x " << h.transform().position().x;
        Frames(1);
        float z = h.transform().position().z, x = h.transform().position().x;
        if (z < r.z1 + HeroMover::BODY_HALF_WIDTH) {
            ASSERT_LT(r.side * x, r.side * r.face - HeroMover::BODY_HALF_WIDTH + 0.02f) << "inside the wall at z " << z;
        }
    }
    EXPECT_GT(r.side * h.transform().position().x, r.side * r.face - 0.7f) << "slid up to the wall";
    Frames(20);
    EXPECT_NEAR(h.transform().position().x, r.side * 2.7f, 1e-3) << "free again past the row";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HeroAtWallRow,
                         ::testing::Values(WallRow{2, 99.5f, 112.5f, -1, -1.1f}, WallRow{2, 309.5f, 318.5f, 1, 1.1f},
                                           WallRow{3, 449.5f, 458.5f, -1, -1.1f}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + (info.param.side < 0 ? "Left" : "Right") +
                                    "At" + std::to_string(int(info.param.z0));
                         });

TEST(TriggerTest, ForwardsWithItsIndexAndSkipsDestroyedReceivers) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    GameObject* vol = GameObject::Create("Volume");
    auto* t = vol->AddComponent<Trigger>();
    t->triggerables = {ra, rb};
    t->index = -1;
    GameObject* other = GameObject::Create("Other");
    Collider* c = other->AddComponent<BoxCollider>();
    t->OnTriggerEnter(*c);
    t->OnTriggerStay(*c);
    DestroyImmediate(a);
    t->OnTriggerExit(*c);
    EXPECT_EQ(rb->got, (std::vector<std::string>{"enter Other -1", "stay Other -1", "exit Other -1"}));
    t->SetTriggerable(rb);
    EXPECT_EQ(t->triggerables.size(), 1u);
}

TEST_F(HeroTest, BulletPassesPickupsAndLayerThreeSceneryButEndsOnWallsAndEnemies) {
    Start();
    struct Row {
        const char* tag;
        bool trigger;
        int layer;
        bool enemyBullet;
        bool removed;
    };
    for (Row r : {Row{"Untagged", false, 3, false, false}, Row{"Untagged", false, 0, false, true},
                  Row{"Crystal", true, 11, false, false}, Row{"Enemy", true, 9, false, true},
                  Row{"Barrel", true, 9, false, true}, Row{"Bullet", false, 10, false, false},
                  Row{"Enemy", true, 9, true, true}}) {
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        GameObject* b = Instantiate(Assets::Prefab("prefabs/level/HeroBullet.json"), {0, 50, 0}, glm::quat(1, 0, 0, 0));
        b->GetComponent<Bullet>()->_isEnemy = r.enemyBullet;
        Collider& c = Thing(r.tag, r.trigger);
        c.gameObject().setLayer(r.layer);
        Frames(1);
        b->GetComponent<Bullet>()->OnTriggerEnter(c);
        EXPECT_EQ(b->isDestroying(), r.removed);
        DestroyImmediate(&c.gameObject());
    }
}

}  // namespace
RS_REGISTER(Recorder)
}  // namespace rs::test
