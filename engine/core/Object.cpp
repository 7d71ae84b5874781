/*
 * Keeps the table behind object handles: construction claims a slot, destruction frees it for
 * reuse, and Resolve() turns a slot and generation back into a pointer.
 */
#include "engine/core/Object.h"

namespace rs {
namespace {
struct Entry {
    Object* obj = nullptr;
    std::uint32_t gen = 1;
};
struct Table {
    std::vector<Entry> entries{Entry{}};  // slot 0 is the null handle
    std::vector<std::uint32_t> free;
    std::uint64_t nextId = 0;
    std::size_t live = 0;
};
Table& T() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = T();
    if (!t.free.empty()) {
        _slot = t.free.back();
        t.free.pop_back();
    } else {
        _slot = std::uint32_t(t.entries.size());
        t.entries.push_back({});
    }
    t.entries[_slot].obj = this;
    _gen = t.entries[_slot].gen;
    _id = ++t.nextId;
    ++t.live;
}

Object::~Object() {
    Table& t = T();
    Entry& e = t.entries[_slot];
    e.obj = nullptr;
    // When an object in slot 5, generation 1 dies, the slot moves to generation 2, so an old
    // handle (5, 1) fails in Resolve() even once the slot is reused.
    ++e.gen;
    t.free.push_back(_slot);
    --t.live;
}

namespace handles {
Object* Resolve(std::uint32_t slot, std::uint32_t gen) {
    Table& t = T();
    if (slot == 0 || slot >= t.entries.size()) return nullptr;
    const Entry& e = t.entries[slot];
    return e.gen == gen ? e.obj : nullptr;
}
std::size_t LiveCount() { return T().live; }
}  // namespace handles

}  // namespace rs
