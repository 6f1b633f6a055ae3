// The distortion unit's builder: its 34 controls, their places and bindings,
// the kept pointers, the parameters and the display arrays, and what its
// buttons and switches write.

#include "CurveRig.h"
#include "DistortionFixture.h"
#include "IKxDistoPresetMenu.h"
#include "ParameterTags.h"
#include "Surface.h"
#include "ZorbVexorControls.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <typeinfo>

using namespace Kraxwerke;
using Call = HeadlessPlatform::CallKind;

namespace {

// Each kind stands for exactly one control class, matched in isKind.
enum class Kind { CurveEditor, TypeMenu, Text, Caption, Switch, Knob, ModeSwitch, RestoreButton };

// One control as the unit's layout places it: the class, the rectangle for
// texts or the top left corner and picture for bitmap controls, the tag, and
// the text a text starts with.
struct Expected {
    Kind kind;
    IRECT rect; // texts: the rectangle; pictures: x and y in L and T
    // The parameter the control itself is bound to. Mode switches carry kNone here although their
    // clicks do write a parameter.
    int tag;
    const char* image; // below the image folder; null for texts
    // Needed to load the picture, since the control is as high as one frame and not as the whole
    // strip.
    int frames;
    // Null where no text is compared, which includes the captions, as they are not text controls
    // of the plain kind.
    const char* text;
};

// The same value ParamIdx gives for a control without a parameter, so the two can be compared
// directly.
constexpr int kNone = -1;

// Transcribed from the unit's layout, with the positions its formulas give
// for the delivered pictures. The value captions read as factory program 0
// leaves them; the builders' own texts are checked before any change.
const Expected kLayout[] = {
    { Kind::CurveEditor, { 871, 385, 0, 0 }, kNone, "displays/disto_curve_display.png", 1, nullptr },
    { Kind::CurveEditor, { 690, 385, 0, 0 }, kNone, "displays/disto_preview_display.png", 1, nullptr },
    { Kind::Text, { 878, 530, 1006, 546 }, kNone, nullptr, 0, "Distortion Curve" },
    { Kind::Text, { 691, 450, 820, 466 }, kNone, nullptr, 0, "Curve Preview" },
    { Kind::Text, { 691, 465, 820, 481 }, kNone, nullptr, 0, "[cosine interpolation]" },
    { Kind::TypeMenu, { 862, 363, 0, 0 }, kNone, "displays/disto_name_display.png", 1, nullptr },
    { Kind::Text, { 819, 474, 879, 490 }, kNone, nullptr, 0, "Amount" },
    { Kind::Caption, { 819, 529, 879, 545 }, 105, nullptr, 0, nullptr },
    { Kind::Text, { 679, 485, 739, 501 }, kNone, nullptr, 0, "BitCrash" },
    { Kind::Text, { 679, 529, 739, 545 }, kNone, nullptr, 0, "64.0bit" },
    { Kind::Text, { 723, 485, 783, 501 }, kNone, nullptr, 0, "SmpRate" },
    { Kind::Text, { 723, 529, 783, 545 }, kNone, nullptr, 0, "44100Hz" },
    { Kind::Text, { 767, 485, 827, 501 }, kNone, nullptr, 0, "Gate" },
    { Kind::Text, { 767, 529, 827, 545 }, kNone, nullptr, 0, "-oodB" },
    { Kind::Switch, { 692, 347, 0, 0 }, 104, "switches/KX_on_off_20px.png", 2, nullptr },
    { Kind::Knob, { 829, 489, 0, 0 }, 105, "knobs/KX_Disto_Knob_40px.png", 128, nullptr },
    { Kind::ModeSwitch, { 842, 363, 0, 0 }, kNone, "buttons/prev_button.png", 2, nullptr },
    { Kind::ModeSwitch, { 1022, 363, 0, 0 }, kNone, "buttons/next_button.png", 2, nullptr },
    { Kind::ModeSwitch, { 822, 408, 0, 0 }, kNone, "buttons/interp_mode_button.png", 2, nullptr },
    { Kind::Switch, { 822, 387, 0, 0 }, 107, "buttons/disto_mode_button_3_states.png", 3, nullptr },
    { Kind::RestoreButton, { 822, 429, 0, 0 }, kNone, "buttons/restore_on_off_48x40.png", 2, nullptr },
    { Kind::Knob, { 694, 499, 0, 0 }, 114, "knobs/KX_Disto_BitCrash_30px.png", 128, nullptr },
    { Kind::Knob, { 738, 499, 0, 0 }, 115, "knobs/KX_Disto_SmpRate_30px.png", 128, nullptr },
    { Kind::Knob, { 782, 499, 0, 0 }, 116, "knobs/KX_Disto_Gate_30px.png", 128, nullptr },
    { Kind::Text, { 1005, 474, 1065, 490 }, kNone, nullptr, 0, "Amount" },
    { Kind::Knob, { 1015, 489, 0, 0 }, 109, "knobs/KX_Disto_Knob_40px.png", 128, nullptr },
    { Kind::Caption, { 1005, 529, 1065, 545 }, 109, nullptr, 0, nullptr },
    { Kind::Switch, { 1014, 408, 0, 0 }, 110, "buttons/invert_button_48x40.png", 2, nullptr },
    { Kind::ModeSwitch, { 1014, 387, 0, 0 }, kNone, "buttons/mode_button.png", 2, nullptr },
    { Kind::Switch, { 1014, 429, 0, 0 }, 113, "buttons/signal_pos_neg_both_48x60.png", 3, nullptr },
    { Kind::Text, { 1064, 474, 1124, 490 }, kNone, nullptr, 0, "Shape" },
    { Kind::Knob, { 1074, 489, 0, 0 }, 111, "knobs/KX_DynShaper_Type_3_states_40px.png", 3, nullptr },
    { Kind::Text, { 1064, 529, 1124, 545 }, kNone, nullptr, 0, "Sine" },
    { Kind::Text, { 872, 508, 1001, 524 }, kNone, nullptr, 0, "Shaper" },
};

bool isKind(IControl& control, Kind kind)
{
    // Taken through a reference, typeid gives the object's real class. The match is exact: a class
    // derived from the expected one fails, where a dynamic_cast would let it through.
    const std::type_info& type = typeid(control);
    switch (kind) {
    case Kind::CurveEditor:
        return type == typeid(IKxDistortionCurveEditor);
    case Kind::TypeMenu:
        return type == typeid(IKxDistoPresetMenu);
    case Kind::Text:
        return type == typeid(ITextControl);
    case Kind::Caption:
        return type == typeid(ICaptionControl);
    case Kind::Switch:
        return type == typeid(ISwitchControl);
    case Kind::Knob:
        return type == typeid(IKnobMultiControl);
    case Kind::ModeSwitch:
        return type == typeid(IKxModeSwitch);
    case Kind::RestoreButton:
        return type == typeid(IKxRestoreCurveButton);
    }
    // Reached just for a value outside the enum, since each case above returns.
    return false;
}

class DistoUnit : public testing::Test {
protected:
    // The unit's controls, found from the curve editor's place in the
    // synthesis tab's list.
    IControl& control(int row) { return rig.unitControl(row); }
    // Rows 17 and 16 are the next and previous buttons. The cast to a reference throws if the
    // layout puts another class there.
    IKxModeSwitch& typeButton(bool next) { return dynamic_cast<IKxModeSwitch&>(control(next ? 17 : 16)); }
    double param(int tag) { return rig.plug().GetParam(tag)->Value(); }
    void setParam(int tag, double v) { rig.plug().SetParameterFromGUI(tag, v); }
    void clickOn(IControl& c, bool right = false)
    {
        // Clicks the middle of the control, with either the left or the right button, so the
        // layout can move without touching the tests.
        const IRECT r = c.GetRECT();
        rig.click(r.MW(), r.MH(), IMouseMod(!right, right));
    }

