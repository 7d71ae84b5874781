#pragma once
// Ref<T>: a weak handle to a GameObject or Component. Reads as empty once the target is destroyed.
#include "engine/core/Object.h"

#include <type_traits>

namespace rs {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit from a pointer is the common case
        if (p) {
            _slot = p->handleSlot();
            _gen = p->handleGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        Object* o = handles::Resolve(_slot, _gen);
        // Every Ref<T> was made from a T*, so the object in the slot is a T while the generation matches.
        return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() { _slot = 0, _gen = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a._slot == b._slot && a._gen == b._gen; }
    friend bool operator==(const Ref& a, const T* p) { return a.get() == p; }

private:
    std::uint32_t _slot = 0;
    std::uint32_t _gen = 0;
};

}  // namespace rs
