/*
 * Runs animators, clip players, timelines and audio sources in an engine stepped by hand and
 * compares the outcome with precomputed results. The fixture gives a test its own directory, where
 * the test writes JSON assets before it builds objects, attaches the loaded asset to a component
 * and steps frames. Results are read back from object state, recorded event names, bind error
 * texts and the plays kept by the silent audio backend. The objects an asset names are created
 * before it is attached, since the tests read the bind errors straight afterwards.
 */
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace rs;

namespace {

// A light whose intensity a clip keys through reflection.
class Lamp : public Component {
    RS_COMPONENT(Lamp)
public:
    float intensity = 1;
    glm::vec4 colour{1};
    glm::vec2 offset{0};
    // The strings are the names clips use after the type, as in Lamp.intensity, so renaming one
    // breaks the JSON below. The fields take one, four and two numbers, which lets the tests try
    // keys of the right and the wrong size.
    static void Reflect(TypeBuilder<Lamp>& t) {
        t.Field("intensity", &Lamp::intensity).Field("colour", &Lamp::colour).Field("offset", &Lamp::offset);
    }
};
RS_REGISTER(Lamp)

class Listener : public Component, public AnimationEventReceiver {
    RS_COMPONENT(Listener)
public:
    std::vector<std::string> got;
    // Names are kept in order of delivery, repeats included, so the size of got counts the events.
    void OnAnimationEvent(const std::string& name, float) override { got.push_back(name); }
};
RS_REGISTER(Listener)

struct AnimScene : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        const char* tmp = std::getenv("RS_TEST_TMP");
        // The test's name is part of the path, so the fixture's tests do not share files;
        // leftovers of an aborted run are removed before use.
        dir = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) /
              ("anim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        AnimAssets::SetDirectory(dir);
        engine = std::make_unique<Engine>();
        AnimationSystem::Install(*engine);
        Audio::Install(*engine);
    }
    void TearDown() override {
        // The engine goes first, while the assets its components may refer to and the files behind
        // them still exist.
        engine.reset();
        AnimAssets::Clear();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(dir / name) << text;
    }
    // At the default step 60 frames make one second; the timings expected in the tests are worked
    // out from this.
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    // The hero on an animator with the shooting controller, its clips written first.
    Animator* ShootingHero(Listener** listener);
};

// Half a second long with its event in the middle. The text says nothing about looping, yet the
// tests expect one ShootEvent for each half-second pass.
const char* kShootClip = R"({"length": 0.5,
  "curves": [{"path": "Model/Arm", "property": "position", "keys": [[0, [0,0,0]], [0.5, [0,1,0]]]},
             {"path": "Model", "property": "Lamp.intensity", "keys": [[0, 0], [0.5, 5]]}],
  "events": [{"t": 0.25, "name": "ShootEvent"}]})";
// A single key pins the arm to the origin, which is what the arm returns to once the hand layer
// stops posing it.
const char* kIdleClip = R"({"length": 1, "curves": [{"path": "Model/Arm", "property": "position", "keys": [[0, [0,0,0]]]}]})";
// The hand layer's Stay has no clip, so the main layer shows through it. "*" matches any source
// state, Shoot included, yet a HandLayer that stays at 3 must not restart Shoot each frame: the
// clip would then never reach its event at 0.25 s.
const char* kController = R"({
  "parameters": [{"name": "HandLayer", "type": "int"}, {"name": "SpeedShoot", "type": "float", "default": 1}],
  "layers": [
    {"name": "MainLayer", "states": [{"name": "Stay", "clip": "Idle"}]},
    {"name": "HandLayer", "states": [{"name": "Stay"}, {"name": "Shoot", "clip": "Shoot", "speedParam": "SpeedShoot"}],
     "transitions": [{"from": "*", "to": "Shoot", "when": ["HandLayer == 3"]},
                     {"from": "*", "to": "Stay", "when": ["HandLayer == 0"]}]}
  ]})";

