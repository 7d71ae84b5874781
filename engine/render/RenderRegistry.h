#pragma once
// The enabled render components of each type, in the order they were enabled. The render hook
// reads these lists every frame, so drawing never walks the scene. Each engine keeps its own.
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RegistrySlot.h"

#include <memory>
#include <string>
#include <vector>

namespace rs {

// A list in enabling order with constant-time removal: a removed entry leaves a null behind
// (readers skip nulls), and the list is closed up once it is half holes.
template <typename T>
class Registry {
public:
    void Add(T* c) {
        if (c->registrySlot.index != RegistrySlot::kNone) return;
        c->registrySlot.index = _items.size();
        _items.push_back(c);
    }
    void Remove(T* c) {
        std::size_t& i = c->registrySlot.index;
        if (i == RegistrySlot::kNone || i >= _items.size() || _items[i] != c) return;
        _items[i] = nullptr;
        i = RegistrySlot::kNone;
        if (++_holes * 2 > _items.size()) Compact();
    }
    // The enabled components in the order they were enabled, with a null where one left.
    const std::vector<T*>& items() const { return _items; }
    T* first() const {
        for (T* c : _items)
            if (c) return c;
        return nullptr;
    }
    bool empty() const { return _items.size() == _holes; }
    std::size_t size() const { return _items.size() - _holes; }

private:
    void Compact() {
        std::size_t n = 0;
        for (T* c : _items)
            if (c) {
                c->registrySlot.index = n;
                _items[n++] = c;
            }
        _items.resize(n);
        _holes = 0;
    }
    std::vector<T*> _items;
    std::size_t _holes = 0;
};

template <typename T>
Registry<T>& RenderRegistry() {
    return Engine::Get().service<Registry<T>>();
}

template <typename T>
void Enlist(T* c) {
    RenderRegistry<T>().Add(c);
}

template <typename T>
void Delist(T* c) {
    RenderRegistry<T>().Remove(c);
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
