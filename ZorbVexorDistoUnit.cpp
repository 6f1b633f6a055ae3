// The distortion unit with its dynamic shaper.

#include "ZorbVexor.h"

#include "IControls.h"
#include "IGraphics.h"
#include "IKxDistoPresetMenu.h"
#include "IKxDistortionCurveEditor.h"
#include "ParameterTags.h"
#include "UiControls.h"
#include "ZorbVexorControls.h"

using namespace Kraxwerke;

namespace {

// The pictures of the unit.
enum DistoImage : int {
    // The numbers are the ids loadEditorImage looks pictures up by, so changing one here changes
    // which picture a control receives.
    kImageInterpButton = 1012,
    kImageInvertButton = 1013,
    kImageShaperModeButton = 1021,
    kImageNextButton = 1022,
    kImagePolarityButton = 1026,
    kImagePrevButton = 1027,
    kImageRestoreButton = 1031,
    kImageCurveDisplay = 2003,
    kImagePreviewDisplay = 2004,
    kImageNameDisplay = 2005,
    kImageBitCrashKnob = 3007,
    kImageGateKnob = 3008,
    kImageAmountKnob = 3009,
    kImageSmpRateKnob = 3010,
    kImageShaperTypeKnob = 3014,
    kImageModeButton = 5000,
    kImageOnOffSwitch = 10015,
};

// The curve editor and the type menu are centred on this column.
constexpr int kUnitCentreX = 942;
// Shared top edge of the curve editor and the preview. The label positions below repeat it as
// plain numbers (388 is 385 plus a gap of 3), so moving the displays means moving those too.
constexpr int kDisplayTop = 385;
constexpr int kTypeRowY = 363;
constexpr int kPreviewX = 690;

// The type buttons keep 43 positions, so each step is exactly 1/42, but stop
// at the last type: position 42 names no curve.
constexpr int kTypePositions = Types::kNumDistortionTypes + 1;
// With 42 types the 43 positions run from 0 to 42, and this stops the buttons at 41, which is the
// parameter value 41/42, about 0.976.
constexpr int kLastTypePosition = Types::kNumDistortionTypes - 1;
// By the same rule as the type buttons, three positions lie at 0, 1/2 and 1; the four shaper modes
// lie 1/3 apart.
constexpr int kInterpPositions = 3;
constexpr int kShaperModePositions = 4;

constexpr const char* kCurveEditorTooltip = "Drag to draw the distortion curve. Right-click for curve editing options.";
constexpr const char* kPreviewTooltip = "Preview how distortion or dynamic shaping affects a test sine wave.";
constexpr const char* kTypeMenuTooltip = "Choose a built-in distortion curve preset.";
constexpr const char* kInterpTooltip = "Choose how values between distortion curve points are calculated.";
constexpr const char* kRestoreTooltip = "Restore the original version of the selected distortion curve.";

} // namespace

