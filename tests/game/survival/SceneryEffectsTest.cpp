// The scenery effects: background colour changes, the glow pulse and the zone burst; and the
// top-score scene.
#include "../level/LevelFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/survival/TopScoreLogic.h"
#include "game/track/BrightnesChanger.h"
#include "game/track/EnterParticlesAnimation.h"
#include "game/track/FonChanger.h"

#include <cmath>

namespace rs::test {
namespace {

using SceneryTest = LevelFixture;

// A changer on its own object with the survival scene's colour clips (Fon1 goes meadow to desert).
FonChanger* MakeChanger(const std::string& material) {
    GameObject* go = GameObject::Create("Fon");
    // Kept inactive while it is built, so the fields below are set before the changer wakes and
    // reads them.
    go->SetActive(false);
    go->AddComponent<Camera>();  // the clips also tint the sky and the fog
    auto* player = go->AddComponent<ClipPlayer>();
    auto* f = go->AddComponent<FonChanger>();
    f->_animation = player;
    f->_material = material;
    f->_clips = {"Survival/Fon1", "Survival/Fon2", "Survival/Fon3"};
    // Pure red, easy to tell from the seasons' colours; the first test reads it back from the
    // material before a clip has played.
    f->_newColor = {1, 0, 0, 1};
    go->SetActive(true);
    return f;
}

// With true, the first call leaves the changer idle at index 0, and later calls play. The index
// names the clip that comes next, so playing the first clip leaves 1 and the third leaves 3. The
// fourth call starts over with the first clip and leaves 1 again, which is why the list holds 3
// but not 0.
TEST_F(SceneryTest, TheRoadGeneratorsFirstCallOnlyArmsTheChangerThenClipsPlayInTurn) {
    FonChanger* f = MakeChanger("Unlit:#010101");
    Frames(1);
    EXPECT_EQ(f->BackgroundMaterial()->GetColor(FonChanger::TINT_COLOR), glm::vec4(1, 0, 0, 1)) << "the start colour";
    f->PlayNextAnimation(true);
    EXPECT_FALSE(f->Playing());
    EXPECT_EQ(f->ClipIndex(), 0);
    std::vector<int> played;
    for (int call = 0; call < 4; ++call) {
        f->PlayNextAnimation(true);
        played.push_back(f->ClipIndex());
        EXPECT_TRUE(f->Playing());
        // A little over two seconds of frames, enough for one change to end, so each call starts
        // from a changer at rest.
        Frames(int(2.1f * 60));
        EXPECT_FALSE(f->Playing()) << "the change lasts _timeChange";
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 1})) << "clips 1, 2, 3, 1 (index of the next clip after each)";
}

TEST_F(SceneryTest, TheTintFollowsTheAnimatedColourWhileAChangeRuns) {
    FonChanger* f = MakeChanger("Unlit:#020202");
    Frames(1);
    f->PlayNextAnimation(false);
    Frames(60);
    glm::vec4 mid = f->BackgroundMaterial()->GetColor(FonChanger::TINT_COLOR);
    // Now 130 frames since the call, longer than the wait in the test above, so this reads the
    // tint the change ended on, while the first sample was taken with it under way.
    Frames(70);
    glm::vec4 end = f->BackgroundMaterial()->GetColor(FonChanger::TINT_COLOR);
    EXPECT_NE(mid, end) << "moving between the two seasons' colours";
    // The copy stops with the change, a frame or so before the clip's last key.
    glm::vec4 desertHills;
    ASSERT_TRUE(ParseHexColor("#E8A860", desertHills));
    // Red, green and blue only; alpha is not compared. The tolerance of 0.01 allows for the copy
    // stopping short of the last key.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(end[c], desertHills[c], 0.01) << c;
}

// With false there is no arming call: the first call already plays the first clip and moves the
// index to 1.
TEST_F(SceneryTest, AMenuCallAlwaysPlaysAClip) {
    FonChanger* f = MakeChanger("Unlit:#030303");
    Frames(1);
    f->PlayNextAnimation(false);
    EXPECT_TRUE(f->Playing());
    EXPECT_EQ(f->ClipIndex(), 1);
}

