/*
 * Builds and tears down the scenes, hooks and services of a run, and drives a frame from Frame().
 * Frame() first settles the clock in Time, which later phases read, then spends scaled time in
 * fixed steps before the per-frame work. Hooks of one kind run in the order they were added;
 * end-of-frame tasks run once and are dropped. Only one Engine may exist at a time, since Get()
 * goes through the shared s_current.
 */
#include "engine/core/Engine.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rs {

std::size_t detail::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine() {
    assert(!s_current && "one Engine at a time");
    s_current = this;
    Time::Reset();
    _prefabs = std::make_unique<Scene>("Prefabs", false);
    _scene = std::make_unique<Scene>("Scene", true);
}

Engine::~Engine() {
    _scene.reset();
    _prefabs.reset();
    for (auto& list : _hooks) list.clear();
    _endOfFrame.clear();
    // Newest first, so a service outlives those made after it (which may use it as they go); one
    // that asks for another while going is served, and that one goes too.
    while (!_serviceOrder.empty()) {
        const std::size_t slot = _serviceOrder.back();
        _serviceOrder.pop_back();
        // Taken out of its slot before it dies, so findService() no longer returns a
        // half-destroyed service.
        auto box = std::move(_services[slot]);
        box.reset();
    }
    _services.clear();
    s_current = nullptr;
}

void Engine::NoEngine() {
    std::fputs("runstrike: an engine service was used with no Engine running\n", stderr);
    std::abort();
}

Engine::HookId Engine::AddHook(Hook h, std::function<void()> fn) {
    HookId id = ++_nextHook;
    _hooks[int(h)].push_back({id, std::move(fn)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& list : _hooks) std::erase_if(list, [id](const HookEntry& e) { return e.id == id; });
}

void Engine::AddHookOnce(const void* key, Hook h, std::function<void()> fn) {
    if (_hookKeys.insert(key).second) AddHook(h, std::move(fn));
}

void Engine::AtEndOfFrame(std::function<void()> fn) { _endOfFrame.push_back(std::move(fn)); }

void Engine::RunHooks(Hook h) {
    auto& list = _hooks[int(h)];
    for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}

void Engine::Frame(float realDt) {
    // A negative, infinite or NaN time would spoil the running totals for good, so it counts as
    // zero.
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    Time::unscaledDeltaTime = realDt;
    Time::unscaledTime += realDt;
    // With a cap of 0.1 and a time scale of 0.5, a 0.5 s frame gives dt 0.05, while unscaledTime
    // gains the full 0.5.
    float dt = std::min(realDt, Time::maximumDeltaTime) * std::max(Time::timeScale, 0.0f);
    Time::deltaTime = dt;
    Time::time += dt;
    Time::timeSinceLevelLoad += dt;
    ++Time::frameCount;

    Scene& s = *_scene;
    s.RunStarts();
    RunHooks(Hook::Input);

    _fixedAccumulator += dt;
    const float step = Time::fixedDeltaTime;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame. The
    // 1e-6 absorbs rounding, and step > 0 keeps a zero step from looping forever.
    while (step > 0 && _fixedAccumulator >= step - 1e-6f) {
        _fixedAccumulator -= step;
        Time::inFixedTimeStep = true;
        Time::deltaTime = step;
        Time::fixedTime += step;
        s.RunStarts();
        s.RunFixedUpdate();
        RunHooks(Hook::FixedStep);
        s.RunRoutines(WaitKind::FixedStep);
        Time::inFixedTimeStep = false;
    }
    Time::deltaTime = dt;

    s.RunStarts();
    s.RunUpdate();
    s.RunRoutines(WaitKind::Frame);
    RunHooks(Hook::Tweens);
    RunHooks(Hook::Animators);
    s.RunLateUpdate();
    s.Cleanup();

    auto tasks = std::move(_endOfFrame);
    _endOfFrame.clear();
    for (auto& t : tasks) t();

    RunHooks(Hook::Render);
}

}  // namespace rs
