/*
 * Checks how an Action runs and changes its handler list: order, adding and removing from inside a
 * handler, the owner's death during a call, and copying.
 */
#include "engine/core/Action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using rs::Action;

TEST(Action, RunsHandlersInOrderAdded) {
    Action<int> a;
    std::string s;
    a += [&](int v) { s.append("a").append(std::to_string(v)); };
    a += [&](int v) { s.append("b").append(std::to_string(v)); };
    a(1);
    EXPECT_EQ(s, "a1b1");
}

TEST(Action, RemoveDuringInvokeSkipsLaterHandlerAndAddRunsNextTime) {
    Action<> a;
    std::string s;
    // Captured by reference, so the first handler sees the token that the second += returns. In
    // the second call that handler is already gone, and removing it again does nothing.
    rs::ActionToken second = 0;
    a += [&] {
        s += "1";
        a -= second;
        a += [&] { s += "3"; };
    };
    second = a += [&] { s += "2"; };
    a();
    EXPECT_EQ(s, "1");
    s.clear();
    a();
    EXPECT_EQ(s, "13");  // the first handler adds another "3" each call
    EXPECT_EQ(a.Count(), 3u);
}

TEST(Action, HandlerMayDestroyTheOwner) {
    auto owner = std::make_unique<Action<>>();
    int calls = 0;
    *owner += [&] {
        ++calls;
        owner.reset();
    };
    *owner += [&] { ++calls; };
    owner->Invoke();
    EXPECT_EQ(calls, 2);  // the invoke finishes over its own copy of the list
}

TEST(Action, CopyStartsEmpty) {
    Action<> a;
    a += [] {};
    Action<> b = a;
    EXPECT_EQ(b.Count(), 0u);
    EXPECT_EQ(a.Count(), 1u);
}
