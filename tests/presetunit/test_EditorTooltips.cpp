/*
 * Compares the tooltips found on editor controls with a second copy of the texts, keyed by
 * parameter tag. The first test matches the editor's table against that copy, and the second
 * attaches hand-made controls to see which source of text wins. The last walks the editor as built
 * and applies the same precedence to its bound controls: table text first, then the parameter's
 * host name. Controls without a parameter keep the text they were given. The tests that need an
 * editor build their own rig, so attached controls and changed tooltips do not reach other tests.
 */
#include "EditorRig.h"
#include "EditorTooltips.h"
#include "IControls.h"
#include "UiControls.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using Access = ZorbVexorTestAccess;

namespace {

// The explanatory texts, written out apart from the editor's table.
const std::map<int, std::string> kExpected{
    {66, "Set how quickly the volume rises to its peak after a note starts."},
    {67, "Set how quickly the volume falls from its peak to the sustain level."},
    {68, "Set the volume level maintained while a note is held."},
    {69, "Set how quickly the volume fades to silence after a note is released."},
    {70, "Scale the volume envelope's attack, decay, and release times together."},
    {71, "Adjust how MIDI note velocity scales the volume envelope level."},
    {72, "Adjust the overall volume level applied by the envelope."},
    {73, "Set how quickly filter modulation rises to its peak after a note starts."},
    {74, "Set how quickly filter modulation falls from its peak to the sustain level."},
    {75, "Set the filter modulation level maintained while a note is held."},
    {76, "Set how quickly filter modulation fades to zero after a note is released."},
    {77, "Scale the filter envelope's attack, decay, and release times together."},
    {78, "Adjust how MIDI note velocity scales the filter envelope level."},
    {79, "Adjust how strongly the filter envelope controls the oscillator filter cutoff."},
    {82, "Adjust the ADSR curve shape. Higher values produce a more linear response."},
    {83, "Adjust the sub-oscillator level to add weight to the low end."},
    {84, "Listen to the sub-oscillator on its own."},
    {85, "Route the sub-oscillator through the Filter FX and Dump/Expand filters."},
    {86, "Apply frequency modulation to the sub-oscillator."},
    {87, "Blend the Click 1 samples to shape each note's attack. Set to zero to turn Click 1 off."},
    {88, "Shift the pitch of the main oscillators and sub-oscillator up or down."},
    {96, "Choose how many unison voices are layered for each oscillator."},
    {97, "Adjust the pitch spread between unison voices for a thicker sound."},
    {98, "Adjust the ring modulation depth for OSC2, using OSC1 as the source."},
    {99, "Adjust the frequency modulation depth using a sine wave at the carrier frequency."},
};

} // namespace

TEST(EditorTooltips, TableHoldsTheTwentyFiveTexts)
{
    std::set<int> tags;
    for (const EditorTooltip& row : editorTooltipTable()) {
        // A failed insert means the tag occurs twice, in which case the later row could hide the
        // earlier one.
        EXPECT_TRUE(tags.insert(row.tag).second) << "tag " << row.tag << " twice";
        const auto expected = kExpected.find(row.tag);
        // The assertion stops the test before an unknown tag leads to dereferencing the end
        // iterator below.
        ASSERT_NE(expected, kExpected.end()) << "tag " << row.tag;
        EXPECT_EQ(row.text, expected->second);
    }
    // The rows are known to be distinct and expected by now, so equal sizes prove that no expected
    // text is absent from the table.
    EXPECT_EQ(tags.size(), kExpected.size());
}

