#include "AllocCounter.h"
#include "PitchBend.h"
#include "TestMasterSynth.h"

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

TEST(TestMasterSynth, StartsInitialisedAndRecordsNoteOnsWithoutAllocating)
{
    TestMasterSynth host;
    Kraxwerke::IMasterSynth& owner = host;
    EXPECT_EQ(owner.GetTempo(), 120.0);
    EXPECT_EQ(owner.getPitchBend().range, 2.0);
    EXPECT_EQ(owner.getSynthProgram().osc2params.onOff, 0.0);
    EXPECT_EQ(owner.getSynthProgram().filterCutoff, 21000.0);
    EXPECT_EQ(owner.getMidiParamSet().pitchBendFactor, 1.0);

    AllocCounter::Scope scope;
    owner.onNoteOn(440.0, "A5");
    owner.onNoteOn(0.0, "a name longer than the slot");
    for (std::size_t i = 2; i < TestMasterSynth::kMaxReports + 3; ++i)
        owner.onNoteOn(1.0, "C0");
    EXPECT_EQ(scope.stop(), 0u);

    EXPECT_EQ(host.reportCount, TestMasterSynth::kMaxReports + 3);
    EXPECT_EQ(host.reports[0].freq, 440.0);
    EXPECT_STREQ(host.reports[0].name, "A5");
    EXPECT_EQ(host.reports[1].freq, 0.0);
    EXPECT_EQ(std::string(host.reports[1].name), std::string("a name longer than the slot").substr(0, 15));
}
