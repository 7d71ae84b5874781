// Cut-scenes: the controller's camera glide, the hero's muted sounds and the skip button, and the
// actors that run, stop when shot and leap at jump places.
#include "game/enemies/EnemyFixture.h"

#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/bosses/BossCatController.h"
#include "game/bosses/CatSceneController.h"
#include "game/bosses/HeroCatController.h"
#include "game/level/ManagerAnimation.h"

#include <memory>
#include <vector>

namespace rs::test {
namespace {

// Runs cut-scenes on hand-built objects with real frames. MakeScene joins a level, a hero, a
// timeline with one signal and a controller; the tests then let time pass or press skip, and look
// at the mute flags, the camera and the logged signals. CutActors builds running actors with
// physics bodies and checks their speed and animation, calling OnTriggerEnter directly where a
// touch is needed.
class CutScene : public EnemyWorld {
protected:
    struct Scene {
        CatSceneController* controller;
        TimelinePlayer* player;
        GameObject* camera;
        GameObject* target;
        Button* skip;
        std::vector<AudioSource*> heroSounds;  // children 6 and 7
        AudioSource* otherSound;               // another child of the hero
        std::vector<std::string> signals;
    };

    // A level whose hero has eight children, the seventh and eighth with audio sources, and a
    // cut-scene of 8 s with its end signal at 7.5 s.
    std::unique_ptr<Scene> MakeScene(float skipTime = 7.6f) {
        auto s = std::make_unique<Scene>();
        Level* level = MakeLevel(0);
        GameObject* hero = GameObject::Create("Hero");
        for (int i = 0; i < 8; ++i) {
            GameObject* child = GameObject::Create("Child" + std::to_string(i), &hero->transform());
            // Child 5 has a sound but lies just before the pair to be muted, so it shows up an
            // index that is off by one. For 6 and 7, emplace_back returns the new slot, and src is
            // stored in it.
            if (i >= 5) {
                auto* src = child->AddComponent<AudioSource>();
                (i == 5 ? s->otherSound : s->heroSounds.emplace_back()) = src;
            }
        }
        level->SetHero(hero);
        Level::CurrentLevel = level;

        auto asset = std::make_shared<TimelineAsset>();
        asset->name = "Cut";
        asset->duration = 8;
        TimelineTrack signal;
        signal.type = TrackType::Signal;
        signal.cues.push_back({7.5f, "Signal", 1});
        asset->tracks.push_back(signal);

        GameObject* root = GameObject::Create("CutScene");
        s->camera = GameObject::Create("CutCamera", &root->transform());
        s->camera->transform().setPosition({1, 2, 3});
        s->target = GameObject::Create("CameraTo", &root->transform());
        s->target->transform().setPosition({7, 8, 30});
        s->skip = GameObject::Create("Skip")->AddComponent<Button>();
        s->player = root->AddComponent<TimelinePlayer>();
        s->player->SetTimeline(asset);
        s->player->Play();
        // The handler keeps a raw pointer. It stays valid when the unique_ptr is returned, as the
        // Scene itself does not move, but the caller must hold the result for as long as the
        // timeline can signal.
        s->player->SignalAction += [p = s.get()](const std::string& n) { p->signals.push_back(n); };
        // The controller's fields are filled in after it is added, so the tests run a frame before
        // they check its work.
        s->controller = root->AddComponent<CatSceneController>();
        s->controller->_timeLine = s->player;
        s->controller->_firstCamera = s->camera;
        s->controller->_moveTo_1 = s->target;
        s->controller->_skipButton = s->skip;
        s->controller->_skipTime = skipTime;
        return s;
    }

