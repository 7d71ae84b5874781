#pragma once
// The program: parses the command line, then runs the game in a window or headless.
#include <string>
#include <vector>

namespace rs::app {

enum Exit { kOk = 0, kBadArgs = 2, kAssetError = 3 };

// Runs the program with argv-style arguments (args[0] is the program name). Output goes to the
// given streams so tests can read the headless summary line.
int Run(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr);

}  // namespace rs::app
