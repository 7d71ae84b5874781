#pragma once
// Routines: C++20 coroutines started by a component and resumed by the engine loop.
//
//   rs::Routine Blink() {
//       while (true) { co_await rs::WaitSeconds(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await. It waits in game time (WaitSeconds), real time
// (WaitRealSeconds), for the next frame (NextFrame), for the next physics step (NextFixedStep), for
// a condition (WaitUntil) or for another routine (co_await Other()). It is ended when its owner
// component is destroyed or disabled.
#if __has_include(<coroutine>)
#include <coroutine>
#else  // the web toolchain's C++ library still keeps coroutines under experimental/
#include <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace rs {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

enum class WaitKind { None, Frame, FixedStep, GameTime, RealTime, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::function<bool()> pred;
        coro::coroutine_handle<promise_type> child;  // owned while waiting on it
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return bool(_h); }
    bool done() const { return !_h || _h.done(); }
    Handle release() { return std::exchange(_h, {}); }

    // co_await another routine: the caller waits until it finishes.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle caller) noexcept {
        Handle c = release();
        c.resume();  // a nested routine starts at once, like a top-level one
        if (c.done()) {
            c.destroy();
            return false;
        }
        caller.promise().wait = WaitKind::Child;
        caller.promise().child = c;
        return true;
    }
    void await_resume() const noexcept {}

    // Advances the routine if what it waits for has come. `phase` is Frame or FixedStep.
    // Returns false once it has finished.
    static bool Step(Handle h, WaitKind phase);

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::FixedStep; }
    void await_resume() const noexcept {}
};
namespace detail {
// The predicate of the WaitUntil being awaited. GCC 12 destroys temporaries of a co_await
// expression twice, so neither the awaitable nor a temporary predicate may own anything: the
// predicate is handed over here, and one that owns resources must be a named variable.
std::function<bool()>& PendingPredicate();
}  // namespace detail

struct WaitUntil {
    // A temporary predicate is fine when destroying it does nothing (captures of pointers, values).
    template <typename F>
        requires std::is_trivially_destructible_v<std::remove_cvref_t<F>>
    explicit WaitUntil(F&& pred) {
        detail::PendingPredicate() = std::function<bool()>(std::forward<F>(pred));
    }
    // One that owns something (a shared_ptr capture) must be named: `auto ready = [p]{...};
    // co_await WaitUntil(ready);`.
    template <typename F>
        requires(!std::is_trivially_destructible_v<std::remove_cvref_t<F>>)
    explicit WaitUntil(F& pred) {
        detail::PendingPredicate() = std::function<bool()>(pred);
    }
    bool await_ready() const {
        if (!detail::PendingPredicate()()) return false;
        detail::PendingPredicate() = nullptr;
        return true;
    }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().pred = std::move(detail::PendingPredicate());
        detail::PendingPredicate() = nullptr;
    }
    void await_resume() const noexcept {}
};

}  // namespace rs
