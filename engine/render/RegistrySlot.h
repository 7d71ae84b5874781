#pragma once
// Where a render component sits in its type's registry list, so enlisting and delisting cost the
// same whether a scene has ten renderers or ten thousand.
#include <cstddef>

namespace rs {

struct RegistrySlot {
    static constexpr std::size_t kNone = ~std::size_t(0);
    std::size_t index = kNone;
    RegistrySlot() = default;
    // A copy of a component is not in the list until it is enabled itself.
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

}  // namespace rs
