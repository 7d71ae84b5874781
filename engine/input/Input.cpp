#include "engine/input/Input.h"

#include <SDL_scancode.h>
#include <SDL_keyboard.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <fstream>
#include <memory>

namespace rs {
namespace {

struct KeyChange {
    SDL_Scancode code;
    bool down;
};

struct State {
    glm::vec2 screen{720, 1280};
    // Queued since the last BeginFrame.
    std::vector<PointerEvent> queuedPointers;
    std::vector<KeyChange> queuedKeys;
    std::vector<std::string> queuedClicks;
    std::string queuedText, text;
    // The current frame.
    std::vector<PointerEvent> pointerEvents;
    std::vector<PointerState> pointers;
    std::vector<std::string> clicks;
    std::bitset<SDL_NUM_SCANCODES> held, down, up;
    glm::vec2 pad{0};
    bool queuedFocusLost = false, focusLost = false;
    // Replay.
    InputScript script;
    std::size_t scriptPos = 0;
    // Recording: every input as it becomes a frame's, in the script format.
    std::unique_ptr<std::ofstream> record;
    std::string recordPath;
    // Inputs to write at the next BeginFrame: the platform's and the script's, not those game code
    // queues itself (a bot's taps come back when the replay runs the same bot).
    std::vector<ScriptEvent> toRecord;
    bool fromPlatform = false;
    glm::vec2 recordedPad{0}, recordedScreen{-1};
    long lastFrame = 0;
};

State& S() { return Engine::Get().service<State>(); }

SDL_Scancode Code(std::string_view name) {
    std::string n(name);
    return SDL_GetScancodeFromName(n.c_str());
}

bool Held(SDL_Scancode c) { return S().held[c]; }

void Note(ScriptEvent e) {
    State& s = S();
    if (s.record && s.fromPlatform) s.toRecord.push_back(std::move(e));
}

ScriptEvent KeyEvent(SDL_Scancode code, bool down) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.phase = down ? ScriptEvent::KEY_DOWN : ScriptEvent::KEY_UP;
    // A key whose name means another key (the second Return) is left nameless: not recorded, since
    // its replay would press the other one.
    const char* name = SDL_GetScancodeName(code);
    if (SDL_GetScancodeFromName(name) == code) e.text = name;
    return e;
}

// The reference-pixel value that the replay's multiplication by `scale` turns back into exactly
// `screen`: in double precision the product rounds back to the float it came from, on any screen.
double ToReference(float screen, float scale) { return double(screen) / double(scale); }

void Write(State& s, const ScriptEvent& e) { *s.record << FormatScriptEvent(e) << '\n'; }

// What this frame got, before focus loss lets go of the keys (the focus line does that again).
void RecordFrame(State& s, long frame) {
    constexpr float kFixed = 1.0f / 60.0f;  // a headless frame: not written
    ScriptEvent e;
    e.frame = frame;
    if (Time::unscaledDeltaTime != kFixed) {
        e.kind = ScriptEvent::Kind::FrameTime;
        e.seconds = Time::unscaledDeltaTime;
        Write(s, e);
    }
    if (s.screen != s.recordedScreen) {
        e.kind = ScriptEvent::Kind::Screen;
        e.position = glm::dvec2(s.recordedScreen = s.screen);
        Write(s, e);
    }
    if (s.pad != s.recordedPad) {
        e.kind = ScriptEvent::Kind::Stick;
        e.position = glm::dvec2(s.recordedPad = s.pad);
        Write(s, e);
    }
    const float scale = ReferenceScale(s.screen);
    for (ScriptEvent& r : s.toRecord) {
        r.frame = frame;
        if (r.kind == ScriptEvent::Kind::Pointer && r.line < 0)  // screen pixels, from the platform
            r.position = {ToReference(r.position.x, scale), ToReference(r.position.y, scale)};
        if (r.kind == ScriptEvent::Kind::Key && (r.text.empty() || SDL_GetScancodeFromName(r.text.c_str()) == SDL_SCANCODE_UNKNOWN))
            continue;  // no name to replay it by
        Write(s, r);
    }
    s.toRecord.clear();
    s.record->flush();  // a run that crashes keeps its recording up to the crash
}

}  // namespace

float ReferenceScale(glm::vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    return std::min(screen.x / kReferenceResolution.x, screen.y / kReferenceResolution.y);
}

