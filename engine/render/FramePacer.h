#pragma once
// FramePacer: when to show the next frame of a window held to a target rate.
//
// Each deadline is the previous deadline plus one period, not "now" plus one period: a sleep
// that wakes a little late then costs the next frame that much of its wait instead of pushing
// every later frame back, so the rate holds the target on average. A frame more than a whole
// period late (a hitch, a load) starts the schedule afresh rather than rushing frames out to
// catch up.
#include <chrono>
#include <optional>

namespace rs {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The time to wait for before showing the frame that is ready at `now`; nullopt when the
    // frame should go out at once (the first frame, a restart, or no target: fps <= 0).
    std::optional<Clock::time_point> Next(Clock::time_point now, int fps) {
        if (fps <= 0) {
            _fps = 0;
            return std::nullopt;
        }
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (fps != _fps) {
            _fps = fps;
            _deadline = now;
            return std::nullopt;
        }
        _deadline += period;
        if (now > _deadline + period) {
            _deadline = now;
            return std::nullopt;
        }
        return _deadline;
    }
    void Reset() { _fps = 0; }

private:
    Clock::time_point _deadline{};
    int _fps = 0;
};

}  // namespace rs
