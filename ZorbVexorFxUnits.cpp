// The filter effect unit and the modulation effect unit.

#include "ZorbVexor.h"

#include "IControls.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"

using namespace Kraxwerke;

namespace {

constexpr int kOnOffImage = 10015;
constexpr int kFilterStepImage = 5003;
constexpr int kFaderHandleImage = 4002;
constexpr int kFaderTrackImage = 4000;
constexpr int kCutoffKnobImage = 3006;
constexpr int kResonanceKnobImage = 3049;
constexpr int kInputDriveKnobImage = 3023;
constexpr int kTransitionKnobImage = 3024;
constexpr int kFilterTypeDisplayImage = 2008;

constexpr int kModFxKnobImage = 3034;
constexpr int kModFxAmountKnobImage = 3033;
constexpr int kSyncButtonImage = 1034;
constexpr int kRingWaveformKnobImage = 3035;
constexpr int kPhaserSyncKnobImage = 3032;

struct LabelRow {
    int left, top, right, bottom;
    const char* text;
};

struct KnobRow {
    int x, y, tag, image;
};

constexpr LabelRow kFilterLabels[] = {
    {690, 228, 750, 244, "In-Drive"},
    {750, 220, 810, 236, "Cutoff"},
    {805, 220, 865, 236, "Reso/BW"},
    {865, 228, 925, 244, "Transition"},
};

constexpr KnobRow kFilterKnobs[] = {
    {705, 243, Synth::kFilterInputDrive, kInputDriveKnobImage},
    {760, 233, Synth::kFilterCutoff, kCutoffKnobImage},
    {815, 233, Synth::kFilterResonance, kResonanceKnobImage},
    {880, 243, Synth::kFilterTransition, kTransitionKnobImage},
};

constexpr int kFilterLeftX = 690;
constexpr int kFilterRightX = 865;
constexpr int kBoxWidth = 60;
constexpr int kValueTop = 273;
constexpr int kValueBottom = 289;
constexpr int kFaderX = 755;
constexpr int kFaderTrackY = 294;
constexpr int kFaderHandleY = 293;
constexpr int kBalanceTextTop = 313;
constexpr int kBalanceTextBottom = 329;
constexpr int kFilterMenuY = 310;

constexpr const char* kFilter1MenuTooltip = "Choose the model for Filter 1 in the Filter FX unit.";
constexpr const char* kFilter2MenuTooltip = "Choose the model for Filter 2 in the Filter FX unit.";

// The modulation unit after its sync button, which stands first.
constexpr LabelRow kModFxLabels[] = {
    {1003, 278, 1063, 294, "Amount"},
    {943, 220, 1003, 236, "Rate"},
    {1003, 220, 1063, 236, "Waveform"},
};
constexpr LabelRow kPhaserLabels[] = {
    {1070, 220, 1130, 236, "Rate"},
    {1130, 220, 1190, 236, "Feedb."},
    {1070, 278, 1130, 294, "Sync."},
    {1130, 278, 1190, 294, "Amount"},
};

constexpr int kRingRateKnobX = 958;
constexpr int kSyncButtonY = 299;

} // namespace

void ZorbVexor::initFilterUnit()
{
    const IBitmap onOff = loadEditorImage(kOnOffImage);
    const IBitmap filterStep = loadEditorImage(kFilterStepImage);
    const IBitmap faderHandle = loadEditorImage(kFaderHandleImage);
    const IBitmap faderTrack = loadEditorImage(kFaderTrackImage);
    const IBitmap cutoffKnob = loadEditorImage(kCutoffKnobImage);
    const IBitmap resonanceKnob = loadEditorImage(kResonanceKnobImage);
    const IBitmap inputDriveKnob = loadEditorImage(kInputDriveKnobImage);
    const IBitmap transitionKnob = loadEditorImage(kTransitionKnobImage);
    const IBitmap filterTypeDisplay = loadEditorImage(kFilterTypeDisplayImage);
    const IBitmap* knobImages[] = {&inputDriveKnob, &cutoffKnob, &resonanceKnob, &transitionKnob};
    const int faderLength = faderTrack.W;

    const auto attach = [this](IControl* control) { attachToTab(control, &mPlugTabControls); };

    for (const LabelRow& label : kFilterLabels)
        attach(
            new ITextControl(this, IRECT(label.left, label.top, label.right, label.bottom), &labelStyle, label.text));
    for (std::size_t k = 0; k < std::size(kFilterKnobs); ++k) {
        const KnobRow& knob = kFilterKnobs[k];
        attach(new IKnobMultiControl(this, knob.x, knob.y, knob.tag, knobImages[k]));
    }
    attach(new ISwitchControl(this, 692, 201, Synth::kFilterOnOff, &onOff));
    attach(new IBitmapControl(this, kFaderX, kFaderTrackY, &faderTrack));
    attach(new IFaderControl(this, kFaderX, kFaderHandleY, faderLength, Synth::kFilterType, &faderHandle, kHorizontal,
                             false));
    attach(new IKxModeSwitch(this, 696, 289, -1, Synth::kFilterMode1, Types::kNumFilterTypes,
                             *mProgram.getParamField(Synth::kFilterMode1), &filterStep, true, kKxSwitchUp, ""));
    attach(new IKxModeSwitch(this, 870, 289, -1, Synth::kFilterMode2, Types::kNumFilterTypes,
                             *mProgram.getParamField(Synth::kFilterMode2), &filterStep, true, kKxSwitchUp, ""));
    attach(new ICaptionControl(this, IRECT(kFilterLeftX, kValueTop, kFilterLeftX + kBoxWidth, kValueBottom),
                               Synth::kFilterInputDrive, &labelStyle, true));

    mFilterCutoffText = new ITextControl(this, IRECT(750, kValueTop, 810, kValueBottom), &labelStyle, "cutoff");
    mFilterTransitionText = new ITextControl(
        this, IRECT(kFilterRightX, kValueTop, kFilterRightX + kBoxWidth, kValueBottom), &labelStyle, "transition");
    // As wide as the fader's track, so the shares stand under it.
    mFilterBalanceText =
        new ITextControl(this, IRECT(kFaderX, kBalanceTextTop, kFaderX + faderLength, kBalanceTextBottom), &labelStyle,
                         "filter balance text");
    attach(mFilterCutoffText);
    attach(new ICaptionControl(this, IRECT(805, kValueTop, 865, kValueBottom), Synth::kFilterResonance, &labelStyle,
                               true));
    attach(mFilterTransitionText);
    attach(mFilterBalanceText);

    mFilterTypeMenu1 = new IKxFilterUnitMenu(this, static_cast<IFilterDataProvider*>(this), kFilterListFx1, 689,
                                             kFilterMenuY, &labelStyle, &filterTypeDisplay, COLOR_TRANSPARENT);
    mFilterTypeMenu2 = new IKxFilterUnitMenu(this, static_cast<IFilterDataProvider*>(this), kFilterListFx2, 863,
                                             kFilterMenuY, &labelStyle, &filterTypeDisplay, COLOR_TRANSPARENT);
    mFilterTypeMenu1->SetTooltip(kFilter1MenuTooltip);
    mFilterTypeMenu2->SetTooltip(kFilter2MenuTooltip);
    attach(mFilterTypeMenu1);
    attach(mFilterTypeMenu2);
}