    CurveRig rig;
};

} // namespace

TEST_F(DistoUnit, ControlsInLayoutOrder)
{
    // A negative start means that the unit was not found in the list, and no row could then be
    // looked up.
    ASSERT_GE(rig.unitStart(), 0);
    for (int row = 0; row < 34; ++row) {
        // Failure messages count the controls from 1, while the rows in the table count from 0.
        SCOPED_TRACE("control " + std::to_string(row + 1));
        const Expected& e = kLayout[row];
        IControl& c = control(row);
        EXPECT_TRUE(isKind(c, e.kind)) << typeid(c).name();
        EXPECT_EQ(c.ParamIdx(), e.tag);
        IRECT rect = e.rect;
        if (e.image) {
            // The picture is loaded by its path just to learn its size. The expected rectangle
            // then runs from the table's corner over the full width and one frame's height.
            const IBitmap picture
                = rig.graphics().LoadIBitmap(0, (std::string("resources/img/kraxwerke/") + e.image).c_str(), e.frames);
            ASSERT_FALSE(picture.Empty());
            rect = IRECT(e.rect.L, e.rect.T, e.rect.L + picture.W, e.rect.T + picture.FrameHeight());
        }
        EXPECT_EQ(c.GetRECT(), rect);
        if (e.text) {
            // Safe to cast by reference because each row with a text is of kind Text, and a wrong
            // class would throw and fail the test.
            EXPECT_EQ(dynamic_cast<ITextControl&>(c).GetText(), e.text);
        }
    }
}

