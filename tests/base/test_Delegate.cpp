/*
 * Checks that a delegate calls a member function on the object it was bound to, and that delegates
 * compare well enough to serve as keys of a set. Calls leave their trace in the target objects or
 * in a global list, which the tests then read. The set tests rest on the ordering: equal bindings
 * collapse into one, and different objects are visited by address.
 */
#include "Delegate.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Kraxwerke::Delegate2;
using Kraxwerke::Delegate3;

namespace {
struct Target {
    int sum = 0;
    double last = 0.0;
    void add(int a, int b) { sum += a + b; }
    void sub(int a, int b) { sum -= a + b; }
    void three(int a, int b, double c) { sum += a * b; last = c; }
};

struct VirtualTarget {
    virtual ~VirtualTarget() = default;
    virtual void hit(int a, int b) { calls += a + b; }
    int calls = 0;
};
struct Derived : VirtualTarget {
    // Ten times the base result, so 1 + 2 gives 30 here and would give 3 through the base.
    void hit(int a, int b) override { calls += 10 * (a + b); }
};
} // namespace

TEST(Delegate, CallsBoundMemberOnBoundObject)
{
    Target t;
    Delegate2<int, int, void> d(&t, &Target::add);
    d(2, 3);
    EXPECT_EQ(t.sum, 5);

    Delegate3<int, int, double, void> d3(&t, &Target::three);
    d3(4, 5, 0.25);
    EXPECT_EQ(t.sum, 25);
    EXPECT_EQ(t.last, 0.25);
}

TEST(Delegate, VirtualMembersDispatchDynamically)
{
    Derived obj;
    Delegate2<int, int, void> d(static_cast<VirtualTarget*>(&obj), &VirtualTarget::hit);
    d(1, 2);
    EXPECT_EQ(obj.calls, 30);
}

TEST(Delegate, EqualityAndOrderingForSets)
{
    Target a, b;
    Delegate2<int, int, void> aAdd(&a, &Target::add), aAdd2(&a, &Target::add), aSub(&a, &Target::sub), bAdd(&b, &Target::add);
    EXPECT_TRUE(aAdd == aAdd2);
    EXPECT_FALSE(aAdd == aSub);
    EXPECT_FALSE(aAdd == bAdd);
    EXPECT_FALSE(aAdd < aAdd2);
    EXPECT_FALSE(aAdd2 < aAdd);
    // Exactly one direction may hold; otherwise the set would treat the two as duplicates.
    EXPECT_NE(aAdd < aSub, aSub < aAdd);

    std::set<Delegate2<int, int, void>> set{aAdd, aAdd2, aSub, bAdd};
    EXPECT_EQ(set.size(), 3u);
}

namespace {
std::vector<const void*> gCallOrder;
struct Recorder {
    char pad[64];
    void hit(int, int) { gCallOrder.push_back(this); }
};
} // namespace

TEST(Delegate, SetCallsObjectsInAddressOrder)
{
    Recorder objects[3];
    std::set<Delegate2<int, int, void>> set;
    // Inserted out of order, so insertion order cannot pass for address order.
    for (Recorder* r : {&objects[2], &objects[0], &objects[1]})
        set.insert(Delegate2<int, int, void>(r, &Recorder::hit));
    gCallOrder.clear();
    for (const auto& d : set)
        d(0, 0);
    EXPECT_EQ(gCallOrder, (std::vector<const void*>{&objects[0], &objects[1], &objects[2]}));
}
