#pragma once
// The statics the game keeps between scenes, and the one place that clears them.
namespace rs {

// What one run of a level shares among its pieces: drops stopped after the finish, the drones'
// zone shift. A level or survival run clears them as it starts.
void ResetRunStatics();

// Every static of the game: the current level and its carried choices, the top-score scene's,
// the player's data, the save cache and the run's statics. A fresh start, as after a relaunch;
// tests and benchmarks call it between runs.
void ResetStatics();

}  // namespace rs
