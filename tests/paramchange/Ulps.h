#pragma once

#include <gtest/gtest.h>

#include <cmath>

// |actual - expected| within n steps of the expected value's own spacing.
inline ::testing::AssertionResult withinUlps(double actual, double expected, int n)
{
    const double ulp = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
    if (std::fabs(actual - expected) <= n * ulp)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << n << " ulps of " << expected;
}
