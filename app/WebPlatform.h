#pragma once
// What the program does differently in a browser: the main loop gives each frame back to the page.

namespace rs::app::web {

// Called at the end of every frame. A window waits for the browser's next animation frame; a
// headless run only yields now and then, so the page stays responsive while it runs flat out.
void EndFrame(bool window, long frame);

}  // namespace rs::app::web
