#include "engine/render/RenderService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Png.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace rs::Render {
namespace {

// The thread that draws ahead. SDL's: SDL keeps data of its own for each thread that makes a
// context current, and frees it only for threads it started.
class WarmUpThread {
public:
    WarmUpThread() = default;
    WarmUpThread(const WarmUpThread&) = delete;
    WarmUpThread& operator=(const WarmUpThread&) = delete;
    ~WarmUpThread() { Join(); }
    bool running() const { return thread_ != nullptr; }
    bool Start(std::function<void()> body) {
        body_ = std::move(body);
        thread_ = SDL_CreateThread(
            [](void* self) {
                static_cast<WarmUpThread*>(self)->body_();
                return 0;
            },
            "rs-draw-ahead", this);
        return thread_ != nullptr;
    }
    void Join() {
        if (thread_) SDL_WaitThread(thread_, nullptr);
        thread_ = nullptr;
    }

private:
    SDL_Thread* thread_ = nullptr;
    std::function<void()> body_;
};

// The quality the first frame is drawn at, known once the first scene has loaded (a scene sets the
// player's as it loads) or anything waits for the warm-up: the scene target made ahead waits for
// it rather than be made for a quality the frame does not use.
class QualityGate {
public:
    void Reset() {
        std::lock_guard lock(mutex_);
        quality_.reset();
    }
    void Open(int quality) {
        std::lock_guard lock(mutex_);
        if (quality_) return;
        quality_ = quality;
        opened_.notify_all();
    }
    int Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return quality_.has_value(); });
        return *quality_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    std::optional<int> quality_;
};

struct State {
    Mode mode = Mode::None;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;  // destroyed before the window, whose context it needs
    RenderQueue queue;
    FrameStats stats;
    glm::ivec2 size{720, 1280};
    int quality = 2;
    FramePacer pacer;  // paces at Time::targetFrameRate, the engine's one frame-rate target
    bool drawn = false;
    bool shown = false;  // the last frame went to a window's screen and cannot be read back
    std::chrono::steady_clock::time_point lastPresent{};
    // Holds the window's context while it draws ahead; what went wrong there, for the log.
    WarmUpThread warmUp;
    std::string warmUpError;
    // Meanwhile, on a context of its own: the first frame's scene target and images.
    std::unique_ptr<SharedContext> shared;
    WarmUpThread maker;
    std::unique_ptr<Renderer::Ahead> ahead;
    QualityGate firstQuality;
    bool firstQualityOpen = true;  // this thread's view: nothing waits for the gate
    std::atomic<int> wantedQuality{2};  // the quality as set meanwhile, for the warm-up's last step
    float shadowPlaneY = 0.f;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {  // an engine that goes without closing: the renderer's teardown needs its context
        if (!warmUp.running() && !maker.running()) return;
        JoinWarmUp();
    }
    // Both threads done, the context back on this one and what was made ahead taken.
    void OpenFirstQuality() {
        if (firstQualityOpen) return;
        firstQualityOpen = true;
        firstQuality.Open(quality);
    }
    void JoinWarmUp() {
        OpenFirstQuality();
        warmUp.Join();
        maker.Join();
        shared.reset();
        const bool current = window->MakeCurrent();
        if (ahead && current) renderer->TakeAhead(*ahead);
        ahead.reset();
        if (!current)
            warmUpError += std::string(warmUpError.empty() ? "" : "; ") + "cannot take the GL context back: " + SDL_GetError();
    }
};

State& S() { return Engine::Get().service<State>(); }

// The renderer and the context are the warm-up's until it ends; every use from here waits for it.
void Settle(State& s) {
    if (!s.warmUp.running() && !s.maker.running()) return;
    s.JoinWarmUp();
    if (!s.warmUpError.empty()) Log::Warn("render: drawing ahead: {}", s.warmUpError);
    s.renderer->SetQuality(s.quality);
}