TEST_F(DistoUnit, KeptControlsAndTheirLink)
{
    ZorbVexor& p = rig.plug();
    EXPECT_EQ(Access::distoCurveEditor(p), &control(0));
    EXPECT_EQ(Access::distoCurvePreview(p), &control(1));
    // Casting to the base class first makes both sides pointers of the same type to the same base
    // object.
    EXPECT_EQ(static_cast<IControl*>(Access::distoTypeMenu(p)), &control(5));
    // The rows of the interpolation, bit depth, sample rate, gate, shape and shaper mode texts, in
    // the order in which distoTexts returns them.
    const std::array<int, 6> textRows = { 4, 9, 11, 13, 32, 33 };
    const auto texts = Access::distoTexts(p);
    for (std::size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(static_cast<IControl*>(texts[k]), &control(textRows[k])) << k;

    EXPECT_TRUE(rig.editor().isHighlightEnabled());
    // The link goes one way, from the editor to the preview. The preview has neither a link nor a
    // highlight of its own.
    EXPECT_EQ(rig.editor().getLinkedControl(), &rig.preview());
    EXPECT_FALSE(rig.preview().isHighlightEnabled());
    EXPECT_EQ(rig.preview().getLinkedControl(), nullptr);
    // The point counts match the lengths of the display arrays, 128 for a curve and 120 for a
    // wave.
    EXPECT_EQ(rig.editor().getNumPoints(), 128);
    EXPECT_EQ(rig.preview().getNumPoints(), 120);

    // An empty string is a real expectation here: the previous, next and shaper mode buttons must
    // have no tooltip.
    const struct {
        int row;
        const char* tooltip;
    } tooltips[] = {
        { 0, "Drag to draw the distortion curve. Right-click for curve editing options." },
        { 1, "Preview how distortion or dynamic shaping affects a test sine wave." },
        { 5, "Choose a built-in distortion curve preset." },
        { 16, "" },
        { 17, "" },
        { 18, "Choose how values between distortion curve points are calculated." },
        { 20, "Restore the original version of the selected distortion curve." },
        { 28, "" },
        { 23, "Noise-Gate Level" },
        { 14, "Distortion Unit On/Off" },
        { 7, "Distortion Amount" },
    };
    for (const auto& row : tooltips)
        EXPECT_EQ(control(row.row).GetTooltip(), row.tooltip) << row.row + 1;
}

TEST_F(DistoUnit, HoverShowsTooltips)
{
    // Row 23 is a knob with a parameter of its own and row 18 a mode switch without one, so both
    // ways to a tooltip are covered.
    for (const int row : { 23, 18 }) {
        // The log is emptied so that a tooltip found below must come from this hover.
        rig.platform().clearLog();
        const IRECT r = control(row).GetRECT();
        rig.graphics().OnMouseOver(r.MW(), r.MH(), IMouseMod());
        const auto shown = rig.platform().calls(Call::TooltipShow);
        ASSERT_FALSE(shown.empty()) << row + 1;
        EXPECT_EQ(shown.back().text,
            row == 23 ? "Noise-Gate Level" : "Choose how values between distortion curve points are calculated.");
        // Moves the mouse away from the control, so the next round starts outside any of the two.
        rig.graphics().OnMouseOver(5, 5, IMouseMod());
    }
}

TEST_F(DistoUnit, TextsAndArraysBeforeAnyChange)
{
    // A plug-in of its own, because the rig's texts have already been changed by factory program
    // 0.
    const std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, false));
    // The texts as the builder sets them, in the order of distoTexts. They differ from the later
    // ones, as in "64 bit" against "64.0bit".
    const char* initial[] = { "interpolation", "64 bit", "44100 Hz", "-oo dB", "shape", "shaper mode" };
    const auto texts = Access::distoTexts(*plug);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ASSERT_NE(texts[k], nullptr);
        EXPECT_EQ(texts[k]->GetText(), initial[k]);
    }

    // A separate unit, freshly initialised, computes the expected arrays. The comparison is exact,
    // so the builder must have filled the display arrays from a unit in the same starting state.
    DistoFxUnit twin;
    twin.init();
    double curve[128], wave[120], shaperCurve[128], shaperWave[120];
    twin.updateDynShaperGuiData(shaperCurve, 128, shaperWave, 120);
    twin.updateDistoGuiData(curve, 128, wave, 120);
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(Access::distoCurveGuiArray(*plug)[i], curve[i]) << i;
        ASSERT_EQ(Access::dynShaperCurveGuiArray(*plug)[i], shaperCurve[i]) << i;
    }
    for (int i = 0; i < 120; ++i) {
        ASSERT_EQ(Access::distoPreviewGuiArray(*plug)[i], wave[i]) << i;
        ASSERT_EQ(Access::dynShaperPreviewGuiArray(*plug)[i], shaperWave[i]) << i;
    }
}

