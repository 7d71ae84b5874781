#pragma once
// The tween service: animates a value towards a target over a duration.
//
//   Tween::Value(0.f, 1.f, 0.3f, [&](float v) { fill = v; }).SetEase(Ease::Linear);
//   Tween::To<glm::vec3>(get, set, target, 0.5f).SetDelay(1).OnComplete([] { ... });
//
// A tween reads its start value when it starts (after its delay, on the first Update after it was
// made), writes the eased value every Update and lands exactly on the end value. Tweens run in game
// time (scaled, so a paused game holds them) unless SetIgnoreTimeScale is set, as for a window that
// animates while the game is paused. A tween may be linked to a liveness check; it dies silently,
// without its completion callback, once the check fails (its object was destroyed).
// Update runs once per frame, after routines; callbacks may start or kill tweens freely.
#include "engine/anim/TweenEase.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace rs {

class Engine;
class Transform;

enum class LoopType : std::uint8_t { Restart, Yoyo };

// A weak handle: every call is a no-op once the tween has finished or been killed.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);  // count −1 loops forever
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& SetTarget(const void* key);           // for Tween::Kill(key)
    TweenHandle& SetLink(std::function<bool()> alive);  // dies when this returns false

    // complete: jump to the end value and run the completion callback first.
    void Kill(bool complete = false);
    bool active() const;
    float elapsed() const;  // seconds played in the current loop, delay excluded
    std::uint64_t id() const { return _id; }

private:
    friend class Tween;
    explicit TweenHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t _id = 0;
};

struct PathOptions {
    bool closed = false;
    bool startFromCurrent = true;  // the path begins at the value read when the tween starts
    float lookAhead = 0;           // > 0: face the point this fraction of the path ahead
    int resolution = 10;           // arc-length samples per segment
    glm::vec3 up{0, 1, 0};
};

class Tween {
public:
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> set);
    static TweenHandle Value(glm::vec2 from, glm::vec2 to, float duration, std::function<void(glm::vec2)> set);
    static TweenHandle Value(glm::vec3 from, glm::vec3 to, float duration, std::function<void(glm::vec3)> set);
    static TweenHandle Value(glm::vec4 from, glm::vec4 to, float duration, std::function<void(glm::vec4)> set);

    // A property read by `get` when the tween starts and written by `set` every update.
    // T: float, glm::vec2, glm::vec3, glm::vec4 (colours), glm::quat (slerp: the shortest way).
    template <typename T>
    static TweenHandle To(std::function<T()> get, std::function<void(T)> set, T end, float duration);

    // Along a Catmull-Rom path through `points`. With lookAhead set, `setRotation` receives the
    // orientation facing along the path.
    static TweenHandle Path(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                            std::vector<glm::vec3> points, float duration, const PathOptions& options = {},
                            std::function<void(glm::quat)> setRotation = {});

    // Transform tweens, world space unless Local; each is linked to the object (dies with it) and
    // targets the Transform, so Kill(&transform) stops them. Rotations take the shortest way.
    static TweenHandle Move(Transform& t, glm::vec3 to, float duration);
    static TweenHandle MoveLocal(Transform& t, glm::vec3 to, float duration);
    static TweenHandle Rotate(Transform& t, glm::vec3 eulerDegrees, float duration);
    static TweenHandle RotateLocal(Transform& t, glm::vec3 eulerDegrees, float duration);
    static TweenHandle Scale(Transform& t, glm::vec3 to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }
    // World-space path from the current position; with options.lookAhead the object faces along it.
    static TweenHandle MovePath(Transform& t, std::vector<glm::vec3> points, float duration, const PathOptions& options = {});

    // Runs Update from the engine's tween phase each frame.
    static void Install(Engine& engine);

    // Advance every tween: scaled ones by dt, those ignoring the time scale by unscaledDt.
    static void Update(float dt, float unscaledDt);

    static int Kill(const void* target, bool complete = false);  // returns how many were killed
    static void KillAll();
    static int ActiveCount();

    struct Data;  // internal

private:
    static TweenHandle Add(float duration, std::function<void()> begin, std::function<void(float)> apply);
    static Data* Find(std::uint64_t id);
    friend class TweenHandle;
};

}  // namespace rs
