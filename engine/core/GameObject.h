#pragma once
// GameObject: a named scene object with a tag, a physics layer, an active flag, a Transform and
// components. Objects live in a Scene, which owns them; hold a Ref<GameObject> across frames.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rs {

class Scene;

class GameObject : public Object {
public:
    // Creates an object in the engine's active scene (or `scene`), under `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    static GameObject* Create(Scene& scene, std::string name, Transform* parent = nullptr);
    // First active object with this name or path ("Root/Child") in the active scene.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void setName(std::string n);
    const std::string& tag() const { return _tag; }
    void setTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int layer() const { return _layer; }
    void setLayer(int l) { _layer = l; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }

    void SetActive(bool on);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    bool isDestroying() const { return _destroying; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    // Adds a component made elsewhere (reflection factory). `wake`: run Awake/OnEnable now if active.
    Component* AddComponent(std::unique_ptr<Component> c, bool wake = true) { return Attach(std::move(c), wake); }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : _transform.children())
            if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Room for `n` components, for a copy that is about to get them all.
    void ReserveComponents(std::size_t n) { _components.reserve(n); }

    // Called by Transform when the parent changes: the active state may change with it.
    void OnParentChanged();

private:
    friend class Scene;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(Scene& scene, std::string name);
    Component* Attach(std::unique_ptr<Component> c, bool wake);
    void RefreshActive(bool parentActive);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : _transform.children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _dontDestroyOnLoad = false;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

// Removal takes effect at the end of the frame (after LateUpdate), or after `delay` game seconds.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);
// Removes at once; for tests and tools, not for code running inside the loop.
void DestroyImmediate(GameObject* obj);
// Keeps the object (a root) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

// A deep copy of `original` and its children into the active scene. References between objects
// and components inside the copied hierarchy point into the copy; references outside stay.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// The copy step alone, into any scene and without waking it (scene loading uses this).
GameObject* CloneInto(const GameObject& original, Scene& scene, Transform* parent);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace rs
