/*
 * Checks input from its sources to what the game reads. Script lines, queued keys, SDL events and
 * the gamepad stick go in, Input::BeginFrame(n) takes them up for frame n, and then pointer
 * events, held pointers, keys, steer and click requests are read. A script has one JSON object per
 * line, with positions in a 1080 x 1920 reference area that is scaled to the screen. Screen size
 * and script must be set before the frames that use them.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rs {
namespace {

class InputTest : public ::testing::Test {
protected:
    Engine engine;  // input's owner: each test starts with nothing held and no script
};

// One faulty script: its text, the line the error must name, counted from 1 with blank and comment
// lines included, and a piece of the message.
struct BadLine {
    const char* text;
    int line;
    const char* mentions;
};

TEST(InputScriptTest, BadLinesReportTheirLineNumber) {
    // Faults placed after good, blank or comment lines check the counting. Of the large numbers,
    // 1e999 does not fit a double and fails while the JSON is parsed; 1e300 and -1e39 parse but
    // exceed a float, whose limit is about 3.4e38, and are refused by name.
    const BadLine rows[] = {
        {"{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":2}\n{\"frame\":2,\"type\":\"dwn\",\"x\":1,\"y\":2}", 2, "\"type\""},
        {"\n\n{\"frame\":1,\"type\":\"down\",\"x\":1}", 3, "\"y\""},
        {"{\"frame\":-1,\"key\":\"Escape\"}", 1, "non-negative"},
        {"{\"frame\":1.5,\"key\":\"Escape\"}", 1, "integer"},
        {"{\"key\":\"Escape\"}", 1, "missing \"frame\""},
        {"{\"frame\":3,\"key\":\"NoSuchKey\"}", 1, "SDL key name"},
        {"{\"frame\":3,\"click\":\"\"}", 1, "object path"},
        {"# comment\n{\"frame\":3,\"click\":\"A\",\"key\":\"Escape\"}", 2, "exactly one"},
        {"{\"frame\":3,\"key\":\"Escape\",\"x\":4}", 1, "unexpected field \"x\""},
        {"{\"frame\":3,", 1, "not valid JSON"},
        {"[1,2]", 1, "JSON object"},
        {"{\"frame\":1,\"type\":\"up\",\"x\":\"7\",\"y\":2}", 1, "number \"x\""},
        {"{\"frame\":1,\"key\":\"Left\",\"type\":\"move\"}", 1, "key's \"type\""},
        {"{\"frame\":1,\"key\":\"Left\",\"type\":\"down\",\"x\":3}", 1, "unexpected field \"x\""},
        {"\n{\"frame\":1,\"type\":\"down\",\"x\":1e999,\"y\":2}", 2, "number overflow parsing '1e999'"},
        {"{\"frame\":1,\"type\":\"down\",\"x\":1e300,\"y\":2}", 1, "\"x\" must be a finite number"},
        {"{\"frame\":1,\"type\":\"move\",\"x\":1,\"y\":-1e39}", 1, "\"y\" must be a finite number"},
        {"{\"frame\":1,\"dt\":86401}", 1, "\"dt\" must be a number of seconds from 0 to 86400"},
        {"{\"frame\":1,\"dt\":-0.5}", 1, "\"dt\""},
    };
    for (const auto& r : rows) {
        try {
            ParseInputScript(r.text, "replay.jsonl");
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line, r.line) << r.text;
            std::string what = e.what();
            // rfind with position 0 tests for a prefix: the message must begin with the script's
            // name and the line, as in "replay.jsonl:2: ".
            EXPECT_EQ(what.rfind("replay.jsonl:" + std::to_string(r.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(r.mentions), std::string::npos) << what;
        }
    }
}

// A window run records each frame's time; one after the computer slept must still read back.
TEST(InputScriptTest, LongFrameTimesReadBack) {
    // 86400 s is the longest time accepted, the bound included; 86401 is refused in the rows
    // above.
    InputScript s = ParseInputScript("{\"frame\":2,\"dt\":3600}\n{\"frame\":3,\"dt\":86400}\n", "x");
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].seconds, 3600.f);
    EXPECT_EQ(s.events[1].seconds, kMaxFrameSeconds);
}

TEST(InputScriptTest, MissingFileIsAnError) {
    EXPECT_THROW(LoadInputScript("/nonexistent/replay.jsonl"), InputScriptError);
}

TEST(InputScriptTest, EventsAreOrderedByFrameKeepingFileOrder) {
    InputScript s = ParseInputScript(
        "{\"frame\":5,\"click\":\"Canvas/B\"}\n"
        "{\"frame\":2,\"type\":\"down\",\"x\":10,\"y\":20,\"id\":3}\n"
        "{\"frame\":5,\"key\":\"Escape\"}\n",
        "x");
    ASSERT_EQ(s.events.size(), 3u);
    // The file's second line comes first because of its frame. The two lines of frame 5 stay in
    // file order, and line still gives the place in the file, not in the sorted list.
    EXPECT_EQ(s.events[0].frame, 2);
    EXPECT_EQ(s.events[0].id, 3);
    EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Click);
    EXPECT_EQ(s.events[2].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(s.events[2].line, 3);
}

TEST(InputReference, ScaleFitsTheWholeReferenceArea) {
    // The scale is the smaller of width / 1080 and height / 1920: 1080 x 2400 gives min(1, 1.25) =
    // 1, and 1536 x 2048 gives min(1.42, 1.07) = 1.07.
    EXPECT_FLOAT_EQ(ReferenceScale({1080, 1920}), 1.f);
    EXPECT_FLOAT_EQ(ReferenceScale({720, 1280}), 2.f / 3.f);
    EXPECT_FLOAT_EQ(ReferenceScale({1080, 2400}), 1.f);          // 20:9: width decides
    EXPECT_FLOAT_EQ(ReferenceScale({1536, 2048}), 2048.f / 1920); // 4:3 tablet: height decides
}

TEST_F(InputTest, ScriptReplaysOnItsFramesInScreenPixels) {
    // 720 / 1080 gives a scale of 2/3, so the script's (540, 960) arrives as (360, 640), and x =
    // 600 as 400.
    Input::SetScreenSize({720, 1280});
    Input::SetScript(ParseInputScript(
        "{\"frame\":1,\"type\":\"down\",\"x\":540,\"y\":960}\n"
        "{\"frame\":1,\"type\":\"move\",\"x\":600,\"y\":960}\n"
        "{\"frame\":3,\"type\":\"up\",\"x\":600,\"y\":960}\n"
        "{\"frame\":3,\"key\":\"Escape\"}\n"
        "{\"frame\":4,\"click\":\"Canvas/Pause\"}\n",
        "x"));
    Input::BeginFrame(0);
    EXPECT_TRUE(Input::pointerEvents().empty());
    Input::BeginFrame(1);
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Input::pointerEvents()[0].position, glm::vec2(360, 640));
    ASSERT_EQ(Input::pointers().size(), 1u);
    // The held pointer shows where the frame's last event left it, while pressPosition stays where
    // it went down.
    EXPECT_EQ(Input::pointers()[0].position, glm::vec2(400, 640));
    EXPECT_EQ(Input::pointers()[0].pressPosition, glm::vec2(360, 640));
    Input::BeginFrame(2);
    EXPECT_TRUE(Input::pointerEvents().empty());
    EXPECT_EQ(Input::pointers().size(), 1u);  // still held
    Input::BeginFrame(3);
    EXPECT_TRUE(Input::pointers().empty());
    // A scripted key is down and up within its frame.
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::backDown());
    EXPECT_TRUE(Input::clickRequests().empty());
    Input::BeginFrame(4);
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    ASSERT_EQ(Input::clickRequests().size(), 1u);
    EXPECT_EQ(Input::clickRequests()[0], "Canvas/Pause");
    Input::BeginFrame(5);
    EXPECT_TRUE(Input::clickRequests().empty());
}

TEST_F(InputTest, ReplayingTwiceGivesTheSameFrames) {
    const char* text =
        "{\"frame\":0,\"type\":\"down\",\"x\":100,\"y\":100}\n"
        "{\"frame\":2,\"type\":\"move\",\"x\":300,\"y\":120}\n"
        "{\"frame\":2,\"key\":\"Space\"}\n"
        "{\"frame\":4,\"type\":\"up\",\"x\":300,\"y\":120}\n";
    // Plays the script from its start and writes each frame as "frame:phase,id,x,y;submit|". The
    // script's last line lifts the finger, so the second run starts with nothing held.
    auto record = [&] {
        Input::SetScreenSize({1080, 2400});
        Input::SetScript(ParseInputScript(text, "x"));
        std::ostringstream out;
        for (long f = 0; f < 6; ++f) {
            Input::BeginFrame(f);
            out << f << ':';
            for (auto& e : Input::pointerEvents()) out << int(e.phase) << ',' << e.id << ',' << e.position.x << ',' << e.position.y << ';';
            out << Input::submitDown() << '|';
        }
        return out.str();
    };
    std::string first = record();
    EXPECT_EQ(first, record());
    // Frame 2, phase 1 (the move), finger 0 at (300, 120), and 1 for the submit from Space. The
    // phase is the enum's number, so reordering PointerPhase breaks this text.
    EXPECT_NE(first.find("2:1,0,300,120;1|"), std::string::npos) << first;
}

// Touches recorded on a phone-sized screen replay at the very same pixels; with reference
// pixels kept as floats, some positions came back one step off on most sizes.
TEST_F(InputTest, RecordedTouchesReplayAtTheSamePixelsOnEveryScreenSize) {
    const char* base = std::getenv("RS_TEST_TMP");
    const std::string path = (base ? std::string(base) : std::string("/tmp")) + "/input-touches.jsonl";
    for (glm::vec2 screen : {glm::vec2(1170, 2532), glm::vec2(1284, 2778), glm::vec2(393, 852), glm::vec2(412, 915),
                             glm::vec2(360, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Input::SetScreenSize(screen);
        Input::StartRecording(path, "touches");
        std::vector<glm::vec2> seen;
        long frame = 0;
        // Down and up alternate, so each frame has one pointer event, and the last, i = 599, is an
        // up that leaves nothing held for the next size. x runs from 0 to 599/600 and y from 1
        // down to about 0.14.
        for (int i = 0; i < 600; ++i) {
            SDL_Event e{};
            e.type = i % 2 ? SDL_FINGERUP : SDL_FINGERDOWN;
            e.tfinger.touchId = 7;
            e.tfinger.fingerId = 1;
            e.tfinger.x = float(i) / 600.f;
            e.tfinger.y = 1.f - float(i) / 700.f;
            Input::HandleSdlEvent(e);
            if (i == 0) {
                // The second Return's name means the first: it is left out, not replayed as the other key.
                e = {};
                e.type = SDL_KEYDOWN;
                e.key.keysym.scancode = SDL_SCANCODE_RETURN2;
                Input::HandleSdlEvent(e);
            }
            // Recorded frames count from 1, which the replay below matches with i + 1.
            Input::BeginFrame(++frame);
            ASSERT_EQ(Input::pointerEvents().size(), 1u);
            seen.push_back(Input::pointerEvents()[0].position);
        }
        Input::StopRecording();
        InputScript script = LoadInputScript(path);
        for (const ScriptEvent& e : script.events) EXPECT_NE(e.kind, ScriptEvent::Kind::Key) << e.text;
        Input::SetScript(std::move(script));
        // Counted rather than checked one by one, so a fault gives one number per screen size
        // instead of up to 600 messages.
        int off = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            Input::BeginFrame(long(i) + 1);
            ASSERT_EQ(Input::pointerEvents().size(), 1u);
            off += Input::pointerEvents()[0].position != seen[i];
        }
        EXPECT_EQ(off, 0) << "touches replayed elsewhere";
        // Takes the script away; its events would otherwise play into the next size's recording,
        // which starts at frame 1 again.
        Input::SetScript({});
    }
}

TEST_F(InputTest, KeysAndGamepadSteer) {
    Input::QueueKey("Left", true);
    Input::BeginFrame(0);
    EXPECT_EQ(Input::steer(), -1.f);
    EXPECT_TRUE(Input::GetKeyDown("Left"));
    // The press is reported for one frame, the held state until the release.
    Input::BeginFrame(1);
    EXPECT_FALSE(Input::GetKeyDown("Left"));
    EXPECT_TRUE(Input::GetKey("Left"));
    Input::QueueKey("D", true);
    Input::QueueKey("W", true);
    Input::BeginFrame(2);
    EXPECT_EQ(Input::steer(), 0.f);  // both directions held cancel
    EXPECT_EQ(Input::stick(), glm::vec2(0, 1));
    // Releases the keys so that the gamepad stick alone decides; its y of -2 is clamped to -1.
    Input::QueueKey("Left", false);
    Input::QueueKey("D", false);
    Input::QueueKey("W", false);
    Input::SetGamepadStick({0.5f, -2.f});
    Input::BeginFrame(3);
    EXPECT_TRUE(Input::GetKeyUp("Left"));
    EXPECT_EQ(Input::steer(), 0.5f);
    EXPECT_EQ(Input::stick(), glm::vec2(0.5f, -1));
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
}

TEST_F(InputTest, ScriptedKeysCanBeHeldAcrossFrames) {
    Input::SetScript(ParseInputScript(
        "{\"frame\":1,\"key\":\"Left\",\"type\":\"down\"}\n"
        "{\"frame\":4,\"key\":\"Left\",\"type\":\"up\"}\n"
        "{\"frame\":5,\"key\":\"D\"}\n",
        "x"));
    // Expected state in a frame: Left is held from the down in frame 1 to the up in frame 4, where
    // steer is already 0. In frame 5 D goes down and up at once, so it does not show in steer.
    struct Row {
        long frame;
        float steer;
        bool down, up;
    };
    for (Row r : {Row{0, 0, false, false}, Row{1, -1, true, false}, Row{2, -1, false, false}, Row{3, -1, false, false},
                  Row{4, 0, false, true}, Row{5, 0, false, false}}) {
        Input::BeginFrame(r.frame);
        EXPECT_EQ(Input::steer(), r.steer) << "frame " << r.frame;
        EXPECT_EQ(Input::GetKeyDown("Left"), r.down) << "frame " << r.frame;
        EXPECT_EQ(Input::GetKeyUp("Left"), r.up) << "frame " << r.frame;
    }
    EXPECT_TRUE(Input::GetKeyDown("D"));  // a bare key line is still a press within its frame
    EXPECT_FALSE(Input::GetKey("D"));
}

TEST_F(InputTest, SdlMouseIsFingerZeroAndTouchGetsOwnIds) {
    Input::SetScreenSize({720, 1280});
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;  // hover is not a finger
    e.motion.x = 5;
    Input::HandleSdlEvent(e);
    // Clears the event before reuse: SDL_Event is a union, and values of the last kind would show
    // through in the next.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    Input::HandleSdlEvent(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    // The game does not see SDL's finger number: this touch becomes 1, next to the mouse's 0.
    e.tfinger.fingerId = 12345;
    // SDL gives touches as fractions of the window: 0.5 of 720 is 360, and 0.25 of 1280 is 320.
    // The mouse position above is in pixels and is kept as it is.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Input::HandleSdlEvent(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    Input::HandleSdlEvent(e);
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    Input::HandleSdlEvent(e);
    Input::BeginFrame(0);
    const auto& ev = Input::pointerEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].id, 0);
    EXPECT_EQ(ev[0].position, glm::vec2(100, 200));
    EXPECT_EQ(ev[1].id, 1);
    EXPECT_EQ(ev[1].position, glm::vec2(360, 320));
    EXPECT_TRUE(Input::submitDown());
    EXPECT_TRUE(Input::backDown());
    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 12345;
    // The release repeats the touchId and fingerId of the press, which ties it to finger 1. The
    // mouse button was not released, so finger 0 stays held.
    Input::HandleSdlEvent(e);
    Input::BeginFrame(1);
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 0);
}

}  // namespace
}  // namespace rs
