/*
 * Pins down the 27 custom curves and how the provider stores and resamples curve data. Each table
 * is measured for its peak, six anchor points, sign changes and lack of symmetry, and the results
 * are compared with a list kept here. Further tests check that the provider's slots hold exactly
 * the same values, through the mapping from table number to slot, and that convertData fills 512
 * points from sources of different lengths, bad values included.
 */
#include "CustomCurves.h"
#include "DistortionDataProvider.h"
#include "DistortionFixture.h"
#include "DspConstants.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using Kraxwerke::DistoData;
using Kraxwerke::DistortionDataProvider;

namespace {

// Table n sits at index n - 1, and kCharacter follows the same order.
const double* const kTables[27] = {
    Kraxwerke::gCustomCurve01, Kraxwerke::gCustomCurve02, Kraxwerke::gCustomCurve03, Kraxwerke::gCustomCurve04,
    Kraxwerke::gCustomCurve05, Kraxwerke::gCustomCurve06, Kraxwerke::gCustomCurve07, Kraxwerke::gCustomCurve08,
    Kraxwerke::gCustomCurve09, Kraxwerke::gCustomCurve10, Kraxwerke::gCustomCurve11, Kraxwerke::gCustomCurve12,
    Kraxwerke::gCustomCurve13, Kraxwerke::gCustomCurve14, Kraxwerke::gCustomCurve15, Kraxwerke::gCustomCurve16,
    Kraxwerke::gCustomCurve17, Kraxwerke::gCustomCurve18, Kraxwerke::gCustomCurve19, Kraxwerke::gCustomCurve20,
    Kraxwerke::gCustomCurve21, Kraxwerke::gCustomCurve22, Kraxwerke::gCustomCurve23, Kraxwerke::gCustomCurve24,
    Kraxwerke::gCustomCurve25, Kraxwerke::gCustomCurve26, Kraxwerke::gCustomCurve27,
};

// The character of each table: points 0, 128, 255, 256, 384, 511 and the
// number of sign changes.
struct Character {
    // Rounded to three decimals, so the check allows 0.0005, half of the last digit.
    double anchor[6];
    int crossings;
};
// The count must fit the signs at the ends: table 7 starts at 0.788 and finishes at 0.931, both
// positive, so its 12 is even, while table 1 goes from negative to positive with 5.
const Character kCharacter[27] = {
    {{-0.498, -0.422, -0.005, 0.024, 0.702, 0.626}, 5},
    {{-1.000, -0.279, -0.001, -0.042, 0.659, 0.935}, 9},
    {{-0.580, -0.587, 0.005, 0.007, 0.544, 0.975}, 1},
    {{-1.000, -0.040, 0.018, 0.034, 0.801, 0.627}, 13},
    {{-0.936, -0.556, 0.000, 0.000, 0.611, 0.942}, 1},
    {{-1.000, -0.756, -0.028, -0.007, 0.900, 0.729}, 1},
    {{0.788, 0.409, 0.000, 0.000, 0.315, 0.931}, 12},
    {{-0.637, 0.162, -0.008, 0.002, 0.235, 0.880}, 17},
    {{-0.978, -0.849, 0.000, 0.000, 0.413, 0.711}, 39},
    {{-0.898, -0.610, 0.000, 0.000, 0.754, 0.890}, 17},
    {{-0.999, -0.341, 0.000, 0.000, 0.340, 0.946}, 7},
    {{-0.948, -0.606, 0.000, 0.000, 0.685, 0.931}, 25},
    {{-0.921, -0.092, 0.000, 0.000, 0.733, 0.875}, 17},
    {{-0.955, -0.316, 0.000, 0.000, 0.706, 0.908}, 15},
    {{-0.354, -0.533, 0.000, 0.000, 0.747, 0.322}, 5},
    {{-0.089, -0.808, 0.000, 0.000, 0.938, 0.481}, 13},
    {{-0.266, -0.424, 0.000, 0.000, 0.473, 0.333}, 9},
    {{-0.712, -0.536, 0.000, 0.000, 0.193, 0.540}, 33},
    {{-0.197, -0.478, 0.000, 0.000, 0.534, 0.141}, 19},
    {{0.721, -0.565, 0.000, 0.000, 0.889, 0.977}, 22},
    {{-0.916, -0.273, 0.000, 0.000, 0.245, 1.000}, 9},
    {{-0.978, -0.102, 0.000, 0.000, 0.498, 0.998}, 9},
    {{-0.944, -0.829, 0.000, 0.000, 0.467, 0.958}, 21},
    {{-0.610, -0.982, 0.026, -0.017, 0.982, 0.966}, 5},
    {{0.305, -0.976, 0.069, 0.177, 0.976, 0.590}, 16},
    {{-0.798, 0.002, -0.036, -0.019, 0.982, 0.418}, 15},
    {{-1.000, -0.403, 0.000, 0.001, 0.255, 0.899}, 3},
};
const int kAnchorPoints[6] = {0, 128, 255, 256, 384, 511};

// Sign changes between strictly negative and strictly positive values,
// skipping values whose magnitude is below the floor (and exact zeros).
constexpr int signChanges(const double* c, double floor)
{
    int changes = 0;
    // 0 means no sign has been seen yet, so the first counted value is not a change.
    int last = 0;
    for (int k = 0; k < 512; ++k) {
        // Written out because std::fabs is not constexpr before C++23, and the function runs
        // inside static_assert.
        const double magnitude = c[k] < 0.0 ? -c[k] : c[k];
        // Skipping leaves last as it was: 0.5, 0.0, 0.5 counts nothing and 0.5, 0.0, -0.5 counts
        // one.
        if (c[k] == 0.0 || magnitude < floor)
            continue;
        const int sign = c[k] > 0.0 ? 1 : -1;
        if (last != 0 && sign != last)
            ++changes;
        last = sign;
    }
    return changes;
}

// The counting rule itself: zeros are skipped, and values below the floor
// do not count as a change.
constexpr std::array<double, 512> kSignProbe = [] {
    std::array<double, 512> c{};
    for (double& v : c)
        v = 0.5;
    c[10] = -0.5;    // two changes
    c[20] = 0.0;     // skipped
    c[30] = -0.0005; // counted strictly, skipped above the floor
    return c;
}();
// The dips at points 10 and 30 each count twice, down and back up; a floor of 0.001 removes the
// second dip.
static_assert(signChanges(kSignProbe.data(), 0.0) == 4);
static_assert(signChanges(kSignProbe.data(), 0.001) == 2);

// Table 27 goes to slot 58, between tables 4 and 5.
int slotOfTable(int table)
{
    // Tables 1 to 4 take slots 54 to 57, table 27 takes 58, and tables 5 to 26 move up by one to
    // 59 to 80, so no two share a slot.
    if (table <= 4)
        return 53 + table;
    if (table == 27)
        return 58;
    return 54 + table;
}

} // namespace