// The values the glow writes, one per step, and a marker for the silent turning steps.
std::vector<float> GlowSequence(Engine& engine, float minV, float maxV, float step, int steps) {
    GameObject* go = GameObject::Create("Glow");
    go->SetActive(false);
    auto* b = go->AddComponent<BrightnesChanger>();
    // The step goes into the material's name, so the two tests' runs use different ones: a step of
    // 0.1 gives #000011 and a step of 2 gives #000030. The name keeps six digits only for steps
    // under 9.
    b->_material = "Unlit:#0000" + std::to_string(10 + int(step * 10));
    b->_minValue = minV;
    b->_maxValue = maxV;
    b->_step = step;
    go->SetActive(true);
    std::vector<float> out;
    // One frame to start the changer before its material is asked for.
    engine.Frame(1.0f / 60.0f);
    Material* m = b->GlowMaterial();
    // The marker must lie outside the range under test: both callers use 0.3 to 1.5, so a -1 read
    // back means that nothing was written.
    m->SetFloat(BrightnesChanger::GLOW_POWER, -1);
    for (int i = 0; i < steps; ++i) {
        for (int f = 0; f < 6; ++f) engine.Frame(1.0f / 60.0f);  // 0.1 s
        out.push_back(m->GetFloat(BrightnesChanger::GLOW_POWER));
        // Put back after every reading; otherwise a silent step would show the value of the step
        // before it.
        m->SetFloat(BrightnesChanger::GLOW_POWER, -1);
    }
    return out;
}

TEST_F(SceneryTest, TheGlowRunsDownAndUpWithASilentTurn) {
    // 1.4 ... 0.4, silent, 0.4 ... 1.5, silent, 1.5, 1.4: one value every 0.1 s.
    std::vector<float> v = GlowSequence(*engine, 0.3f, 1.5f, 0.1f, 27);
    ASSERT_EQ(v.size(), 27u);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(v[std::size_t(i)], 1.4f - 0.1f * float(i), 1e-4) << i;
    EXPECT_EQ(v[11], -1) << "the step below the minimum writes nothing";
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(v[std::size_t(12 + i)], 0.4f + 0.1f * float(i), 1e-4) << i;
    EXPECT_EQ(v[24], -1) << "the step above the maximum writes nothing";
    EXPECT_NEAR(v[25], 1.5f, 1e-4);
    EXPECT_NEAR(v[26], 1.4f, 1e-4);
}

// Counted as in the test above, the first step goes from 1.5 to -0.5 and is silent, and the step
// back up lands on 1.5 and is written. The next goes to 3.5, silent again, and the one after
// returns to 1.5. So even steps leave the marker and odd ones give the maximum.
TEST_F(SceneryTest, AStepWiderThanTheRangeAlternatesAValueAndASkippedStep) {
    std::vector<float> v = GlowSequence(*engine, 0.3f, 1.5f, 2.0f, 6);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i % 2 == 0) EXPECT_EQ(v[i], -1) << i;
        else EXPECT_NEAR(v[i], 1.5f, 1e-4) << i;
    }
}

TEST_F(SceneryTest, TheZoneBurstPlaysAheadOfTheHeroOnEnteringOrLeaving) {
    Mini m = BuildMiniLevel(8, 1000, true);
    StartMiniLevel(m);
    Frames(1);
    // True is a zone that bursts on entering, false one that bursts on leaving.
    for (bool inMode : {true, false}) {
        GameObject* zone = GameObject::Create("Zone");
        GameObject* burstObj = GameObject::Create("Burst", &zone->transform());
        // Inactive until playOnAwake is off, so that the burst can only be playing because the
        // zone started it.
        burstObj->SetActive(false);
        auto* burst = burstObj->AddComponent<ParticleSystem>();
        burst->playOnAwake = false;
        burstObj->SetActive(true);
        // A height unlike the zone's, to show below that the burst is moved in x and z but keeps
        // its y.
        burst->transform().setPosition({0, 3, 0});
        auto* e = zone->AddComponent<EnterParticlesAnimation>();
        e->_particles = burst;
        e->_zDelta = 4;
        e->_inMode = inMode;
        Collider& heroCollider = *hero().GetComponent<Collider>();
        GameObject* other = GameObject::Create("Other");
        // The handlers are called directly, so neither the zone nor this box has to be placed
        // where physics would make them touch.
        e->OnTriggerEnter(*other->AddComponent<BoxCollider>());
        EXPECT_FALSE(burst->isPlaying()) << "only the player";
        e->OnTriggerEnter(heroCollider);
        EXPECT_EQ(burst->isPlaying(), inMode);
        e->OnTriggerExit(heroCollider);
        // Holds for both modes: no frame has run since the entry, so a burst started there is
        // still playing, while the other mode starts its burst here.
        EXPECT_TRUE(burst->isPlaying());
        // Read with no frame in between, so the hero still stands where it stood when the burst
        // was placed.
        glm::vec3 h = hero().transform().position();
        EXPECT_NEAR(burst->transform().position().x, h.x, 1e-4);
        EXPECT_NEAR(burst->transform().position().y, 3, 1e-4) << "its own height";
        EXPECT_NEAR(burst->transform().position().z, h.z + 4, 1e-4);
    }
}

// ---- the top-score scene --------------------------------------------------------------------

