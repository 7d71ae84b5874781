#pragma once
// A list in the order things were added, with constant-time removal: each entry knows its index
// (the member Slot), a removed entry leaves a null that walkers skip, and the list is closed up
// once half of it is holes. The physics mirror walks its bodies and colliders every step.
#include <cstddef>
#include <vector>

namespace rs {

template <typename T, std::size_t T::*Slot>
class SlotList {
public:
    static constexpr std::size_t kNone = ~std::size_t(0);

    void Add(T* p) {
        p->*Slot = _items.size();
        _items.push_back(p);
    }
    void Remove(T* p) {
        std::size_t& i = p->*Slot;
        if (i >= _items.size() || _items[i] != p) return;
        _items[i] = nullptr;
        i = kNone;
        if (++_holes * 2 > _items.size()) Compact();
    }
    // Entries in the order they were added, with a null where one left.
    const std::vector<T*>& items() const { return _items; }

private:
    void Compact() {
        std::size_t n = 0;
        for (T* p : _items)
            if (p) {
                p->*Slot = n;
                _items[n++] = p;
            }
        _items.resize(n);
        _holes = 0;
    }
    std::vector<T*> _items;
    std::size_t _holes = 0;
};

}  // namespace rs