void StartWarmUp(State& s, const Options& o) {
#ifndef __EMSCRIPTEN__  // one thread: the browser's first frame builds it all
    Window* window = s.window.get();
    Renderer* renderer = s.renderer.get();
    std::string* error = &s.warmUpError;
    const std::atomic<int>* quality = &s.wantedQuality;
    s.wantedQuality = s.quality;
    error->clear();
    // Making the scene target and uploading images is mostly the driver clearing and copying
    // memory: on a context of their own they are made beside the draw code this one builds.
    if (o.shareContext) s.shared = window->Share();
    std::function<Renderer::Ahead*()> made;
    if (s.shared) {
        s.ahead = std::make_unique<Renderer::Ahead>();
        s.firstQuality.Reset();
        s.firstQualityOpen = false;
        // Started once the window's context is current on the drawing thread, so that where a
        // window can be current on one thread only, it is this one that cannot have it.
        made = [maker = &s.maker, slot = &s.shared, ahead = s.ahead.get(), gate = &s.firstQuality,
                plan = std::make_shared<const Renderer::AheadPlan>(renderer->PlanAhead(o.uploadAhead))]() -> Renderer::Ahead* {
            const bool started = maker->Start([slot, ahead, plan, gate] {
                if ((*slot)->MakeCurrent()) {
                    Renderer::MakeAhead(*plan, *ahead, [gate] { return gate->Wait(); });
                    (*slot)->ReleaseCurrent();
                }
                slot->reset();  // its driver state goes as soon as it is done
            });
            return started ? ahead : nullptr;
        };
    }
    window->ReleaseCurrent();
    const bool started = s.warmUp.Start([window, renderer, error, quality, made, maker = &s.maker] {
        if (!window->MakeCurrent()) {
            *error = std::string("no context on the drawing thread: ") + SDL_GetError();
            return;
        }
        Renderer::Ahead* ahead = made ? made() : nullptr;
        try {
            renderer->WarmUp(quality, [ahead, maker]() -> Renderer::Ahead* {
                maker->Join();
                return ahead && ahead->made() ? ahead : nullptr;
            });
        } catch (const std::exception& e) {
            *error = e.what();
        }
        window->ReleaseCurrent();
    });
    if (!started) window->MakeCurrent();  // no thread: the first frame builds it all, as without a warm-up
#else
    (void)s;
    (void)o;
#endif
}

}  // namespace

bool Open(const Options& o, std::string* errorOut) {
    Close();
    State& s = S();
    s.size = {std::max(o.width, 1), std::max(o.height, 1)};
    s.quality = std::clamp(o.quality, 0, 2);
    Time::targetFrameRate = o.targetFrameRate;
    s.pacer.Reset();
    if (o.mode == Mode::None) return true;
    std::string error;
    WindowOptions wo;
    wo.headless = o.mode == Mode::Headless;
    wo.width = s.size.x;
    wo.height = s.size.y;
    wo.title = o.title;
    wo.resizable = o.resizable;
    wo.highDpi = o.highDpi;
    wo.vsync = o.vsync;
    const bool direct = !wo.headless && !o.offscreenFrame;
    auto window = Window::Open(wo, error);
    std::unique_ptr<Renderer> renderer;
    if (window) {
        if (!wo.headless) s.size = window->drawableSize();
        renderer = std::make_unique<Renderer>();
        renderer->SetQuality(s.quality);
        if (!renderer->Init(s.size.x, s.size.y, error, direct)) renderer.reset();
    }
    if (!renderer) {
        Log::Error("render: {}", error);
        if (errorOut) *errorOut = error;
        return false;
    }
    renderer->SetQuality(s.quality);
    s.window = std::move(window);
    s.renderer = std::move(renderer);
    s.mode = o.mode;
    if (o.warmUp && o.mode == Mode::Window) StartWarmUp(s, o);
    return true;
}

void Close() {
    State& s = S();
    Settle(s);
    s.renderer.reset();
    s.window.reset();
    s.mode = Mode::None;
    s.queue.Clear();
    s.queue.camera = {};
    s.queue.light = {};
    s.stats = {};
    s.drawn = false;
    s.shown = false;
    s.lastPresent = {};
    s.pacer.Reset();
}

void QualitySettled() { S().OpenFirstQuality(); }

bool IsOpen() { return S().renderer != nullptr; }
Mode mode() { return S().mode; }
glm::ivec2 ScreenSize() { return S().size; }