void Input::SetScreenSize(glm::vec2 px) { S().screen = px; }
glm::vec2 Input::screenSize() { return S().screen; }

void Input::QueuePointer(PointerPhase phase, int id, glm::vec2 pos) {
    S().queuedPointers.push_back({phase, id, pos});
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Pointer;
    e.phase = std::uint8_t(phase);
    e.id = id;
    e.position = glm::dvec2(pos);
    e.line = -1;  // screen pixels
    Note(std::move(e));
}

void Input::QueueKey(std::string_view name, bool down) {
    SDL_Scancode c = Code(name);
    if (c == SDL_SCANCODE_UNKNOWN) return;
    S().queuedKeys.push_back({c, down});
    Note(KeyEvent(c, down));
}

void QueueScancode(int code, bool down) {
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
    S().queuedKeys.push_back({static_cast<SDL_Scancode>(code), down});
    Note(KeyEvent(static_cast<SDL_Scancode>(code), down));
}

// SDL's events are the player's: they are recorded; game code's own queued input is not.
void SetPlatformInput(bool on) { S().fromPlatform = on; }

void Input::QueueFocusLost() {
    S().queuedFocusLost = true;
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Focus;
    Note(std::move(e));
}

void Input::QueueClick(std::string path) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Click;
    e.text = path;
    Note(std::move(e));
    S().queuedClicks.push_back(std::move(path));
}

void Input::QueueText(std::string utf8) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Text;
    e.text = utf8;
    Note(std::move(e));
    S().queuedText += utf8;
}

void Input::SetGamepadStick(glm::vec2 v) { S().pad = glm::clamp(v, glm::vec2(-1), glm::vec2(1)); }

void Input::SetScript(InputScript script) {
    S().script = std::move(script);
    S().scriptPos = 0;
}

void Input::LoadScript(const std::string& path) { SetScript(LoadInputScript(path)); }

void Input::StartRecording(const std::string& path, const std::string& header) {
    State& s = S();
    auto f = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*f) throw InputScriptError(path, 0, "cannot write the recording");
    for (std::size_t at = 0; at < header.size();) {
        std::size_t end = header.find('\n', at);
        if (end == std::string::npos) end = header.size();
        *f << "# " << header.substr(at, end - at) << '\n';
        at = end + 1;
    }
    s.record = std::move(f);
    s.recordPath = path;
    s.recordedPad = glm::vec2(0);
    s.recordedScreen = glm::vec2(-1);
}

void Input::StopRecording() {
    State& s = S();
    if (!s.record) return;
    *s.record << "# end after frame " << s.lastFrame << '\n';
    s.record->flush();
    bool ok = bool(*s.record);
    std::string path = s.recordPath;
    s.record.reset();
    if (!ok) throw InputScriptError(path, 0, "the recording could not be written whole");
}

std::optional<float> Input::ScriptedFrameTime(long frame) {
    const State& s = S();
    for (std::size_t i = s.scriptPos; i < s.script.events.size() && s.script.events[i].frame <= frame; ++i)
        if (s.script.events[i].frame == frame && s.script.events[i].kind == ScriptEvent::Kind::FrameTime)
            return s.script.events[i].seconds;
    return std::nullopt;
}

