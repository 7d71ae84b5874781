#pragma once
// The engine log, on spdlog. Game diagnostics are plain messages ("Restart", "Continue Next").
// Tests can capture recent lines to check what was logged.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace rs::Log {

void Init(bool quiet);                 // quiet: warnings and errors only (headless runs)
void Mute();                           // nothing to the console at all (benchmarks); capture still works
void StartCapture();                   // begin recording every line, for tests
std::vector<std::string> Captured();   // lines recorded since StartCapture
void StopCapture();
bool ContainsCaptured(const std::string& text);

template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) { spdlog::info(f, std::forward<A>(a)...); }
template <typename... A>
void Warn(fmt::format_string<A...> f, A&&... a) { spdlog::warn(f, std::forward<A>(a)...); }
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) { spdlog::error(f, std::forward<A>(a)...); }
inline void Message(const std::string& s) { spdlog::info("{}", s); }

}  // namespace rs::Log
