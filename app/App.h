#pragma once
// The program: parses the command line, then runs the game in a window or headless.
#include <functional>
#include <string>
#include <vector>

namespace rs::app {

enum Exit { kOk = 0, kBadArgs = 2, kAssetError = 3 };

// What a test can stand in for in a run; empty members mean the real thing.
struct RunHooks {
    // The window's clock, in seconds: each frame's time is read from it.
    std::function<double()> clock;
};

// Runs the program with argv-style arguments (args[0] is the program name). Output goes to the
// given streams so tests can read the headless summary line.
int Run(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr,
        const RunHooks& hooks = {});

}  // namespace rs::app