TEST_F(SceneryTest, TopScoreSceneShowsTheBestAndGoesOnOnlyAfterTheHeroFell) {
    for (bool toMenu : {true, false}) {
        // The score and the destination are static and outlive a scene change; they are set before
        // the load, as the scene shows the score once it is up.
        TopScoreLogic::TopScoreValue = 2500;
        Level::SetTopScoreToMenu(toMenu);
        SceneManager::LoadNow(*SceneManager::Find(std::string("Top Score Scene")));
        Frames(2);
        auto* logic = GameObject::Find("Canvas/Tap")->GetComponent<TopScoreLogic>();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(GameObject::Find("Canvas/Board/Value")->GetComponent<Text>()->text, "2500m");
        auto* heroLives = GameObject::Find("Hero")->GetComponent<HeroDestroyer>();
        EXPECT_FALSE(heroLives->IsDie()) << heroLives->GetCountLifes();
        EXPECT_FALSE(GameObject::Find("Canvas/Hint")->activeSelf()) << "the hint waits for the fall";
        // The hero stands in its own pose, not the run's; the camera drifts in a little.
        auto* pose = GameObject::Find("Hero/Model")->GetComponent<Animator>();
        EXPECT_EQ(pose->CurrentStateName(), "Proud");
        EXPECT_FALSE(GameObject::Find("Hero")->GetComponent<HeroMover>()->enabled()) << "it does not run";
        glm::vec3 cameraAtStart = GameObject::Find("CameraRig")->transform().position();
        // Called directly rather than by a click, so it is the logic itself that has to refuse
        // while the hero still stands.
        logic->Continue();
        Frames(1);
        EXPECT_EQ(SceneManager::ActiveName(), "Top Score Scene") << "a tap before the fall does nothing";
        // The bullet reaches the hero and takes its lives.
        ASSERT_TRUE(RunUntil([&] { return logic->CanContinue(); }, 4));
        EXPECT_TRUE(GameObject::Find("Canvas/Hint")->activeSelf());
        Frames(2);
        EXPECT_EQ(pose->CurrentStateName(), "Die") << "the shot ends the pose with the usual fall";
        // Measured from the position taken before the wait for the shot, so it covers the drift
        // over the whole stand.
        float moved = glm::distance(GameObject::Find("CameraRig")->transform().position(), cameraAtStart);
        EXPECT_GT(moved, 0.3f);
        EXPECT_LT(moved, 3.0f) << "a small move";
        // The same tap as a player's, now through the button; this time the scene changes, to the
        // place chosen by the flag set before the load.
        Input::QueueClick("Canvas/Tap");
        Frames(2);
        EXPECT_EQ(SceneManager::ActiveName(), toMenu ? "Menu" : "Survival");
    }
}

// The hero standing there is the one the run was played with: each roster hero by its own head
// piece, and an index the roster does not have falls back to the first hero.
TEST_F(SceneryTest, TopScoreSceneShowsTheHeroThePlayerPlays) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "Cap"}, {1, "Helmet"}, {2, "Crest"}, {3, "Hat"}, {7, "Cap"}};
    for (const auto& [index, headPiece] : cases) {
        SCOPED_TRACE(index);
        // Set before the load, since the scene puts its hero in place while it starts.
        Level::SetHeroIndex(index);
        TopScoreLogic::TopScoreValue = 1200;
        SceneManager::LoadNow(*SceneManager::Find(std::string("Top Score Scene")));
        Frames(2);
        int heroes = 0;
        // Counted by component over the whole scene, because a search by name returns one object
        // and would not reveal a second hero.
        for (auto& o : engine->scene().objects()) heroes += o->GetComponent<HeroDestroyer>() != nullptr;
        EXPECT_EQ(heroes, 1) << "one hero stands there";
        GameObject* hero = GameObject::Find("Hero");
        ASSERT_NE(hero, nullptr);
        // Checks all four pieces, so a hero wearing its own piece and another's as well fails too.
        // For index 7 only Cap may be found.
        for (const char* piece : {"Cap", "Helmet", "Crest", "Hat"})
            EXPECT_EQ(hero->transform().Find(std::string("Model/Body/Head/") + piece) != nullptr, piece == headPiece) << piece;
        glm::vec3 place = GameObject::Find("HeroPlace")->transform().position();
        EXPECT_NEAR(glm::distance(hero->transform().position(), place), 0, 0.05f) << "on the podium";
        EXPECT_FALSE(hero->GetComponent<HeroMover>()->enabled()) << "it does not run";
        EXPECT_EQ(GameObject::Find("Hero/Model")->GetComponent<Animator>()->CurrentStateName(), "Proud");
        auto* logic = GameObject::Find("Canvas/Tap")->GetComponent<TopScoreLogic>();
        // Waits up to 4 seconds for the fall, so that every roster hero, not just the default one,
        // is shown to let the scene go on.
        EXPECT_TRUE(RunUntil([&] { return logic->CanContinue(); }, 4)) << "the shot still ends the stand";
    }
}

}  // namespace
}  // namespace rs::test
