// The equaliser, tempo delay and output units.

#include "ZorbVexor.h"

#include "IControls.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"

using namespace Kraxwerke;

namespace {

constexpr int kEqDisplayImage = 2007;
constexpr int kEqLowKnobImage = 3019;
constexpr int kEqMidKnobImage = 3021;
constexpr int kEqHighKnobImage = 3017;
constexpr int kDumpExpandKnobImage = 3012;
constexpr int kTempoDelayKnobImage = 3052;
constexpr int kPanKnobImage = 3046;
constexpr int kSaturationKnobImage = 3050;
constexpr int kDryWetKnobImage = 3011;
constexpr int kLimiterKnobImage = 3031;
constexpr int kVolumeKnobImage = 3056;
constexpr int kClipperModeImage = 1003;
constexpr int kLimiterModeImage = 1018;

// Value and label boxes are 60 pixels wide, centred on their knobs.
constexpr int kBoxWidth = 60;

// Equaliser: one column per band, its knob, label and value text.
struct EqBand {
    int knobX, tag, image, boxLeft;
    const char* label;
    ITextControl* ZorbVexor::*text;
};

constexpr int kEqKnobY = 608;
constexpr int kEqLabelTop = 594;
constexpr int kEqLabelBottom = 610;
constexpr int kEqValueTop = 647;
constexpr int kEqValueBottom = 663;
constexpr int kDumpExpandKnobX = 1131;

// Tempo delay: four columns 50 pixels apart.
struct DelayColumn {
    int tag;
    const char* upperLabel;
    const char* lowerLabel;
    eKxCaption kind;
};

constexpr DelayColumn kDelayColumns[] = {
    {Synth::kTempoDelayAmount, "Tempo", "Delay", kKxCaptionDecibel},
    {Synth::kTempoDelayFeedback, "Delay", "Feedb.", kKxCaptionDecibel},
    {Synth::kTempoDelayDump, "Delay", "Dump", kKxCaptionPercent},
    {Synth::kTempoDelaySpread, "Delay", "Spread", kKxCaptionCentred},
};
constexpr int kDelayLeft = 676;
constexpr int kDelayColumnStep = 50;
constexpr int kDelayKnobOffset = 13;
constexpr int kUpperLabelTop = 670;
constexpr int kLowerLabelTop = 684;
constexpr int kLabelHeight = 16;
constexpr int kDelayKnobY = 698;
constexpr int kCaptionTop = 733;
constexpr int kCaptionBottom = 749;

// Output: knob, label and caption per column, the limiter switch after the
// limiter level's caption.
struct OutputColumn {
    int knobX, knobY, tag, image, boxLeft, labelTop;
    const char* label;
    eKxCaption kind;
};

constexpr OutputColumn kOutputColumns[] = {
    {924, 698, Synth::kPan, kPanKnobImage, 911, kLowerLabelTop, "Pan", kKxCaptionCentred},
    {974, 698, Synth::kSaturation, kSaturationKnobImage, 961, kLowerLabelTop, "Sat", kKxCaptionPercent},
    {1024, 698, Synth::kDryWet, kDryWetKnobImage, 1011, kLowerLabelTop, "Dry/Wet", kKxCaptionPercent},
    {1074, 698, Synth::kLimiterLevel, kLimiterKnobImage, 1061, kLowerLabelTop, "Clipper", kKxCaptionDecibel},
    {1124, 683, Synth::kVolume, kVolumeKnobImage, 1119, 666, "Volume", kKxCaptionDecibel},
};
constexpr int kLimiterSwitchTop = 713;

} // namespace

