// The jumping boss: its jump trigger and delay, the airborne rules of its animation driver, the
// landing, its push death, and the two displays of its lives.
#include "game/enemies/EnemyFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossBehavior_1.h"
#include "game/bosses/BossHitPointsUI.h"
#include "game/bosses/BossManagerAniamtion.h"
#include "game/bosses/BossUI.h"
#include "game/level/Gun.h"

#include <cmath>
#include <vector>

namespace rs::test {
namespace {

// Builds the boss from parts in code, not from a prefab, so the numbers the tests expect can be
// worked out from MakeBoss(). A jump runs from the behaviour's OnTrigger() to the animation driver
// and, after a delay, to an impulse on the body; damage and death run from the destroyer to the
// same driver.
class JumpingBoss : public EnemyWorld {
protected:
    struct Boss {
        GameObject* go;
        Rigidbody* body;
        EnemyDestroyer* destroyer;
        BossManagerAniamtion* anim;
        BossBehavior_1* behaviour;
        Animator* animator;
        ParticleSystem* fly;
    };

    // A boss standing on untagged ground at `pos`, with gravity, as the level places it: its
    // landing raises a dust copy and fires one wave gun (bullet template "WaveShot").
    Boss MakeBoss(glm::vec3 pos, int lives = 40, bool withGround = true) {
        // Tests that add up impulses leave the ground out, since a contact would change the
        // velocity they measure.
        if (withGround) {
            GameObject* ground = GameObject::Create("Ground");
            // The box is 1 high, so its top face lies exactly at pos.y.
            ground->transform().setPosition({pos.x, pos.y - 0.5f, pos.z});
            ground->AddComponent<BoxCollider>()->setSize({40, 1, 40});
        }
        GameObject* go = GameObject::Create("Boss");
        go->setTag(Tag::Enemy);
        // The body's box is 2 high, which leaves its underside 0.01 above the ground: it drops
        // that little and settles.
        go->transform().setPosition(pos + glm::vec3(0, 1.01f, 0));
        auto* rb = go->AddComponent<Rigidbody>();
        // The expected speeds follow from this mass: an impulse of 60 gives 6 units per second.
        rb->setMass(10);
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        go->AddComponent<BoxCollider>()->setSize({2, 2, 2});
        GameObject* flyGo = GameObject::Create("Fly", &go->transform());
        auto* fly = flyGo->AddComponent<ParticleSystem>();
        Animator* animator = AddAnimator(go, "Boss");
        auto* anim = go->AddComponent<BossManagerAniamtion>();
        anim->_animator = animator;
        anim->_flyAnimation = fly;
        // The death push is a multiple of this: the tests expect 3 times 5 = 15 along z and -5
        // along y, before the division by mass.
        anim->_pushForce = 5;
        Explosion(*anim, *go);
        GameObject* dust = GameObject::Create("DustTemplate");
        dust->AddComponent<ParticleSystem>();
        // The template stays inactive, which lets a test tell it from the active copy a landing
        // makes.
        dust->SetActive(false);
        anim->_landDust = dust;
        GameObject* shotTpl = GameObject::Create("WaveShot");
        shotTpl->setTag(Tag::EnemyBullet);
        shotTpl->AddComponent<Rigidbody>()->setUseGravity(false);
        shotTpl->SetActive(false);
        Gun* gun = ArmGun(GameObject::Create("Wave", &go->transform()), shotTpl, {0, 0, -1}, false);
        // Long enough for a wave shot to be still in the scene when a test counts it, seconds
        // after the landing.
        gun->_bulletLifeTime = 10;
        anim->_landWeapons.emplace_back(gun);
        auto* d = go->AddComponent<EnemyDestroyer>();
        d->_countLifes = lives;
        d->_animator = anim;
        d->_dieThrowPlayerEnter = false;
        auto* b = go->AddComponent<BossBehavior_1>();
        b->_enamyAnimator = anim;
        // With a mass of 10, one jump adds 6 upwards and 4 forwards.
        b->_jumpForce = {0, 60, 40};
        return {go, rb, d, anim, b, animator, fly};
    }

