#include "app/WebPlatform.h"

#include <emscripten.h>

namespace {

// Resolves on the next requestAnimationFrame, so a frame is drawn exactly when the browser paints.
// Counts the frames in window.rsFrames for tools that measure the page.
EM_ASYNC_JS(void, rs_wait_animation_frame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
    window.rsFrames = (window.rsFrames || 0) + 1;
});

}  // namespace

namespace rs::app::web {

void EndFrame(bool window, long frame) {
    if (window)
        rs_wait_animation_frame();
    else if (frame % 60 == 0)
        emscripten_sleep(0);
}

}  // namespace rs::app::web
