#pragma once
// The engine's render hook: each frame it fills the render queue from the enabled render
// components of the active scene, then draws.
namespace rs {

class Engine;

namespace Render {
// Fills Queue() from the enabled render components of the active scene.
void CollectScene();
// Adds the engine's Render hook: collect, then draw (drawing is skipped without a GL context);
// and, at each frame's start, QualitySettled. Gives the Render hook's id.
int Install(Engine& engine);
}  // namespace Render

}  // namespace rs
