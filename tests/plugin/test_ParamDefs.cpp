/*
 * Applies the parameter definitions to a bare IPlugStandalone and checks names, groups, ranges,
 * steps and defaults by tag number. The fixture fills a program record first and then calls
 * applyParamDefs, which takes the defaults from that record; GoogleTest builds a new fixture for
 * each test. Tags are written as plain numbers, so renumbering a parameter shows up as a failure
 * here. The cutoff default is also tested directly through paramDefault, with field values outside
 * the normal range.
 */
#include "IPlugStandalone.h"
#include "KXSynthProgram.h"
#include "ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace Kraxwerke;

namespace {

struct ParamDefs : ::testing::Test {
    // The quotients by 256 are exact in binary, and tag + 1 keeps the first one off zero. The last
    // tag, 143, gives 144 / 256 = 0.5625, so the values stay inside 0 to 1.
    ParamDefs()
        : plug(IPlugInstanceInfo{}, 157, "0-1 0-2", 128, "ZorbVexor 1.9", "", "KraxWerke", 0x10900,
               MakeFourCC("zv19"), MakeFourCC("KrWe"), 0, true, true, true, 0)
    {
        // A distinct value in every field shows which field each default reads.
        for (int tag = 0; tag < kNumDefinedParams; ++tag)
            *record.getParamField(tag) = (tag + 1) / 256.0;
        // Has to follow the loop: the defaults are read from the record during this call.
        applyParamDefs(plug, record);
    }
    IPlugStandalone plug;
    KXSynthProgram record;
};

bool isCutoff(int tag)
{
    // Each oscillator has a block of 22 tags with the cutoff at offset 9: 9, 9 + 22 = 31, 31 + 22
    // = 53.
    return tag == 9 || tag == 31 || tag == 53;
}

} // namespace

TEST_F(ParamDefs, NamesAreSetAndUnique)
{
    std::set<std::string> names;
    for (int tag = 0; tag < kNumDefinedParams; ++tag) {
        const std::string name = plug.GetParam(tag)->GetNameForHost();
        EXPECT_FALSE(name.empty()) << tag;
        // insert reports false in `second` when the name is already in the set.
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
    }
}

TEST_F(ParamDefs, GroupsFollowTheTagRanges)
{
    struct Range {
        int first;
        int last;
        const char* group;
    };
    // Tag 82 belongs to the volume envelope although it follows the filter envelope's tags, so the
    // group cannot be told from neighbouring tags.
    const Range ranges[] = {
        {0, 21, "Oscillator 1"}, {22, 43, "Oscillator 2"}, {44, 65, "Oscillator 3"},
        {66, 72, "Volume ADSR"}, {73, 81, "Filter ADSR"}, {82, 82, "Volume ADSR"},
        {83, 87, "Sub-Oscillator"}, {88, 89, "Note/Transpose"}, {90, 90, "Pitch Bend"},
        {91, 95, "Pitch Envelope"}, {96, 97, "Unison"}, {98, 99, "FM Modulation"},
        {100, 103, "3-Band Equalizer"}, {104, 116, "Distortion/Dynamic Shaper"}, {117, 124, "Filter FX"},
        {125, 132, "Modulation FX"}, {133, 136, "Tempo Delay"}, {137, 143, "Output"},
    };
    // Counts the tags visited, 144 in all, so a parameter added at the end without a range here
    // fails the test.
    int covered = 0;
    for (const Range& r : ranges)
        for (int tag = r.first; tag <= r.last; ++tag, ++covered)
            EXPECT_STREQ(plug.GetParam(tag)->GetParamGroupForHost(), r.group) << tag;
    EXPECT_EQ(covered, kNumDefinedParams);
}

TEST_F(ParamDefs, RangesAndShapes)
{
    for (int tag = 0; tag < kNumDefinedParams; ++tag) {
        const IParam* p = plug.GetParam(tag);
        // The three oscillator cutoffs and the filter cutoff, tag 120, both run in Hz but differ
        // in their top value and shape, so they are not interchangeable.
        if (isCutoff(tag)) {
            EXPECT_EQ(p->GetMin(), 20.0);
            EXPECT_EQ(p->GetMax(), 20000.0);
            EXPECT_EQ(p->GetStep(), 1.0);
            EXPECT_EQ(p->GetShape(), -1.0);
            EXPECT_STREQ(p->GetLabelForHost(), "Hz");
        } else if (tag == 120) {
            EXPECT_EQ(p->GetMin(), 20.0);
            EXPECT_EQ(p->GetMax(), 21000.0);
            EXPECT_EQ(p->GetShape(), 5.0);
        } else {
            EXPECT_EQ(p->GetMin(), 0.0) << tag;
            // Tag 83 alone reaches beyond 1.
            EXPECT_EQ(p->GetMax(), tag == 83 ? 1.259 : 1.0) << tag;
            EXPECT_EQ(p->GetShape(), 1.0) << tag;
        }
    }
}

