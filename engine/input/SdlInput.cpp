// Translation of SDL events into Input's queues: touch fingers, the mouse as finger 0, keys by
// physical position, and game controllers (stick steers, A presses, B/Start go back).
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rs {

// Declared by hand instead of through a header, so the signatures must be kept equal to the
// definitions.
void QueueScancode(int code, bool down);  // Input.cpp
void SetPlatformInput(bool on);           // Input.cpp

namespace {

// Applied to each axis by itself; a raw value of 6553 gives 0 and 6554 gets through.
constexpr float kDeadZone = 0.2f;

struct SdlState {
    // Entries are never erased, only set to -1 when a finger lifts, because erasing one would
    // shift the ids of the fingers after it.
    std::vector<SDL_FingerID> fingers;  // index + 1 is the pointer id
    bool mouseDown = false;
    // SDL reports one axis per event while SetGamepadStick takes both, so the other axis is
    // remembered here.
    glm::vec2 stick{0};
};

SdlState& T() { return Engine::Get().service<SdlState>(); }

// Returns -1 for an unknown finger unless create is set, so a move or up without a known down can
// be dropped.
int FingerId(SDL_FingerID f, bool create) {
    auto& v = T().fingers;
    auto it = std::find(v.begin(), v.end(), f);
    if (it != v.end()) return int(it - v.begin()) + 1;
    if (!create) return -1;
    // Reuse a free slot so ids stay small.
    auto free = std::find(v.begin(), v.end(), SDL_FingerID(-1));
    // With fingers A and B as 1 and 2, lifting A frees slot 0; the next finger C becomes 1 while B
    // stays 2.
    if (free != v.end()) {
        *free = f;
        return int(free - v.begin()) + 1;
    }
    v.push_back(f);
    return int(v.size());
}

// In a 540-wide window with a 1080-pixel screen, x = 100 becomes 200. Without a window or with a
// zero size, which would divide by zero, the coordinates pass unscaled.
glm::vec2 MousePixels(Uint32 windowId, int x, int y) {
    // Window coordinates differ from drawable pixels on high-density screens.
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            glm::vec2 px = Input::screenSize();
            return {float(x) * px.x / float(ww), float(y) * px.y / float(wh)};
        }
    }
    return {float(x), float(y)};
}

float Axis(Sint16 v) {
    // Sint16 reaches -32768, which would give slightly less than -1, hence the clamp.
    float f = std::max(-1.f, float(v) / 32767.f);
    return std::abs(f) < kDeadZone ? 0.f : f;
}

// Expressing buttons as keyboard scancodes lets the pad share the key path, so A acts as Return
// and the D-pad as the arrows.
int PadButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return SDL_SCANCODE_RETURN;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: return SDL_SCANCODE_ESCAPE;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDL_SCANCODE_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDL_SCANCODE_RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDL_SCANCODE_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDL_SCANCODE_DOWN;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

}  // namespace

void Input::HandleSdlEvent(const SDL_Event& e) {
    // The destructor clears the flag on every way out, including an early break or an exception,
    // so it is on only while this event is handled.
    struct Platform {
        Platform() { SetPlatformInput(true); }
        ~Platform() { SetPlatformInput(false); }
    } platform;
    glm::vec2 screen = screenSize();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse already counts as finger 0
            // Only a down may claim a slot.
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // SDL gives touch positions as fractions of the window, so 0.5 on a 1080-wide screen
            // is pixel 540.
            glm::vec2 p{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
            PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                              : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                       : PointerPhase::Move;
            QueuePointer(ph, id, p);
            // The slot is freed after the up is queued, as the id is its index plus one.
            if (ph == PointerPhase::Up) T().fingers[std::size_t(id - 1)] = SDL_FingerID(-1);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches; letting them in would report one touch
            // as two fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            T().mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            QueuePointer(T().mouseDown ? PointerPhase::Down : PointerPhase::Up, 0,
                         MousePixels(e.button.windowID, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // A finger has no hover: only drags are reported.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !T().mouseDown) break;
            QueuePointer(PointerPhase::Move, 0, MousePixels(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further downs while a key is held, which are not new presses.
            if (e.key.repeat) break;
            QueueScancode(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: QueueText(e.text.text); break;
        // SDL sends axis and button events only for opened controllers.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's vertical axis is positive downwards and Input's stick upwards, hence the minus
            // on y.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) T().stick.x = Axis(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) T().stick.y = -Axis(e.caxis.value);
            else break;
            SetGamepadStick(T().stick);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            QueueScancode(PadButtonKey(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_APP_WILLENTERBACKGROUND: QueueFocusLost(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) QueueFocusLost();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                    int dw = 0, dh = 0;
                    // The drawable size is asked for because the event carries window units, while
                    // Input works in pixels. A zero size leaves the previous screen size in place.
                    SDL_GL_GetDrawableSize(w, &dw, &dh);
                    if (dw > 0 && dh > 0) SetScreenSize({float(dw), float(dh)});
                }
            break;
        default: break;
    }
}

}  // namespace rs
