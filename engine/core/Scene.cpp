/*
 * Runs the life of a set of objects: creation, waking, the passes over their components,
 * coroutines, and destruction in two steps. `_objects` owns the objects, while `_components` is a
 * flat list of plain pointers in update order. Game callbacks can add, disable or destroy things
 * during a pass, so the passes work by index and MarkDestroy only sets flags in a live scene;
 * Cleanup then runs the last callbacks and RemoveMarked frees what was flagged. `_hierarchy`
 * counts changes that could alter a lookup, and Find drops its remembered answers when it has
 * moved.
 */
#include "engine/core/Scene.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace rs {

Scene::Scene(std::string name, bool live) : _name(std::move(name)), _live(live) {}

Scene::~Scene() {
    _tearingDown = true;
    if (_live) {
        // Subscribers to long-lived statics unhook in OnDestroy, so it runs at shutdown too.
        for (auto& o : _objects)
            if (!o->_destroying) {
                // DisableAndDestroyCallbacks skips components that are not marked, so marking
                // comes first, and for the whole scene, so that a callback already sees the other
                // objects as going.
                o->_destroying = true;
                for (auto& c : o->_components) c->_destroying = true;
            }
        for (auto& o : _objects) DisableAndDestroyCallbacks(*o);
    }
    for (auto& r : _routines)
        if (r.h) r.h.destroy();
    _routines.clear();
    _components.clear();
    // Drop hierarchy links first so deleting in any order costs nothing.
    for (auto& o : _objects) {
        o->_transform._parent = nullptr;
        o->_transform._children.clear();
    }
    _objects.clear();
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_transform.parent() && !o->_destroying) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) {
    // `_foundAt` starts at the largest value and `_hierarchy` at 0, so the first call comes in
    // here too. Misses are remembered like hits, as null.
    if (_foundAt != _hierarchy) {
        _found.clear();
        _foundAt = _hierarchy;
    }
    if (auto it = _found.find(path); it != _found.end()) return it->second;
    GameObject* found = nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : _objects) {
        if (o->isDestroying() || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name() == path) {
                found = o.get();
                break;
            }
        } else if (!o->transform().parent() && o->name() == first) {
            // For "A/B/C" `first` is "A" and the root is asked for "B/C". A root of the right name
            // without that child does not end the search; a later root of the same name may have
            // it.
            if (Transform* t = o->transform().Find(path.substr(slash + 1))) {
                found = &t->gameObject();
                break;
            }
        }
    }
    // Bounded: a caller building paths from data cannot grow it without end.
    if (_found.size() < 256) _found.emplace(std::string(path), found);
    return found;
}

GameObject* Scene::NewObject(std::string name, Transform* parent) {
    ++_hierarchy;
    std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    _objects.push_back(std::move(go));
    if (parent) raw->_transform.SetParent(parent, false);
    return raw;
}

void Scene::Register(Component* c) {
    _components.push_back(c);
    _startsPending = true;
}

// The flag is set before the callback, so a nested call does nothing and OnEnable alternates with
// OnDisable.
void Scene::CallEnable(Component& c) {
    if (c._enabledCalled) return;
    c._enabledCalled = true;
    c._go->_scene->_startsPending = true;
    c.OnEnable();
}

void Scene::CallDisable(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    c.OnDisable();
    c._go->_scene->StopRoutines(c);
}

void Scene::Wake(GameObject& root) {
    if (!_live) return;
    if (root._activeInHierarchy) {
        for (size_t i = 0; i < root._components.size(); ++i) {
            Component* c = root._components[i].get();
            if (c->_awake || c->_destroying) continue;
            c->_awake = true;
            c->Awake();
            if (c->_enabled && !c->_destroying && root._activeInHierarchy) CallEnable(*c);
        }
    }
    // A copy, since the callbacks may add or move children while the loop runs.
    auto kids = root._transform.children();
    for (Transform* t : kids) Wake(t->gameObject());
}