void ZorbVexor::initEqUnit()
{
    const IBitmap display = loadEditorImage(kEqDisplayImage);
    // Drawn under the knobs and texts, so it goes first.
    attachToTab(new IBitmapControl(this, 958, 643, &display), &mPlugTabControls);

    const IBitmap dumpExpandKnob = loadEditorImage(kDumpExpandKnobImage);
    // Truncated toward zero, as the boxes have always stood.
    const int dumpExpandBoxLeft = kDumpExpandKnobX + (dumpExpandKnob.W - kBoxWidth) / 2;
    const EqBand bands[] = {
        {974, Synth::kBassAmount, kEqLowKnobImage, 961, "Bass", &ZorbVexor::mEqBassText},
        {1024, Synth::kMidAmount, kEqMidKnobImage, 1011, "Mid", &ZorbVexor::mEqMidText},
        {1074, Synth::kHighAmount, kEqHighKnobImage, 1061, "High", &ZorbVexor::mEqHighText},
        {kDumpExpandKnobX, Synth::kDumpExpand, kDumpExpandKnobImage, dumpExpandBoxLeft, "LP/HP",
         &ZorbVexor::mDumpExpandFreqText},
    };

    for (const EqBand& band : bands) {
        const IBitmap knob = loadEditorImage(band.image);
        attachToTab(new IKnobMultiControl(this, band.knobX, kEqKnobY, band.tag, &knob), &mPlugTabControls);
        attachToTab(new ITextControl(this, IRECT(band.boxLeft, kEqLabelTop, band.boxLeft + kBoxWidth, kEqLabelBottom),
                                     &labelStyle, band.label),
                    &mPlugTabControls);
        ITextControl* value =
            new ITextControl(this, IRECT(band.boxLeft, kEqValueTop, band.boxLeft + kBoxWidth, kEqValueBottom),
                             &labelStyle, band.tag == Synth::kDumpExpand ? "freq." : "0.0 dB");
        this->*band.text = value;
        attachToTab(value, &mPlugTabControls);
    }
}

void ZorbVexor::initTempoDelayUnit()
{
    const IBitmap knob = loadEditorImage(kTempoDelayKnobImage);
    int left = kDelayLeft;
    for (const DelayColumn& column : kDelayColumns) {
        const int right = left + kBoxWidth;
        attachToTab(new ITextControl(this, IRECT(left, kUpperLabelTop, right, kUpperLabelTop + kLabelHeight),
                                     &labelStyle, column.upperLabel),
                    &mPlugTabControls);
        attachToTab(new ITextControl(this, IRECT(left, kLowerLabelTop, right, kLowerLabelTop + kLabelHeight),
                                     &labelStyle, column.lowerLabel),
                    &mPlugTabControls);
        attachToTab(new IKnobMultiControl(this, left + kDelayKnobOffset, kDelayKnobY, column.tag, &knob),
                    &mPlugTabControls);
        attachToTab(new IKxCaptionControl(this, IRECT(left, kCaptionTop, right, kCaptionBottom), column.tag,
                                          &labelStyle, column.kind),
                    &mPlugTabControls);
        left += kDelayColumnStep;
    }
}

void ZorbVexor::initOutputUnit()
{
    const IBitmap limiterKnob = loadEditorImage(kLimiterKnobImage);
    // Only its width places the limiter switch.
    const IBitmap clipperMode = loadEditorImage(kClipperModeImage);
    const IBitmap limiterMode = loadEditorImage(kLimiterModeImage);

    for (const OutputColumn& column : kOutputColumns) {
        const IBitmap knob = loadEditorImage(column.image);
        auto* knobControl = new IKnobMultiControl(this, column.knobX, column.knobY, column.tag, &knob);
        if (column.tag == Synth::kLimiterLevel)
            mLimiterLevelKnob = knobControl;
        attachToTab(knobControl, &mPlugTabControls);
        attachToTab(new ITextControl(this,
                                     IRECT(column.boxLeft, column.labelTop, column.boxLeft + kBoxWidth,
                                           column.labelTop + kLabelHeight),
                                     &labelStyle, column.label),
                    &mPlugTabControls);
        attachToTab(
            new IKxCaptionControl(this, IRECT(column.boxLeft, kCaptionTop, column.boxLeft + kBoxWidth, kCaptionBottom),
                                  column.tag, &labelStyle, column.kind),
            &mPlugTabControls);
        if (column.tag == Synth::kLimiterLevel) {
            // Truncated toward zero, under the limiter knob's frame.
            const int x = column.knobX + (limiterKnob.W - clipperMode.W) / 2;
            const int y = kLimiterSwitchTop + limiterKnob.FrameHeight();
            attachToTab(new ISwitchControl(this, x, y, Synth::kLimiterMode, &limiterMode), &mPlugTabControls);
        }
    }
}
