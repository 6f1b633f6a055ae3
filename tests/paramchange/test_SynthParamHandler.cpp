#include "ParamLaws.h"
#include "Ulps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDelta = 0.05946309435929531; // one semitone's step, 2^(1/12) - 1

} // namespace

TEST(SynthParamHandler, FactorsFollowTheirLaws)
{
    EXPECT_EQ(ParamLaws::pitchFactor(0.5), 1.0) << "exact, without a power";
    EXPECT_EQ(ParamLaws::fineTuneFactor(0.5), 1.0);

    struct Case {
        double (*law)(double);
        const char* name;
        double v;
        double expected;
    } cases[] = {
        {ParamLaws::pitchFactor, "P", 0.0, 0.5},
        {ParamLaws::pitchFactor, "P", 1.0, 2.0},
        {ParamLaws::pitchFactor, "P", 0.25, 0.7071067811865474},
        {ParamLaws::fineTuneFactor, "F", 0.0, 0.9438743126816934},
        {ParamLaws::fineTuneFactor, "F", 1.0, 1.0594630943592953},
        {ParamLaws::fineTuneFactor, "F", 0.25, 1.0 / (1.0 + 0.5 * kDelta)},
        {ParamLaws::fineTuneFactor, "F", 0.75, 1.0 + 0.5 * kDelta},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(withinUlps(c.law(c.v), c.expected, 4)) << c.name << "(" << c.v << ")";
}

TEST(SynthParamHandler, RoundedIndicesTreatNonFiniteValuesAsOff)
{
    struct Case {
        double v;
        int index;
    } cases[] = {
        {0.0, 0},          {0.05, 0},          {0.0556, 1},        {0.5, 5},  {8.0 / 9.0, 8}, {1.0, 9},
        {-0.2, -2},        {NAN, 0},           {INFINITY, 0},      {-INFINITY, 0},
        {1e300, -1}, // beyond the int range: an index no table holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamLaws::tempoSyncIndex(c.v), c.index) << c.v;
}