// Builds Hero/Model/Arm. Clip paths start below the animator's object, hence "Model/Arm", and the
// Lamp and Listener sit on Model, so events have to travel down from the hero to be heard.
GameObject* Hero(Listener** listener = nullptr) {
    GameObject* hero = GameObject::Create("Hero");
    GameObject* model = GameObject::Create("Model", &hero->transform());
    GameObject::Create("Arm", &model->transform());
    model->AddComponent<Lamp>();
    Listener* l = model->AddComponent<Listener>();
    if (listener) *listener = l;
    return hero;
}

// The whole hierarchy stands before SetController, because the caller checks bindErrors right
// after this returns.
Animator* AnimScene::ShootingHero(Listener** listener) {
    Write("Shoot.clip.json", kShootClip);
    Write("Idle.clip.json", kIdleClip);
    Write("Hero.controller.json", kController);
    Animator* a = Hero(listener)->AddComponent<Animator>();
    a->SetController(AnimAssets::Controller("Hero"));
    return a;
}

}  // namespace

TEST_F(AnimScene, AnimatorDrivesChildrenAndDeliversEventsByName) {
    Listener* listener = nullptr;
    Animator* a = ShootingHero(&listener);
    GameObject* hero = &a->gameObject();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list. The timeline test below relies on the same.
    EXPECT_TRUE(a->bindErrors().empty()) << a->bindErrors().front();
    std::vector<std::string> viaAction;
    a->EventAction += [&](const std::string& n, float) { viaAction.push_back(n); };

    a->SetInteger("HandLayer", 3);
    a->SetFloat("SpeedShoot", 2.f);  // four shots a second
    Frames(60);
    // At speed 2 a pass of the 0.5 s clip takes 0.25 s, with its event halfway: shots fall at
    // about 0.125, 0.375, 0.625 and 0.875 s of the one second run.
    EXPECT_EQ(listener->got.size(), 4u);
    EXPECT_EQ(viaAction, listener->got);
    EXPECT_EQ(listener->got.front(), "ShootEvent");

    // The pose: the arm rises over the half-second clip; the lamp's field follows.
    Transform* arm = hero->transform().Find("Model/Arm");
    EXPECT_GT(arm->localPosition().y, 0.f);
    EXPECT_GT(hero->transform().Find("Model")->gameObject().GetComponent<Lamp>()->intensity, 0.f);

    // Back to Stay: the hand layer's pose goes, the base keys the arm at rest.
    a->SetInteger("HandLayer", 0);
    // One frame has to be enough for both the change of state and the return to the exact rest
    // position, so this transition may not blend over several frames.
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(1), "Stay");
    EXPECT_EQ(arm->localPosition(), glm::vec3(0));
}

TEST_F(AnimScene, LongFrameStillFiresEveryShot) {
    Listener* listener = nullptr;
    Animator* a = ShootingHero(&listener);
    a->SetInteger("HandLayer", 3);
    // Raised above the two-second step below, so that the frame is not cut short.
    Time::maximumDeltaTime = 10.f;
    engine->Frame(0.01f);
    engine->Frame(2.f);  // a hitch: two seconds, four passes of the shooting clip
    // At speed 1 the events lie at 0.25, 0.75, 1.25 and 1.75 s of clip time; the next, at 2.25 s,
    // is beyond the 2.01 s run.
    EXPECT_EQ(listener->got.size(), 4u);
}

