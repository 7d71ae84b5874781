// Walking enemies and health bars.
#include "EnemyFixture.h"

#include "engine/ui/Slider.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemyMoverLogic.h"
#include "game/enemies/HPBar.h"
#include "game/enemies/HPBarView.h"

namespace rs::test {
namespace {

// Checks how a walking enemy follows its target and how the health bar follows the enemy. The
// logic component turns the aim's x plus a shift into PositionX; the mover steers the body towards
// it and asks the animator for the matching pose. The Walker fixture wires both to one enemy and
// sets the aim by hand after the first frame, since it has no level to supply a hero; the last two
// tests build a level instead.
class Walker : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        e = MakeEnemy({0, 0, 20});
        // MakeEnemy freezes the body completely; x has to be free here or the mover's velocity
        // would move nothing.
        e.body->setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
        logic = e.go->AddComponent<EnemyMoverLogic>();
        mover = e.go->AddComponent<EnemyMover>();
        mover->_moverLogic = logic;
        mover->_animator = e.animator;
        mover->_destroyer = e.destroyer;
        mover->_speed = 2;
        target = GameObject::Create("Target");
        Frames(1);
        logic->SetAim(target);
    }
    void TargetAt(float x) { target->transform().setPosition({x, 0, 0}); }
    float Vx() const { return e.body->velocity().x; }

    Enemy e{};
    EnemyMoverLogic* logic = nullptr;
    EnemyMover* mover = nullptr;
    GameObject* target = nullptr;
};

TEST_F(Walker, NeverWalksWithoutShooting) {
    TargetAt(2);
    // Two seconds is twice the walking delay, so only the missing Shoot request can be holding the
    // enemy back.
    Seconds(2);
    EXPECT_FALSE(mover->CanAnimated);
    EXPECT_FLOAT_EQ(e.go->transform().position().x, 0);
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::Stay);
}

TEST_F(Walker, StartsOneSecondAfterTheFirstShootFrameAndTracksTheTarget) {
    TargetAt(2);
    e.animator->PlayAnimation(AnimationType::Shoot);
    Seconds(0.9f);
    EXPECT_FALSE(mover->CanAnimated);
    // 54 frames and then 9 more bracket the one-second delay, at 0.90 s and 1.05 s.
    Seconds(0.15f);
    EXPECT_TRUE(mover->CanAnimated);
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::MoveRight);
    EXPECT_FLOAT_EQ(Vx(), 2);
    struct Row {
        float targetX;
        AnimationType anim;
        float vx;
    };
    for (Row r : {Row{-3, AnimationType::MoveLeft, -2}, Row{0.15f, AnimationType::Stay, 0}, Row{-0.15f, AnimationType::Stay, 0}}) {
        // The enemy has been walking right, so speed and position go back to zero before each row;
        // otherwise the distance to the target would not be the one in the table.
        e.body->setVelocity({0, 0, 0});
        e.go->transform().setPosition({0, 0, 20});
        TargetAt(r.targetX);
        Frames(1);
        EXPECT_EQ(e.animator->CurrentAnimation, r.anim) << r.targetX;
        EXPECT_FLOAT_EQ(Vx(), r.vx) << r.targetX;
    }
}

TEST_F(Walker, OffsetShiftsTheTargetAndDeathStopsWalking) {
    logic->_shiftX = 1.5f;
    // The sum is -1 + 1.5 = 0.5, to the enemy's right although the target itself is to its left,
    // so walking right proves that the shift is used.
    TargetAt(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(logic->PositionX, 0.5f);
    e.animator->PlayAnimation(AnimationType::Shoot);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Vx(), 2);
    e.body->setVelocity({0, 0, 0});
    e.destroyer->Destroy();
    Frames(3);
    EXPECT_TRUE(mover->IsDie());
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::Die);
}

TEST_F(EnemyWorld, TrackerFollowsTheLevelsHeroAndRegisters) {
    Level* level = MakeLevel();
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().setPosition({1.25f, 0, 0});
    level->SetHero(hero);
    GameObject* go = GameObject::Create("Walker");
    auto* logic = go->AddComponent<EnemyMoverLogic>();
    logic->_shiftX = -0.25f;
    Frames(1);
    EXPECT_EQ(logic->Aim(), hero);
    EXPECT_FLOAT_EQ(logic->PositionX, 1.0f);
    // Without a hero the last target stands.
    DestroyImmediate(hero);
    Frames(1);
    EXPECT_FLOAT_EQ(logic->PositionX, 1.0f);
}

TEST_F(EnemyWorld, HealthBarShowsWholeLivesAndHidesAtDeath) {
    MakeLevel();
    Enemy e = MakeEnemy({0, 0, 0}, 4);
    GameObject* barGo = GameObject::Create("HP", &e.go->transform());
    auto* slider = barGo->AddComponent<Slider>();
    GameObject* fill = GameObject::Create("Fill", &barGo->transform());
    auto* view = barGo->AddComponent<HPBarView>();
    view->_slider = slider;
    view->_fill = fill;
    auto* bar = barGo->AddComponent<HPBar>();
    bar->_destroyer = e.destroyer;
    bar->_hpSlider = slider;
    Frames(1);
    EXPECT_FLOAT_EQ(slider->maxValue, 4);
    EXPECT_FLOAT_EQ(slider->value, 4);
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 1);
    e.destroyer->OnTriggerEnter(*MakeBullet({50, 0, 0}, {})->GetComponent<Collider>());
    // The hit passes from destroyer to HPBar to slider, and HPBarView scales the fill from the
    // slider: 3 of 4 lives gives 0.75.
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value, 3);
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.75f);
    e.destroyer->Destroy();
    EXPECT_FALSE(barGo->activeSelf());
}

}  // namespace
}  // namespace rs::test
