#pragma once
// Needed<T>: the T on the owner's own object, for a component whose type declares t.Needs<T>() in
// its Reflect. A scene or prefab whose object lacks one fails to load, so the owner uses it without
// a check:
//
//   Needed<Rigidbody> _rigidbody{this};
//   ...
//   _rigidbody->setVelocity(v);
//
// Looked up on first use, not at Start: other components and physics callbacks may reach the owner
// before it starts. An object built in code without the T throws a logic_error naming both.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <stdexcept>
#include <string>

namespace rs {

template <typename T>
class Needed {
public:
    explicit Needed(const Component* owner) : _owner(owner) {}
    Needed(const Needed&) = delete;
    Needed& operator=(const Needed&) = delete;

    T& get() {
        if (T* t = _ref.get()) return *t;
        T* t = _owner->gameObject().template GetComponent<T>();
        if (!t)
            throw std::logic_error("object '" + _owner->gameObject().name() + "' has no " + T::StaticType().name + " for its " +
                                   _owner->GetType().name);
        _ref = t;
        return *t;
    }
    T* operator->() { return &get(); }

private:
    const Component* _owner;
    Ref<T> _ref;
};

}  // namespace rs
