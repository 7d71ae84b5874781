/*
 * Routes the default spdlog logger to two sinks: the console on stderr and a capture sink that
 * tests can query. Init() and Mute() change the level of the console sink alone, so capture does
 * not depend on what the console shows. EnsureLogger() runs during static initialisation and again
 * from several entry points, and only its first call does anything.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace rs::Log {
namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;
    bool on = false;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Copied because the payload is a view into the message being logged; it holds the bare
        // text, without the pattern's level prefix.
        if (on) lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

std::shared_ptr<CaptureSink>& Capture() {
    static auto sink = std::make_shared<CaptureSink>();
    return sink;
}

void EnsureLogger() {
    static bool done = false;
    if (done) return;
    done = true;
    // Log to stderr: stdout carries the headless run's JSON summary.
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Order matters: Init() and Mute() reach the console as sinks()[0].
    auto logger = std::make_shared<spdlog::logger>("rs", spdlog::sinks_init_list{console, Capture()});
    logger->set_pattern("[%L] %v");
    spdlog::set_default_logger(logger);
}

struct AutoInit {
    AutoInit() { EnsureLogger(); }
} autoInit;

}  // namespace

void Init(bool quiet) {
    EnsureLogger();
    spdlog::default_logger()->sinks()[0]->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
}
void Mute() {
    EnsureLogger();
    spdlog::default_logger()->sinks()[0]->set_level(spdlog::level::off);
}
void StartCapture() {
    EnsureLogger();
    Capture()->lines.clear();
    Capture()->on = true;
}
std::vector<std::string> Captured() { return Capture()->lines; }
void StopCapture() {
    Capture()->on = false;
    Capture()->lines.clear();
}
bool ContainsCaptured(const std::string& text) {
    auto& l = Capture()->lines;
    return std::any_of(l.begin(), l.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

}  // namespace rs::Log
