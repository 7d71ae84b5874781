#pragma once
// The enabled render components of each type, in the order they were enabled. The render hook
// reads these lists every frame, so drawing never walks the scene. Each engine keeps its own.
#include "engine/core/Engine.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace rs {

template <typename T>
struct RenderList {
    std::vector<T*> list;
};

template <typename T>
std::vector<T*>& RenderRegistry() {
    return Engine::Get().service<RenderList<T>>().list;
}

template <typename T>
void Enlist(T* c) {
    auto& r = RenderRegistry<T>();
    if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
}

template <typename T>
void Delist(T* c) {
    auto& r = RenderRegistry<T>();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

// The material named by a component's field, looked up again only when the name changes.
inline MaterialPtr ResolveMaterial(MaterialPtr& cached, std::string& cachedName, const std::string& name,
                                   Shading fallback) {
    if (!cached || cachedName != name) {
        cachedName = name;
        cached = name.empty() ? std::make_shared<Material>(fallback) : Materials::Get(name);
    }
    return cached;
}

}  // namespace rs
