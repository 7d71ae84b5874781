/*
 * Drives an animator through a small controller written as JSON text and checks which state it is
 * in, which events fire and what the layers blend to. LoadClip is handed to the controller parser
 * as its clip source, so clips come from the table here and not from asset files. The playback
 * tests set parameters first and then call Step, which takes transitions, moves time and fires
 * events; Evaluate then writes the blended pose into one vec4 per controller slot. The error tests
 * break one piece of JSON and compare the start of the message, including the line it names.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <gtest/gtest.h>

#include <map>

using namespace rs;

namespace {

// A small hero-like controller: a main layer picked by "MainLayer", a hand layer whose shooting
// clip fires "ShootEvent" twice a pass and plays at "SpeedShoot".
const char* kClips[][2] = {
    {"Stay", R"({"length": 1, "curves": [{"path": "Body", "property": "position", "keys": [[0, [0,0,0]], [1, [0,0,0]]]}]})"},
    {"Run", R"({"length": 0.5, "curves": [{"path": "Body", "property": "position", "keys": [[0, [0,0,0]], [0.5, [0,1,0]]]},
               {"path": "Arm", "property": "position", "keys": [[0, [1,0,0]]]}],
               "events": [{"t": 0.25, "name": "Step"}]})"},
    {"Die", R"({"length": 1, "loop": false, "events": [{"t": 1, "name": "Dead"}],
               "curves": [{"path": "Body", "property": "position", "keys": [[0, [0,0,0]], [1, [0,-1,0]]]}]})"},
    {"Shoot", R"({"length": 1, "curves": [{"path": "Arm", "property": "position", "keys": [[0, [0,0,2]], [1, [0,0,2]]]}],
               "events": [{"t": 0.0, "name": "ShootEvent"}, {"t": 0.5, "name": "ShootEvent"}]})"},
};

const char* kController = R"({
  "parameters": [
    {"name": "MainLayer", "type": "int"},
    {"name": "HandLayer", "type": "int"},
    {"name": "SpeedShoot", "type": "float", "default": 1},
    {"name": "Speed", "type": "float", "default": 1}
  ],
  "layers": [
    {"name": "MainLayer", "default": "Stay",
     "states": [{"name": "Stay", "clip": "Stay"}, {"name": "Run", "clip": "Run", "speedParam": "Speed"},
                {"name": "Die", "clip": "Die"}, {"name": "Hurt", "clip": "Stay"}],
     "transitions": [
       {"from": "*", "to": "Stay", "when": ["MainLayer == 0"]},
       {"from": "*", "to": "Run", "when": ["MainLayer == 1"]},
       {"from": "*", "to": "Die", "when": ["MainLayer == 5"]},
       {"from": "Stay", "to": "Hurt", "when": ["MainLayer == 4"]},
       {"from": "Hurt", "to": "Stay", "exitTime": 1}
     ]},
    {"name": "HandLayer", "weight": 1, "default": "Idle",
     "states": [{"name": "Idle"}, {"name": "Shoot", "clip": "Shoot", "speedParam": "SpeedShoot"}],
     "transitions": [
       {"from": "*", "to": "Shoot", "when": ["HandLayer == 3"]},
       {"from": "*", "to": "Idle", "when": ["HandLayer != 3"]}
     ]}
  ]
})";

// Parses the clip afresh on each call, so two states that use the same clip name get their data
// from the same text. An unknown name throws instead of returning null.
AnimationClipPtr LoadClip(const std::string& name) {
    for (auto& c : kClips)
        if (name == c[0]) return std::make_shared<const AnimationClip>(AnimationClip::Parse(JsonLineDoc::Parse(c[1], name + ".clip.json"), name));
    // This text ends up inside the controller's own error. A state with clip "Dei" reports its own
    // place first, then "Dei.clip.json:0: no such clip file", and the error table matches that
    // whole string.
    throw AssetFileError(name + ".clip.json:0: no such clip file");
}

// Lets AssetFileError escape when the text is bad; LoadError depends on that.
AnimatorControllerPtr Controller(const char* text = kController) {
    return std::make_shared<const AnimatorController>(
        AnimatorController::Parse(JsonLineDoc::Parse(text, "hero.controller.json"), "hero", LoadClip));
}

// Collects fired event names in order. The sink captures this, so the object has to stay alive and
// in place for as long as a sink taken from it is in use.
struct Events {
    std::vector<std::string> names;
    AnimatorPlayback::EventSink sink() {
        return [this](const ClipEvent& e, int) { names.push_back(e.name); };
    }
    int Count(const std::string& n) const { return int(std::count(names.begin(), names.end(), n)); }
};

// Returns an empty string when the controller loads without an error. The callers expect a
// non-empty prefix, so a load that wrongly succeeds still fails the test.
std::string LoadError(const std::string& text) {
    try {
        Controller(text.c_str());
    } catch (const AssetFileError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(AnimatorPlayback, TransitionTable) {
    // Each row: the MainLayer value set, then the state after one step from the row's start state.
    struct Row {
        const char* start;
        int mainLayer;
        const char* expected;
    } rows[] = {
        {"Stay", 1, "Run"},   // any-state on an int
        {"Run", 0, "Stay"},
        {"Run", 1, "Run"},    // any-state does not re-enter the playing state
        {"Stay", 4, "Hurt"},  // from a given state
        {"Run", 4, "Run"},    // that transition only leaves Stay
        {"Die", 0, "Stay"},
        {"Stay", 7, "Stay"},  // no state for 7: stay put
    };
    auto c = Controller();
    for (auto& r : rows) {
        // The rows share one parsed controller but each gets a fresh playback, so parameters and
        // state from one row cannot leak into the next.
        AnimatorPlayback p(c);
        ASSERT_TRUE(p.Play(0, r.start));
        // Set after Play, so the row's value is what the first step sees. In the row that starts
        // in Die with 0, the any-state transition to Stay fires although Die's one-second clip has
        // barely begun.
        p.SetInteger("MainLayer", r.mainLayer);
        p.Step(0.01f, nullptr);
        EXPECT_EQ(p.CurrentStateName(0), r.expected) << r.start << " with MainLayer " << r.mainLayer;
    }
}

TEST(AnimatorPlayback, AnyStateDoesNotRestartTheRunningState) {
    AnimatorPlayback p(Controller());
    p.SetInteger("MainLayer", 1);
    p.Step(0.01f, nullptr);
    // MainLayer == 1 still holds during this step. If the any-state transition entered Run again,
    // the time would start over and read about 0.2 instead of 0.01 + 0.2. The result is in
    // seconds, not a share of Run's 0.5 s length.
    p.Step(0.2f, nullptr);
    EXPECT_NEAR(p.StateTime(0), 0.21f, 1e-5f);  // entered on the first step, then kept running
}

TEST(AnimatorPlayback, ExitTimeLeavesAfterTheClip) {
    AnimatorPlayback p(Controller());
    p.SetInteger("MainLayer", 4);
    p.Step(0.01f, nullptr);
    ASSERT_EQ(p.CurrentStateName(0), "Hurt");
    // No condition matches 9, which leaves exitTime as the one way out of Hurt. A value of 0 would
    // leave at once through any-state, and keeping 4 would let Stay go back to Hurt on a later
    // step.
    p.SetInteger("MainLayer", 9);
    // 0.51 s of the one-second clip has played after this, short of exitTime 1. The next step
    // brings it to 1.11 s.
    p.Step(0.5f, nullptr);
    EXPECT_EQ(p.CurrentStateName(0), "Hurt");
    p.Step(0.6f, nullptr);  // time passes 1.0 now; the transition is taken on the next step
    p.Step(0.01f, nullptr);
    EXPECT_EQ(p.CurrentStateName(0), "Stay");
}

// The six events lie at 0, 0.5, 1, 1.5, 2 and 2.5 s. The instant 3.0 would be the start of a
// fourth pass, and its event at t = 0 must not be counted yet. The 3 s step has to fire all six
// from a single call, across three passes.
TEST(AnimatorPlayback, EventsFireOncePerPassAtAnyStepSize) {
    // Shoot: two events a one-second pass; 3 s of play must fire exactly 6, whatever the steps.
    for (float step : {1.f / 240, 1.f / 60, 0.1f, 0.5f, 0.7f, 1.f, 3.f}) {
        AnimatorPlayback p(Controller());
        p.SetInteger("HandLayer", 3);
        Events ev;
        double played = 0;
        // The last step is cut to what is left, so a step of 0.7 runs four times and then once for
        // 0.2. The 1e-6 slack stops rounding in the sum from adding one more tiny step, which
        // could reach the event at 3.0.
        while (played < 3.0 - 1e-6) {
            float dt = float(std::min<double>(step, 3.0 - played));
            p.Step(dt, ev.sink());
            played += dt;
        }
        EXPECT_EQ(ev.Count("ShootEvent"), 6) << "step " << step;
    }
}

TEST(AnimatorPlayback, SpeedParameterScalesTimeAndEvents) {
    // Shots are speed times 2 s times two events a pass: speed 0.5 plays one second of the clip
    // and gives 2. At speed 0 even the event at t = 0 stays silent.
    struct Row {
        float speedShoot;
        int shots;  // in 2 s
    } rows[] = {{1.f, 4}, {2.f, 8}, {0.5f, 2}, {0.f, 0}};  // a stopped clip fires nothing
    for (auto& r : rows) {
        AnimatorPlayback p(Controller());
        p.SetInteger("HandLayer", 3);
        p.SetFloat("SpeedShoot", r.speedShoot);
        Events ev;
        for (int i = 0; i < 128; ++i) p.Step(1.f / 64, ev.sink());  // exact binary steps: 2 s sharp
        EXPECT_EQ(ev.Count("ShootEvent"), r.shots) << "speed " << r.speedShoot;
    }
}

TEST(AnimatorPlayback, NonLoopingClipFiresItsEndEventOnce) {
    AnimatorPlayback p(Controller());
    p.SetInteger("MainLayer", 5);
    Events ev;
    // Ten steps make 3 s over a one-second clip. The event sits exactly on the clip's end, which
    // the fourth step passes (0.9 to 1.2 s); the six steps after it must neither fire it again nor
    // re-enter Die, although MainLayer is still 5.
    for (int i = 0; i < 10; ++i) p.Step(0.3f, ev.sink());
    EXPECT_EQ(ev.Count("Dead"), 1);
    // rest supplies the value of whatever no clip drives, one entry per slot, so its size has to
    // match the controller's slots.
    std::vector<glm::vec4> rest(p.controller().slots.size(), glm::vec4(0)), out;
    p.Evaluate(rest, out);
    // Relies on Body being the controller's first slot; LayerWeightsBlendAndSilence looks its slot
    // up by path instead.
    int body = 0;
    EXPECT_NEAR(out[std::size_t(body)].y, -1.f, 1e-5f);  // clamped at the last key
}

TEST(AnimatorPlayback, LayerWeightsBlendAndSilence) {
    auto c = Controller();
    AnimatorPlayback p(c);
    p.SetInteger("MainLayer", 1);
    p.SetInteger("HandLayer", 3);
    // A tiny step is enough to enter both Run and Shoot. The Arm values of both clips are
    // constant, so the exact time does not affect the blend.
    p.Step(0.001f, nullptr);
    int arm = -1;
    for (std::size_t i = 0; i < c->slots.size(); ++i)
        if (c->slots[i].path == "Arm") arm = int(i);
    ASSERT_GE(arm, 0);
    std::vector<glm::vec4> rest(c->slots.size(), glm::vec4(0)), out;
    // The hand layer is mixed over the main layer by its weight. At 0.25 that is 0.75 * (1,0,0) +
    // 0.25 * (0,0,2) = (0.75, 0, 0.5). A weight of 5 gives the same result as 1, so weights above
    // 1 are clamped.
    struct Row {
        float weight;
        glm::vec3 arm;  // Run keys Arm at (1,0,0); Shoot at (0,0,2)
    } rows[] = {{1.f, {0, 0, 2}}, {0.f, {1, 0, 0}}, {0.25f, {0.75f, 0, 0.5f}}, {5.f, {0, 0, 2}}};
    for (auto& r : rows) {
        // Evaluate uses the weight as it stands at the call, so the rows need no Step in between.
        p.SetLayerWeight(1, r.weight);
        p.Evaluate(rest, out);
        glm::vec3 v(out[std::size_t(arm)]);
        EXPECT_NEAR(glm::distance(v, r.arm), 0.f, 1e-5f) << "weight " << r.weight;
    }
    p.SetLayerWeight(0, 0.f);
    EXPECT_EQ(p.GetLayerWeight(0), 1.f);  // the base layer always counts

    // A silent layer fires no events.
    p.SetLayerWeight(1, 0.f);
    Events ev;
    // Run lasts 0.5 s with its event at 0.25, so 2 s hold four passes and four "Step" events.
    // Shoot would have fired four times in the same span, which shows that the weight of 0 is what
    // silences it.
    p.Step(2.f, ev.sink());
    EXPECT_EQ(ev.Count("ShootEvent"), 0);
    EXPECT_EQ(ev.Count("Step"), 4);
}

TEST(AnimatorPlayback, CrossFadeBlendsBothStates) {
    std::string text = kController;
    // Has to match the controller text exactly. If it is not found, replace gets npos as its
    // position and throws out_of_range.
    const std::string from = R"("to": "Run", "when": ["MainLayer == 1"])";
    text.replace(text.find(from), from.size(), R"("to": "Run", "when": ["MainLayer == 1"], "duration": 0.2)");
    auto c = Controller(text.c_str());
    AnimatorPlayback p(c);
    p.SetInteger("MainLayer", 1);
    // 0.1 s of a 0.2 s fade gives both states half the weight. Stay does not key Arm, so its half
    // comes from the rest pose, which is 0 here: 0.5 * 1 + 0.5 * 0 = 0.5.
    p.Step(0.1f, nullptr);  // halfway through the fade; Run's Arm key is (1,0,0), Stay has none
    EXPECT_TRUE(p.InTransition(0));
    std::vector<glm::vec4> rest(c->slots.size(), glm::vec4(0)), out;
    p.SetLayerWeight(1, 0);
    p.Evaluate(rest, out);
    for (std::size_t i = 0; i < c->slots.size(); ++i) {
        if (c->slots[i].path == "Arm") {
            EXPECT_NEAR(out[i].x, 0.5f, 1e-4f);
        }
    }
    // 0.25 s in total, past the end of the 0.2 s fade.
    p.Step(0.15f, nullptr);
    EXPECT_FALSE(p.InTransition(0));
}

// The setters return false for a wrong type or an unknown name instead of throwing, so a caller
// learns of a misspelt parameter from the result.
TEST(AnimatorPlayback, ParametersKeepTheirTypes) {
    AnimatorPlayback p(Controller());
    EXPECT_TRUE(p.SetInteger("MainLayer", 3));
    EXPECT_EQ(p.GetInteger("MainLayer"), 3);
    EXPECT_FALSE(p.SetFloat("MainLayer", 2.5f));  // an int parameter
    EXPECT_FALSE(p.SetInteger("Nope", 1));
    EXPECT_EQ(p.GetFloat("SpeedShoot"), 1.f);  // the declared default
}

TEST(AnimatorController, NamesThatDoNotExistFailWithTheLine) {
    struct Row {
        std::string find, replace, expected;
    } rows[] = {
        {R"("to": "Stay", "when": ["MainLayer == 0"])", R"("to": "Stya", "when": ["MainLayer == 0"])",
         "hero.controller.json:13: layer \"MainLayer\" has no state \"Stya\""},
        {R"("MainLayer == 5")", R"("MainLayr == 5")", "hero.controller.json:15: condition names the parameter \"MainLayr\""},
        {R"("speedParam": "SpeedShoot")", R"("speedParam": "SpeedShot")", "hero.controller.json:20: \"speedParam\" names \"SpeedShot\""},
        {R"("clip": "Die")", R"("clip": "Dei")", "hero.controller.json:11: state \"Die\": clip \"Dei\": Dei.clip.json:0: no such clip file"},
        {R"("default": "Idle")", R"("default": "Idel")", "hero.controller.json:19: layer \"HandLayer\" has no state \"Idel\""},
        {R"("HandLayer == 3"])", R"("HandLayer == 2.5"])", "hero.controller.json:22: \"HandLayer\" is an integer parameter"},
        {R"("MainLayer == 0")", R"("MainLayer =< 0")", "hero.controller.json:13: \"=<\" is not a comparison"},
        {R"("type": "float", "default": 1},)", R"("type": "double", "default": 1},)", "hero.controller.json:5: \"type\" should be"},
    };
    for (auto& r : rows) {
        std::string text = kController;
        // Takes the first match, so each search text must be specific enough. The trailing comma
        // after "default": 1} picks SpeedShoot, since the Speed entry, last in its list, has none.
        auto at = text.find(r.find);
        ASSERT_NE(at, std::string::npos) << r.find;
        text.replace(at, r.find.size(), r.replace);
        std::string err = LoadError(text);
        // rfind with position 0 returns 0 just when err begins with the expected text. The rest of
        // the message is free to change, and an empty err gives npos and fails.
        EXPECT_EQ(err.rfind(r.expected, 0), 0u) << "got: " << err;
    }
}

// Most rows put the bad part after a newline, so that "c:2" proves the error names the line of the
// fault and not the start of the document.
TEST(AnimationClip, BadClipsFailWithTheLine) {
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"{\"length\": 1, \"curves\": [\n{\"property\": \"postion\", \"keys\": [[0, 1]]}]}", "c:2: unknown property \"postion\""},
        {"{\"length\": 1, \"curves\": [{\"property\": \"position\",\n \"keys\": [[0, 1]]}]}", "c:2: \"position\" is keyed as [x, y, z]"},
        {"{\"length\": 1, \"curves\": [{\"property\": \"active\", \"keys\": [[0, true],\n [2, false]]}]}", "c:2: key time 2 is outside"},
        {"{\"length\": 1,\n \"events\": [{\"t\": 0.5}]}", "c:2: missing field \"name\""},
        {"{\"length\": 1, \"curves\": [{\"property\": \"Renderer.color\", \"keys\": [[0, \"#12345\"]]}]}", "c:1: \"#12345\" is not a colour"},
        {"{\"length\": 0}", "c:1: \"length\" should be above 0"},
    };
    for (auto& r : rows) {
        std::string err;
        try {
            AnimationClip::Parse(JsonLineDoc::Parse(r.text, "c"), "c");
        } catch (const AssetFileError& e) {
            err = e.what();
        }
        EXPECT_EQ(err.rfind(r.expected, 0), 0u) << "got: " << err;
    }
}

TEST(AnimationClip, CurvesInterpolate) {
    AnimationClip c = AnimationClip::Parse(JsonLineDoc::Parse(R"({"length": 2, "curves": [
        {"property": "position", "keys": [[0, [0,0,0]], [1, [2,0,0]], [2, [2,4,0]]]},
        {"property": "active", "keys": [[0, false], [0.5, true]]},
        {"property": "rotation", "keys": [[0, [0,0,0]], [2, [0,90,0]]]},
        {"property": "Light.intensity", "interp": "step", "keys": [[0, 1], [1, 3]]},
        {"property": "Renderer.color", "keys": [[0, "#FF0000"], [2, "#0000FF80"]]}]})", "c"), "c");
    // Halfway between the keys at 0 and 1 s, x is halfway from 0 to 2.
    EXPECT_NEAR(c.curves[0].Sample(0.5f).x, 1.f, 1e-5f);
    EXPECT_NEAR(c.curves[0].Sample(1.5f).y, 2.f, 1e-5f);
    // A time past the last key holds that key's value. The unused fourth component of a position
    // is 0.
    EXPECT_EQ(c.curves[0].Sample(5.f), glm::vec4(2, 4, 0, 0));
    // A bool curve holds its last key and does not blend: a linear mix would give 0.8 at 0.4 s.
    EXPECT_EQ(c.curves[1].Sample(0.4f).x, 0.f);
    EXPECT_EQ(c.curves[1].Sample(0.6f).x, 1.f);
    // The keys are Euler angles in degrees, but the curve stores and samples quaternions, so y is
    // the sine of half of 45 degrees.
    glm::vec4 q = c.curves[2].Sample(1.f);  // 45 degrees about y
    EXPECT_NEAR(q.y, std::sin(glm::radians(22.5f)), 1e-4f);
    EXPECT_EQ(c.curves[2].kind, ValueKind::Quat);
    // "step" keeps the first key's 1 right up to the key at 1 s. Linear blending would give 2.98
    // here.
    EXPECT_EQ(c.curves[3].Sample(0.99f).x, 1.f);
    glm::vec4 col = c.curves[4].Sample(1.f);
    EXPECT_NEAR(col.r, 0.5f, 1e-3f);
    // "#FF0000" has no alpha digits and counts as alpha 1, while hex 80 is 128/255. Halfway
    // between them is about 0.75.
    EXPECT_NEAR(col.a, (1.f + 128.f / 255.f) / 2, 1e-3f);
}
