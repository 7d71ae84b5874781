#pragma once
// Engine: one per run. Owns the live scene and the prefab store, and runs frames.
//
// One frame, in order: pending Starts; Input hooks; zero or more fixed steps (each: FixedUpdate
// of every component, FixedStep hooks — the physics step and its contact callbacks — then
// routines waiting for a fixed step); Update; routines waiting for a frame, seconds or a
// condition; Tweens hooks; Animators hooks; LateUpdate; Cleanup (destroyed objects removed);
// end-of-frame tasks (a requested scene load); Render hooks.
#include "engine/core/Scene.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace rs {

enum class Hook { Input, FixedStep, Tweens, Animators, Render, Count };

namespace detail {
// A slot number per service type, handed out on first use; it only says where an engine keeps
// the service, so the order types are first used in changes nothing a run does.
std::size_t NextServiceSlot();
template <typename T>
std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
}  // namespace detail

struct RunOptions {
    bool headless = false;
    bool autoplay = false;
    bool invulnerable = false;  // headless soak runs: the hero takes no damage
    std::uint64_t seed = 1;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; without one the program stops with a message (a service used before
    // its engine exists is a mistake in the caller, not a state to carry on from).
    static Engine& Get() {
        if (!s_current) NoEngine();
        return *s_current;
    }
    static Engine* Current() { return s_current; }

    // The engine's own state of one module (input, events, tweens, audio, physics, scenes, the
    // platform stand-ins...): made on first use, destroyed with the engine after its scenes, newest
    // first. A fresh Engine is fresh state; nothing of a module outlives the engine that used it.
    template <typename T>
    T& service() {
        const std::size_t slot = detail::ServiceSlot<T>();
        if (slot < _services.size() && _services[slot]) return static_cast<Box<T>&>(*_services[slot]).value;
        return MakeService<T>(slot);
    }
    // The service if this engine has made it, else nullptr (for teardown paths that must not make one).
    template <typename T>
    T* findService() {
        const std::size_t slot = detail::ServiceSlot<T>();
        return slot < _services.size() && _services[slot] ? &static_cast<Box<T>&>(*_services[slot]).value : nullptr;
    }

    Scene& scene() { return *_scene; }
    Scene& prefabStore() { return *_prefabs; }
    RunOptions& options() { return _options; }

    // Runs one frame that took `realDt` seconds of wall time.
    void Frame(float realDt);

    using HookId = int;
    HookId AddHook(Hook h, std::function<void()> fn);
    void RemoveHook(HookId id);
    // Adds the hook unless one was already added under `key` in this engine: services that
    // install themselves on first use call it every time.
    void AddHookOnce(const void* key, Hook h, std::function<void()> fn);
    // Runs after Cleanup in the current frame (or the next one, if called during end-of-frame work).
    void AtEndOfFrame(std::function<void()> fn);

    // Values a headless run reports in its closing line; game code fills what it knows.
    nlohmann::json& report() { return _report; }

private:
    struct BoxBase {
        virtual ~BoxBase() = default;
    };
    template <typename T>
    struct Box final : BoxBase {
        T value;
    };
    template <typename T>
    T& MakeService(std::size_t slot) {
        // Made before it is stored: a service's constructor may ask for others.
        auto box = std::make_unique<Box<T>>();
        T& value = box->value;
        if (slot >= _services.size()) _services.resize(slot + 1);
        _services[slot] = std::move(box);
        _serviceOrder.push_back(slot);
        return value;
    }
    [[noreturn]] static void NoEngine();
    void RunHooks(Hook h);
    static inline Engine* s_current = nullptr;
    std::unique_ptr<Scene> _prefabs;
    std::unique_ptr<Scene> _scene;
    RunOptions _options;
    struct HookEntry {
        HookId id;
        std::function<void()> fn;
    };
    std::vector<HookEntry> _hooks[int(Hook::Count)];
    HookId _nextHook = 0;
    std::set<const void*> _hookKeys;
    std::vector<std::function<void()>> _endOfFrame;
    nlohmann::json _report = nlohmann::json::object();
    float _fixedAccumulator = 0;
    std::vector<std::unique_ptr<BoxBase>> _services;  // by slot
    std::vector<std::size_t> _serviceOrder;           // slots, oldest first
};

}  // namespace rs
