// The three oscillator rows of the synthesis tab, through the real plug-in
// object: where each control stands, what it shows, and what a click, drag,
// entry or menu choice on it changes.

#include "OscRowFixture.h"

#include "PlugRun.h"
#include "WaveFile.h"
#include "WaveformProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace osc;
namespace Tags = Kraxwerke::Synth;

namespace {

// Drives the three oscillator rows through the editor's graphics and compares the outcome with
// kRow1, a table written for oscillator 1. Helpers turn a table row into the rectangle, list id
// and text expected for oscillators 2 and 3, and rowTag does so for the tags. The layout tests
// read controls as they stand; the interaction tests send mouse events, entries and queued menu
// answers, then compare parameter values before and after. Texts and pixels are read after a
// render, so a test that changes a value calls RenderAll before looking at the editor again.
class OscUnits : public OscRowSuite {
protected:
    void SetUp() override
    {
        OscRowSuite::SetUp();
        restart();
    }
};

const IText& styleOf(ZorbVexor& plug, Style style)
{
    const auto styles = Access::textStyles(plug);
    return style == Style::LfoMenu ? *styles[5] : *styles[0];
}

// The rectangle a row of the table gives, for oscillator osc.
IRECT expectedRect(IGraphics& g, const Expected& e, int osc, const IBitmap* picture)
{
    // Rows differ only in their vertical position. The waveform menu, for example, has its top at
    // 124 for oscillator 1 and at 269 for oscillator 2, 145 pixels lower.
    const int dy = kRowHeight * osc;
    const IBitmap track = loadEditorImage(g, kFaderTrackImage);
    // The fader is as wide as its track but only as high as one frame of its own picture, so its
    // size comes from two images. The picture must not be null here.
    if (e.cls == kFader)
        return IRECT(e.left, e.top + dy, e.left + track.W, e.top + dy + picture->FrameHeight());
    if (e.right == 0 && e.image == 0) // the balance text
        return IRECT(e.left, e.top + dy, e.left + track.W, e.bottom + dy);
    // A right edge of 0 in the table means that the size comes from the picture. The height is
    // that of one frame, as a picture may hold several.
    if (e.right == 0)
        return IRECT(e.left, e.top + dy, e.left + picture->W, e.top + dy + picture->FrameHeight());
    return IRECT(e.left, e.top + dy, e.right, e.bottom + dy);
}

// Controls that are none of the three menu types give -1, the same value expectedListId gives for
// them, so the caller can compare every control of a row without sorting out the menus first.
int listIdOf(const IControl& c)
{
    if (auto* m = dynamic_cast<const Kraxwerke::IKxFilterUnitMenu*>(&c))
        return m->getListType();
    if (auto* m = dynamic_cast<const Kraxwerke::IKxWaveformPresetMenu*>(&c))
        return m->getListType();
    if (auto* m = dynamic_cast<const Kraxwerke::IKxLfoSignalTypePresetMenu*>(&c))
        return m->getListType();
    return -1;
}

int expectedListId(const Expected& e, int osc)
{
    if (e.cls == kLfoMenu || e.cls == kWaveMenu)
        return osc;
    // Each oscillator has two filter lists, numbered from 2: 2 and 3 for oscillator 1, 4 and 5 for
    // the second, 6 and 7 for the third. Tag 12 is oscillator 1's right filter, so the right menu
    // gets the odd number.
    if (e.cls == kFilterMenu)
        return 2 + 2 * osc + (e.sets == 12 ? 1 : 0);
    return -1;
}

// The table's text holds for oscillator 1; the exceptions for the other rows are named here. A
// volume of 1.0 reads "0.0dB", and that is the default of oscillators 2 and 3, while oscillator 1
// starts at about 0.708, which is -3 dB.
std::string expectedText(const Expected& e, int osc, int place)
{
    if (osc == 2 && place == kLfoRateLabelPlace)
        return "Freq";
    if (osc > 0 && place == kVolumeCaptionPlace)
        return "0.0dB";
    return e.text;
}

TEST_F(OscUnits, RowsFollowTheTable)
{
    for (int osc = 0; osc < 3; ++osc) {
        SCOPED_TRACE(testing::Message() << "oscillator " << osc + 1);
        const std::vector<int> indices = row(osc);
        // Has to end the test on a mismatch, because the loops below index up to kRowControls.
        ASSERT_EQ(indices.size(), static_cast<std::size_t>(kRowControls));
        // Consecutive in the synthesis list and in attach order.
        for (int k = 1; k < kRowControls; ++k)
            EXPECT_EQ(indices[k], indices[k - 1] + 1);
        const std::vector<ControlInfo> described = describeControls(g(), indices);
        for (int k = 0; k < kRowControls; ++k) {
            SCOPED_TRACE(testing::Message() << "control " << k + 1);
            const Expected& e = kRow1[k];
            const ControlInfo& d = described[static_cast<std::size_t>(k)];
            const IControl& c = *g().GetControl(indices[static_cast<std::size_t>(k)]);
            EXPECT_EQ(d.cls, e.cls);
            EXPECT_EQ(d.param, rowTag(e.param, osc));
            EXPECT_FALSE(d.hidden);
            EXPECT_EQ(listIdOf(c), expectedListId(e, osc));
            const IBitmap* picture = controlImage(c);
            if (e.image != 0) {
                // Ends the test on null: both sameImage and expectedRect dereference the picture
                // of such a row.
                ASSERT_NE(picture, nullptr);
                EXPECT_TRUE(sameImage(*picture, image(e.image))) << "image " << e.image;
            }
            EXPECT_EQ(d.rect, expectedRect(g(), e, osc, picture));
            if (e.style != Style::None) {
                EXPECT_TRUE(sameStyle(c.GetIText(), styleOf(plug(), e.style)));
            }
            EXPECT_EQ(controlText(c), expectedText(e, osc, k));
        }
    }
}

// Literal coordinates, independent of the table and of kRowHeight, so that a mistake in either
// cannot cancel out in expectedRect.
TEST_F(OscUnits, ExamplesOfThePlaces)
{
    EXPECT_EQ(control(1, kOnOffPlace)->GetRECT().L, 78);
    EXPECT_EQ(control(1, kOnOffPlace)->GetRECT().T, 201);
    EXPECT_EQ(control(1, kWaveformMenuPlace)->GetRECT().L, 107);
    EXPECT_EQ(control(1, kWaveformMenuPlace)->GetRECT().T, 269);
    EXPECT_EQ(control(2, kFilterMenuLeftPlace)->GetRECT().L, 254);
    EXPECT_EQ(control(2, kFilterMenuLeftPlace)->GetRECT().T, 455);
    EXPECT_EQ(control(2, kFilterMenuRightPlace)->GetRECT().L, 402);
    EXPECT_EQ(control(2, kFilterMenuRightPlace)->GetRECT().T, 455);
    const IBitmap track = image(kFaderTrackImage);
    // If the image failed to load with a width of 0, the check of the right edges would say
    // nothing about the track.
    ASSERT_GT(track.W, 0);
    for (int osc = 0; osc < 3; ++osc)
        EXPECT_EQ(control(osc, kBalanceTextPlace)->GetRECT().R, 317 + track.W);
}

// The plug-in keeps its own pointers to these controls. Each must be the very object standing in
// the row, or an update through the pointer would not reach what the user sees.
TEST_F(OscUnits, KeptPointers)
{
    for (int osc = 0; osc < 3; ++osc) {
        SCOPED_TRACE(osc);
        EXPECT_EQ(Access::oscWaveformDisplay(plug(), osc), control(osc, kCurvePlace));
        EXPECT_EQ(Access::oscFilterBalanceText(plug(), osc), control(osc, kBalanceTextPlace));
        EXPECT_EQ(Access::oscLfoFreqKnob(plug(), osc), control(osc, kLfoRateKnobPlace));
        EXPECT_EQ(Access::oscFilterMenuLeft(plug(), osc), control(osc, kFilterMenuLeftPlace));
        EXPECT_EQ(Access::oscFilterMenuRight(plug(), osc), control(osc, kFilterMenuRightPlace));
        EXPECT_EQ(Access::oscWaveformMenu(plug(), osc), control(osc, kWaveformMenuPlace));
        EXPECT_EQ(Access::oscLfoSignalMenu(plug(), osc), control(osc, kLfoMenuPlace));
        const auto* curve = dynamic_cast<const IKxCurve*>(control(osc, kCurvePlace));
        ASSERT_NE(curve, nullptr);
        // Compares addresses: the curve draws straight from the plug-in's buffer of 107 points, so
        // new points written there need no copying into the control.
        EXPECT_EQ(curve->getPoints(), Access::oscWaveformGuiData(plug(), osc));
        EXPECT_EQ(curve->getPointCount(), 107);
    }
}

TEST_F(OscUnits, OnOffSwitchesShowTheirState)
{
    for (int osc = 0; osc < 3; ++osc) {
        const IControl* led = control(osc, kOnOffPlace);
        EXPECT_EQ(led->GetValue(), osc == 0 ? 1.0 : 0.0) << osc;
        // Frames count from 1 here: frame 1 is the switch off, frame 2 on. Only oscillator 1
        // starts switched on.
        EXPECT_EQ(controlFrame(*led), osc == 0 ? 2 : 1) << osc;
    }
}

TEST_F(OscUnits, RateCaptionBeforeAndAfterTheStartPreset)
{
    // A fresh object: the rates are program 0's stored 0 until the start
    // preset's tempo sync sets them.
    const std::unique_ptr<ZorbVexor> fresh = makeEditorPlug();
    IGraphics& freshGraphics = *Access::graphics(*fresh);
    const auto rateCaptions = [&] {
        freshGraphics.RenderAll();
        std::vector<std::string> texts;
        for (const ControlInfo& c : describeControls(freshGraphics))
            for (int osc = 0; osc < 3; ++osc)
                if (c.param == rowLfoRate(osc) && c.cls == kKxCaption)
                    texts.push_back(controlText(*freshGraphics.GetControl(c.index)));
        return texts;
    };
    EXPECT_EQ(rateCaptions(), std::vector<std::string>(3, " 0.0Hz"));
    fresh->RestorePreset(0);
    // One cycle per beat at 120 bpm: 120 x 1 / 60 = 2 Hz.
    EXPECT_EQ(rateCaptions(), std::vector<std::string>(3, " 2.0Hz"));
}

// --- Interactions.

// What the interaction of a mouse-handling control of the row is.
std::string interact(IGraphics& g, IControl& c, const Expected& e, int place)
{
    const IRECT& r = c.GetRECT();
    if (e.cls == kKnob) {
        // A knob already at 1.0 cannot go higher, so it is dragged down; otherwise the drag would
        // change nothing and the caller's check would fail. A negative distance is upwards.
        const bool atTop = c.GetValue() >= 1.0;
        dragAt(g, r.MW(), r.MH(), 0, atTop ? 12 : -12);
        return atTop ? "drag down" : "drag up";
    }
    if (e.cls == kSwitch || e.cls == kStep) {
        clickAt(g, r.MW(), r.MH());
        return "click";
    }
    if (e.cls == kFader) {
        // Casting to a reference throws if the control is not a fader, so a wrong table entry
        // cannot go on as a null pointer.
        auto& fader = dynamic_cast<IFaderControl&>(c);
        clickAt(g, r.L + fader.GetLength() * 3 / 4, r.MH());
        return "click at 3/4";
    }
    if (e.cls == kWaveMenu) {
        // The answer is queued before the click at the end of the function opens the menu. The
        // strings are the path: first the submenu, then the entry in it.
        answerMenu(g, {"Basic Waveforms", "07: Sawtooth"});
    } else if (e.cls == kLfoMenu) {
        answerMenu(g, {"Sine (Inverted)"});
    } else if (e.cls == kFilterMenu) {
        answerMenu(g, {"Paul Kellett", "Paul Kellett BP"});
    } else if (e.cls == kCaption || e.cls == kKxCaption) {
        // The cutoff, tag 9, runs from 20 to 20000 Hz, so it needs an entry in hertz; 0.25 would
        // lie below its range. Testing e.param works for all three rows, because the table keeps
        // oscillator 1's tags.
        const char* text = e.param == 9 ? "1000" : place == kSyncCaptionPlace ? "0.7" : "0.25";
        enterValue(g, c, text);
        return std::string("entry ") + text;
    } else {
        // An empty string tells the caller that no interaction is known for this class, which it
        // treats as a failure, so a new kind of mouse control cannot slip through untested.
        return "";
    }
    clickAt(g, r.MW(), r.MH());
    return "menu choice";
}

// For each mouse-handling control in turn: restart, prepare, render, note texts and values,
// interact once, then compare. The list of changed parameters must match exactly, which catches a
// control that sets too much as well as one that sets nothing.
TEST_F(OscUnits, EachControlChangesExactlyItsParameters)
{
    int interactions = 0;
    for (int osc = 0; osc < 3; ++osc) {
        const std::vector<int> indices = row(osc);
        for (int k = 0; k < kRowControls; ++k) {
            IControl& c = *g().GetControl(indices[static_cast<std::size_t>(k)]);
            if (!c.HandlesMouse())
                continue;
            const Expected& e = kRow1[k];
            restart();
            // Unsynced rates, so the rate knobs stay usable.
            for (int o = 0; o < 3; ++o)
                plug().SetParameterFromGUI(rowTag(Tags::kOsc1LfoTempoSync, o), 0.0);
            const int tag = rowTag(e.sets, osc);
            // The previous button stops at the first waveform, so it needs room to step back: 0.5
            // is index 21 of 42.
            if (k == kPrevWaveformPlace)
                plug().SetParameterFromGUI(tag, 0.5);
            g().RenderAll();
            std::vector<std::string> textsBefore;
            for (int idx : indices)
                textsBefore.push_back(controlText(*g().GetControl(idx)));

            // Taken after the preparations above, so that their changes are not counted as the
            // control's own.
            const ParamValues before = paramValues(plug());
            const std::string how = interact(g(), c, e, k);
            ASSERT_FALSE(how.empty()) << "no interaction for control " << k + 1;
            SCOPED_TRACE(testing::Message() << "oscillator " << osc + 1 << ", control " << k + 1 << ", " << how);
            ++interactions;
            std::vector<int> expected = {tag};
            // Choosing a tempo sync also sets the LFO rate. The order matters in this comparison:
            // the rate's tag comes first, as 57 before 59 for oscillator 3.
            if (k == kSyncKnobPlace || k == kSyncCaptionPlace)
                expected = {rowLfoRate(osc), tag};
            EXPECT_EQ(changedParams(before, paramValues(plug())), expected);
            // An answer still waiting would mean that the click never opened the menu it was meant
            // for.
            EXPECT_EQ(g().GetHeadlessPlatform().pendingAnswers(), 0);

            // Whatever shows the tag shows the new value at the next render.
            g().RenderAll();
            for (int m = 0; m < kRowControls; ++m) {
                const Expected& shower = kRow1[m];
                // Uses the tag a control sets, not the one it is bound to, because the menus have
                // no bound parameter. This way a step button is also held to updating the text of
                // the menu beside it.
                const bool shows = (shower.cls == kCaption || shower.cls == kKxCaption || shower.cls == kWaveMenu ||
                                       shower.cls == kLfoMenu || shower.cls == kFilterMenu) &&
                    rowTag(shower.sets, osc) == tag;
                if (shows) {
                    EXPECT_NE(controlText(*g().GetControl(indices[static_cast<std::size_t>(m)])),
                        textsBefore[static_cast<std::size_t>(m)])
                        << "control " << m + 1 << " still shows the old value";
                }
            }
        }
    }
    // Per row: 2 switches, 4 step buttons, 15 knobs, the fader, 4 menus and
    // 15 captions.
    EXPECT_EQ(interactions, 3 * 41);
}

TEST_F(OscUnits, ExamplesOfInteractions)
{
    IControl* volumeKnob = control(0, kVolumeKnobPlace);
    const IRECT& r = volumeKnob->GetRECT();
    // Far more than the knob's travel, to show that the value stops at exactly 1.0.
    dragAt(g(), r.MW(), r.MH(), 0, -400);
    g().RenderAll();
    EXPECT_EQ(plug().GetParam(Tags::kOscVolume1)->Value(), 1.0);
    EXPECT_EQ(controlText(*control(0, kVolumeCaptionPlace)), "0.0dB");

    // Sync index 6 is 2x: 120 bpm x 2 / 60 / 20 Hz.
    enterValue(g(), *control(0, kSyncCaptionPlace), "0.7");
    g().RenderAll();
    // The parameter holds the rate as a fraction of 20 Hz, so 4 Hz is stored as 0.2 and the
    // caption turns it back into hertz.
    EXPECT_DOUBLE_EQ(plug().GetParam(Tags::kOscModFrequency1)->Value(), 0.2);
    EXPECT_EQ(controlText(*control(0, kLfoRateCaptionPlace)), " 4.0Hz");
}

TEST_F(OscUnits, StepButtons)
{
    // Oscillator 2's right filter at the last type wraps to the first.
    plug().SetParameterFromGUI(34, 1.0);
    clickControl(g(), *control(1, kFilterStepRightPlace));
    EXPECT_EQ(plug().GetParam(34)->Value(), 0.0);
    // The choice has to arrive in the current program's stored field too, not only in the
    // plug-in's parameter.
    EXPECT_EQ(*Access::program(plug()).getParamField(34), 0.0);
    g().RenderAll();
    EXPECT_EQ(controlText(*control(1, kFilterMenuRightPlace)), "PK LP");

    // The waveform buttons stop at the ends.
    plug().SetParameterFromGUI(1, 1.0);
    // Noted after the value is set to the end of the range, so that an empty list of changes means
    // the button itself did nothing.
    ParamValues before = paramValues(plug());
    clickControl(g(), *control(0, kNextWaveformPlace));
    EXPECT_EQ(changedParams(before, paramValues(plug())), std::vector<int>{});
    plug().SetParameterFromGUI(1, 0.0);
    before = paramValues(plug());
    clickControl(g(), *control(0, kPrevWaveformPlace));
    EXPECT_EQ(changedParams(before, paramValues(plug())), std::vector<int>{});

    // The right button steps ten, up to the last.
    plug().SetParameterFromGUI(45, 35.0 / 42.0);
    // Index 35 plus 10 would be 45, past the last index 42, so the step ends at 42 / 42 = 1.0. Tag
    // 45 is oscillator 3's waveform.
    clickControl(g(), *control(2, kNextWaveformPlace), rightButton());
    EXPECT_EQ(plug().GetParam(45)->Value(), 1.0);

    // Pressed from mouse down to mouse up.
    IControl* step = control(0, kFilterStepLeftPlace);
    const IRECT& r = step->GetRECT();
    // Down and up are sent separately, since a whole click would already have released the button
    // before its frame could be read.
    g().OnMouseDown(r.MW(), r.MH(), leftButton());
    EXPECT_EQ(controlFrame(*step), 2);
    g().OnMouseUp(r.MW(), r.MH(), leftButton());
    EXPECT_EQ(controlFrame(*step), 1);
}

TEST_F(OscUnits, MouseReachesTheRightControl)
{
    // The "LFO Mode" text covers the menu's top, but takes no mouse.
    EXPECT_EQ(g().GetControl(g().GetMouseControlIdx(170, 166)), control(0, kLfoMenuPlace));
    // Queued before the click, so that the menu closes without a choice and only its contents are
    // examined.
    g().GetHeadlessPlatform().dismissMenu();
    clickAt(g(), 170, 166);
    const auto menus = g().GetHeadlessPlatform().calls(HeadlessPlatform::CallKind::Menu);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].menu.size(), 5u);
    EXPECT_EQ(menus[0].menu[4].text, "Sine (Inverted)");

    // Program 0's tempo syncs grey the LFO rate knobs, which then take no
    // mouse.
    for (int tag : {Tags::kOsc1LfoTempoSync, Tags::kOsc2LfoTempoSync, Tags::kOsc3LfoTempoSync})
        plug().SetParameterFromGUI(tag, 0.0);
    for (int osc = 0; osc < 3; ++osc)
        for (int idx : row(osc)) {
            const IControl* c = g().GetControl(idx);
            if (!c->HandlesMouse())
                continue;
            const IRECT& r = c->GetRECT();
            // The hit test at a control's centre must return that control; another index would
            // mean that something lying over it takes the mouse.
            EXPECT_EQ(g().GetMouseControlIdx(r.MW(), r.MH()), idx) << "oscillator " << osc + 1 << ", " << idx;
        }
    plug().RestorePreset(0);
}