void ZorbVexor::initModFxUnit()
{
    const IBitmap onOff = loadEditorImage(kOnOffImage);
    const IBitmap rateKnob = loadEditorImage(kModFxKnobImage);
    const IBitmap amountKnob = loadEditorImage(kModFxAmountKnobImage);
    const IBitmap syncButton = loadEditorImage(kSyncButtonImage);
    const IBitmap ringWaveformKnob = loadEditorImage(kRingWaveformKnobImage);
    const IBitmap phaserSyncKnob = loadEditorImage(kPhaserSyncKnobImage);

    const auto attach = [this](IControl* control) { attachToTab(control, &mPlugTabControls); };
    const auto label = [&](const LabelRow& row) {
        attach(new ITextControl(this, IRECT(row.left, row.top, row.right, row.bottom), &labelStyle, row.text));
    };

    // Centred under the ring rate knob; the half is truncated toward zero.
    attach(new IKxSyncButton(this, kRingRateKnobX - (syncButton.W - rateKnob.W) / 2, kSyncButtonY, kKxSyncRingModNote,
                             &syncButton));
    for (const LabelRow& row : kModFxLabels)
        label(row);
    attach(new IKxCaptionControl(this, IRECT(943, 263, 1003, 279), Synth::kRingModulationFrequency, &labelStyle,
                                 kKxCaptionScaled1, "Hz", RingModulator::kMaxRingRate, 0.0));
    mRingWaveformText = new ITextControl(this, IRECT(1003, 263, 1063, 279), &labelStyle, "ring form");
    attach(mRingWaveformText);
    for (const LabelRow& row : kPhaserLabels)
        label(row);
    attach(new ICaptionControl(this, IRECT(1130, 321, 1190, 337), Synth::kPhaserDepth, &labelStyle, true));
    attach(new IKxCaptionControl(this, IRECT(1070, 263, 1130, 279), Synth::kPhaserRate, &labelStyle, kKxCaptionScaled3,
                                 "Hz", Phaser::kMaxPhaserRate, 0.0));
    attach(new ICaptionControl(this, IRECT(1130, 263, 1190, 279), Synth::kPhaserFeedback, &labelStyle, true));
    attach(new IKxCaptionControl(this, IRECT(1070, 321, 1130, 337), Synth::kPhaserTempoSync, &labelStyle,
                                 kKxCaptionSync, "", 1.0, 0.0));
    attach(new ISwitchControl(this, 948, 201, Synth::kModulationOnOff, &onOff));
    attach(new IKnobMultiControl(this, 1018, 291, Synth::kRingModulationAmount, &amountKnob));
    attach(new IKnobMultiControl(this, kRingRateKnobX, 233, Synth::kRingModulationFrequency, &rateKnob));
    attach(new IKnobMultiControl(this, 1018, 233, Synth::kRingModulationWaveForm, &ringWaveformKnob));
    attach(new IKnobMultiControl(this, 1085, 291, Synth::kPhaserTempoSync, &phaserSyncKnob));
    attach(new IKnobMultiControl(this, 1145, 291, Synth::kPhaserDepth, &amountKnob));
    mPhaserRateKnob = new IKnobMultiControl(this, 1085, 233, Synth::kPhaserRate, &rateKnob);
    attach(mPhaserRateKnob);
    attach(new IKnobMultiControl(this, 1145, 233, Synth::kPhaserFeedback, &rateKnob));
    attach(new ICaptionControl(this, IRECT(1003, 321, 1063, 337), Synth::kRingModulationAmount, &labelStyle, true));
}
