#pragma once

// Whether a block of plug-in output is fit to leave the plug-in: finite, no
// subnormals, and within the output limit.

#include "PeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>

inline ::testing::AssertionResult isCleanOutput(const double* left, const double* right, int n)
{
    const double* channels[2] = {left, right};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i) {
            const double x = channels[c][i];
            const char* fault = nullptr;
            if (std::isnan(x))
                fault = "NaN";
            else if (std::isinf(x))
                fault = "infinite";
            else if (std::fpclassify(x) == FP_SUBNORMAL)
                fault = "subnormal";
            else if (std::fabs(x) > Kraxwerke::PeakMeter::kOutputLimit)
                fault = "above the output limit";
            if (fault)
                return ::testing::AssertionFailure()
                       << fault << " sample " << x << " on channel " << c << " at " << i;
        }
    return ::testing::AssertionSuccess();
}