TEST_F(DistoUnit, ParameterRows)
{
    ZorbVexor* plug = &rig.plug();
    constexpr double kThird = 1.0 / 3.0;
    // On/off parameters have a step of 1 and the three-position ones a step of a third. The others
    // use 0.001, among them 108 and 112, which their buttons move in larger steps.
    const struct {
        int tag;
        const char* name;
        double defaultValue, step;
    } rows[] = {
        { 104, "Distortion Unit On/Off", 1.0, 1.0 },
        { 105, "Distortion Amount", 0.0, 0.001 },
        { 106, "Distortion Type", 0.0, 0.001 },
        { 107, "Distortion Mode", 0.5, kThird },
        { 108, "Distortion Curve Interpolation", 1.0, 0.001 },
        { 109, "Dynamic Shaper Amount", 0.0, 0.001 },
        { 110, "Dynamic Shaper Invert Shape", 0.0, 1.0 },
        { 111, "Dynamic Shaper Waveform", 0.0, kThird },
        { 112, "Dynamic Shaper Mode", 0.0, 0.001 },
        { 113, "Dynamic Shaper Polarity", 0.0, kThird },
        { 114, "Bit-Crash Quantization", 1.0, 0.001 },
        { 115, "Sample-Rate Reduction", 1.0, 0.001 },
        { 116, "Noise-Gate Level", 0.0, 0.001 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const IParam* param = plug->GetParam(row.tag);
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(param, nullptr);
        EXPECT_STREQ(param->GetNameForHost(), row.name);
        // Defaults, limits and steps are compared exactly, so a value that is merely close fails.
        EXPECT_EQ(param->GetDefault(), row.defaultValue);
        EXPECT_EQ(param->GetMin(), 0.0);
        EXPECT_EQ(param->GetMax(), 1.0);
        EXPECT_EQ(param->GetStep(), row.step);
        EXPECT_STREQ(param->GetLabelForHost(), "");
        EXPECT_STREQ(param->GetParamGroupForHost(), "Distortion/Dynamic Shaper");
        EXPECT_EQ(param->GetShape(), 1.0);
    }
}

TEST_F(DistoUnit, SwitchesAndButtonsStep)
{
    // The values expected after each click, starting from 0. Three positions lie at 0, 0.5 and 1,
    // four at multiples of a third, and the last click of each row checks the wrap back to 0.
    const struct {
        int row;
        int tag;
        std::vector<double> steps;
    } rows[] = {
        { 19, 107, { 0.5, 1.0, 0.0 } },
        { 29, 113, { 0.5, 1.0, 0.0 } },
        { 18, 108, { 0.5, 1.0, 0.0 } },
        { 28, 112, { 1.0 / 3, 2.0 / 3, 1.0, 0.0 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        setParam(row.tag, 0.0);
        // setParam writes the plug-in's side. This call brings the controls to the same 0, so both
        // start a row from one position.
        rig.graphics().SetParameterFromPlug(row.tag, 0.0, true);
        for (const double expected : row.steps) {
            clickOn(control(row.row));
            EXPECT_NEAR(param(row.tag), expected, 1e-12);
        }
        // The second press of a double click is one more click.
        setParam(row.tag, 0.0);
        rig.graphics().SetParameterFromPlug(row.tag, 0.0, true);
        const IRECT r = control(row.row).GetRECT();
        rig.click(r.MW(), r.MH());
        // A double click reaches the control as an ordinary click followed by this call. The value
        // must then be the second step: tag 107 goes from 0 to 0.5 and on to 1.
        rig.graphics().OnMouseDblClick(r.MW(), r.MH(), IMouseMod(true));
        rig.release(r.MW(), r.MH());
        EXPECT_NEAR(param(row.tag), row.steps[1], 1e-12);
    }
}

TEST_F(DistoUnit, TypeButtonsStopAtTheLastType)
{
    // A left click moves by one type and a right click jumps to the end, 35 to 41 or 5 to 0. Type
    // 42 lies past the buttons' last type: going forward leaves it where it is, and going back
    // leads to 41.
    const struct {
        int start;
        bool next, right;
        int result;
    } rows[] = {
        { 40, true, false, 41 },
        { 41, true, false, 41 },
        { 35, true, true, 41 },
        { 42, true, false, 42 },
        { 42, true, true, 42 },
        { 42, false, false, 41 },
        { 5, false, true, 0 },
        { 0, false, false, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + (row.next ? " next" : " previous") + (row.right ? " right" : ""));
        // Sets the start directly, since the next button could not reach 42 by itself.
        setParam(Synth::kDistortionType, row.start / 42.0);
        clickOn(typeButton(row.next), row.right);
        EXPECT_EQ(param(Synth::kDistortionType), row.result / 42.0);
    }

    // A 43-position switch without the cap steps on to the top position.
    const IBitmap next = rig.graphics().LoadIBitmap(1022, "resources/img/kraxwerke/buttons/next_button.png", 2);
    // Built with 43 positions on the same parameter, to show that stopping at 41 belongs to the
    // unit's button and not to the switch class.
    auto* plain = new IKxModeSwitch(&rig.plug(), 100, 100, -1, Synth::kDistortionType, 43,
        *Access::program(rig.plug()).getParamField(Synth::kDistortionType), &next, false, kKxSwitchUp, "");
    rig.graphics().AttachControl(plain);
    setParam(Synth::kDistortionType, 41 / 42.0);
    clickOn(*plain);
    // One step from 41 gives 42 / 42, the top of the range.
    EXPECT_EQ(param(Synth::kDistortionType), 1.0);
}

TEST_F(DistoUnit, RestoreReturnsTheTypesCurve)
{
    // A type other than 0 shows that the button brings back the selected type's curve and not
    // simply the linear one.
    setParam(Synth::kDistortionType, 9 / 42.0);
    const IRECT area = rig.editor().getCurveArea();
    rig.click(area.L + 30, area.T);
    rig.tick();
    auto reference = makeDistortion();
    // Copies the 512 values of type 9 from a separate distortion, which the drawing in the rig
    // can't have touched.
    const std::vector<double> table(reference->getData(9), reference->getData(9) + 512);
    // Makes sure the drawing did change the curve, or the restore would prove nothing.
    ASSERT_NE(rig.displayCurve(), table);
    clickOn(control(20));
    EXPECT_EQ(rig.displayCurve(), table);
    // The audio copy must follow the display copy, as the button acts on both.
    EXPECT_EQ(rig.audioCurve(), table);
}

TEST_F(DistoUnit, RenderedUnit)
{
    const IRECT area = rig.editor().getCurveArea();
    // Draws a level line by pressing at column 20 and dragging one column at a time to column 100,
    // so no column is skipped. Row 32 stands for +0.5: with +1 at the top edge, 32 pixels make up
    // half a unit.
    rig.press(area.L + 20, area.T + 32);
    for (int x = area.L + 21; x <= area.L + 100; ++x)
        rig.drag(x, area.T + 32);
    rig.release(area.L + 100, area.T + 32);
    // Lets the edit reach the plug-in and the display before the picture is rendered.
    rig.tick();
    lice::Surface full;
    rig.graphics().RenderAllTo(full);
    // Does nothing when the folder is already there, so repeated runs work.
    std::filesystem::create_directories(ZV_TEST_ARTEFACTS);
    const std::string path = std::string(ZV_TEST_ARTEFACTS) + "/disto_unit.png";
    // The picture is saved before the pixels are checked, so it can be looked at when a check
    // below fails.
    ASSERT_TRUE(rig.graphics().SavePng(path));
    // The drawn stretch at curve value +0.5 is the brightest in its columns,
    // above the "shaper mode" text.
    const IRECT text = control(33).GetRECT();
    // Samples every tenth column from 30 to 90, which keeps ten columns away from both ends of the
    // drawn line, where the curve leaves the level.
    for (int x = area.L + 30; x <= area.L + 90; x += 10) {
        // Starting at -1 means that even a black pixel counts as brighter, so the first row is
        // always taken. The strict comparison below keeps the topmost of equally bright pixels.
        int brightest = area.T, level = -1;
        for (int y = area.T; y < text.T; ++y) {
            const lice::Color c = full.pixel(x, y);
            if (c.r + c.g + c.b > level) {
                level = c.r + c.g + c.b;
                brightest = y;
            }
        }
        // One pixel either way is allowed for how the line is drawn.
        EXPECT_NEAR(brightest, area.T + 32, 1) << x;
    }
}
