/*
 * Decides when a suspended routine may go on: the awaitables record a wait kind in its promise,
 * and Step() tests it in each phase and resumes the routine once the wait is met.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace rs {

// One slot shared by every WaitUntil, so each must be awaited before another is constructed.
std::function<bool()>& detail::PendingPredicate() {
    static std::function<bool()> pending;
    return pending;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::GameTime;
    h.promise().until = Time::time + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealTime;
    h.promise().until = Time::unscaledTime + seconds;
}

bool Routine::Step(Handle h, WaitKind phase) {
    if (h.done()) return false;
    auto& p = h.promise();
    bool ready = false;
    switch (p.wait) {
    case WaitKind::None: ready = true; break;
    case WaitKind::Frame: ready = phase == WaitKind::Frame; break;
    case WaitKind::FixedStep: ready = phase == WaitKind::FixedStep; break;
    // Time waits are checked once a frame, like frame waits.
    case WaitKind::GameTime: ready = phase == WaitKind::Frame && Time::time >= p.until - 1e-9; break;
    case WaitKind::RealTime: ready = phase == WaitKind::Frame && Time::unscaledTime >= p.until - 1e-9; break;
    case WaitKind::Until: ready = phase == WaitKind::Frame && p.pred(); break;
    case WaitKind::Child:
        if (Step(p.child, phase)) return true;
        p.child.destroy();
        // Cleared so that ~promise_type() does not destroy the child again.
        p.child = {};
        ready = true;
        break;
    }
    if (!ready) return true;
    // Reset before resuming, because the next co_await records its own wait during resume().
    p.wait = WaitKind::None;
    p.pred = nullptr;
    h.resume();
    return !h.done();
}

}  // namespace rs
