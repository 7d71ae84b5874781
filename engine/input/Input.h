#pragma once
// Input: the frame's pointer, key and gamepad state, fed by the app (SDL events or a replayed
// script) and read by the interface's event system and by game code.
//
// Positions are screen pixels, origin top-left, y down. The mouse acts as one finger (id 0);
// touch fingers get ids from 1. Keys are named as SDL names them ("Escape", "Space", "Return",
// "Left", "A"), by physical position so WASD works on any layout.
//
// Per frame: the app queues what happened since the last frame, then BeginFrame(frame) makes it
// the current frame: pointerEvents() lists it in order, GetKeyDown/GetKeyUp report edges, and a
// key pressed and released within one frame reads as both down and up that frame.
//
// The state belongs to the running Engine: a fresh engine has no keys held, no script and a
// 720×1280 screen.
#include "engine/input/InputScript.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace rs {

// The interface is authored at 1080×1920 and scaled to the screen so that the whole reference
// area fits: phones taller than 16:9 get extra height, 4:3 tablets extra width.
inline constexpr glm::vec2 kReferenceResolution{1080, 1920};
float ReferenceScale(glm::vec2 screenSize);

enum class PointerPhase : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;
    glm::vec2 position{0};  // screen pixels
};

struct PointerState {
    int id = 0;
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
};

class Input {
public:
    // --- Feeding (the app) ---
    static void SetScreenSize(glm::vec2 pixels);
    static glm::vec2 screenSize();
    static void QueuePointer(PointerPhase phase, int id, glm::vec2 screenPos);
    static void QueueKey(std::string_view sdlKeyName, bool down);  // unknown names are ignored
    static void QueueClick(std::string path);                      // press the button at this object path
    static void QueueText(std::string utf8);                       // typed text (SDL_TEXTINPUT)
    static void SetGamepadStick(glm::vec2 value);                  // left stick, x right, y up, −1..1
    static void HandleSdlEvent(const SDL_Event& e);                // touch, mouse, keys, game controllers
    static void QueueFocusLost();                                  // the window lost focus or the app went to the background
    // A replay for headless runs; its events are queued by BeginFrame on their frames.
    static void SetScript(InputScript script);
    static void LoadScript(const std::string& path);  // throws InputScriptError
    static void BeginFrame(long frame);
    // The frame time a replayed recording holds for this frame, if any (the loop's dt).
    static std::optional<float> ScriptedFrameTime(long frame);
    // Writes every input from here on, as each frame takes it, in the script format; the header
    // becomes comment lines (the seed and how to replay). Throws InputScriptError.
    static void StartRecording(const std::string& path, const std::string& header);
    static void StopRecording();  // throws InputScriptError when the file could not be written whole

    // --- Reading ---
    static const std::vector<PointerEvent>& pointerEvents();  // this frame, in order
    static const std::vector<PointerState>& pointers();       // fingers down now
    static const std::vector<std::string>& clickRequests();   // scripted clicks of this frame
    static const std::string& textInput();                    // text typed this frame, UTF-8
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Steering from keys (arrows, A/D) and the gamepad stick, −1..1, positive right.
    static float steer();
    // Two-axis direction from arrows, WASD and the gamepad stick, components −1..1, y up.
    static glm::vec2 stick();
    static bool submitDown();  // Space, Return or gamepad A this frame: press the focused button
    static bool backDown();    // Escape, Android back or gamepad B/Start this frame: back or pause
    static bool focusLost();   // the window lost focus this frame (never in a headless run); held keys are released
};

}  // namespace rs
