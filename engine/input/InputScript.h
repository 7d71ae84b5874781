#pragma once
// Scripted input for headless runs: one JSON object per line.
//   {"frame":N,"type":"down|move|up","x":X,"y":Y}   pointer, reference pixels (optional "id": finger)
//   {"frame":N,"key":"Escape"}                        key down and up in that frame, SDL key name
//   {"frame":N,"key":"Left","type":"down|up"}         key held from one line's frame to the other's
//   {"frame":N,"click":"Path/To/Button"}             press a button by its object path
// and, as --record writes them, so a run replays exactly:
//   {"frame":N,"dt":S}            that frame took S seconds, at most a day (frames without one take 1/60 s)
//   {"frame":N,"stick":[X,Y]}     gamepad stick from that frame on, −1..1
//   {"frame":N,"focus":"lost"}    the window lost focus
//   {"frame":N,"text":"..."}      typed text
//   {"frame":N,"screen":[W,H]}    the screen is W×H pixels from that frame on
// Blank lines and lines starting with '#' are skipped.
#include <glm/glm.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// The longest frame a script holds: a window run counts a frame after the computer slept as this.
inline constexpr float kMaxFrameSeconds = 86400;

struct InputScriptError : std::runtime_error {
    InputScriptError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(Format(file, line, what)), line(line) {}
    int line;  // 1-based; 0 when the file could not be read at all

private:
    static std::string Format(const std::string& file, int line, const std::string& what) {
        std::string s = file;
        if (line > 0) s.append(":").append(std::to_string(line));
        return s.append(": ").append(what);
    }
};

struct ScriptEvent {
    enum class Kind : std::uint8_t { Pointer, Key, Click, FrameTime, Stick, Focus, Text, Screen };
    long frame = 0;
    Kind kind = Kind::Pointer;
    // Key phases: a press (down and up in one frame), or one edge of a held key.
    static constexpr std::uint8_t KEY_PRESS = 0, KEY_DOWN = 1, KEY_UP = 2;
    std::uint8_t phase = 0;  // PointerPhase for Pointer events, KEY_* for Key events
    int id = 0;
    // Reference pixels, kept to double precision: times the screen's scale they give back the very
    // float screen pixel a recorded touch had, which a float could miss on some screen sizes.
    // Also the stick and the screen size.
    glm::dvec2 position{0};
    float seconds = 0;      // FrameTime
    std::string text;       // key name, button path or typed text
    int line = 0;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // ordered by frame, file order within a frame
};

InputScript ParseInputScript(std::string_view text, const std::string& fileName);
// One line of the format (without the line feed), as ParseInputScript reads it back.
std::string FormatScriptEvent(const ScriptEvent& e);
InputScript LoadInputScript(const std::string& path);

}  // namespace rs
