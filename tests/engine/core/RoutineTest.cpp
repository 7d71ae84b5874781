/*
 * Checks coroutines that belong to a component: when they start, what each kind of wait waits for,
 * and what ends them. Runner's routines add to log at each stage, so the log shows how far one has
 * come after a number of 1/60 s frames. Creating a routine runs nothing; StartRoutine runs it up
 * to its first wait.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace rs;

namespace {
struct Runner : Component {
    RS_COMPONENT(Runner)
public:
    std::string log;
    Routine Waits() {
        log += "a";
        co_await WaitSeconds{0.5f};
        log += "b";
        co_await NextFrame();
        log += "c";
        co_await WaitRealSeconds{0.1f};
        log += "d";
    }
    Routine Child() {
        log += "(";
        co_await NextFrame();
        log += ")";
    }
    Routine Parent() {
        co_await Child();
        log += "p";
    }
    Routine Gated(std::shared_ptr<int> gate) {
        auto first = [gate] { return *gate >= 1; };  // owns a reference: named, not a temporary
        co_await WaitUntil(first);
        log += "1";
        // A bare pointer is enough here: the gate parameter lives in the coroutine's frame and
        // keeps the int alive.
        co_await WaitUntil([g = gate.get()] { return *g >= 2; });
        log += "2";
        co_await WaitUntil([] { return true; });  // ready at once: no suspension
        log += "3";
    }
    Routine Fixed() {
        // Has no end of its own, so it shows whether the owner's end stops it.
        for (;;) {
            co_await NextFixedStep();
            log += "f";
        }
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Declared after engine, since members are built in that order and Create needs a running
    // engine.
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
    }
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenWaitsGameTime) {
    r->StartRoutine(r->Waits());
    EXPECT_EQ(r->log, "a");
    // 29 frames are 0.483 s, and the 30th reaches 0.5. Then NextFrame takes one frame and the 0.1
    // s of real time six.
    Frames(29);
    EXPECT_EQ(r->log, "a");
    Frames(1);
    EXPECT_EQ(r->log, "ab");
    Frames(1);
    EXPECT_EQ(r->log, "abc");
    Frames(6);
    EXPECT_EQ(r->log, "abcd");
    EXPECT_EQ(engine.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
    r->StartRoutine(r->Waits());
    Time::timeScale = 0;
    Frames(120);
    EXPECT_EQ(r->log, "a");
    Time::timeScale = 1;
    // 30 frames for the half second and one for NextFrame, so the real-time wait begins just
    // before the pause.
    Frames(31);
    Time::timeScale = 0;
    Frames(7);  // the real-time wait runs on while paused
    EXPECT_EQ(r->log, "abcd");
}

TEST_F(RoutineTest, NestedRoutineStartsAtOnceAndResumesParent) {
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->log, "(");
    Frames(1);
    EXPECT_EQ(r->log, "()p");
}

TEST_F(RoutineTest, EndsWhenOwnerIsDisabledOrDestroyed) {
    r->StartRoutine(r->Fixed());
    Frames(3);  // 3 frames of 1/60 give 2 fixed steps
    EXPECT_EQ(r->log, "ff");
    // Disabling ends the routine for good; enabling the owner again does not bring it back.
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(r->log, "ff");
    r->StartRoutine(r->Fixed());
    Destroy(&r->gameObject());
    Frames(3);
    EXPECT_EQ(engine.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutine) {
    r->gameObject().SetActive(false);
    // 0 means nothing was started: the body did not run even to its first wait.
    EXPECT_EQ(r->StartRoutine(r->Waits()), 0u);
    EXPECT_EQ(r->log, "");
}

TEST_F(RoutineTest, WaitUntilHoldsItsPredicateAcrossWaits) {
    auto gate = std::make_shared<int>(0);
    r->StartRoutine(r->Gated(gate));
    Frames(2);
    EXPECT_EQ(r->log, "");
    *gate = 1;
    Frames(1);
    EXPECT_EQ(r->log, "1");
    *gate = 2;
    Frames(1);
    EXPECT_EQ(r->log, "123");
    EXPECT_EQ(engine.scene().routineCount(), 0u);
    EXPECT_EQ(gate.use_count(), 1) << "a finished routine releases what it held";
}
