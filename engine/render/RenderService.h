#pragma once
// The render service the app and the engine loop talk to.
//
//   Render::Open({.mode = Render::Mode::Headless});   // or Window; Mode::None opens nothing
//   … each frame: fill Render::Queue() (the engine's render hook does), Render::SubmitUI(list),
//   Render::DrawFrame(); Render::Present();
//   Render::Screenshot("out.png");                    // the last drawn frame (a window: before
//                                                     // Present, unless opened with offscreenFrame)
//
// With Mode::None (a plain headless run) no SDL video and no GL context exist; every call is a
// cheap no-op, so game code never needs to ask. The window, the context, the queue and the
// quality belong to the running Engine: a fresh engine has none open, and its end closes them.
#include "engine/render/RenderQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace rs {
class Renderer;
class Window;
}

namespace rs::Render {

enum class Mode { None, Headless, Window };

struct Options {
    Mode mode = Mode::None;
    int width = 720, height = 1280;
    bool vsync = true;
    bool resizable = true;
    bool highDpi = true;
    int quality = 2;
    int targetFrameRate = 60;  // sets Time::targetFrameRate, which paces the window; <= 0 leaves it to vsync
    std::string title = "Runstrike";
    // A window draws straight into its back buffer, so once a frame is shown it cannot be read
    // back; true keeps a framebuffer of our own (one more full-screen buffer and a copy a frame)
    // for Screenshot after Present. Headless always has its own.
    bool offscreenFrame = false;
    // A window draws a throwaway frame on another thread while the caller goes on (loading its
    // first scene), so the first real frame finds the driver's code for it built. The context is
    // taken back by the first call that needs it. False: nothing is drawn ahead.
    bool warmUp = true;
    // Images the first frames draw (the interface atlas), uploaded ahead with the warm-up.
    std::vector<std::shared_ptr<const Image2D>> uploadAhead{};
    // With the warm-up, the first frame's scene target and `uploadAhead` are made on a second
    // context sharing the window's, on a thread of its own, while the frame is drawn ahead. False,
    // or where no such context can be had, leaves the target to the frame drawn ahead and the
    // images to the first frame.
    bool shareContext = true;
};

// False (with the reason in `error` and the log) when a window or context cannot be created;
// the service then stays closed and usable as Mode::None.
bool Open(const Options& options, std::string* error = nullptr);
void Close();
bool IsOpen();  // a GL context exists
// The scene drawn next has set its quality (as it loads, or at the latest as it starts): the scene
// target made ahead for the first frame waits for this. The app calls it once the first scene is
// loaded; the installed hooks at every frame's start, and whatever waits for the warm-up, as well.
// Nothing to do after the first.
void QualitySettled();
Mode mode();

glm::ivec2 ScreenSize();        // pixels of the frame (drawable size in window mode)
void Resize(int width, int height);

void SetQuality(int level);     // 0..2, clamped
int Quality();
QualitySettings CurrentQuality();
void SetTargetFrameRate(int fps);  // the same as setting Time::targetFrameRate
void SetVsync(bool on);
void SetShadowPlane(float y);   // ground height the planar shadows fall on, open or not
float ShadowPlane();

RenderQueue& Queue();            // this frame's scene; cleared by Present
void SubmitUI(DrawList2D list);  // drawn over the 3D scene by the next DrawFrame
void DrawFrame();
void Present();                  // shows the frame (window), paces it, clears the queue
bool Screenshot(const std::string& path, std::string* error = nullptr);  // PNG of the last frame

const FrameStats& Stats();
Renderer* GetRenderer();         // null without a context

}  // namespace rs::Render