void Resize(int width, int height) {
    State& s = S();
    Settle(s);
    s.size = {std::max(width, 1), std::max(height, 1)};
    if (s.window && !s.window->headless()) {
        s.window->SetSize(s.size.x, s.size.y);
        s.size = s.window->drawableSize();
    }
    if (s.renderer) s.renderer->Resize(s.size.x, s.size.y);
    s.drawn = false;
}

void SetQuality(int level) {
    State& s = S();
    s.quality = std::clamp(level, 0, 2);
    s.wantedQuality = s.quality;
    // A scene may set it as it loads: the warm-up need not be waited for, it is passed on after.
    if (s.renderer && !s.warmUp.running()) s.renderer->SetQuality(s.quality);
}

int Quality() { return S().quality; }
QualitySettings CurrentQuality() { return QualityLevel(S().quality); }
void SetTargetFrameRate(int fps) { Time::targetFrameRate = fps; }

void SetVsync(bool on) {
    State& s = S();
    Settle(s);
    if (s.window && !s.window->headless()) s.window->SetVsync(on);
}

// Kept here and handed to the renderer by the next frame, so that a scene may set it every frame
// without taking the context back from a frame being drawn ahead.
void SetShadowPlane(float y) { S().shadowPlaneY = y; }

float ShadowPlane() { return S().shadowPlaneY; }

RenderQueue& Queue() { return S().queue; }
void SubmitUI(DrawList2D list) { S().queue.ui = std::move(list); }

void DrawFrame() {
    State& s = S();
    Settle(s);
    if (!s.renderer) return;
    // A resized window is picked up here, so the frame always matches the drawable.
    if (s.window && !s.window->headless()) {
        glm::ivec2 d = s.window->drawableSize();
        if (d != s.size) {
            s.size = d;
            s.renderer->Resize(d.x, d.y);
        }
    }
    s.renderer->stats().frameMs = s.stats.frameMs;
    s.renderer->shadowPlaneY = s.shadowPlaneY;
    s.renderer->Draw(s.queue);
    s.stats = s.renderer->stats();
    s.drawn = true;
    s.shown = false;
}

void Present() {
    State& s = S();
    Settle(s);
    if (s.renderer && s.window && !s.window->headless()) {
        s.renderer->BlitToScreen(s.size.x, s.size.y);
        s.window->Swap();
        s.shown = s.renderer->direct();
#ifndef __EMSCRIPTEN__  // in a browser the page's animation frames pace the loop
        if (auto deadline = s.pacer.Next(std::chrono::steady_clock::now(), Time::targetFrameRate))
            std::this_thread::sleep_until(*deadline);
#endif
    }
    auto now = std::chrono::steady_clock::now();
    if (s.lastPresent.time_since_epoch().count() != 0)
        s.stats.frameMs = std::chrono::duration<float, std::milli>(now - s.lastPresent).count();
    s.lastPresent = now;
    s.queue.Clear();
}

bool Screenshot(const std::string& path, std::string* errorOut) {
    State& s = S();
    Settle(s);
    auto fail = [&](const std::string& e) {
        Log::Error("screenshot: {}", e);
        if (errorOut) *errorOut = e;
        return false;
    };
    if (!s.renderer) return fail("no render context (open the renderer headless or in a window)");
    if (s.shown) return fail("the window's last frame is gone once shown (open it with offscreenFrame to read it back)");
    if (!s.drawn) DrawFrame();
    std::vector<std::uint8_t> rgba;
    s.renderer->ReadPixels(rgba);
    int w = s.renderer->width(), h = s.renderer->height();
    if (!WritePng(path, w, h, rgba)) return fail(path + ": cannot write PNG");
    return true;
}

const FrameStats& Stats() { return S().stats; }
Renderer* GetRenderer() {
    State& s = S();
    Settle(s);
    return s.renderer.get();
}

}  // namespace rs::Render

namespace rs {
// Every program that draws links this file, so the render components are known to scene files
// here, even one (a Light) that no code names.
RS_REGISTER(Camera)
RS_REGISTER(Light)
RS_REGISTER(MeshRenderer)
RS_REGISTER(ParticleSystem)
RS_REGISTER(LineRenderer)
}  // namespace rs
