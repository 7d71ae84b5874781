/*
 * Builds the tweens that act on a Transform out of the generic To and Path. Each supplies a getter
 * for the start value, a setter made by Via and the target; Bind then attaches the Transform as
 * key and the object's life as link. The closures hold a Ref to the GameObject and look the
 * Transform up on each call, so once the object is destroyed a late call writes nothing.
 */
#include "engine/anim/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rs {
namespace {

// The link captures the Ref by value, so it can still be tested after t itself is gone.
TweenHandle Bind(TweenHandle h, Transform& t) {
    Ref<GameObject> go(&t.gameObject());
    return h.SetTarget(&t).SetLink([go] { return static_cast<bool>(go); });
}

// The Transform is reached through its object's handle, never through a pointer that may dangle.
template <typename F>
auto Via(Ref<GameObject> go, F f) {
    // The value parameter is generic, so one helper serves both the vec3 and the quat setters.
    return [go, f](auto v) {
        if (GameObject* g = go.get()) f(g->transform(), v);
    };
}

}  // namespace

TweenHandle Tween::Move(Transform& t, glm::vec3 to, float d) {
    Ref<GameObject> go(&t.gameObject());
    return Bind(To<glm::vec3>([go] { return go ? go->transform().position() : glm::vec3(0); },
                              Via(go, [](Transform& tr, glm::vec3 v) { tr.setPosition(v); }), to, d),
                t);
}

TweenHandle Tween::MoveLocal(Transform& t, glm::vec3 to, float d) {
    Ref<GameObject> go(&t.gameObject());
    return Bind(To<glm::vec3>([go] { return go ? go->transform().localPosition() : glm::vec3(0); },
                              Via(go, [](Transform& tr, glm::vec3 v) { tr.setLocalPosition(v); }), to, d),
                t);
}

TweenHandle Tween::Rotate(Transform& t, glm::vec3 euler, float d) {
    Ref<GameObject> go(&t.gameObject());
    return Bind(To<glm::quat>([go] { return go ? go->transform().rotation() : glm::quat(1, 0, 0, 0); },
                              Via(go, [](Transform& tr, glm::quat q) { tr.setRotation(q); }),
                              glm::quat(glm::radians(euler)), d),
                t);
}

TweenHandle Tween::RotateLocal(Transform& t, glm::vec3 euler, float d) {
    Ref<GameObject> go(&t.gameObject());
    return Bind(To<glm::quat>([go] { return go ? go->transform().localRotation() : glm::quat(1, 0, 0, 0); },
                              Via(go, [](Transform& tr, glm::quat q) { tr.setLocalRotation(q); }),
                              glm::quat(glm::radians(euler)), d),
                t);
}

TweenHandle Tween::Scale(Transform& t, glm::vec3 to, float d) {
    Ref<GameObject> go(&t.gameObject());
    return Bind(To<glm::vec3>([go] { return go ? go->transform().localScale() : glm::vec3(1); },
                              Via(go, [](Transform& tr, glm::vec3 v) { tr.setLocalScale(v); }), to, d),
                t);
}

TweenHandle Tween::MovePath(Transform& t, std::vector<glm::vec3> points, float d, const PathOptions& opt) {
    Ref<GameObject> go(&t.gameObject());
    return Bind(Path([go] { return go ? go->transform().position() : glm::vec3(0); },
                     Via(go, [](Transform& tr, glm::vec3 v) { tr.setPosition(v); }), std::move(points), d, opt,
                     Via(go, [](Transform& tr, glm::quat q) { tr.setRotation(q); })),
                t);
}

void Tween::Install(Engine& engine) {
    // Both deltas are read inside the hook, so each run passes on the current values.
    engine.AddHook(Hook::Tweens, [] { Update(Time::deltaTime, Time::unscaledDeltaTime); });
}

}  // namespace rs
