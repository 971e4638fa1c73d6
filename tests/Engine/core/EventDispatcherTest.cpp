/*
 * Checks the order in which a dispatcher calls its listeners: ascending group key, then order of
 * registration within a group, and just for the event's own type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/EventDispatcher.h"

using QVX::CEvent;
using QVX::CEventDispatcher;

TEST(EventDispatcher, GroupsInKeyOrderListenersInListOrderOnlyTheirType) {
    CEventDispatcher d;
    std::vector<int> calls;
    d.AddEventListener(1, [&](const CEvent&) { calls.push_back(20); }, 2);
    d.AddEventListener(1, [&](const CEvent&) { calls.push_back(10); }, 1);
    d.AddEventListener(1, [&](const CEvent&) { calls.push_back(21); }, 2);
    d.AddEventListener(2, [&](const CEvent&) { calls.push_back(99); });
    // Registered during delivery: heard from the next event on.
    d.AddEventListener(1, [&](const CEvent&) {
        calls.push_back(30);
        d.AddEventListener(1, [&](const CEvent&) { calls.push_back(40); }, 3);
    }, 3);
    d.DispatchEvent(CEvent(1));
    // Key 1 gives 10, key 2 gives 20 and 21 as added, key 3 gives 30; 40 joined too late.
    EXPECT_EQ(calls, (std::vector<int>{10, 20, 21, 30}));
    d.DispatchEvent(CEvent(7));  // no listeners: nothing
    EXPECT_EQ(calls.size(), 4u);
}
