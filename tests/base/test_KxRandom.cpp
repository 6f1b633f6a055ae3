/*
 * Pins the random generator to the Park-Miller sequence and checks its seeding, its range and that
 * instances share no state.
 */
#include "KxRandom.h"

#include <gtest/gtest.h>

using Kraxwerke::KxRandom;

TEST(KxRandom, PublishedCheckValue)
{
    // Park and Miller's check: from seed 1 the 10,000th value is 1043618065.
    KxRandom r(1);
    int v = 0;
    for (int i = 0; i < 10000; ++i)
        v = r.next();
    EXPECT_EQ(v, 1043618065);
}

TEST(KxRandom, SeedZeroActsAsOneAndSeedsWrap)
{
    KxRandom zero(0), one(1), wrapped(2147483648u); // 2^31 mod (2^31 - 1) = 1
    for (int i = 0; i < 100; ++i) {
        const int expected = one.next();
        EXPECT_EQ(zero.next(), expected);
        EXPECT_EQ(wrapped.next(), expected);
    }
}

TEST(KxRandom, InstancesAreIndependent)
{
    KxRandom a(1800), b(1800);
    for (int i = 0; i < 50; ++i)
        a.next();
    // The 50 draws from a must not have moved b, so b still matches a generator just made.
    KxRandom fresh(1800);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(b.next(), fresh.next());
    // Both have now drawn 50 values from the same seed.
    EXPECT_EQ(a.next(), b.next());

    a.seed(1600);
    b.seed(1601);
    EXPECT_NE(a.next(), b.next());
}

TEST(KxRandom, StaysInRange)
{
    KxRandom r(12345);
    for (int i = 0; i < 1000000; ++i) {
        const int v = r.next();
        ASSERT_GE(v, 1);
        // kMax itself must not come up.
        ASSERT_LE(v, KxRandom::kMax - 1);
    }
}