TEST_F(AnimScene, MissingObjectsAndFieldsAreReportedWithTheClipLine) {
    Write("Bad.clip.json", "{\"length\": 1, \"curves\": [\n"
                           "  {\"path\": \"Model/Leg\", \"property\": \"position\", \"keys\": [[0, [0,0,0]]]},\n"
                           "  {\"path\": \"Model\", \"property\": \"Lamp.brightness\", \"keys\": [[0, 1]]},\n"
                           "  {\"path\": \"Model\", \"property\": \"Lamp.colour\", \"keys\": [[0, 1]]},\n"
                           "  {\"path\": \"Model/Arm\", \"property\": \"Lamp.intensity\", \"keys\": [[0, 1]]},\n"
                           "  {\"path\": \"Model/Arm\", \"property\": \"Lamp.intensity\", \"keys\": [[0, 1]]},\n"
                           "  {\"path\": \"Model\", \"property\": \"Nope.x\", \"keys\": [[0, 1]]}]}");
    Write("Bad.controller.json", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Bad"}]}]})");
    GameObject* hero = Hero();
    Animator* a = hero->AddComponent<Animator>();
    a->SetController(AnimAssets::Controller("Bad"));
    const auto& e = a->bindErrors();
    ASSERT_EQ(e.size(), 5u);
    std::string f = (dir / "Bad.clip.json").string();
    EXPECT_EQ(e[0], f + ":2: no object \"Model/Leg\" below \"Hero\"");
    EXPECT_EQ(e[1], f + ":3: Lamp has no field \"brightness\"");
    // rfind with position 0 matches at the start only, so this checks the beginning of the message
    // and leaves the rest of its wording free.
    EXPECT_EQ(e[2].rfind(f + ":4: Lamp.colour is a", 0), 0u) << e[2];
    EXPECT_EQ(e[3], f + ":5: object \"Arm\" has no Lamp");
    EXPECT_EQ(e[4], f + ":7: no component type \"Nope\"");
    Frames(2);  // the bound rest still runs
}

TEST_F(AnimScene, ControllerNamedInTheSceneLoadsOnAwake) {
    Write("Shoot.clip.json", kShootClip);
    Write("Idle.clip.json", R"({"length": 1, "curves": [{"path": "Modle/Arm", "property": "position", "keys": [[0, [0,0,0]]]}]})");
    Write("Hero.controller.json", kController);
    GameObject* hero = Hero();
    // Inactive before the animator is added, so that Awake waits until the controller's name has
    // been set.
    hero->SetActive(false);
    Animator* a = hero->AddComponent<Animator>();
    // The name is set through reflection; the cast requires that the "controller" field is a
    // std::string.
    const TypeInfo& t = Animator::StaticType();
    *static_cast<std::string*>(t.FindField("controller")->address(*a)) = "Hero";
    hero->SetActive(true);  // Awake now
    ASSERT_TRUE(a->hasController());
    // Clips of all states are bound at load: Shoot, not yet entered, binds without error, and
    // Idle's misspelt path gives the one error.
    ASSERT_EQ(a->bindErrors().size(), 1u);
    EXPECT_NE(a->bindErrors()[0].find("Idle.clip.json:1: no object \"Modle/Arm\""), std::string::npos);
}

TEST_F(AnimScene, ClipPlayerLoopsOrPlaysOnce) {
    Write("Blink.clip.json", R"({"length": 0.5, "loop": true,
        "curves": [{"path": "Bulb", "property": "active", "keys": [[0, true], [0.25, false]]},
                   {"path": "Bulb", "property": "scale", "keys": [[0, [1,1,1]], [0.5, [2,2,2]]]}],
        "events": [{"t": 0.1, "name": "Tick"}]})");
    for (bool loop : {true, false}) {
        GameObject* room = GameObject::Create("Room");
        GameObject* lamp = GameObject::Create("Lamp", &room->transform());
        GameObject* bulb = GameObject::Create("Bulb", &lamp->transform());
        Listener* above = room->AddComponent<Listener>();
        Listener* own = lamp->AddComponent<Listener>();
        ClipPlayer* p = lamp->AddComponent<ClipPlayer>();
        // The argument decides, not the file: the clip says "loop": true, yet must play once when
        // false is passed.
        p->SetClip(AnimAssets::Clip("Blink"), loop);
        p->Play();
        Frames(3);
        EXPECT_TRUE(bulb->activeSelf());
        Frames(87);  // 1.5 s in all
        EXPECT_EQ(p->isPlaying(), loop);
        // In 1.5 s the half-second clip passes its event at 0.1, 0.6 and 1.1 s when looping, and
        // only at 0.1 s when played once.
        EXPECT_EQ(own->got.size(), loop ? 3u : 1u) << "loop " << loop;
        EXPECT_TRUE(above->got.empty());  // events go down the hierarchy, not up
        if (!loop) {
            EXPECT_FALSE(bulb->activeSelf());  // held at the end of the clip
            EXPECT_EQ(bulb->transform().localScale(), glm::vec3(2));
        }
        // Removes this round's objects, so the second round starts with a new room and empty
        // listeners.
        DestroyImmediate(room);
    }
}