void Input::BeginFrame(long frame) {
    State& s = S();
    s.lastFrame = frame;
    // Script events due by this frame go after whatever the platform delivered.
    while (s.scriptPos < s.script.events.size() && s.script.events[s.scriptPos].frame <= frame) {
        const ScriptEvent& e = s.script.events[s.scriptPos++];
        // A replay that records writes the script's inputs again (frame times and screen are written
        // from the frame itself).
        if (s.record && e.kind != ScriptEvent::Kind::FrameTime && e.kind != ScriptEvent::Kind::Screen &&
            e.kind != ScriptEvent::Kind::Stick) {
            s.toRecord.push_back(e);
            s.toRecord.back().line = 0;  // reference pixels already
        }
        switch (e.kind) {
            case ScriptEvent::Kind::Pointer:
                s.queuedPointers.push_back({static_cast<PointerPhase>(e.phase), e.id,
                                           glm::vec2(e.position * double(ReferenceScale(s.screen)))});
                break;
            case ScriptEvent::Kind::FrameTime: break;  // used by the loop before the frame
            case ScriptEvent::Kind::Stick: s.pad = glm::clamp(glm::vec2(e.position), glm::vec2(-1), glm::vec2(1)); break;
            case ScriptEvent::Kind::Focus: s.queuedFocusLost = true; break;
            case ScriptEvent::Kind::Text: s.queuedText += e.text; break;
            case ScriptEvent::Kind::Screen: s.screen = glm::vec2(e.position); break;
            case ScriptEvent::Kind::Key:
                if (e.phase != ScriptEvent::KEY_UP) s.queuedKeys.push_back({Code(e.text), true});
                if (e.phase != ScriptEvent::KEY_DOWN) s.queuedKeys.push_back({Code(e.text), false});
                break;
            case ScriptEvent::Kind::Click: s.queuedClicks.push_back(e.text); break;
        }
    }

    if (s.record) RecordFrame(s, frame);

    s.down.reset();
    s.up.reset();
    s.focusLost = s.queuedFocusLost;
    s.queuedFocusLost = false;
    if (s.focusLost) {
        // Releases made while another window had the keyboard never reach us: let go of every key.
        for (std::size_t c = 0; c < s.held.size(); ++c)
            if (s.held[c]) s.queuedKeys.push_back({static_cast<SDL_Scancode>(c), false});
    }
    for (const KeyChange& k : s.queuedKeys) {
        if (k.down && !s.held[k.code]) s.down[k.code] = true;
        if (!k.down && s.held[k.code]) s.up[k.code] = true;
        s.held[k.code] = k.down;
    }
    s.queuedKeys.clear();

    s.pointerEvents.swap(s.queuedPointers);
    s.queuedPointers.clear();
    for (const PointerEvent& e : s.pointerEvents) {
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const PointerState& p) { return p.id == e.id; });
        if (e.phase == PointerPhase::Down) {
            if (it == s.pointers.end()) s.pointers.push_back({e.id, e.position, e.position});
            else *it = {e.id, e.position, e.position};
        } else if (e.phase == PointerPhase::Move) {
            if (it != s.pointers.end()) it->position = e.position;
        } else if (it != s.pointers.end()) {
            s.pointers.erase(it);
        }
    }
    s.clicks.swap(s.queuedClicks);
    s.queuedClicks.clear();
    s.text.swap(s.queuedText);
    s.queuedText.clear();
}

const std::vector<PointerEvent>& Input::pointerEvents() { return S().pointerEvents; }
const std::vector<PointerState>& Input::pointers() { return S().pointers; }
const std::vector<std::string>& Input::clickRequests() { return S().clicks; }
const std::string& Input::textInput() { return S().text; }

bool Input::GetKey(std::string_view name) {
    SDL_Scancode c = Code(name);
    return c != SDL_SCANCODE_UNKNOWN && S().held[c];
}
bool Input::GetKeyDown(std::string_view name) {
    SDL_Scancode c = Code(name);
    return c != SDL_SCANCODE_UNKNOWN && S().down[c];
}
bool Input::GetKeyUp(std::string_view name) {
    SDL_Scancode c = Code(name);
    return c != SDL_SCANCODE_UNKNOWN && S().up[c];
}

float Input::steer() {
    float k = float(Held(SDL_SCANCODE_RIGHT) || Held(SDL_SCANCODE_D)) - float(Held(SDL_SCANCODE_LEFT) || Held(SDL_SCANCODE_A));
    return std::clamp(k + S().pad.x, -1.f, 1.f);
}

glm::vec2 Input::stick() {
    glm::vec2 k{float(Held(SDL_SCANCODE_RIGHT) || Held(SDL_SCANCODE_D)) - float(Held(SDL_SCANCODE_LEFT) || Held(SDL_SCANCODE_A)),
                float(Held(SDL_SCANCODE_UP) || Held(SDL_SCANCODE_W)) - float(Held(SDL_SCANCODE_DOWN) || Held(SDL_SCANCODE_S))};
    return glm::clamp(k + S().pad, glm::vec2(-1), glm::vec2(1));
}

bool Input::submitDown() {
    const State& s = S();
    return s.down[SDL_SCANCODE_SPACE] || s.down[SDL_SCANCODE_RETURN] || s.down[SDL_SCANCODE_KP_ENTER];
}

bool Input::focusLost() { return S().focusLost; }

bool Input::backDown() {
    const State& s = S();
    return s.down[SDL_SCANCODE_ESCAPE] || s.down[SDL_SCANCODE_AC_BACK];
}


}  // namespace rs