TEST_F(OscUnits, Tooltips)
{
    const std::vector<ControlInfo> row2 = describeControls(g(), row(1));
    EXPECT_EQ(row2[kLfoRateKnobPlace].tooltip, "Osc2 LFO2 Freq.");
    EXPECT_EQ(row2[kLfoRateCaptionPlace].tooltip, "Osc2 LFO2 Freq.");
    for (int osc = 0; osc < 3; ++osc) {
        const std::vector<ControlInfo> described = describeControls(g(), row(osc));
        for (int k = 0; k < kRowControls; ++k) {
            const ControlInfo& d = described[static_cast<std::size_t>(k)];
            SCOPED_TRACE(testing::Message() << "oscillator " << osc + 1 << ", control " << k + 1);
            if (d.param >= 0) {
                EXPECT_EQ(d.tooltip, plug().GetParam(d.param)->GetNameForHost());
            } else if (d.cls == kText || d.cls == kBitmap || d.cls == kCurve) {
                EXPECT_EQ(d.tooltip, "");
            }
        }
        EXPECT_EQ(described[kWaveformMenuPlace].tooltip, "Choose the waveform used by this oscillator.");
        EXPECT_EQ(described[kLfoMenuPlace].tooltip, "Choose the low-frequency oscillator (LFO) waveform and mode.");
        EXPECT_EQ(described[kFilterMenuLeftPlace].tooltip,
            "Choose the filter model for this oscillator's left filter.");
        EXPECT_EQ(described[kFilterMenuRightPlace].tooltip,
            "Choose the filter model for this oscillator's right filter.");
        EXPECT_EQ(described[kFilterStepLeftPlace].tooltip, "Select Next Filter");
        EXPECT_EQ(described[kFilterStepRightPlace].tooltip, "Select Next Filter");
        EXPECT_EQ(described[kPrevWaveformPlace].tooltip, osc == 0 ? "Select Previous Waveform" : "Previous Waveform");
        EXPECT_EQ(described[kNextWaveformPlace].tooltip, osc == 0 ? "Select Next Waveform" : "Next Waveform");
    }

    const IRECT& r = control(2, kWaveformMenuPlace)->GetRECT();
    g().OnMouseOver(r.MW(), r.MH(), IMouseMod());
    const auto shown = g().GetHeadlessPlatform().calls(HeadlessPlatform::CallKind::TooltipShow);
    // Ends the test when nothing was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "Choose the waveform used by this oscillator.");
    g().OnMouseOut();
}

