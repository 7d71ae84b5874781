#pragma once
// Object: the base of everything a Ref<T> can point at (GameObject, Component).
// Each object owns a slot in a handle table; a handle is slot + generation, so a handle to a
// removed object reads as empty instead of dangling. Instance ids increase in creation order
// and are what deterministic orderings (contact pairs, update order) sort by.
#include <cstdint>
#include <string>
#include <vector>

namespace rs {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t instanceId() const { return _id; }
    std::uint32_t handleSlot() const { return _slot; }
    std::uint32_t handleGeneration() const { return _gen; }

protected:
    Object();

private:
    std::uint32_t _slot;
    std::uint32_t _gen;
    std::uint64_t _id;
};

namespace handles {
// Resolves a slot + generation to the live object, or nullptr.
Object* Resolve(std::uint32_t slot, std::uint32_t gen);
std::size_t LiveCount();
}  // namespace handles

}  // namespace rs