TEST_F(ParamDefs, DefaultsComeFromTheRecord)
{
    for (int tag = 0; tag < kNumDefinedParams; ++tag) {
        // Tag 120 starts at its maximum whatever the record holds. The oscillator cutoffs map
        // their field exponentially over three decades: tag 9 holds 10 / 256 = 0.0390625, and 20 *
        // 1000^0.0390625 is about 26.2 Hz.
        const double expected = tag == 120 ? 21000.0
                                : isCutoff(tag) ? 20.0 * std::pow(1000.0, (tag + 1) / 256.0)
                                                : (tag + 1) / 256.0;
        EXPECT_DOUBLE_EQ(plug.GetParam(tag)->GetDefault(), expected) << tag;
        EXPECT_DOUBLE_EQ(plug.GetParam(tag)->Value(), expected) << tag;
    }
}

TEST_F(ParamDefs, CutoffDefaultHoldsItsFieldToTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double field;
        double hz;
    };
    // Finite fields are clamped to 0 to 1, so 2.0 gives the top, but infinity gives the bottom
    // like NaN does. In between, 0.5 gives 20 * 31.6228 = 632.46 Hz.
    const Case cases[] = {{1.0, 20000.0}, {0.0, 20.0}, {2.0, 20000.0}, {-1.0, 20.0},
                          {nan, 20.0},   {inf, 20.0}, {-inf, 20.0},  {0.5, 20.0 * std::sqrt(1000.0)}};
    KXSynthProgram record;
    for (const Case& c : cases)
        for (const int tag : {9, 31, 53}) {
            *record.getParamField(tag) = c.field;
            // The tolerance is relative, because the expected values span a factor of 1000.
            EXPECT_NEAR(paramDefault(tag, record), c.hz, 1e-9 * c.hz) << "field " << c.field;
        }
}

TEST_F(ParamDefs, SpotChecks)
{
    struct Spot {
        int tag;
        const char* name;
        double step;
        const char* label;
    };
    // A step of 1/n gives n + 1 settings, so 1/7 gives eight bend ranges and 0.25 gives five
    // limiter modes. The step of tag 120 is 21000 / 127.
    const Spot spots[] = {
        {4, "Osc1 Volume", 0.001, ""},
        {15, "Osc1 LFO1 Tempo Sync", 0.1, ""},
        {22, "Oscillator 2 On/Off", 1.0, ""},
        {26, "Osc2 Volume", 0.001, ""},
        {35, "Osc2 LFO2 Freq.", 0.001, "Hz"},
        {36, "Link All LFOs To LFO2", 0.001, ""},
        {9, "Osc1 Filter Cutoff", 1.0, "Hz"},
        {57, "Osc3 LFO3 Freq.", 0.001, "Hz"},
        {58, "Link All LFOs To LFO3", 0.001, ""},
        {83, "Sub-Osc Amount", 0.001, ""},
        {89, "Note transpose mode", 1.0 / 15.0, ""},
        {90, "Pitch-Bend Range", 1.0 / 7.0, ""},
        {120, "Filter Cutoff Frequency", 165.35433070866142, "Hz"},
        {122, "Filter 1 Type", 1.0 / 14.0, ""},
        {137, "Bypass All Effect Units", 1.0, ""},
        {138, "Output Limiter Mode", 0.25, ""},
        {142, "Output Volume", 0.001, ""},
    };
    for (const Spot& s : spots) {
        const IParam* p = plug.GetParam(s.tag);
        EXPECT_STREQ(p->GetNameForHost(), s.name) << s.tag;
        EXPECT_DOUBLE_EQ(p->GetStep(), s.step) << s.tag;
        EXPECT_STREQ(p->GetLabelForHost(), s.label) << s.tag;
    }
    EXPECT_EQ(plug.GetParam(9)->GetPrecision(), 0);
    EXPECT_STREQ(plug.GetParam(137)->GetParamGroupForHost(), "Output");
    EXPECT_STREQ(plug.GetParam(22)->GetParamGroupForHost(), "Oscillator 2");
}