// --- Render.

std::string outputFolder()
{
    return ZV_OSC_OUTPUT_DIR;
}

// Reads the surface as last drawn; after a change the caller has to render first.
lice::Color centrePixel(IGraphics& g, const IControl& c)
{
    const IRECT& r = c.GetRECT();
    return g.GetSurface().pixel(r.MW(), r.MH());
}

TEST_F(OscUnits, Render)
{
    ASSERT_TRUE(saveRender(g(), outputFolder(), "OscUnits"));

    EXPECT_NE(centrePixel(g(), *control(0, kOnOffPlace)), centrePixel(g(), *control(1, kOnOffPlace)));
    // Switches oscillator 2 on. Both switches then show the same frame, so their centre pixels,
    // different before, must agree.
    clickControl(g(), *control(1, kOnOffPlace));
    g().RenderAll();
    EXPECT_EQ(centrePixel(g(), *control(0, kOnOffPlace)), centrePixel(g(), *control(1, kOnOffPlace)));

    // Program 0's sine waves: each curve's white pixels reach from the upper
    // half of its picture into the lower half, not a flat line at mid-height.
    for (int osc = 0; osc < 3; ++osc) {
        const IRECT& r = control(osc, kCurvePlace)->GetRECT();
        std::set<int> rows;
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x) {
                const lice::Color p = g().GetSurface().pixel(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200)
                    rows.insert(y);
            }
        ASSERT_FALSE(rows.empty()) << osc;
        const int quarter = (r.B - r.T) / 4;
        // The set is sorted, so its first element is the topmost white line and its last the
        // lowest. The wave must reach into the top quarter and into the bottom quarter of the
        // picture.
        EXPECT_LE(*rows.begin(), r.T + quarter) << osc;
        EXPECT_GE(*rows.rbegin(), r.B - quarter) << osc;
    }
}