TEST(CustomCurves, EveryTableHasItsCharacter)
{
    for (int t = 0; t < 27; ++t) {
        SCOPED_TRACE(t + 1);
        const double* c = kTables[t];
        double peak = 0.0;
        bool rises = false, falls = false;
        double oddness = 0.0;
        for (int k = 0; k < 512; ++k) {
            ASSERT_TRUE(std::isfinite(c[k]));
            ASSERT_LE(std::fabs(c[k]), 1.0);
            peak = std::max(peak, std::fabs(c[k]));
            if (k > 0) {
                rises |= c[k] > c[k - 1];
                falls |= c[k] < c[k - 1];
            }
            // Mirror points of an odd curve add up to 0. Table 1 has about -0.498 and 0.626 at its
            // ends, a sum of 0.128, which alone clears the 0.05 asked for below.
            oddness = std::max(oddness, std::fabs(c[k] + c[511 - k]));
        }
        EXPECT_EQ(peak, 1.0);
        for (int a = 0; a < 6; ++a)
            EXPECT_NEAR(c[kAnchorPoints[a]], kCharacter[t].anchor[a], 0.0005) << "point " << kAnchorPoints[a];
        EXPECT_EQ(signChanges(c, 0.0), kCharacter[t].crossings);
        // The same count with a floor shows that no crossing depends on values under 0.001.
        EXPECT_EQ(signChanges(c, 0.001), kCharacter[t].crossings);
        EXPECT_GE(oddness, 0.05);
        EXPECT_TRUE(rises && falls);
    }
}

TEST(CustomCurves, AudibleTablesHaveNoJumps)
{
    for (int table : {27, 9, 26}) {
        const double* c = kTables[table - 1];
        double step = 0.0;
        for (int k = 1; k < 512; ++k)
            step = std::max(step, std::fabs(c[k] - c[k - 1]));
        EXPECT_LE(step, 0.3) << table;
    }
}

TEST(CustomCurves, SlotsHoldTheTablesExactly)
{
    for (int t = 1; t <= 27; ++t) {
        const DistoData& slot = sharedProvider().slot(slotOfTable(t));
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ(slot.data[k], kTables[t - 1][k]) << "table " << t << " point " << k;
    }
    // Compares addresses: slot 58 must be the member itself, not an equal copy.
    EXPECT_EQ(&sharedProvider().slot(58), &sharedProvider().CustomCurve27);
}

TEST(CustomCurves, ConvertDataCleansAndResamples)
{
    DistortionDataProvider p;
    DistoData target(512);

    // Two points stretched over 512 follow the cosine blend: with w = (1 - cos(pi * i / 511)) / 2
    // the value -1 + 2w equals -cos(pi * i / 511).
    const double two[2] = {-1.0, 1.0};
    p.convertData(target, two, 2);
    for (int i = 0; i < 512; ++i)
        EXPECT_NEAR(target.data[i], -std::cos(i / 511.0 * Kraxwerke::kPi), 1e-15) << i;

    // 2.0 is held to 1, NaN and infinities become 0; a 512-point source is
    // reproduced point for point.
    std::vector<double> src(512);
    for (int k = 0; k < 512; ++k)
        src[k] = std::sin(k * 0.03) * 0.9;
    src[100] = 2.0;
    src[200] = std::numeric_limits<double>::quiet_NaN();
    src[300] = -std::numeric_limits<double>::infinity();
    src[400] = -3.0;
    p.convertData(target, src.data(), 512);
    EXPECT_EQ(target.data[100], 1.0);
    EXPECT_EQ(target.data[200], 0.0);
    EXPECT_EQ(target.data[300], 0.0);
    EXPECT_EQ(target.data[400], -1.0);
    EXPECT_EQ(target.data[150], src[150]);

    // A null source gives the identity line, while a valid pointer with length 0 gives silence.
    // The target still holds the previous result, so both must overwrite every point.
    p.convertData(target, nullptr, 512);
    for (int i = 0; i < 512; ++i)
        EXPECT_NEAR(target.data[i], i * (2.0 / 511) - 1.0, 1e-15) << i;

    p.convertData(target, src.data(), 0);
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ(target.data[i], 0.0) << i;
}
