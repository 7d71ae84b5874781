#pragma once
// Action<Args...>: a multicast callback. Handlers run in the order they were added.
// Adding or removing handlers while the action is being invoked is safe: a handler removed
// during an invoke is not called later in that invoke, one added during it runs from the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rs {

using ActionToken = std::uint64_t;

template <typename... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;

    ActionToken Add(Handler h) {
        ActionToken t = ++_nextToken;
        _slots->push_back({t, std::move(h)});
        return t;
    }
    ActionToken operator+=(Handler h) { return Add(std::move(h)); }

    void Remove(ActionToken t) {
        for (auto& s : *_slots)
            if (s.token == t) s.token = 0;  // tombstone, compacted after the outermost invoke
        if (_depth == 0) Compact();
    }
    void operator-=(ActionToken t) { Remove(t); }
    void Clear() {
        for (auto& s : *_slots) s.token = 0;
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        // Keep the slot list alive even if the owner of this action is destroyed by a handler.
        auto slots = _slots;
        size_t n = slots->size();
        ++_depth;
        for (size_t i = 0; i < n && i < slots->size(); ++i) {
            if ((*slots)[i].token == 0) continue;
            Handler h = (*slots)[i].fn;  // copy: the vector may grow during the call
            h(args...);
        }
        if (--_depth == 0 && slots == _slots) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t c = 0;
        for (auto& s : *_slots) c += s.token != 0;
        return c;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot {
        ActionToken token;
        Handler fn;
    };
    void Compact() {
        std::erase_if(*_slots, [](const Slot& s) { return s.token == 0; });
    }
    std::shared_ptr<std::vector<Slot>> _slots = std::make_shared<std::vector<Slot>>();
    ActionToken _nextToken = 0;
    int _depth = 0;
};

}  // namespace rs