TEST_F(AnimScene, TwoNumberKeysDriveATwoNumberFieldAndNothingElse) {
    Write("Slide.clip.json", R"({"length": 1, "loop": false, "curves": [
        {"property": "Lamp.offset", "interp": "linear", "keys": [[0, [0, 0]], [1, [10, -4]]]}]})");
    Write("Wrong.clip.json", R"({"length": 1, "curves": [
        {"property": "Lamp.colour", "keys": [[0, [0, 0]], [1, [1, 1]]]}]})");
    GameObject* go = GameObject::Create("Lamp");
    Lamp* lamp = go->AddComponent<Lamp>();
    ClipPlayer* p = go->AddComponent<ClipPlayer>();
    p->SetClip(AnimAssets::Clip("Slide"), false);
    p->Play();
    Frames(30);
    // Halfway through the linear second, x is 10 * 0.5 = 5 and y is -4 * 0.5 = -2. A frame moves x
    // by about 0.17 and y by 0.07, so the tolerances allow an error of one frame.
    EXPECT_NEAR(lamp->offset.x, 5, 0.3f);
    EXPECT_NEAR(lamp->offset.y, -2, 0.15f);
    Frames(40);
    // 70 frames run past the one-second end, where the last key must be held exactly.
    EXPECT_EQ(lamp->offset, glm::vec2(10, -4));

    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Lamp>();
    ClipPlayer* q = other->AddComponent<ClipPlayer>();
    q->SetClip(AnimAssets::Clip("Wrong"), true);
    q->Play();
    Frames(1);
    ASSERT_FALSE(q->bindErrors().empty()) << "a colour keyed with two numbers is refused";
    EXPECT_NE(q->bindErrors().front().find("Lamp.colour"), std::string::npos) << q->bindErrors().front();
}

