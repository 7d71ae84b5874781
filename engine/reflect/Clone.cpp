// Instantiate: copies a hierarchy through the reflected fields of its components.
// 1. copy objects (name, tag, layer, active flag, local pose) keeping the hierarchy;
// 2. create each component by its type's factory, in the source's order;
// 3. copy fields, mapping any reference into the source hierarchy onto the copy;
// 4. wake the copy (Awake, OnEnable) only once it is complete.
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cassert>

namespace rs {
namespace {

// Each object and component of the original with its copy; sorted by the original before use.
using CopyMap = std::vector<std::pair<const Object*, Object*>>;

GameObject* CopyObjects(const GameObject& src, Scene& scene, Transform* parent, CopyMap& map,
                        std::vector<std::pair<const Component*, Component*>>& comps) {
    GameObject* dst = GameObject::Create(scene, src.name(), nullptr);
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    // Set inactive before parenting so no callback sees a half-built copy.
    dst->SetActive(src.activeSelf());
    const Transform& st = src.transform();
    Transform& dt = dst->transform();
    if (parent) dt.SetParent(parent, false);
    dst->ReserveComponents(src.components().size());
    dt.ReserveChildren(st.childCount());
    dt.setLocalPosition(st.localPosition());
    dt.setLocalRotation(st.localRotation());
    dt.setLocalScale(st.localScale());
    map.emplace_back(&src, dst);
    for (auto& c : src.components()) {
        if (c->isDestroying()) continue;
        const TypeInfo& t = c->GetType();
        assert(t.create && "component type has no factory");
        Component* copy = dst->AddComponent(t.create(), false);
        copy->setEnabled(c->enabled());
        map.emplace_back(c.get(), copy);
        comps.emplace_back(c.get(), copy);
    }
    for (Transform* ch : st.children())
        if (!ch->gameObject().isDestroying()) CopyObjects(ch->gameObject(), scene, &dt, map, comps);
    return dst;
}

}  // namespace

GameObject* CloneInto(const GameObject& original, Scene& scene, Transform* parent) {
    // Most prefabs are a handful of objects: room for those without regrowing.
    CopyMap map;
    map.reserve(32);
    std::vector<std::pair<const Component*, Component*>> comps;
    comps.reserve(16);
    GameObject* root = CopyObjects(original, scene, nullptr, map, comps);
    std::sort(map.begin(), map.end());
    RemapFn remap = [&map](Object* o) -> Object* {
        auto it = std::lower_bound(map.begin(), map.end(), o, [](const auto& e, const Object* k) { return e.first < k; });
        return it != map.end() && it->first == o ? it->second : o;
    };
    for (auto& [src, dst] : comps)
        for (auto& f : src->GetType().fields) f.copy(*dst, *src, remap);
    if (parent) root->transform().SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = Engine::Get().scene();
    GameObject* root = CloneInto(original, scene, parent);
    if (!parent) {
        // Without a parent the copy keeps the original's world pose.
        root->transform().setPosition(original.transform().position());
        root->transform().setRotation(original.transform().rotation());
    }
    scene.Wake(*root);
    return root;
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Scene& scene = Engine::Get().scene();
    GameObject* root = CloneInto(original, scene, parent);
    root->transform().SetPositionAndRotation(position, rotation);
    scene.Wake(*root);
    return root;
}

}  // namespace rs
