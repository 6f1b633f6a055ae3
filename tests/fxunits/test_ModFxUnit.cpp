// The modulation effect unit through the real plug-in object.

#include "FxUnitsFixture.h"

#include <gtest/gtest.h>

using namespace fx;

namespace {

class ModFxUnit : public FxUnitSuite {
protected:
    void SetUp() override
    {
        FxUnitSuite::SetUp();
        restart();
    }
};

TEST_F(ModFxUnit, Layout)
{
    checkLayout(g(), plug(), kModFx);

    // The sync button is centred under the ring rate knob, the half
    // truncated toward zero.
    const IBitmap button = image(1034);
    const IBitmap knob = image(3034);
    EXPECT_EQ(control(kModFx, kSyncButton)->GetRECT().L, 958 - (button.W - knob.W) / 2);
    EXPECT_EQ(button.W, 48);
    EXPECT_EQ(knob.W, 30);

    const auto kept = Access::effectUnitControls(plug());
    EXPECT_EQ(kept[5], control(kModFx, kRingWaveformText));
    EXPECT_EQ(kept[6], control(kModFx, kPhaserRateKnob));
}

TEST_F(ModFxUnit, ValuesAfterTheStartPreset)
{
    checkValuesAfterStart(g(), plug(), kModFx);
    EXPECT_EQ(control(kModFx, kModSwitch)->GetValue(), 0.0);
}

TEST_F(ModFxUnit, EachControlChangesExactlyItsParameters)
{
    int interactions = 0;
    checkInteractions(g(), plug(), kModFx, interactions);
    // 7 knobs, the switch and 6 captions; the sync button has its own suite.
    EXPECT_EQ(interactions, 14);
}

TEST_F(ModFxUnit, StepKnobsShowTheNearestFrame)
{
    struct Case {
        int place, tag;
        double value;
        int frame;
    };
    // round(v (N - 1)) + 1 of the 5-frame waveform and 10-frame sync knobs.
    const Case cases[] = {
        {17, Tags::kRingModulationWaveForm, 0.2, 2},
        {17, Tags::kRingModulationWaveForm, 0.65, 4},
        {18, Tags::kPhaserTempoSync, 0.5, 6},
        {18, Tags::kPhaserTempoSync, 1.0, 10},
    };
    for (const Case& c : cases) {
        plug().SetParameterFromGUI(c.tag, c.value);
        EXPECT_EQ(controlFrame(*control(kModFx, c.place)), c.frame) << c.tag << " at " << c.value;
    }
}

TEST_F(ModFxUnit, MouseReachesEveryControl)
{
    checkMouseReachesEveryControl(g(), plug(), kModFx);
}

TEST_F(ModFxUnit, Tooltips)
{
    checkTooltips(g(), plug(), kModFx);

    HeadlessPlatform& platform = g().GetHeadlessPlatform();
    const IRECT& r = control(kModFx, kSyncButton)->GetRECT();
    g().OnMouseOver(r.MW(), r.MH(), IMouseMod());
    EXPECT_TRUE(platform.calls(HeadlessPlatform::CallKind::TooltipShow).empty());
    g().OnMouseOut();
}

} // namespace
