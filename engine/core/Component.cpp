/*
 * Relays component calls to the owning GameObject and its Scene through _go, which
 * GameObject::Attach sets, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rs {

Transform& Component::transform() const { return _go->transform(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroying && _go->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (_enabled == on) return;
    // Stored before the callback, so isActiveAndEnabled() already gives the new state there; with
    // no callback now, RefreshActive() reads the flag on activation.
    _enabled = on;
    if (!_go->scene().live() || !_go->activeInHierarchy() || _destroying) return;
    if (on)
        Scene::CallEnable(*this);
    else
        Scene::CallDisable(*this);
}

RoutineId Component::StartRoutine(Routine r) { return _go->scene().AddRoutine(*this, std::move(r)); }
void Component::StopRoutine(RoutineId id) { _go->scene().StopRoutine(id); }
void Component::StopAllRoutines() { _go->scene().StopRoutines(*this); }

}  // namespace rs
