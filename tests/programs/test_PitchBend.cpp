/*
 * Checks how a parameter value becomes a pitch bend step and a range in semitones, and how that
 * range is printed.
 */
#include "PitchBend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Kraxwerke::PitchBend;

TEST(PitchBend, NewRecordIsTwoSemitones)
{
    const PitchBend b;
    EXPECT_EQ(b.range, 2.0);
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(b.getText(), "+/-2");
}

TEST(PitchBend, StepsFromParameterValue)
{
    // The value times 6 is rounded to a step and held within 0 to 6, at two semitones a step: 0.08
    // gives 0.48 and step 0, 0.09 gives 0.54 and step 1.
    const struct {
        double value;
        int index;
        double range;
    } cases[] = {
        {0.0, 0, 0.0},  {0.08, 0, 0.0},      {0.09, 1, 2.0},  {1.0 / 6.0, 1, 2.0}, {0.43, 3, 6.0},
        {0.57, 3, 6.0}, {0.95, 6, 12.0},     {1.0, 6, 12.0},  {1.5, 6, 12.0},      {-0.3, 0, 0.0},
        {INFINITY, 6, 12.0}, {-INFINITY, 0, 0.0},
    };
    for (const auto& c : cases) {
        PitchBend b;
        b.setFromParameter(c.value);
        EXPECT_EQ(b.index, c.index) << c.value;
        EXPECT_EQ(b.range, c.range) << c.value;
    }
}

TEST(PitchBend, NaNKeepsTheRange)
{
    PitchBend b;
    // Step 3 is not the default, so a NaN that reset the record would show.
    b.setFromParameter(0.5);
    b.setFromParameter(NAN);
    EXPECT_EQ(b.index, 3);
    EXPECT_EQ(b.range, 6.0);
}

TEST(PitchBend, Text)
{
    PitchBend b;
    b.setFromParameter(1.0);
    EXPECT_EQ(b.getText(), "+/-12");
    b.setFromParameter(0.0);
    EXPECT_EQ(b.getText(), "+/-0");
    b.range = 7.9;
    EXPECT_EQ(b.getText(), "+/-7") << "truncated, not rounded";
}