TEST(EditorTooltips, TableTextsWinOverNamesAndBuilderTexts)
{
    EditorRig rig;
    ZorbVexor& plug = rig.plug();
    IGraphics& g = rig.graphics();
    const IBitmap knobImage = g.LoadIBitmap(1, "resources/img/kraxwerke/knobs/KX_ADSR_Volume_Knob_30px.png", 1);
    const IBitmap switchImage = g.LoadIBitmap(2, "resources/img/kraxwerke/buttons/bypass_fx_button.png", 2);
    const IText style;

    // Tags 66 and 83 have a table text, 105 and 137 have only a parameter name, and -1 stands for
    // no parameter. The knob and the caption share tag 66 to show that the text goes to every
    // control of a parameter and not just to the first one found.
    auto* attackKnob = new IKnobMultiControl(&plug, 0, 0, 66, &knobImage);
    auto* attackCaption = new ICaptionControl(&plug, IRECT(0, 0, 40, 12), 66, &style);
    auto* subSwitch = new ISwitchControl(&plug, 0, 0, 83, &switchImage);
    // The one-letter texts play the part of a builder's tooltip. "x" must give way to the table,
    // "y" to the parameter name, and "z" must survive.
    subSwitch->SetTooltip("x");
    auto* distortionKnob = new IKnobMultiControl(&plug, 0, 0, 105, &knobImage);
    auto* bypassSwitch = new ISwitchControl(&plug, 0, 0, 137, &switchImage);
    bypassSwitch->SetTooltip("y");
    auto* unbound = new IContactControl(&plug, 0, 0, -1, &switchImage);
    unbound->SetTooltip("z");
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (IControl* c : {static_cast<IControl*>(attackKnob), static_cast<IControl*>(attackCaption),
                        static_cast<IControl*>(subSwitch), static_cast<IControl*>(distortionKnob),
                        static_cast<IControl*>(bypassSwitch), static_cast<IControl*>(unbound)})
        g.AttachControl(c);

    // The order matters: parameter names are assigned first and the table's texts second, so that
    // the table has the last word. The other way round, tag 66 would end with its parameter name.
    g.AssignParamNameToolTips();
    Access::initTooltips(plug);

    EXPECT_EQ(attackKnob->GetTooltip(), "Set how quickly the volume rises to its peak after a note starts.");
    EXPECT_EQ(attackCaption->GetTooltip(), "Set how quickly the volume rises to its peak after a note starts.");
    EXPECT_EQ(subSwitch->GetTooltip(), "Adjust the sub-oscillator level to add weight to the low end.");
    EXPECT_EQ(distortionKnob->GetTooltip(), "Distortion Amount");
    EXPECT_EQ(bypassSwitch->GetTooltip(), "Bypass All Effect Units");
    EXPECT_EQ(unbound->GetTooltip(), "z");
}

TEST(EditorTooltips, EveryBoundControlOfTheBuiltEditor)
{
    EditorRig rig;
    ZorbVexor& plug = rig.plug();
    IGraphics& g = rig.graphics();
    int bound = 0;
    for (int i = 0; i < g.NControls(); ++i) {
        const IControl* control = g.GetControl(i);
        const int tag = control->ParamIdx();
        // A negative index means the control is bound to no parameter, and GetParam() must not be
        // called with it.
        if (tag < 0)
            continue;
        ++bound;
        const auto expected = kExpected.find(tag);
        // A tag outside the table falls back to the host name, as 105 does with "Distortion
        // Amount" in the test above.
        EXPECT_EQ(control->GetTooltip(),
                  expected != kExpected.end() ? expected->second : std::string(plug.GetParam(tag)->GetNameForHost()))
            << "control " << i << ", tag " << tag;
    }
    // Without this check an editor with no bound controls would pass, since the loop would have
    // compared nothing.
    EXPECT_GT(bound, 0);

    // Controls of no parameter keep their builders' texts.
    std::multiset<std::string> builderTexts;
    for (int i = 0; i < g.NControls(); ++i)
        if (dynamic_cast<const Kraxwerke::IKxTabButton*>(g.GetControl(i)) ||
            dynamic_cast<const IKxFileSelector*>(g.GetControl(i)))
            builderTexts.insert(g.GetControl(i)->GetTooltip());
    // A multiset ignores the order of attachment but counts repeats, so a second button with the
    // same text would fail here, as would an extra tab button or file selector.
    EXPECT_EQ(builderTexts, (std::multiset<std::string>{"Show the synthesis and effects controls.",
                                                        "View the synthesized audio waveform.",
                                                        "Show information about the plug-in and its host.",
                                                        "Load a saved program from a file.",
                                                        "Save the current program to a file."}));
}
