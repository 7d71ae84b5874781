#include "engine/render/Window.h"

#include "engine/render/GL.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif
#include <cstdint>
#include <system_error>

namespace rs {

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    std::unique_ptr<Window> w(new Window());  // private constructor; owned from here on
    w->headless_ = o.headless;
    if (o.headless) {
        // Only for this window: left set, a real window opened later in the process would be
        // SDL's offscreen kind (never shown, its surface fixed at the size it opened with).
        const char* prior = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        w->priorVideoDriver_ = prior ? std::optional<std::string>(prior) : std::nullopt;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Without depth and stencil here the renderer draws into a framebuffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depthStencil ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, o.depthStencil ? 8 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.headless) flags |= SDL_WINDOW_HIDDEN;
    else {
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!w->window_) {
        error = std::string("cannot create window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
#ifndef __EMSCRIPTEN__  // a WebGL 2 context is GLES 3.0 by definition
    if (epoxy_gl_version() < 30) {
        error = "OpenGL ES 3.0 or newer is required";
        return nullptr;
    }
#endif
    if (!o.headless) w->SetVsync(o.vsync);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (headless_) {
        if (priorVideoDriver_) SDL_SetHint(SDL_HINT_VIDEODRIVER, priorVideoDriver_->c_str());
        else {
#if SDL_VERSION_ATLEAST(2, 24, 0)
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
#else
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "");  // empty reads as unset when video starts
#endif
        }
    }
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1)); }

void Window::SetVsync(bool on) {
    // Adaptive first (tears rather than stalls on a late frame), then plain vsync.
    if (!on) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::MakeCurrent() { return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0; }

void Window::ReleaseCurrent() { SDL_GL_MakeCurrent(window_, nullptr); }

std::unique_ptr<SharedContext> Window::Share() {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(window_);  // current here from now
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!MakeCurrent()) {
        if (shared) SDL_GL_DeleteContext(shared);
        return nullptr;
    }
    if (!shared) return nullptr;
    return std::unique_ptr<SharedContext>(new SharedContext(window_, shared));  // private constructor
}

SharedContext::~SharedContext() { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_)); }

bool SharedContext::MakeCurrent() {
    auto context = static_cast<SDL_GLContext>(context_);
    // With no surface where the platform allows it (EGL); GLX has the window current on two
    // threads at once, EGL refuses that.
    return SDL_GL_MakeCurrent(nullptr, context) == 0 || SDL_GL_MakeCurrent(window_, context) == 0;
}

void SharedContext::ReleaseCurrent() { SDL_GL_MakeCurrent(window_, nullptr); }

DriverWarmUp::DriverWarmUp() {
#ifndef __EMSCRIPTEN__  // a browser has its context before the page runs
    // SDL's events load a library of SDL's own (the session bus client). The driver's load
    // holds the loader's lock for tens of milliseconds: started first, the window's video start
    // would wait behind it for that library, so the events start here, before the thread.
    eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    try {
        thread_ = std::thread([this] {
            // Kept loaded after dlclose: the driver keeps its display in the library's own
            // globals past eglTerminate, and unloading lost that block on every window opened.
            library_ = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            using GetPlatformDisplay = void* (*)(unsigned, void*, const std::intptr_t*);
            using Initialize = unsigned (*)(void*, int*, int*);
            auto getDisplay = library_ ? reinterpret_cast<GetPlatformDisplay>(dlsym(library_, "eglGetPlatformDisplay")) : nullptr;
            auto initialize = library_ ? reinterpret_cast<Initialize>(dlsym(library_, "eglInitialize")) : nullptr;
            if (getDisplay && initialize) {
                constexpr unsigned kSurfaceless = 0x31DD;  // EGL_PLATFORM_SURFACELESS_MESA: no window system
                display_ = getDisplay(kSurfaceless, nullptr, nullptr);
                int major = 0, minor = 0;
                ok_ = display_ && initialize(display_, &major, &minor);
            }
            std::unique_lock lock(mutex_);
            ready_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return letGo_; });
            lock.unlock();
            Close();
        });
    } catch (const std::system_error&) {
        // No thread: the window loads the driver itself.
    }
#endif
}

bool DriverWarmUp::loaded() {
    if (!thread_.joinable()) return false;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
    return ok_;
}

void DriverWarmUp::LetGo() {
    std::lock_guard lock(mutex_);
    letGo_ = true;
    changed_.notify_all();
}

DriverWarmUp::~DriverWarmUp() {
    LetGo();
    if (thread_.joinable()) thread_.join();
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);  // a window opened meanwhile holds its own
}

void DriverWarmUp::Close() {
#ifndef __EMSCRIPTEN__
    if (library_) {
        using Terminate = unsigned (*)(void*);
        if (auto terminate = reinterpret_cast<Terminate>(dlsym(library_, "eglTerminate")); terminate && display_)
            terminate(display_);
        dlclose(library_);
    }
#endif
}

}  // namespace rs
