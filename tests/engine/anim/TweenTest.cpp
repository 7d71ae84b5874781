/*
 * Checks easing curves, tweens and spline paths by moving time by hand. The fixture's Engine owns
 * the tweens, so none carry over between tests, and Run feeds Tween::Update a scaled and an
 * unscaled delta for each frame. A test creates tweens whose lambdas write into its locals, runs
 * some frames, then compares those locals and the active count. The easing and path tests need no
 * Engine, as they evaluate their functions directly.
 */
#include "engine/anim/Tween.h"
#include "engine/anim/TweenPath.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rs {
namespace {

class TweenTest : public ::testing::Test {
protected:
    Engine engine;  // the tweens' owner: each test starts with none
    // Runs n frames of dt game time (unscaled time always advances by dt).
    static void Run(int n, float dt, float timeScale = 1) {
        for (int i = 0; i < n; ++i) Tween::Update(dt * timeScale, dt);
    }
};

struct EaseRow {
    Ease ease;
    float t, expected;
};

TEST(TweenEase, TableOfValues) {
    // The Back rows lie below 0 and above 1, so code that uses an eased value cannot assume it
    // stays in that range between the ends. InExpo at 0.5 is 2 to the power -5, or 0.03125.
    const EaseRow rows[] = {
        {Ease::Linear, 0.25f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InSine, 0.5f, 1 - std::cos(0.785398f)},
        {Ease::OutSine, 0.5f, std::sin(0.785398f)}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(EaseValue(r.ease, r.t), r.expected, 1e-4f) << EaseName(r.ease) << " at " << r.t;
}

TEST(TweenEase, EveryEasePinnedAtEndsAndNamed) {
    // Assumes that InOutBounce is the last enumerator and that the values run from 0 without gaps;
    // an ease added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        // Exact comparison on purpose: the plain InExpo formula gives 2 to the power -10 at 0, so
        // the ends have to be pinned. Times outside 0..1 must give the end values too.
        EXPECT_EQ(EaseValue(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.f), 1.f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, -3.f), 0.f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 7.f), 1.f) << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndIsExact) {
    float v = -1;
    Tween::Value(10.f, 20.f, 1.f, [&](float x) { v = x; });
    Run(1, 0.5f);
    EXPECT_NEAR(v, 17.5f, 1e-4f);  // OutQuad(0.5) = 0.75
    Run(1, 0.5f);
    // Compared exactly: the last update has to land on the end value with no rounding left over.
    EXPECT_EQ(v, 20.f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    glm::vec3 p{0};
    bool done = false;
    Tween::To<glm::vec3>([&] { return p; }, [&](glm::vec3 x) { p = x; }, {4, 0, 0}, 1.f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { done = true; });
    Run(1, 0.25f);
    EXPECT_EQ(p.x, 0.f);  // still waiting
    p.x = 2;               // moved by game code during the delay
    // The first 0.25 s of this step use up the delay and the other 0.25 s play: 2 + 0.25 * (4 - 2)
    // = 2.5. A start value read at creation would be 0 and give 1 instead.
    Run(1, 0.5f);          // 0.25 s of play from x = 2
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_FALSE(done);
    Run(1, 1.f);
    EXPECT_EQ(p, glm::vec3(4, 0, 0));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweenButNotUnscaled) {
    float scaled = 0, unscaled = 0;
    Tween::Value(0.f, 1.f, 1.f, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tween::Value(0.f, 1.f, 1.f, [&](float x) { unscaled = x; }).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Run(1, 0.25f);
    // These frames pass 0 as scaled time but still 0.25 s as unscaled time, so one tween stands at
    // 0.25 while the other reaches 0.75.
    Run(2, 0.25f, /*timeScale*/ 0);
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
    Run(1, 0.25f, 0);
    EXPECT_EQ(unscaled, 1.f);
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndKillCompleteJumpsToEnd) {
    float a = 0, b = 0;
    int doneA = 0, doneB = 0;
    auto ha = Tween::Value(0.f, 1.f, 1.f, [&](float x) { a = x; }).OnComplete([&] { ++doneA; });
    auto hb = Tween::Value(0.f, 5.f, 1.f, [&](float x) { b = x; }).OnComplete([&] { ++doneB; });
    Run(1, 0.1f);
    float held = a;
    ha.Kill();
    // Killing with complete set moves b to its end value and runs OnComplete. The frames that
    // follow show that the callback does not run a second time.
    hb.Kill(/*complete*/ true);
    EXPECT_FALSE(ha.active());
    Run(5, 0.5f);
    EXPECT_EQ(a, held);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(b, 5.f);
    EXPECT_EQ(doneB, 1);
    ha.Kill(true);  // stale handle: nothing happens
    EXPECT_EQ(doneA, 0);
}

TEST_F(TweenTest, KillByTargetAndLinkDeath) {
    int target = 0;
    bool alive = true;
    int updates = 0, completes = 0;
    Tween::Value(0.f, 1.f, 1.f, [&](float) { ++updates; }).SetTarget(&target);
    Tween::Value(0.f, 1.f, 1.f, [&](float) { ++updates; }).SetTarget(&target);
    Tween::Value(0.f, 1.f, 1.f, [&](float) { ++updates; })
        .SetLink([&] { return alive; })
        .OnComplete([&] { ++completes; });
    // The count returned is the number of tweens stopped. The third tween has no target and keeps
    // running, which gives the single update below.
    EXPECT_EQ(Tween::Kill(&target), 2);
    Run(1, 0.1f);
    EXPECT_EQ(updates, 1);
    alive = false;  // its object was destroyed
    // Two seconds, well past the tween's duration, so a tween that merely skipped its setter would
    // still have completed. A dead link has to remove the tween with no update and no OnComplete.
    Run(20, 0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float r = 0, y = 0;
    int doneR = 0;
    Tween::Value(0.f, 1.f, 1.f, [&](float x) { r = x; }).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++doneR; });
    Tween::Value(0.f, 1.f, 1.f, [&](float x) { y = x; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 1.25 s puts both tweens a quarter into their second pass. Restart begins again from 0 and
    // gives 0.25; Yoyo runs backwards and gives 1 - 0.25.
    Run(1, 1.25f);
    EXPECT_NEAR(r, 0.25f, 1e-5f);
    EXPECT_NEAR(y, 0.75f, 1e-5f);  // on the way back
    Run(1, 1.f);
    EXPECT_NEAR(r, 0.25f, 1e-5f);
    EXPECT_NEAR(y, 0.25f, 1e-5f);  // forward again
    // OnComplete runs once for the whole tween, not once per loop, and the value ends at 1 even
    // though the step goes far past the third pass.
    Run(1, 10.f);  // one huge step finishes the counted loops at once
    EXPECT_EQ(r, 1.f);
    EXPECT_EQ(doneR, 1);
    EXPECT_EQ(Tween::ActiveCount(), 1);  // the endless yoyo keeps going
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float second = 0;
    TweenHandle other = Tween::Value(0.f, 1.f, 5.f, [](float) {});
    Tween::Value(0.f, 1.f, 0.1f, [](float) {}).OnComplete([&] {
        // Both calls happen while Tween::Update is still running, so the update has to cope with
        // tweens being killed and added under it.
        other.Kill();
        Tween::Value(0.f, 2.f, 0.1f, [&](float x) { second = x; }).SetEase(Ease::Linear);
    });
    Run(1, 0.1f);
    EXPECT_FALSE(other.active());
    EXPECT_EQ(second, 0.f);  // starts with the next update
    Run(1, 0.05f);
    EXPECT_NEAR(second, 1.f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
    float v = 0;
    bool done = false;
    Tween::Value(0.f, 3.f, 0.f, [&](float x) { v = x; }).OnComplete([&] { done = true; });
    // With no duration and no time passed, elapsed over duration would be 0/0, so this case has to
    // finish without that division.
    Run(1, 0.f);
    EXPECT_EQ(v, 3.f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    // 170 and -170 degrees are 20 degrees apart through 180 but 340 through 0. On the short way
    // the forward axis points to -z at the halfway mark.
    glm::quat q = glm::angleAxis(glm::radians(170.f), glm::vec3(0, 1, 0));
    glm::quat end = glm::angleAxis(glm::radians(-170.f), glm::vec3(0, 1, 0));
    Tween::To<glm::quat>([&] { return q; }, [&](glm::quat x) { q = x; }, end, 1.f).SetEase(Ease::Linear);
    Run(1, 0.5f);
    // Halfway the short way round is 180°, not 0°.
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.z, -1.f, 1e-4f);
}

TEST(TweenPathTest, PassesThroughEveryControlPoint) {
    const std::vector<glm::vec3> pts = {{0, 0, 0}, {1, 2, 3}, {4, 0, 5}, {6, -1, 9}, {2, 3, 12}};
    for (bool closed : {false, true}) {
        TweenPath path(pts, closed);
        for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
            float s = path.FractionAtControlPoint(i);
            EXPECT_LT(glm::length(path.PointAt(s) - pts[static_cast<std::size_t>(i)]), 1e-4f)
                << "closed " << closed << " point " << i;
        }
        EXPECT_LT(glm::length(path.PointAt(0) - pts[0]), 1e-5f);
        // A closed path returns to its first point at fraction 1, although that point is listed
        // once. An open one stops at the last point.
        EXPECT_LT(glm::length(path.PointAt(1) - (closed ? pts[0] : pts.back())), 1e-4f) << closed;
    }
}

TEST(TweenPathTest, WalksAtNearlyConstantSpeed) {
    // The gaps between points run from about 1.1 to 5.2, so giving each segment an equal share of
    // time would fail here. The 5% tolerance leaves room for straight chords being shorter than
    // the curve.
    TweenPath path({{0, 0, 0}, {1, 0, 0.5f}, {6, 0, 2}, {9, 0, 6}}, false, 20);  // unevenly spaced points
    float step = path.length() / 10;
    for (int i = 0; i < 10; ++i) {
        float d = glm::length(path.PointAt(float(i + 1) / 10) - path.PointAt(float(i) / 10));
        EXPECT_NEAR(d, step, step * 0.05f) << i;
    }
}

TEST_F(TweenTest, PathTweenStartsAtCurrentAndLooksAhead) {
    glm::vec3 p{0, 0, -5};
    glm::quat r{1, 0, 0, 0};
    PathOptions opt;
    opt.lookAhead = 0.01f;
    // The current position becomes the start of the path, ahead of the two points given. The way
    // is then 10 long, and a quarter of it from z = -5 is -2.5.
    Tween::Path([&] { return p; }, [&](glm::vec3 x) { p = x; }, {{0, 0, 0}, {0, 0, 5}}, 1.f, opt,
                [&](glm::quat x) { r = x; })
        .SetEase(Ease::Linear);
    Run(1, 0.25f);
    EXPECT_NEAR(p.z, -2.5f, 0.05f);
    glm::vec3 fwd = r * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.z, 1.f, 1e-3f);  // faces along +z, the way it travels
    Run(1, 1.f);
    EXPECT_EQ(p, glm::vec3(0, 0, 5));
}

}  // namespace
}  // namespace rs