TEST_F(AnimScene, TimelineSignalsFireInOrderAndOnTime) {
    // Late is listed before Early on purpose: firing follows time, not file order. "Boss" is
    // looked up below the sequence, while the leading slash in "/Cam" reaches an object at the
    // scene root.
    Write("Intro.timeline.json", R"({"duration": 2,
      "tracks": [
        {"type": "signal", "signals": [{"t": 1.5, "name": "Late"}, {"t": 0.5, "name": "Early"}]},
        {"type": "signal", "signals": [{"t": 0.5, "name": "AlsoEarly"}, {"t": 2, "name": "End"}]},
        {"type": "activation", "target": "Boss", "ranges": [[0.25, 1.0]]},
        {"type": "transform", "target": "/Cam", "keys": [{"t": 0, "position": [0,0,0]}, {"t": 2, "position": [0,0,10]}]},
        {"type": "audio", "clips": [{"t": 1.0, "clip": "Button", "volume": 0.5}]}
      ]})");
    GameObject* cam = GameObject::Create("Cam");
    GameObject* seq = GameObject::Create("Sequence");
    GameObject* boss = GameObject::Create("Boss", &seq->transform());
    seq->AddComponent<AudioSource>();
    auto* tp = seq->AddComponent<TimelinePlayer>();
    tp->SetTimeline(AnimAssets::Timeline("Intro"));
    ASSERT_TRUE(tp->bindErrors().empty()) << tp->bindErrors().front();
    std::vector<std::pair<std::string, long>> signals;
    int finished = 0;
    tp->SignalAction += [&](const std::string& n) { signals.emplace_back(n, Time::frameCount); };
    tp->FinishedAction += [&] { ++finished; };
    tp->Play();
    // No frame has run yet: Play itself applies the state at time 0, which lies before the
    // activation range.
    EXPECT_FALSE(boss->activeSelf());

    Frames(30);  // 0.5 s
    ASSERT_EQ(signals.size(), 2u);
    // Both signals are due at 0.5 s; such ties go by track order.
    EXPECT_EQ(signals[0].first, "Early");
    EXPECT_EQ(signals[1].first, "AlsoEarly");
    EXPECT_TRUE(boss->activeSelf());
    EXPECT_NEAR(cam->transform().position().z, 2.5f, 0.1f);
    Frames(60);
    EXPECT_FALSE(boss->activeSelf());
    ASSERT_EQ(signals.size(), 3u);
    EXPECT_EQ(signals[2].first, "Late");
    Frames(40);
    ASSERT_EQ(signals.size(), 4u);
    // 130 frames overshoot the 2 s duration. A signal placed exactly at the end must still fire,
    // the finish is reported once and the time stops at 2.0.
    EXPECT_EQ(signals[3].first, "End");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tp->time(), 2.0);
    // The audio cue played once on the sequence's own source at its volume.
    auto& plays = Audio::Silent()->plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Button");
    EXPECT_EQ(plays[0].volume, 0.5f);
    EXPECT_NEAR(plays[0].time, 1.0, 0.05);
}

TEST_F(AnimScene, TimelineSkipPauseAndUnscaledTime) {
    Write("Cut.timeline.json", R"({"duration": 4, "wrap": "none",
      "tracks": [{"type": "signal", "signals": [{"t": 1, "name": "A"}, {"t": 3, "name": "B"}, {"t": 3.5, "name": "C"}]}]})");
    GameObject* seq = GameObject::Create("Sequence");
    auto* tp = seq->AddComponent<TimelinePlayer>();
    tp->SetTimeline(AnimAssets::Timeline("Cut"));
    std::vector<std::string> got;
    tp->SignalAction += [&](const std::string& n) { got.push_back(n); };
    tp->Play();
    tp->SetTime(3.2);  // a skip: A and B are not played
    Frames(20);
    // 20 frames take the time from 3.2 to about 3.53, past C at 3.5. The jump itself fires
    // nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"C"}));
    tp->Pause();
    Frames(60);
    EXPECT_NEAR(tp->time(), 3.2 + 20.0 / 60, 1e-3);
    // Game time stopped: a game-time timeline holds, an unscaled one runs on and stops at its end.
    Time::timeScale = 0;
    // Play after Pause resumes from the held time instead of starting again.
    tp->Play();
    Frames(60);
    EXPECT_NEAR(tp->time(), 3.2 + 20.0 / 60, 1e-3);
    tp->setUnscaledTime(true);
    Frames(60);
    // One unscaled second is more than the 0.47 s left, so the timeline ends; with "wrap" set to
    // none it stops and stays at its duration.
    EXPECT_FALSE(tp->isPlaying());
    EXPECT_DOUBLE_EQ(tp->time(), 4.0);
}