void Scene::RunStarts() {
    while (_startsPending) {
        // Cleared before the pass so that Register or CallEnable can set it again from inside
        // Start. If the component at index 5 enables the one at index 2, this pass is already
        // beyond it, and the extra pass starts it.
        _startsPending = false;
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (c->_started || !c->_enabledCalled || c->_destroying) continue;
            c->_started = true;
            c->Start();
        }
    }
}

// Components created during an update pass have _started false, so they wait for the next frame.
void Scene::RunFixedUpdate() {
    // The count is fixed on entry, so components appended during the pass are not visited;
    // indexing still works if the vector reallocates.
    for (size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c->_started && c->_enabledCalled && !c->_destroying) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    for (size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c->_started && c->_enabledCalled && !c->_destroying) c->Update();
    }
}

void Scene::RunLateUpdate() {
    for (size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c->_started && c->_enabledCalled && !c->_destroying) c->LateUpdate();
    }
}

RoutineId Scene::AddRoutine(Component& owner, Routine r) {
    if (!r.valid()) return 0;
    if (!owner.isActiveAndEnabled()) return 0;  // an inactive owner cannot run routines
    RoutineId id = ++_nextRoutine;
    // Stored before the first step so that a stop called from inside the body finds it.
    _routines.push_back({id, &owner, Ref<Component>(&owner), r.release()});
    size_t idx = _routines.size() - 1;
    Routine::Handle h = _routines[idx].h;
    bool alive = Routine::Step(h, WaitKind::Frame);
    // The entry may have moved, or been stopped from inside; find it again by id.
    for (auto& e : _routines)
        if (e.id == id) {
            // Only the handle is emptied. The entry stays for a later sweep, because RunRoutines
            // may be in the middle of its loop when a routine starts another.
            if (!alive || !e.h) {
                if (e.h) e.h.destroy();
                e.h = {};
            }
            break;
        }
    return alive ? id : 0;
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& e : _routines)
        if (e.id == id && e.h) {
            e.owner = nullptr;  // destroyed after it yields, if it is the one running
        }
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& e : _routines)
        if (e.owner == &owner) e.owner = nullptr;
}

void Scene::RunRoutines(WaitKind phase) {
    for (size_t i = 0, n = _routines.size(); i < n; ++i) {
        if (!_routines[i].h) continue;
        Component* owner = _routines[i].owner;
        // A null owner means stopped. The reference is tested before `owner` is followed, since
        // the raw pointer may outlive its component. An inactive owner ends the routine; it is not
        // paused.
        if (!owner || !_routines[i].ownerRef.get() || !owner->isActiveAndEnabled()) {
            _routines[i].h.destroy();
            _routines[i].h = {};
            continue;
        }
        Routine::Handle h = _routines[i].h;
        bool alive = Routine::Step(h, phase);
        // Read again through the index: the step may have reallocated `_routines`, or the routine
        // may have stopped itself.
        if (!alive || !_routines[i].owner) {
            h.destroy();
            _routines[i].h = {};
        }
    }
    std::erase_if(_routines, [](const RoutineEntry& e) { return !e.h; });
    // A stop requested while not running (owner nulled) is collected on the next pass.
}

void Scene::MarkDestroy(GameObject& go) {
    if (go._destroying) return;
    ++_hierarchy;
    if (!_live) {
        DestroyNow(go);
        return;
    }
    go._destroying = true;
    for (auto& c : go._components) c->_destroying = true;
    _anyMarked = true;
    // Marking in a live scene runs no callbacks, so the child list cannot change under this loop.
    for (Transform* t : go._transform.children()) MarkDestroy(t->gameObject());
}

void Scene::MarkDestroy(Component& c) {
    if (c._destroying) return;
    c._destroying = true;
    _anyMarked = true;
    if (!_live) RemoveMarked();
}

