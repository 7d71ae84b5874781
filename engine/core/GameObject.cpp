/*
 * Creates and finds objects, attaches components and keeps each object's effective active state in
 * step with its ancestors. SetActive() and a parent change both end in RefreshActive(), which
 * walks down the subtree and, in a live scene, wakes, enables or disables components on the way.
 * Attach() does the same for a component added to an object that is already active. Destruction is
 * only requested here; the owning Scene carries it out.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <cassert>

namespace rs {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Create(Engine::Get().scene(), std::move(name), parent);
}

GameObject* GameObject::Create(Scene& scene, std::string name, Transform* parent) {
    return scene.NewObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().scene().Find(nameOrPath); }

void GameObject::setName(std::string n) {
    _name = std::move(n);
    _scene->HierarchyChanged();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : Engine::Get().scene().objects())
        if (!o->isDestroying() && o->activeInHierarchy() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Get().scene().objects())
        if (!o->isDestroying() && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool wake) {
    Component* raw = c.get();
    // Awake() and OnEnable() may use gameObject() and the scene, so the owner is set and the
    // component registered before either runs.
    raw->_go = this;
    _components.push_back(std::move(c));
    _scene->Register(raw);
    if (wake && _scene->live() && _activeInHierarchy) {
        raw->_awake = true;
        raw->Awake();
        // Awake() may have disabled or destroyed the component or deactivated the object, so all
        // three are checked again.
        if (raw->_enabled && !raw->_destroying && _activeInHierarchy) Scene::CallEnable(*raw);
    }
    return raw;
}

void GameObject::SetActive(bool on) {
    if (_activeSelf == on) return;
    _activeSelf = on;
    Transform* p = _transform.parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) changes
    // only _activeSelf, and the components wake when the parent is activated.
    RefreshActive(p ? p->gameObject()._activeInHierarchy : true);
}

void GameObject::OnParentChanged() {
    Transform* p = _transform.parent();
    RefreshActive(p ? p->gameObject()._activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        _scene->HierarchyChanged();
        if (_scene->live()) {
            // Walked by index, as a callback may add components and reallocate the vector.
            for (size_t i = 0; i < _components.size(); ++i) {
                Component* c = _components[i].get();
                if (c->_destroying) continue;
                if (now) {
                    // Awake() comes once, on first activation, so a component added while the
                    // object was inactive gets it here.
                    if (!c->_awake) {
                        c->_awake = true;
                        c->Awake();
                    }
                    if (c->_enabled && _activeInHierarchy) Scene::CallEnable(*c);
                } else {
                    Scene::CallDisable(*c);
                }
            }
        }
    }
    // Children follow even when this object's state did not change (a reparent can change theirs).
    auto kids = _transform.children();
    for (Transform* ch : kids) ch->gameObject().RefreshActive(_activeInHierarchy);
}

void Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0)
        obj->scene().DestroyLater(obj, false, delay);
    else
        obj->scene().MarkDestroy(*obj);
}

void Destroy(Component* c, float delay) {
    if (!c) return;
    if (delay > 0)
        c->gameObject().scene().DestroyLater(c, true, delay);
    else
        c->gameObject().scene().MarkDestroy(*c);
}

void DestroyImmediate(GameObject* obj) {
    if (obj) obj->scene().DestroyNow(*obj);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform().root();
    // The flag is set on the root, whichever object of the hierarchy was passed.
    root->gameObject()._dontDestroyOnLoad = true;
}

}  // namespace rs