// Needs mGraphics and the label styles, so buildEditor sets both before it calls this. The order
// of the attach calls decides the control indexes and which control is drawn over which, so a
// control inserted in the middle shifts the later ones.
void ZorbVexor::initDistoUnit()
{
    // The parameters of tags 104 to 116 come from the definition table.

    // The displays show the engine's curves from the start: the shaper's
    // first, then the distortion's.
    mDistoFxUnit.updateDynShaperGuiData(
        mDynShaperCurveGuiData.data(), kDistoCurvePoints, mDynShaperPreviewGuiData.data(), kDistoPreviewPoints);
    updateDistoCurveGuiData();

    // The pictures are loaded before any control is built because the layout below is computed
    // from their widths and frame heights. One picture may serve several controls: amountKnob is
    // used for both the distortion and the shaper amount.
    const IBitmap curveDisplay = loadEditorImage(kImageCurveDisplay);
    const IBitmap previewDisplay = loadEditorImage(kImagePreviewDisplay);
    const IBitmap nameDisplay = loadEditorImage(kImageNameDisplay);
    const IBitmap prevButton = loadEditorImage(kImagePrevButton);
    const IBitmap nextButton = loadEditorImage(kImageNextButton);
    const IBitmap interpButton = loadEditorImage(kImageInterpButton);
    const IBitmap modeButton = loadEditorImage(kImageModeButton);
    const IBitmap restoreButton = loadEditorImage(kImageRestoreButton);
    const IBitmap onOffSwitch = loadEditorImage(kImageOnOffSwitch);
    const IBitmap amountKnob = loadEditorImage(kImageAmountKnob);
    const IBitmap bitCrashKnob = loadEditorImage(kImageBitCrashKnob);
    const IBitmap smpRateKnob = loadEditorImage(kImageSmpRateKnob);
    const IBitmap gateKnob = loadEditorImage(kImageGateKnob);
    const IBitmap invertButton = loadEditorImage(kImageInvertButton);
    const IBitmap shaperModeButton = loadEditorImage(kImageShaperModeButton);
    const IBitmap polarityButton = loadEditorImage(kImagePolarityButton);
    const IBitmap shaperTypeKnob = loadEditorImage(kImageShaperTypeKnob);

    // Positions centred on the pictures' own sizes (integer halves).
    const int wc = curveDisplay.W, hc = curveDisplay.FrameHeight();
    // FrameHeight is the height of a single frame, not of the whole strip, so labels placed below
    // a display stay right when its picture holds several frames.
    const int wp = previewDisplay.W, hp = previewDisplay.FrameHeight();
    const int wn = nameDisplay.W;
    const int wb = prevButton.W;
    // The halves round down: a name picture 101 wide gives 942 - 50 = 892 and ends at 993. The
    // type buttons are placed from this value, at nameX - wb and nameX + wn, so they touch the
    // menu whatever the picture's width.
    const int nameX = kUnitCentreX - wn / 2;

    // Every control of this unit goes into the synthesis tab's list, which is what lets showTab
    // hide and show the unit as a whole.
    std::vector<int>* tab = &mPlugTabControls;
    // Returns the control, so that a text whose words are not fixed can be kept in a member; fixed
    // labels ignore the result.
    const auto text = [&](const IRECT& rect, const char* str, const IText& style) {
        auto* control = new ITextControl(this, rect, &style, str);
        attachToTab(control, tab);
        return control;
    };
    // The tag doubles as the parameter index, so the knob reads and sets that parameter directly.
    const auto knob = [&](int x, int y, int tag, const IBitmap& bitmap) {
        attachToTab(new IKnobMultiControl(this, x, y, tag, &bitmap), tab);
    };
    const auto toggle = [&](int x, int y, int tag, const IBitmap& bitmap) {
        attachToTab(new ISwitchControl(this, x, y, tag, &bitmap), tab);
    };
    // Shows the value of the parameter with this tag. A knob built with the same tag moves the
    // same parameter, so the number follows the knob without code here.
    const auto caption = [&](const IRECT& rect, int tag) {
        attachToTab(new ICaptionControl(this, rect, tag, &labelStyle, true), tab);
    };

    // 1, 2: the curve editor and its preview.
    mDistoCurveEditor = new IKxDistortionCurveEditor(this, this, mDistoCurveGuiData.data(),
        mDynShaperCurveGuiData.data(), kDistoCurvePoints, kUnitCentreX - wc / 2, kDisplayTop, &curveDisplay);
    mDistoCurveEditor->SetTooltip(kCurveEditorTooltip);
    attachToTab(mDistoCurveEditor, tab);
    // The same class as the large editor, but given the preview arrays and their own point count.
    // Count and arrays must match, since the control receives only bare pointers.
    mDistoCurvePreview = new IKxDistortionCurveEditor(this, this, mDistoPreviewGuiData.data(),
        mDynShaperPreviewGuiData.data(), kDistoPreviewPoints, kPreviewX, kDisplayTop, &previewDisplay);
    mDistoCurvePreview->SetTooltip(kPreviewTooltip);
    attachToTab(mDistoCurvePreview, tab);

    // 3 to 5: the displays' labels and the interpolation's name.
    text(IRECT(949 - wc / 2, 388 + hc, 1077 - wc / 2, 404 + hc), "Distortion Curve", labelStyle);
    // The rectangle is 129 wide and its middle lies at 690.5 + wp / 2, so the centred text stands
    // under the middle of the preview, whose left edge is kPreviewX, 690.
    text(IRECT(626 + wp / 2, 388 + hp, 755 + wp / 2, 404 + hp), "Curve Preview", labelStyle);
    // Stands 15 pixels below the preview's label and is kept in a member, because its words are
    // only a starting text.
    mDistoInterpText = text(IRECT(626 + wp / 2, 403 + hp, 755 + wp / 2, 419 + hp), "interpolation", labelStyle);

    // 6: the type menu.
    mDistoTypeMenu = new IKxDistoPresetMenu(this, this, nameX, kTypeRowY, &labelStyle, &nameDisplay, COLOR_TRANSPARENT);
    mDistoTypeMenu->SetTooltip(kTypeMenuTooltip);
    attachToTab(mDistoTypeMenu, tab);

    // 7 to 14: the distortion amount, bit crusher, sample-rate reducer and
    // gate captions and labels.
    text(IRECT(819, 474, 879, 490), "Amount", labelStyle);
    caption(IRECT(819, 529, 879, 545), Synth::kDistortion);
    text(IRECT(679, 485, 739, 501), "BitCrash", labelStyle);
    // This readout and the two for sample rate and gate are plain texts kept in members, not
    // captions tied to a tag, so they do not follow their knobs by themselves.
    mBitCrushText = text(IRECT(679, 529, 739, 545), "64 bit", labelStyle);
    text(IRECT(723, 485, 783, 501), "SmpRate", labelStyle);
    mSampleRateText = text(IRECT(723, 529, 783, 545), "44100 Hz", labelStyle);
    text(IRECT(767, 485, 827, 501), "Gate", labelStyle);
    mGateText = text(IRECT(767, 529, 827, 545), "-oo dB", labelStyle);

    // 15, 16: on/off and amount.
    toggle(692, 347, Synth::kDistortionOnOff, onOffSwitch);
    knob(829, 489, Synth::kDistortion, amountKnob);

    // 17 to 19: the type buttons either side of the menu and the
    // interpolation button.
    attachToTab(
        new IKxModeSwitch(this, nameX - wb, kTypeRowY, -1, Synth::kDistortionType, kTypePositions,
            *mProgram.getParamField(Synth::kDistortionType), &prevButton, false, kKxSwitchDown, "", kLastTypePosition),
        tab);
    // Both type buttons work on the same parameter and share the same last position, so they must
    // be changed together. They take -1 where a knob takes its tag, and receive the tag and the
    // program field separately. The field pointer is dereferenced, so the tag must have a field in
    // mProgram.
    attachToTab(
        new IKxModeSwitch(this, nameX + wn, kTypeRowY, -1, Synth::kDistortionType, kTypePositions,
            *mProgram.getParamField(Synth::kDistortionType), &nextButton, false, kKxSwitchUp, "", kLastTypePosition),
        tab);
    auto* interp = new IKxModeSwitch(this, 822, 408, -1, Synth::kDistortionInterpMode, kInterpPositions,
        *mProgram.getParamField(Synth::kDistortionInterpMode), &interpButton, true, kKxSwitchUp, "");
    interp->SetTooltip(kInterpTooltip);
    attachToTab(interp, tab);

    // 20 to 24: the mode switch, the restore button and the small knobs.
    toggle(822, 387, Synth::kDistortionLoudness, modeButton);
    // Middle column of buttons: tops at 387, 408 and 429 are 21 apart, with the interpolation
    // button, built earlier, in the middle. This one has no parameter, hence the -1 and no tag.
    auto* restore = new IKxRestoreCurveButton(this, 822, 429, -1, &restoreButton);
    restore->SetTooltip(kRestoreTooltip);
    attachToTab(restore, tab);
    // The three small knobs are 44 apart, like their labels, and each begins 15 pixels right of
    // its label's left edge.
    knob(694, 499, Synth::kQuantization, bitCrashKnob);
    knob(738, 499, Synth::kSampleRate, smpRateKnob);
    knob(782, 499, Synth::kGate, gateKnob);

    // 25 to 34: the dynamic shaper.
    text(IRECT(1005, 474, 1065, 490), "Amount", labelStyle);
    // Mirrors the distortion amount: the knob again starts 10 pixels right of its label's left
    // edge, 1015 against 1005.
    knob(1015, 489, Synth::kDynShaper, amountKnob);
    caption(IRECT(1005, 529, 1065, 545), Synth::kDynShaper);
    toggle(1014, 408, Synth::kDynShaperInvert, invertButton);
    // Four positions give steps of 1/3. No last position is passed, unlike for the type buttons,
    // as no position has to be kept out of reach.
    attachToTab(new IKxModeSwitch(this, 1014, 387, -1, Synth::kDynShaperMode, kShaperModePositions,
                    *mProgram.getParamField(Synth::kDynShaperMode), &shaperModeButton, true, kKxSwitchUp, ""),
        tab);
    toggle(1014, 429, Synth::kDynShaperPosNegBoth, polarityButton);
    text(IRECT(1064, 474, 1124, 490), "Shape", labelStyle);
    knob(1074, 489, Synth::kDynShaperType, shaperTypeKnob);
    mDynShaperShapeText = text(IRECT(1064, 529, 1124, 545), "shape", labelStyle);
    // Aligned right, so the text ends 130 pixels from the editor's left edge, 942 - wc / 2. It
    // follows the picture's width sideways, but its height is fixed at 508 and does not follow hc.
    mDynShaperModeText = text(IRECT(943 - wc / 2, 508, 1072 - wc / 2, 524), "shaper mode", rightLabelStyle);

    // Every edit of the large editor redraws the preview too.
    mDistoCurveEditor->enableHighlight(true);
    // Both controls must exist by now, which is why the link is made last and not where the editor
    // is built.
    mDistoCurveEditor->setLinkedControl(mDistoCurvePreview);
    mDistoCurvePreview->enableHighlight(false);
}
