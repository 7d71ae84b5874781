#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

using namespace rs;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

namespace {

// A window whose every sleep wakes `late` after the deadline, with `work` of drawing a frame.
double PacedFps(int fps, Clock::duration work, Clock::duration late, int frames) {
    FramePacer p;
    Clock::time_point t{};
    t += 1s;
    Clock::time_point first{};
    for (int i = 0; i < frames; ++i) {
        t += work;
        if (auto d = p.Next(t, fps); d && *d > t) t = *d + late;
        if (i == 0) first = t;  // frames shown from here on: frames - 1 intervals
    }
    return double(frames - 1) / std::chrono::duration<double>(t - first).count();
}

}  // namespace

TEST(FramePacer, OversleepingDoesNotSlowTheRate) {
    // 0.3 ms late from every sleep: from-the-wake scheduling gave 59.0 fps; deadlines kept
    // one period apart hold 60.
    EXPECT_NEAR(PacedFps(60, 4ms, 300us, 1200), 60.0, 0.06);
    EXPECT_NEAR(PacedFps(30, 4ms, 1ms, 600), 30.0, 0.03);
    EXPECT_NEAR(PacedFps(45, 0ms, 0us, 900), 45.0, 0.05);
}

TEST(FramePacer, ALateFrameIsMadeUpByTheNextAndAHitchRestartsTheSchedule) {
    FramePacer p;
    Clock::time_point t0{};
    t0 += 1s;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    EXPECT_FALSE(p.Next(t0, 60)) << "the first frame goes out at once";
    auto d1 = p.Next(t0 + 5ms, 60);
    ASSERT_TRUE(d1);
    EXPECT_EQ(*d1, t0 + period);
    // Ready 4 ms after its deadline: no wait (the deadline is past), and the next deadline stays
    // on the schedule rather than 4 ms later.
    auto d2 = p.Next(t0 + 2 * period + 4ms, 60);
    ASSERT_TRUE(d2);
    EXPECT_EQ(*d2, t0 + 2 * period);
    EXPECT_EQ(*p.Next(t0 + 2 * period + 5ms, 60), t0 + 3 * period);
    // A 100 ms hitch: out at once, and the schedule restarts from there (no burst of frames).
    const auto hitch = t0 + 3 * period + 100ms;
    EXPECT_FALSE(p.Next(hitch, 60));
    EXPECT_EQ(*p.Next(hitch + 1ms, 60), hitch + period);
}

TEST(FramePacer, TheTargetDrivesThePeriodAndNoTargetMeansNoWait) {
    FramePacer p;
    Clock::time_point t{};
    t += 1s;
    p.Next(t, 60);
    EXPECT_EQ(*p.Next(t + 1ms, 60) - t, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60)));
    EXPECT_FALSE(p.Next(t + 2ms, 30)) << "a new target starts a new schedule";
    EXPECT_EQ(*p.Next(t + 3ms, 30) - (t + 2ms), std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30)));
    for (int off : {-1, 0}) EXPECT_FALSE(p.Next(t + 5ms, off)) << off;
    EXPECT_FALSE(p.Next(t + 6ms, 30)) << "after running unpaced, pacing starts afresh";
}