// --- A user waveform.

std::string writeSineCycle(const std::string& path, int length)
{
    std::vector<double> cycle(static_cast<std::size_t>(length));
    // Dividing by length, not length - 1, leaves out the point that would repeat the first one, so
    // the cycle joins its own start without a doubled sample.
    for (int i = 0; i < length; ++i)
        cycle[static_cast<std::size_t>(i)] = std::sin(2.0 * M_PI * i / length);
    Kraxwerke::WaveFile file(path, 1);
    file.setData(cycle.data(), length);
    EXPECT_TRUE(file.saveData());
    return path;
}

// Follows a loaded file to the screen: select User1, load the file, run one audio block, compare
// the points with the provider's, then look at the pixels.
TEST_F(OscUnits, UserWaveformReachesThePicture)
{
    answerMenu(g(), {"Custom waveforms", "28: User1"});
    clickControl(g(), *control(0, kWaveformMenuPlace));
    // Entry 28 is index 27, counted from 0, and the last index is 42.
    ASSERT_EQ(plug().GetParam(Tags::kOscWaveform1)->GetNormalized(), 27.0 / 42.0);

    const std::string path = writeSineCycle(outputFolder() + "/one_sine_cycle.wav", 600);
    plug().LoadWaveform(path);
    IControl* picture = control(0, kCurvePlace);
    // Cleared after loading, so that the dirty mark checked below can only come from what follows,
    // the processed block.
    picture->SetClean();
    PlugRun run(plug(), 32);
    run.block();
    EXPECT_TRUE(picture->IsDirty());

    std::array<double, 107> expected{};
    Kraxwerke::WaveformProvider& provider = Access::waveforms(plug());
    const double selection = *Access::program(plug()).getParamField(Tags::kOscWaveform1);
    // The stored phase is centred on 0.5, which gives a shift of 0 here. The provider has to get
    // the same shift as the plug-in used, as the points are compared exactly.
    const double phase = *Access::program(plug()).getParamField(Tags::kOscPhase1) - 0.5;
    provider.updateGUIData(selection, phase, expected.data(), 107);
    const double* shown = Access::oscWaveformGuiData(plug(), 0);
    for (int k = 0; k < 107; ++k)
        EXPECT_EQ(shown[k], expected[static_cast<std::size_t>(k)]) << k;

    g().RenderAll();
    const IRECT& r = picture->GetRECT();
    std::set<int> rows;
    for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x) {
            const lice::Color p = g().GetSurface().pixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200)
                rows.insert(y);
        }
    // The points were compared only with the provider's own output. This shows that a real wave
    // was drawn: a flat line would fill just a few pixel rows.
    EXPECT_GT(rows.size(), 30u);
}

} // namespace
