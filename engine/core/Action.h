#pragma once
// Action<Args...>: a multicast callback. Handlers run in the order they were added.
// Adding or removing handlers while the action is being invoked is safe: a handler removed
// during an invoke is not called later in that invoke, one added during it runs from the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rs {

using ActionToken = std::uint64_t;

template <typename... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;

    Action() = default;
    // Handlers belong to the instance: a copy (a cloned component) starts with none.
    Action(const Action&) {}
    Action& operator=(const Action&) { return *this; }
    Action(Action&& o) noexcept : _s(std::exchange(o._s, std::make_shared<State>())), _nextToken(o._nextToken) {}
    Action& operator=(Action&& o) noexcept {
        _s = std::exchange(o._s, std::make_shared<State>());
        _nextToken = o._nextToken;
        return *this;
    }

    ActionToken Add(Handler h) {
        ActionToken t = ++_nextToken;
        _s->slots.push_back({t, std::move(h)});
        return t;
    }
    ActionToken operator+=(Handler h) { return Add(std::move(h)); }

    void Remove(ActionToken t) {
        for (auto& s : _s->slots)
            if (s.token == t) s.token = 0;  // tombstone, compacted after the outermost invoke
        if (_s->depth == 0) Compact(*_s);
    }
    void operator-=(ActionToken t) { Remove(t); }
    void Clear() {
        for (auto& s : _s->slots) s.token = 0;
        if (_s->depth == 0) Compact(*_s);
    }

    void Invoke(Args... args) {
        // Keep the slot list alive even if the owner of this action is destroyed by a handler.
        std::shared_ptr<State> st = _s;
        size_t n = st->slots.size();
        ++st->depth;
        for (size_t i = 0; i < n && i < st->slots.size(); ++i) {
            if (st->slots[i].token == 0) continue;
            Handler h = st->slots[i].fn;  // copy: the vector may grow during the call
            h(args...);
        }
        if (--st->depth == 0) Compact(*st);
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t Count() const {
        size_t c = 0;
        for (auto& s : _s->slots) c += s.token != 0;
        return c;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot {
        ActionToken token;
        Handler fn;
    };
    struct State {
        std::vector<Slot> slots;
        int depth = 0;
    };
    static void Compact(State& st) {
        std::erase_if(st.slots, [](const Slot& s) { return s.token == 0; });
    }
    // Shared so an invoke survives a handler that destroys the action's owner.
    std::shared_ptr<State> _s = std::make_shared<State>();
    ActionToken _nextToken = 0;
};

}  // namespace rs
