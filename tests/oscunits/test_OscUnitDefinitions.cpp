// The oscillators' parameter definitions as the editor sees them: the same
// as a plug-in without an editor has, spot values of oscillators 2 and 3,
// and every tag of the rows reachable from a control.

#include "OscRowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace osc;

namespace {

// Checks the parameter definitions the oscillator rows rest on. One test builds a plug-in with an
// editor and one without and compares their 157 parameters pair by pair; another holds the
// fixture's plug-in against a table of literal values. The last collects the tags bound to
// controls in the three rows and matches them against tags 0 to 65. No parameter is set here.
class OscUnitDefinitions : public OscRowSuite { };

TEST_F(OscUnitDefinitions, TheEditorDisturbsNoDefinition)
{
    const std::unique_ptr<ZorbVexor> headless = Access::make();
    const std::unique_ptr<ZorbVexor> withEditor = makeEditorPlug();
    // Without these two checks the comparison could pass emptily, with both objects having an
    // editor or both lacking one.
    ASSERT_EQ(Access::graphics(*headless), nullptr);
    ASSERT_NE(Access::graphics(*withEditor), nullptr);
    // A wrong count has to end the test here, since the loop dereferences GetParam(i) for i up to
    // 156.
    ASSERT_EQ(headless->NParams(), 157);
    ASSERT_EQ(withEditor->NParams(), 157);
    for (int i = 0; i < 157; ++i) {
        SCOPED_TRACE(i);
        const IParam& a = *headless->GetParam(i);
        const IParam& b = *withEditor->GetParam(i);
        EXPECT_STREQ(a.GetNameForHost(), b.GetNameForHost());
        EXPECT_STREQ(a.GetLabelForHost(), b.GetLabelForHost());
        EXPECT_STREQ(a.GetParamGroupForHost(), b.GetParamGroupForHost());
        EXPECT_EQ(a.Type(), b.Type());
        EXPECT_EQ(a.GetMin(), b.GetMin());
        EXPECT_EQ(a.GetMax(), b.GetMax());
        EXPECT_EQ(a.GetStep(), b.GetStep());
        EXPECT_EQ(a.GetShape(), b.GetShape());
        EXPECT_EQ(a.GetPrecision(), b.GetPrecision());
        EXPECT_EQ(a.GetDefault(), b.GetDefault());
        EXPECT_EQ(a.Value(), b.Value());
    }
}

struct Spot {
    int tag;
    const char* name;
    const char* group;
    double defaultValue;
    double min, max, step;
    const char* label;
    double shape;
};

TEST_F(OscUnitDefinitions, SpotValuesOfOscillatorsTwoAndThree)
{
    // Tags of the same setting lie 22 apart: on/off is 0, 22 and 44, volume 4, 26 and 48. The
    // doubles are compared exactly, so 3.0 / 11.0 and the like are written as divisions, not as
    // rounded decimals.
    const Spot spots[] = {
        {22, "Oscillator 2 On/Off", "Oscillator 2", 0.0, 0.0, 1.0, 1.0, "", 1.0},
        {44, "Oscillator 3 On/Off", "Oscillator 3", 0.0, 0.0, 1.0, 1.0, "", 1.0},
        {26, "Osc2 Volume", "Oscillator 2", 1.0, 0.0, 1.0, 0.001, "", 1.0},
        {48, "Osc3 Volume", "Oscillator 3", 1.0, 0.0, 1.0, 0.001, "", 1.0},
        {31, "Osc2 Filter Cutoff", "Oscillator 2", 20000.0, 20.0, 20000.0, 1.0, "Hz", -1.0},
        {34, "Osc2 Filter Type Right", "Oscillator 2", 3.0 / 11.0, 0.0, 1.0, 1.0 / 12.0, "", 1.0},
        {36, "Link All LFOs To LFO2", "Oscillator 2", 0.0, 0.0, 1.0, 0.001, "", 1.0},
        {57, "Osc3 LFO3 Freq.", "Oscillator 3", 0.0, 0.0, 1.0, 0.001, "Hz", 1.0},
        {59, "Osc3 LFO3 Tempo Sync", "Oscillator 3", 5.0 / 9.0, 0.0, 1.0, 0.1, "", 1.0},
        {60, "Osc3 LFO3 Waveform", "Oscillator 3", 0.0, 0.0, 1.0, 0.001, "", 1.0},
        {4, "Osc1 Volume", "Oscillator 1", 0.7079457843841379, 0.0, 1.0, 0.001, "", 1.0},
        {0, "Oscillator 1 On/Off", "Oscillator 1", 1.0, 0.0, 1.0, 1.0, "", 1.0},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.tag);
        const IParam& p = *plug().GetParam(s.tag);
        EXPECT_STREQ(p.GetNameForHost(), s.name);
        EXPECT_STREQ(p.GetParamGroupForHost(), s.group);
        EXPECT_EQ(p.GetDefault(), s.defaultValue);
        EXPECT_EQ(p.GetMin(), s.min);
        EXPECT_EQ(p.GetMax(), s.max);
        EXPECT_EQ(p.GetStep(), s.step);
        EXPECT_STREQ(p.GetLabelForHost(), s.label);
        EXPECT_EQ(p.GetShape(), s.shape);
    }
}

TEST_F(OscUnitDefinitions, EveryTagOfTheRowsHasAControl)
{
    std::map<int, int> bound;
    for (int o = 0; o < 3; ++o)
        for (const ControlInfo& c : describeControls(g(), row(o)))
            if (c.param >= 0)
                ++bound[c.param];
    for (const auto& [tag, count] : bound)
        EXPECT_TRUE(tag >= 0 && tag <= 65) << tag;
    // Only menus and step buttons set the selectors.
    std::set<int> selectors;
    for (int o = 0; o < 3; ++o)
        for (int tag : {1, 11, 12, 16})
            selectors.insert(rowTag(tag, o));
    // Works both ways: a selector must have no bound control, and every other tag at least one.
    // With 22 tags to a row the selectors are 1, 11, 12, 16, then 23, 33, 34, 38, then 45, 55, 56,
    // 60.
    for (int tag = 0; tag <= 65; ++tag)
        EXPECT_EQ(bound.count(tag) == 0, selectors.count(tag) == 1) << tag;
}

} // namespace