    // Call this before a test that jumps off the ground. Without it the first touch after being
    // placed could pass for a landing. The ASSERT leaves just this helper, so a failure is
    // reported but the calling test goes on.
    void Start(Boss& b) {
        Frames(1);
        // Settle on the ground, so a landing is a new contact.
        Seconds(0.5f);
        ASSERT_LT(std::abs(b.body->velocity().y), 0.05f);
    }
};

// Three real hits take one life each, 40 down to 37. Shoot is set first, so that a switch to the
// hurt animation would be visible in both the animator and the driver.
TEST_F(JumpingBoss, NeverPlaysTheHurtAnimation) {
    MakeLevel(0);
    Boss b = MakeBoss({0, 0, 0});
    Start(b);
    b.anim->PlayAnimation(AnimationType::Shoot);
    for (int i = 0; i < 3; ++i) {
        MakeBullet({0, 1, -3}, {0, 0, 30});
        Seconds(0.3f);
    }
    EXPECT_EQ(b.destroyer->CountLifes(), 37);
    EXPECT_EQ(b.animator->GetInteger("MainLayer"), int(AnimationType::Shoot));
    EXPECT_EQ(b.anim->CurrentAnimation, AnimationType::Shoot);
}

TEST_F(JumpingBoss, StartUpSetsFullJumpSpeedAndStopsTheFlyParticles) {
    Boss b = MakeBoss({0, 0, 0});
    // The particles are started before the first frame, as stopping them can be seen only if they
    // were running.
    b.fly->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(b.animator->GetFloat(BossManagerAniamtion::SPEED_JUMP_MULTIPLIER), 1);
    EXPECT_FALSE(b.fly->isEmitting());
}

// The animation, the jump flag and the particles change inside OnTrigger(), while the impulse
// waits 0.2 s: nothing at 0.15 s, done at 0.25 s.
TEST_F(JumpingBoss, HeroInAZoneJumpsAtOnceAndPushesOffAFifthOfASecondLater) {
    Boss b = MakeBoss({0, 0, 0});
    Start(b);
    b.behaviour->OnTrigger(Toucher(Tag::Player, true), 0);
    EXPECT_EQ(b.animator->GetInteger("MainLayer"), int(AnimationType::Jump));
    EXPECT_TRUE(b.anim->IsJump());
    EXPECT_TRUE(b.fly->isEmitting());
    Seconds(0.15f);
    EXPECT_EQ(b.behaviour->Jumps(), 0);
    EXPECT_LT(b.body->velocity().y, 0.5f) << "no impulse before 0.2 s";
    Seconds(0.1f);
    EXPECT_EQ(b.behaviour->Jumps(), 1);
    // The impulse gives 6 upwards and 4 forwards. The bounds are lower because gravity has already
    // been at work for a few frames.
    EXPECT_GT(b.body->velocity().y, 4.0f);
    EXPECT_GT(b.body->velocity().z, 3.0f);
}

TEST_F(JumpingBoss, OnlyThePlayerStartsAJump) {
    Boss b = MakeBoss({0, 0, 0});
    Start(b);
    for (const char* tag : {Tag::Bullet, Tag::Enemy, Tag::Untagged, Tag::EnemyBullet})
        b.behaviour->OnTrigger(Toucher(tag, true), 0);
    // Longer than the 0.2 s delay, so a jump wrongly started by one of these tags would have shown
    // by now.
    Seconds(0.5f);
    EXPECT_EQ(b.behaviour->Jumps(), 0);
    EXPECT_FALSE(b.anim->IsJump());
}

TEST_F(JumpingBoss, TwoContactsInQuickSuccessionGiveTwoImpulses) {
    // No gravity and no ground: the velocity is the sum of the impulses.
    Physics::setGravity({0, 0, 0});
    // The second contact comes at 0.05 s, while the first impulse is still waiting. Neither
    // replaces the other, and being in the jump already does not block it.
    Boss b = MakeBoss({0, 0, 0}, 40, false);
    Frames(1);
    b.behaviour->OnTrigger(Toucher(Tag::Player, true), 0);
    Seconds(0.05f);
    b.behaviour->OnTrigger(Toucher(Tag::Player, true), 1);
    Seconds(0.4f);
    EXPECT_EQ(b.behaviour->Jumps(), 2);
    // Two impulses of 60 on a mass of 10 give 12, and two of 40 give 8.
    EXPECT_NEAR(b.body->velocity().y, 2 * 60 / 10.0f, 0.05f);
    EXPECT_NEAR(b.body->velocity().z, 2 * 40 / 10.0f, 0.05f);
}

// Once Jump is set the driver ignores further requests, another Jump and the hurt animation
// included, until a landing. Death is the exception, or a boss killed in the air could not die.
TEST_F(JumpingBoss, AirborneOnlyADeathChangesTheAnimation) {
    Boss b = MakeBoss({0, 0, 0});
    Start(b);
    b.anim->PlayAnimation(AnimationType::Jump);
    for (AnimationType t : {AnimationType::Stay, AnimationType::Shoot, AnimationType::Run, AnimationType::Jump,
                            AnimationType::GetDamage}) {
        b.anim->PlayAnimation(t);
        EXPECT_EQ(b.animator->GetInteger("MainLayer"), int(AnimationType::Jump)) << int(t);
    }
    b.anim->PlayAnimation(AnimationType::Die);
    EXPECT_EQ(b.animator->GetInteger("MainLayer"), int(AnimationType::Die));
    EXPECT_TRUE(b.anim->IsDie());
}

// The speed multiplier drops from 1 to 0.5 between 0.35 s and 0.45 s after the jump starts.
TEST_F(JumpingBoss, JumpRunsAtFullSpeedForTheTakeOffThenAtHalf) {
    Boss b = MakeBoss({0, 0, 0});
    Start(b);
    b.anim->PlayAnimation(AnimationType::Jump);
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(b.animator->GetFloat("SpeedJump"), 1);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(b.animator->GetFloat("SpeedJump"), 0.5f);
}

TEST_F(JumpingBoss, LandingOnUntaggedGroundStandsItUpWithDustAndAShake) {
    Boss b = MakeBoss({0, 0, 0});  // its wave gun fires once per landing
    Start(b);
    b.behaviour->OnTrigger(Toucher(Tag::Player, true), 0);
    // 0.6 s after the trigger is 0.4 s after the push. The boss is in the air, and the ground it
    // stood on during the delay has not counted as a landing.
    Seconds(0.6f);
    EXPECT_TRUE(b.anim->IsJump());
    EXPECT_EQ(b.anim->Landings(), 0);
    Seconds(2.5f);
    EXPECT_FALSE(b.anim->IsJump());
    EXPECT_EQ(b.anim->Landings(), 1);
    EXPECT_EQ(b.animator->GetInteger("MainLayer"), int(AnimationType::Stay));
    EXPECT_FALSE(b.fly->isEmitting());
    // The template carries the same tag but is inactive, so one result means one shot from the
    // wave gun.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(Tag::EnemyBullet).size(), 1u);
    int dusts = 0;
    // A copy keeps the template's name, so the name identifies it; the inactive template is not
    // counted.
    for (GameObject* o : GameObject::FindGameObjectsWithTag(Tag::Untagged)) dusts += o->name() == "DustTemplate";
    EXPECT_EQ(dusts, 1) << "the active copy played where it landed";
}

// The same jump as above, but the ground is tagged as road. Touching it leaves the driver in its
// jump and counts no landing, even after 3 s.
TEST_F(JumpingBoss, LandingOnTheRoadDoesNotStandItUp) {
    Boss b = MakeBoss({0, 0, 0}, 40, false);
    GameObject* road = GameObject::Create("Road");
    road->setTag(Tag::Road);
    road->transform().setPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    Start(b);
    b.behaviour->OnTrigger(Toucher(Tag::Player, true), 0);
    Seconds(3.0f);
    EXPECT_TRUE(b.anim->IsJump());
    EXPECT_EQ(b.anim->Landings(), 0);
}

// Two lives and two bullets. Both fly at 30 but start 2 units apart, so they arrive about 0.07 s
// apart and the second one kills.
TEST_F(JumpingBoss, DeathPushesItsOwnWayAndExplodesLater) {
    MakeLevel(0);
    Boss b = MakeBoss({0, 0, 0}, 2);
    Start(b);
    // Turns null when the boss is removed, which the last check relies on.
    Ref<GameObject> body = b.go;
    int died = 0;
    b.destroyer->ActionDie += [&] { ++died; };
    MakeBullet({0, 1, -3}, {0, 0, 30});
    MakeBullet({0, 1, -5}, {0, 0, 30});
    // The second bullet kills it; catch the push in the same step.
    glm::vec3 v{0};
    // Steps one frame at a time and stops at the death, so the velocity is read before gravity or
    // the ground can change it much. The bound of 60 keeps a boss that does not die from hanging
    // the test.
    for (int i = 0; i < 60 && !b.anim->IsDie(); ++i) Frames(1);
    ASSERT_TRUE(b.anim->IsDie());
    v = b.body->velocity();
    EXPECT_EQ(died, 1);
    // The frozen rotation is released at death, so the body can tumble.
    EXPECT_EQ(b.body->constraints(), 0u);
    EXPECT_LT(v.x, -0.2f);
    EXPECT_GT(v.z, 1.0f) << "away from the hero, by three times the push";
    EXPECT_EQ(b.animator->GetInteger("MainLayer"), 5);
    // The body is still there 1 s after the death and gone at 1.3 s.
    Seconds(1.0f);
    EXPECT_TRUE(body.get());
    Seconds(0.3f);
    EXPECT_FALSE(body.get()) << "removed after the explosion";
}

// A repeated Die is not filtered out: each request adds the push again. Without gravity or ground
// the velocity is the plain sum of the pushes.
TEST_F(JumpingBoss, EveryDeathRequestPushesAgainEvenInTheAir) {
    Physics::setGravity({0, 0, 0});
    Boss b = MakeBoss({0, 0, 0}, 40, false);
    Frames(1);
    b.anim->PlayAnimation(AnimationType::Jump);
    b.anim->PlayAnimation(AnimationType::Die);
    glm::vec3 once = b.body->velocity();
    b.anim->PlayAnimation(AnimationType::Die);
    glm::vec3 twice = b.body->velocity();
    // The push is (-4, -5, 15) on a mass of 10. After the second request z is 3.0, twice 1.5.
    EXPECT_NEAR(once.x, -4 / 10.0f, 1e-4);
    EXPECT_NEAR(once.y, -5 / 10.0f, 1e-4);
    EXPECT_NEAR(once.z, 15 / 10.0f, 1e-4);
    EXPECT_NEAR(twice.z, 2 * once.z, 1e-4);
}

// The jump is requested first and its impulse is due 0.2 s later. Dying in between has to drop it,
// so the upward speed stays what the death push left.
TEST_F(JumpingBoss, ADeadBossIsNotKickedByALateJump) {
    Physics::setGravity({0, 0, 0});
    Boss b = MakeBoss({0, 0, 0}, 40, false);
    Frames(1);
    b.behaviour->OnTrigger(Toucher(Tag::Player, true), 0);
    b.anim->PlayAnimation(AnimationType::Die);
    glm::vec3 pushed = b.body->velocity();
    Seconds(0.3f);
    EXPECT_EQ(b.behaviour->Jumps(), 0);
    EXPECT_NEAR(b.body->velocity().y, pushed.y, 1e-3);
}

// ---- displays ----

class BossDisplays : public JumpingBoss {
protected:
    struct Widgets {
        BossUI* ui;
        Slider* slider;
        Text* text;
        Image* flash;
        BossHitPointsUI* points;
        Text* pointsText;
        Scrollbar* bar;
    };
    Widgets MakeWidgets(EnemyDestroyer* d) {
        GameObject* root = GameObject::Create("BossHUD");
        auto* slider = GameObject::Create("Bar", &root->transform())->AddComponent<Slider>();
        slider->value = 1;
        auto* text = GameObject::Create("Lives", &root->transform())->AddComponent<Text>();
        auto* flash = GameObject::Create("Flash", &root->transform())->AddComponent<Image>();
        // Red with an alpha of 0, so the image cannot be seen until a hit raises its alpha.
        flash->color = {1, 0.1f, 0.1f, 0};
        auto* ui = root->AddComponent<BossUI>();
        ui->_lifesSlider = slider;
        // Both displays are given the destroyer before the first frame runs, so they can find it
        // when they start.
        ui->_bossDestroyer = d;
        ui->_textHP = text;
        ui->_damageEffect = flash;
        auto* pointsText = GameObject::Create("Points", &root->transform())->AddComponent<Text>();
        auto* bar = GameObject::Create("Scroll", &root->transform())->AddComponent<Scrollbar>();
        auto* points = root->AddComponent<BossHitPointsUI>();
        points->_destroyer = d;
        points->_textHP = pointsText;
        points->_barHP = bar;
        return {ui, slider, text, flash, points, pointsText, bar};
    }
    // The alpha the flash image shows, frame by frame, until the flash is over.
    std::vector<float> FlashAlphas(const Widgets& w, int maxFrames = 60) {
        // Begins with the alpha shown right now, because the first step of a flash has been taken
        // before this is called.
        std::vector<float> seen{w.flash->color.a};
        for (int i = 0; i < maxFrames && w.ui->FlashInProgress(); ++i) {
            Frames(1);
            // Notes changes only. A step that stays on screen for several frames therefore gives
            // one entry, and the result does not depend on the frame rate.
            if (std::abs(w.flash->color.a - seen.back()) > 1e-4f) seen.push_back(w.flash->color.a);
        }
        return seen;
    }
};

TEST_F(BossDisplays, AHitShowsTheLivesTheFractionAndFlashesRed) {
    Boss b = MakeBoss({0, 0, 0});
    Widgets w = MakeWidgets(b.destroyer);
    Frames(1);
    // No frame runs between the event and the checks, so both displays have to update inside the
    // call: 12 of 40 lives is 0.3.
    b.destroyer->ActionGetDamage.Invoke(12, 12 / 40.0f);
    EXPECT_EQ(w.text->text, "12");
    EXPECT_NEAR(w.slider->value, 0.3f, 1e-5);
    EXPECT_EQ(w.pointsText->text, "12");
    EXPECT_NEAR(w.bar->value, 0.3f, 1e-5);
    EXPECT_TRUE(w.ui->FlashInProgress());
    EXPECT_NEAR(w.flash->color.a, 0.35f, 1e-5) << "the first step runs at once";
    EXPECT_NEAR(w.flash->color.r, 1, 1e-5);
    EXPECT_NEAR(w.flash->color.g, 0.1f, 1e-5) << "the image's own colour, only its alpha animated";
}

TEST_F(BossDisplays, OneFlashRisesToFullThenFadesOut) {
    Boss b = MakeBoss({0, 0, 0});
    Widgets w = MakeWidgets(b.destroyer);
    Frames(1);
    b.destroyer->ActionGetDamage.Invoke(39, 39 / 40.0f);
    std::vector<float> seen = FlashAlphas(w);
    // Up in steps of 0.35, then down in steps of 0.2. The last step would take 0.05 to -0.15, and
    // the image shows 0 instead.
    std::vector<float> expected{0.35f, 0.7f, 0.85f, 0.65f, 0.45f, 0.25f, 0.05f, 0.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << i;
    EXPECT_FALSE(w.ui->FlashInProgress());
    Seconds(0.5f);
    EXPECT_EQ(w.flash->color.a, 0.0f) << "stays transparent until the next hit";
}

TEST_F(BossDisplays, AHitDuringAFlashStartsItAgainFromTransparent) {
    Boss b = MakeBoss({0, 0, 0});
    Widgets w = MakeWidgets(b.destroyer);
    Frames(1);
    b.destroyer->ActionGetDamage.Invoke(39, 39 / 40.0f);
    // Past the top, on the way down.
    for (int i = 0; i < 20 && w.ui->TransparentValue() < 1; ++i) Frames(1);
    for (int i = 0; i < 20 && w.ui->TransparentValue() > 0.7f; ++i) Frames(1);
    ASSERT_NEAR(w.ui->TransparentValue(), 0.65f, 1e-4);
    b.destroyer->ActionGetDamage.Invoke(38, 38 / 40.0f);
    // 0.35, not 0.65 + 0.35: the value goes back to 0 before the first step.
    EXPECT_NEAR(w.ui->TransparentValue(), 0.35f, 1e-5);
    // The complete sequence again. If the first flash were still running beside the new one, extra
    // values would turn up here.
    std::vector<float> seen = FlashAlphas(w);
    std::vector<float> expected{0.35f, 0.7f, 0.85f, 0.65f, 0.45f, 0.25f, 0.05f, 0.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << i;
}

// Goes through a bullet and the destroyer instead of a hand-raised event: one hit leaves 3 of 4
// lives, shown as 0.75.
TEST_F(BossDisplays, RealHitsFollowTheBossLives) {
    MakeLevel(0);
    Boss b = MakeBoss({0, 0, 0}, 4);
    Widgets w = MakeWidgets(b.destroyer);
    Start(b);
    MakeBullet({0, 1, -3}, {0, 0, 30});
    Seconds(0.3f);
    EXPECT_EQ(w.text->text, "3");
    EXPECT_NEAR(w.slider->value, 0.75f, 1e-5);
    EXPECT_EQ(w.pointsText->text, "3");
    EXPECT_NEAR(w.bar->value, 0.75f, 1e-5);
}

// The killing hit still flashes; once the boss's body is gone the displays leave the screen.
TEST_F(BossDisplays, TheDisplaysLeaveOnceTheBossIsGone) {
    Boss b = MakeBoss({0, 0, 0});
    Widgets w = MakeWidgets(b.destroyer);
    Frames(1);
    // The event comes first, as the flash has to be running when the boss disappears. From then on
    // the display holds a destroyer that is gone and must still finish.
    b.destroyer->ActionGetDamage.Invoke(0, 0);
    DestroyImmediate(b.go);
    Frames(1);
    EXPECT_TRUE(w.ui->gameObject().activeSelf()) << "the last flash plays out first";
    std::vector<float> seen = FlashAlphas(w);
    // Eight alphas, as in a normal flash, so losing the boss does not cut it short.
    EXPECT_EQ(seen.size(), 8u);
    Frames(2);
    // The display's object is switched off, not destroyed, which is why it can still be asked for
    // its state.
    EXPECT_FALSE(w.ui->gameObject().activeSelf());
}

TEST_F(BossDisplays, ADisplayOutlivingNothingUnsubscribes) {
    Boss b = MakeBoss({0, 0, 0});
    Widgets w = MakeWidgets(b.destroyer);
    Frames(1);
    // Removes the object that carries both displays, so each of them has to have left the event
    // before it is raised again.
    DestroyImmediate(&w.ui->gameObject());
    b.destroyer->ActionGetDamage.Invoke(10, 0.25f);  // must not reach the removed displays
    // Reaching this line is the result: a handler left behind would have run on a removed
    // component.
    SUCCEED();
}

}  // namespace
}  // namespace rs::test
