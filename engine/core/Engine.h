#pragma once
// Engine: one per run. Owns the live scene and the prefab store, and runs frames.
//
// One frame, in order: pending Starts; Input hooks; zero or more fixed steps (each: FixedUpdate
// of every component, FixedStep hooks — the physics step and its contact callbacks — then
// routines waiting for a fixed step); Update; routines waiting for a frame, seconds or a
// condition; Tweens hooks; Animators hooks; LateUpdate; Cleanup (destroyed objects removed);
// end-of-frame tasks (a requested scene load); Render hooks.
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace rs {

enum class Hook { Input, FixedStep, Tweens, Animators, Render, Count };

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

    // The running engine; asserts there is one.
    static Engine& Get();
    static Engine* Current() { return s_current; }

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
};

}  // namespace rs