TEST_F(AnimScene, TimelineNamingAMissingObjectReportsTheLine) {
    Write("Lost.timeline.json", "{\"duration\": 1, \"tracks\": [\n"
                                "  {\"type\": \"signal\", \"signals\": []},\n"
                                "  {\"type\": \"activation\", \"target\": \"Ghost\", \"ranges\": [[0, 1]]}]}");
    Write("Mute.timeline.json", "{\"duration\": 1, \"tracks\": [\n  {\"type\": \"audio\", \"clips\": [\n"
                                "    {\"t\": 0, \"clip\": \"NoSuchSound\"}]}]}");
    GameObject* seq = GameObject::Create("Sequence");
    auto* tp = seq->AddComponent<TimelinePlayer>();
    tp->SetTimeline(AnimAssets::Timeline("Lost"));
    ASSERT_EQ(tp->bindErrors().size(), 1u);
    EXPECT_EQ(tp->bindErrors()[0], (dir / "Lost.timeline.json").string() + ":3: no object \"Ghost\" for this track");
    // Unlike a missing object, which is a bind error of the player, an unknown sound already fails
    // the load with an exception.
    try {
        AnimAssets::Timeline("Mute");
        FAIL();
    } catch (const AssetFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind((dir / "Mute.timeline.json").string() + ":3: audio clip \"NoSuchSound\"", 0), 0u) << e.what();
    }
}

TEST_F(AnimScene, AudioSourceRecordsPlaysVolumeMuteAndPitch) {
    GameObject* hero = GameObject::Create("Hero");
    auto* src = hero->AddComponent<AudioSource>();
    src->setClip(AudioClips::Load("HeroRun"));
    src->setLoop(true);
    src->setVolume(0.6f);
    src->setPitch(0.7f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot(AudioClips::Load("HeroShoot"), 0.5f);
    src->setMute(true);
    src->PlayOneShot(AudioClips::Load("HeroShoot"));
    auto* silent = Audio::Silent();
    ASSERT_EQ(silent->plays().size(), 3u);
    // Records keep the values at the time of the call, so the first stays at 0.6 after the mute. A
    // one-shot multiplies its scale by the source's volume, 0.6 * 0.5 = 0.3, takes the source's
    // pitch and ignores its loop flag.
    struct Row {
        const char* clip;
        float volume, pitch;
        bool loop, oneShot;
    } rows[] = {{"HeroRun", 0.6f, 0.7f, true, false}, {"HeroShoot", 0.3f, 0.7f, false, true}, {"HeroShoot", 0.f, 0.7f, false, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        const PlayRecord& p = silent->plays()[i];
        EXPECT_EQ(p.clip, rows[i].clip) << i;
        EXPECT_FLOAT_EQ(p.volume, rows[i].volume) << i;
        EXPECT_FLOAT_EQ(p.pitch, rows[i].pitch) << i;
        EXPECT_EQ(p.loop, rows[i].loop) << i;
        EXPECT_EQ(p.oneShot, rows[i].oneShot) << i;
    }
    EXPECT_EQ(silent->Params(src->voice()).volume, 0.f);  // muting reached the playing voice
    hero->SetActive(false);  // a disabled source stops
    EXPECT_FALSE(src->isPlaying());
}

TEST(AnimAssetsShipped, EveryControllerClipAndTimelineLoads) {
    AnimAssets::Clear();
    for (const char* kind : {"clip", "controller", "timeline"}) {
        auto names = AnimAssets::Names(kind);
        // Without this check, a directory with no assets would let the loop below pass without
        // loading anything.
        EXPECT_FALSE(names.empty()) << kind;
        for (const auto& n : names) {
            try {
                if (std::string(kind) == "clip") AnimAssets::Clip(n);
                else if (std::string(kind) == "controller") AnimAssets::Controller(n);
                else AnimAssets::Timeline(n);
            } catch (const AssetFileError& e) {
                // A non-fatal failure, so one run reports every asset that does not load.
                ADD_FAILURE() << e.what();
            }
        }
    }
    // The hero's animator carries the parameters the game sets by name.
    auto hero = AnimAssets::Controller("Hero");
    // FindParam gives an index, with a negative value for an unknown name.
    for (const char* p : {"MainLayer", "HandLayer", "SpeedJump", "SpeedShoot"}) EXPECT_GE(hero->FindParam(p), 0) << p;
    EXPECT_EQ(hero->FindLayer("MainLayer"), 0);
    EXPECT_EQ(hero->FindLayer("HandLayer"), 1);
    EXPECT_THROW(AnimAssets::Clip("../sounds/Button"), AssetFileError);
}
