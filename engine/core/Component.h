#pragma once
// Component: behaviour attached to a GameObject. The engine loop calls the virtuals below;
// see Scene.h for the order within a frame.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace rs {

class GameObject;
class Transform;
class Collider;   // engine/physics
struct Collision; // engine/physics
struct TypeInfo;  // engine/reflect

using RoutineId = std::uint64_t;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_go; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return _destroying; }

    // The reflected type of this component (name, fields, factory). Declared by RS_COMPONENT.
    virtual const TypeInfo& GetType() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}

    // Starts a routine owned by this component; it runs at once to its first co_await.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _go = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable was delivered and OnDisable not yet
    bool _destroying = false;
    bool _onDestroyCalled = false;
};

}  // namespace rs