    // Muted and Unmuted are not opposites: with only one of the two sounds muted both return
    // false, so a half-done change fails either check.
    static bool Muted(const Scene& s) { return s.heroSounds[0]->mute() && s.heroSounds[1]->mute(); }
    static bool Unmuted(const Scene& s) { return !s.heroSounds[0]->mute() && !s.heroSounds[1]->mute(); }
};

TEST_F(CutScene, StartMutesTheHerosSeventhAndEighthChildrenOnly) {
    auto s = MakeScene();
    Frames(1);
    EXPECT_TRUE(Muted(*s));
    EXPECT_FALSE(s->otherSound->mute());
}

TEST_F(CutScene, TheEndSignalUnmutesTheHero) {
    auto s = MakeScene();
    Frames(1);
    Seconds(7.3f);
    EXPECT_TRUE(Muted(*s)) << "still playing";
    // 7.3 s is short of the signal at 7.5 s, and 0.3 s more passes it while staying inside the 8 s
    // timeline.
    Seconds(0.3f);
    ASSERT_EQ(s->signals.size(), 1u);
    EXPECT_TRUE(Unmuted(*s));
}

TEST_F(CutScene, CameraWaitsThenGlidesToItsSecondViewpointInThreeSeconds) {
    auto s = MakeScene();
    Frames(1);
    // The camera must still stand at 1.7 s and have arrived by 4.9 s, so a glide of three seconds
    // has to begin between about 1.7 and 1.9 s.
    Seconds(1.7f);
    EXPECT_EQ(s->camera->transform().position(), glm::vec3(1, 2, 3));
    Seconds(1.6f);  // half way through the glide
    glm::vec3 mid = s->camera->transform().position();
    // The glide runs from z 3 to z 30. These limits ask only that the camera has left one end and
    // not reached the other, whatever the easing.
    EXPECT_GT(mid.z, 3.5f);
    EXPECT_LT(mid.z, 29.5f);
    Seconds(1.6f);
    glm::vec3 end = s->camera->transform().position();
    EXPECT_NEAR(end.x, 7, 1e-3);
    EXPECT_NEAR(end.y, 8, 1e-3);
    EXPECT_NEAR(end.z, 30, 1e-3);
}

TEST_F(CutScene, SkipJumpsTheSequenceAndUnmutesButTheGlideStillRuns) {
    auto s = MakeScene(6.0f);
    Frames(1);
    Seconds(0.5f);
    s->skip->Press();
    // No frame runs after the press, so the press itself must move the time.
    EXPECT_NEAR(s->player->time(), 6.0, 1e-6);
    EXPECT_TRUE(Unmuted(*s));
    EXPECT_TRUE(s->signals.empty()) << "skipped signals do not fire";
    // Now 1.7 s have passed for the camera, which still waits, while the timeline has jumped to 6
    // s and gone on from there. The next 3.5 s take the camera to 5.2 s, past the end of its
    // glide.
    Seconds(1.2f);
    EXPECT_EQ(s->camera->transform().position(), glm::vec3(1, 2, 3)) << "the glide keeps its own clock";
    Seconds(3.5f);
    EXPECT_NEAR(s->camera->transform().position().z, 30, 1e-3);
}

TEST_F(CutScene, SignalAndSkipBothUnmuteAndTwiceChangesNothing) {
    auto s = MakeScene(7.0f);
    Frames(1);
    s->skip->Press();
    // The second press goes to 7.0 again, so the following second crosses 7.5 just once.
    s->skip->Press();
    EXPECT_TRUE(Unmuted(*s));
    Seconds(1.0f);  // the signal at 7.5 still comes after a skip to 7.0
    ASSERT_EQ(s->signals.size(), 1u);
    EXPECT_TRUE(Unmuted(*s));
    s->controller->Signal();
    EXPECT_TRUE(Unmuted(*s));
}

// The controller works on the hero's seventh and eighth children, and this hero has one. The scene
// is built by hand because MakeScene makes eight; neither the start nor Signal may fail or touch
// the only sound.
TEST_F(CutScene, AHeroWithFewerChildrenIsLeftAsItIs) {
    Level* level = MakeLevel(0);
    GameObject* hero = GameObject::Create("Hero");
    auto* src = GameObject::Create("Only", &hero->transform())->AddComponent<AudioSource>();
    level->SetHero(hero);
    Level::CurrentLevel = level;
    auto* c = GameObject::Create("CutScene")->AddComponent<CatSceneController>();
    c->_timeLine = GameObject::Create("Timeline")->AddComponent<TimelinePlayer>();
    c->_skipButton = GameObject::Create("Skip")->AddComponent<Button>();
    Frames(1);
    c->Signal();
    EXPECT_FALSE(src->mute());
}

// ---- actors ----

class CutActors : public EnemyWorld {
protected:
    GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        // A box 1 high centred at -0.5 has its top at y 0, and its length of 400 reaches 200 ahead
        // of the actors' start.
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->setSize({20, 1, 400});
        return g;
    }
    // C must have the fields _speed, _run and _managerAnimation. Rotation is frozen so that the
    // capsule stays upright as it is driven.
    template <typename C>
    C* MakeActor(glm::vec3 pos, bool run, float speed = 8) {
        GameObject* go = GameObject::Create("Actor");
        go->transform().setPosition(pos);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(0.5f);
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        go->AddComponent<CapsuleCollider>();
        auto* anim = go->AddComponent<ManagerAnimation>();
        anim->_animator = AddAnimator(go, "Hero");
        auto* c = go->AddComponent<C>();
        c->_speed = speed;
        c->_run = run;
        c->_managerAnimation = anim;
        return c;
    }
};

TEST_F(CutActors, AnActorNotSetToRunNeverMovesByItself) {
    Ground();
    auto* h = MakeActor<HeroCatController>({0, 1, 0}, false);
    auto* b = MakeActor<BossCatController>({3, 1, 0}, false);
    Seconds(2);
    EXPECT_NEAR(h->transform().position().z, 0, 0.05f);
    EXPECT_NEAR(b->transform().position().z, 0, 0.05f);
}

TEST_F(CutActors, RunningActorsKeepTheirSpeedAndTheRunAnimation) {
    Ground();
    auto* h = MakeActor<HeroCatController>({0, 1, 0}, true, 8);
    auto* b = MakeActor<BossCatController>({3, 1, 0}, true, 12);
    // After one second the distance equals the speed, so z near 8 and near 12 shows that each
    // actor uses its own _speed.
    Seconds(1);
    EXPECT_NEAR(h->transform().position().z, 8, 0.5f);
    EXPECT_NEAR(b->transform().position().z, 12, 0.5f);
    EXPECT_EQ(h->gameObject().GetComponent<Animator>()->GetInteger("MainLayer"), int(AnimationType::Run));
}

TEST_F(CutActors, AShotStopsTheHeroActorForGoodAndItsTrail) {
    auto* h = MakeActor<HeroCatController>({0, 1, 0}, true);
    auto* trail = GameObject::Create("Trail", &h->transform())->AddComponent<ParticleSystem>();
    h->_runEffect = trail;
    Frames(1);
    // The trail has to be playing first, or the final check that it no longer emits would prove
    // nothing.
    trail->Play();
    // The touches that must be ignored come first, because after the enemy bullet the actor no
    // longer runs.
    h->OnTriggerEnter(Toucher(Tag::Bullet, true));
    h->OnTriggerEnter(Toucher(Tag::Jump, true));
    EXPECT_TRUE(h->Running()) << "only an enemy bullet stops it";
    h->OnTriggerEnter(Toucher(Tag::EnemyBullet, true));
    EXPECT_FALSE(h->Running());
    EXPECT_FALSE(trail->isEmitting());
}

TEST_F(CutActors, AJumpPlaceStopsTheBossActorAndThrowsItUp) {
    // Without gravity the upward speed changes by the throw alone and can be checked exactly.
    Physics::setGravity({0, 0, 0});
    auto* b = MakeActor<BossCatController>({0, 1, 0}, true, 10);
    Frames(2);
    b->OnTriggerEnter(Toucher(Tag::EnemyBullet, true));
    EXPECT_TRUE(b->Running());
    Rigidbody* rb = b->gameObject().GetComponent<Rigidbody>();
    glm::vec3 before = rb->velocity();
    b->OnTriggerEnter(Toucher(Tag::Jump, true));
    EXPECT_FALSE(b->Running());
    // MakeActor sets the mass to 0.5, so an impulse of 3 adds 3 / 0.5 = 6 to the upward speed.
    EXPECT_NEAR(rb->velocity().y - before.y, 3 / 0.5f, 1e-4);
    EXPECT_EQ(b->gameObject().GetComponent<Animator>()->GetInteger("MainLayer"), int(AnimationType::Jump));
    glm::vec3 after = rb->velocity();
    Frames(5);
    EXPECT_NEAR(rb->velocity().z, after.z, 1e-3) << "no longer driven";
}

}  // namespace
}  // namespace rs::test
