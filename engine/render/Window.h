#pragma once
// The SDL window and its OpenGL ES 3.0 context. Headless runs use SDL's offscreen video driver
// with a hidden window, so the same renderer and shaders run without a display.
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <condition_variable>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace rs {

struct WindowOptions {
    bool headless = false;
    int width = 720, height = 1280;  // portrait phone
    std::string title = "Runstrike";
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool depthStencil = false;  // the back buffer gets depth and stencil, for a renderer drawing straight into it
};

// A second GL context sharing the window's objects (textures, renderbuffers, buffers, programs),
// for a thread of its own to make some while the window's context draws on another. It is made
// current with no surface where the platform allows it, else with the window (whose picture it
// never shows).
class SharedContext {
public:
    SharedContext(const SharedContext&) = delete;
    SharedContext& operator=(const SharedContext&) = delete;
    ~SharedContext();  // let go where it is current first
    // On the thread that uses it. False where neither can be had (an EGL window already current
    // on another thread, with no surfaceless contexts): nothing can then be made on it.
    bool MakeCurrent();
    void ReleaseCurrent();

private:
    friend class Window;
    SharedContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_;
    void* context_;
};

class Window {
public:
    // Null with `error` set when SDL video or an ES 3.0 context cannot be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    glm::ivec2 drawableSize() const;  // pixels, after high-DPI scaling
    void SetSize(int width, int height);
    void SetVsync(bool on);
    void Swap();
    // The context is current on one thread at a time: let it go on one before another takes it.
    bool MakeCurrent();
    void ReleaseCurrent();
    // Needs the window's context current on the calling thread, and leaves it current there.
    // Null where the driver makes no context that shares.
    std::unique_ptr<SharedContext> Share();
    bool headless() const { return headless_; }
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    bool videoStarted_ = false;
    std::optional<std::string> priorVideoDriver_;  // what a headless window's hint replaced
};

// Loading the GL driver is most of a window's start (a software driver brings a compiler of tens
// of megabytes). This loads it on another thread, through an EGL display of its own with no
// window, while the caller does other work; the window opened afterwards finds it loaded. (It
// makes no context there: setting up the shader compiler ahead as well held 1.5-2 MB for the
// rest of the run and, once the window's video start no longer waited on the load, bought no
// time: the window's own context creation ran against it.) Let it go once that window is open: earlier would unload the driver again. Its thread then
// closes its display by itself, so neither the memory it holds nor the closing waits on the
// caller. Where EGL or a windowless display is missing it does nothing, and the window loads
// the driver as before. It holds SDL's events from its start to its end.
class DriverWarmUp {
public:
    DriverWarmUp();
    DriverWarmUp(const DriverWarmUp&) = delete;
    DriverWarmUp& operator=(const DriverWarmUp&) = delete;
    ~DriverWarmUp();  // lets go, if not done yet, and waits for the thread
    bool loaded();    // waits for the load; true when the driver came up
    void LetGo();     // does not wait

private:
    void Close();
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false, letGo_ = false;
    void* library_ = nullptr;
    void* display_ = nullptr;
    bool ok_ = false;
    bool eventsStarted_ = false;
};

}  // namespace rs