// The due time is in game time, so timeScale stretches the wait: at time 10 a delay of 2.5 gives
// 12.5. `isComponent` must match the real type of `obj`, as the casts are unchecked.
void Scene::DestroyLater(Object* obj, bool isComponent, float delay) {
    Delayed d{Time::time + delay, {}, {}};
    if (isComponent)
        d.comp = Ref<Component>(static_cast<Component*>(obj));
    else
        d.go = Ref<GameObject>(static_cast<GameObject*>(obj));
    _delayed.push_back(d);
}

void Scene::DisableAndDestroyCallbacks(GameObject& go) {
    for (size_t i = 0; i < go._components.size(); ++i) {
        Component* c = go._components[i].get();
        if (!c->_destroying || c->_onDestroyCalled) continue;
        c->_onDestroyCalled = true;
        CallDisable(*c);
        if (c->_awake) c->OnDestroy();
    }
}

void Scene::Cleanup() {
    if (!_delayed.empty()) {
        auto due = _delayed;  // callbacks below may add more
        _delayed.clear();
        for (auto& d : due) {
            if (Time::time + 1e-9 < d.due) {
                _delayed.push_back(d);
                continue;
            }
            if (GameObject* g = d.go.get()) MarkDestroy(*g);
            if (Component* c = d.comp.get()) MarkDestroy(*c);
        }
    }
    while (_anyMarked) {
        _anyMarked = false;
        // A callback may mark an object at an index already passed; that sets `_anyMarked` and
        // brings another round.
        for (size_t i = 0; i < _objects.size(); ++i) DisableAndDestroyCallbacks(*_objects[i]);
    }
    RemoveMarked();
}

void Scene::RemoveMarked() {
    bool any = false;
    for (Component* c : _components) any |= c->_destroying;
    for (auto& o : _objects) any |= o->_destroying;
    // With nothing marked, `_hierarchy` stays as it is and Find keeps its answers from frame to
    // frame.
    if (!any) return;
    ++_hierarchy;
    // The order from here on matters: lists that point at components are cleaned while
    // `_destroying` can still be read, before the owning objects are freed.
    std::erase_if(_components, [](Component* c) { return c->_destroying; });
    for (auto& r : _routines)
        if (r.owner && r.owner->_destroying) r.owner = nullptr;
    std::erase_if(_routines, [](RoutineEntry& e) {
        if (e.owner || !e.h) return !e.h;
        e.h.destroy();
        return true;
    });
    for (auto& o : _objects) {
        if (o->_destroying) continue;
        std::erase_if(o->_components, [](const std::unique_ptr<Component>& c) { return c->_destroying; });
    }
    // Has to come before `_parent` is cleared below, or the surviving parent would keep a pointer
    // to a freed child.
    for (auto& o : _objects)
        if (o->_destroying && o->_transform._parent && !o->_transform._parent->_owner->_destroying)
            o->_transform.SetParent(nullptr, false);  // detach the marked root from a surviving parent
    for (auto& o : _objects)
        if (o->_destroying) {
            o->_transform._parent = nullptr;
            o->_transform._children.clear();
        }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroying; });
}

// Does its work within the call instead of at the end of the frame: `go` and its descendants are
// freed on return, so the caller must not touch them afterwards.
void Scene::DestroyNow(GameObject& go) {
    ++_hierarchy;
    // Mark the whole subtree, run callbacks, remove.
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->_destroying = true;
        for (auto& c : g->_components) c->_destroying = true;
        for (Transform* t : g->_transform.children()) stack.push_back(t->_owner);
    }
    if (_live)
        for (size_t i = 0; i < _objects.size(); ++i)
            if (_objects[i]->_destroying) DisableAndDestroyCallbacks(*_objects[i]);
    RemoveMarked();
}

void Scene::Unload() {
    for (GameObject* root : rootObjects())
        if (!root->_dontDestroyOnLoad) MarkDestroy(*root);
    _delayed.clear();
    while (_anyMarked) {
        _anyMarked = false;
        for (size_t i = 0; i < _objects.size(); ++i) DisableAndDestroyCallbacks(*_objects[i]);
    }
    RemoveMarked();
}

}  // namespace rs
