#pragma once
// The engine systems every run of the game hooks into the loop: interface (input and events at
// the frame's start, tweens after routines), physics (the fixed step), animation and sound. The
// program (app/App.cpp) installs the same and adds rendering; headless tests and benchmarks use
// these alone.
namespace rs {

class Engine;

void InstallGameSystems(Engine& engine);

}  // namespace rs
