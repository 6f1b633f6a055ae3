// The voice units: unison, FM, ring modulation, transpose, sub-oscillator and
// pitch bend.

#include "ZorbVexor.h"

#include "IControls.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"

#include <string>

using namespace Kraxwerke;

namespace {

constexpr int kUnisonVoicesKnobImage = 3053;
constexpr int kUnisonDetuneKnobImage = 3055;
constexpr int kFmKnobImage = 3025;
constexpr int kRingModKnobImage = 3002;
constexpr int kGlobalTuneKnobImage = 3027;
constexpr int kNoteModeDisplayImage = 2010;
constexpr int kSubOscKnobImage = 3004;
constexpr int kClickKnobImage = 3005;
constexpr int kFmButtonImage = 1008;
constexpr int kFilterButtonImage = 1004;
constexpr int kSoloButtonImage = 1033;
constexpr int kPitchBendKnobImage = 3047;

constexpr const char *kNoteModeTooltip =
    "Choose how MIDI notes control pitch, including fixed-frequency kick "
    "modes.";

// The left edge of a box of the given width centred on a bitmap control at x.
int centredLeft(int x, int boxWidth, const IBitmap &bitmap) {
  return x - (boxWidth - bitmap.W) / 2;
}

} // namespace

void ZorbVexor::initUnisonUnit() {
  const IBitmap voicesKnob = loadEditorImage(kUnisonVoicesKnobImage);
  const IBitmap detuneKnob = loadEditorImage(kUnisonDetuneKnobImage);

  mUnisonVoicesText =
      new ITextControl(this, IRECT(779, 649, 839, 665), &labelStyle, "voices");
  attachToTab(new ITextControl(this, IRECT(779, 579, 839, 595), &labelStyle,
                               "Unison\nVoices"),
              &mPlugTabControls);
  attachToTab(mUnisonVoicesText, &mPlugTabControls);
  attachToTab(new ITextControl(this, IRECT(829, 579, 889, 595), &labelStyle,
                               "Unison\nDetune"),
              &mPlugTabControls);
  attachToTab(new ICaptionControl(this, IRECT(829, 649, 889, 665),
                                  Synth::kUnisonDetune, &labelStyle, true),
              &mPlugTabControls);
  attachToTab(
      new IKnobMultiControl(this, 789, 609, Synth::kUnisonVoices, &voicesKnob),
      &mPlugTabControls);
  attachToTab(
      new IKnobMultiControl(this, 839, 609, Synth::kUnisonDetune, &detuneKnob),
      &mPlugTabControls);
}

// A knob of the modulation row with its label above and its caption below,
// both 60 pixels wide and centred on the knob.
void ZorbVexor::initModulationKnobUnit(int x, int tag, int imageId,
                                       const char *label, int labelTop,
                                       int labelBottom) {
  const IBitmap knob = loadEditorImage(imageId);
  const int left = centredLeft(x, 60, knob);
  const int frame = knob.FrameHeight();
  attachToTab(new ITextControl(this,
                               IRECT(left, labelTop, left + 60, labelBottom),
                               &labelStyle, label),
              &mPlugTabControls);
  attachToTab(new ICaptionControl(
                  this, IRECT(left, 609 + frame, left + 60, 625 + frame), tag,
                  &labelStyle, true),
              &mPlugTabControls);
  attachToTab(new IKnobMultiControl(this, x, 609, tag, &knob),
              &mPlugTabControls);
}

void ZorbVexor::initFmModulationUnit() {
  initModulationKnobUnit(688, Synth::kFmAmount, kFmKnobImage, "FM\ncarrier",
                         579, 595);
}

void ZorbVexor::initAmModulationUnit() {
  // A label box of 15 pixels, one less than the others'.
  initModulationKnobUnit(739, Synth::kRM2, kRingModKnobImage, "RM2", 594, 609);
}

void ZorbVexor::initGlobalTransposeUnit() {
  const IBitmap knob = loadEditorImage(kGlobalTuneKnobImage);
  const IBitmap noteModeDisplay = loadEditorImage(kNoteModeDisplayImage);
  const int knobX = 583;
  const int left = centredLeft(knobX, 90, knob);
  const int frame = knob.FrameHeight();

  mNoteModeMenu = new IKxNoteModePresetMenu(
      this, knobX + knob.W / 2 - noteModeDisplay.W / 2, 676 + frame,
      &noteModeStyle, &noteModeDisplay, COLOR_TRANSPARENT);
  mNoteModeMenu->SetTooltip(kNoteModeTooltip);
  attachToTab(mNoteModeMenu, &mPlugTabControls);
  attachToTab(new ITextControl(this, IRECT(left, 627, left + 90, 643),
                               &labelStyle, "Global Transpose"),
              &mPlugTabControls);
  attachToTab(new ITextControl(this,
                               IRECT(left, 644 + frame, left + 90, 660 + frame),
                               &labelStyle, "Note Base Freq."),
              &mPlugTabControls);
  attachToTab(new IKxGlobalTransposeKnob(this, knobX, 644,
                                         Synth::kGlobalTranspose, &knob),
              &mPlugTabControls);
  playedNoteText =
      new ITextControl(this, IRECT(left, 659 + frame, left + 90, 675 + frame),
                       &labelStyle, "0.0 Hz (-)");
  attachToTab(playedNoteText, &mPlugTabControls);
}

void ZorbVexor::initSubOscUnit() {
  const IBitmap subOscKnob = loadEditorImage(kSubOscKnobImage);
  const IBitmap clickKnob = loadEditorImage(kClickKnobImage);
  const IBitmap fmButton = loadEditorImage(kFmButtonImage);
  const IBitmap filterButton = loadEditorImage(kFilterButtonImage);
  const IBitmap soloButton = loadEditorImage(kSoloButtonImage);

  const auto attach = [this](IControl *control) {
    attachToTab(control, &mPlugTabControls);
  };
  attach(new ITextControl(this, IRECT(208, 683, 268, 699), &labelStyle,
                          "Click 1"));
  attach(new ICaptionControl(this, IRECT(208, 732, 268, 748),
                             Synth::kBassLayerClick, &labelStyle, true));
  attach(new IKnobMultiControl(this, 220, 697, Synth::kBassLayerClick,
                               &clickKnob));
  attach(new ITextControl(this, IRECT(258, 683, 318, 699), &labelStyle,
                          "Sub-Osc"));
  attach(new IKxCaptionControl(this, IRECT(258, 732, 318, 748),
                               Synth::kBassLayerAmount, &labelStyle,
                               kKxCaptionDecibel, "", 1.0, 0.0));
  attach(new IKnobMultiControl(this, 270, 697, Synth::kBassLayerAmount,
                               &subOscKnob));
  // The targets right to left: FM, filter, solo.
  attach(new ISwitchControl(this, 435, 725, Synth::kBassLayerToFm, &fmButton));
  attach(new ISwitchControl(this, 380, 725, Synth::kBassLayerToFilter,
                            &filterButton));
  attach(
      new ISwitchControl(this, 325, 725, Synth::kBassLayerSolo, &soloButton));
  attach(new ITextControl(this, IRECT(385, 708, 445, 724), &leftLabelStyle,
                          "Sub-Osc"));
  attach(new ITextControl(this, IRECT(428, 708, 548, 724), &leftLabelStyle,
                          "Target:"));
}

void ZorbVexor::initPitchBendUnit() {
  const IBitmap knob = loadEditorImage(kPitchBendKnobImage);
  const int knobX = 110;
  const int frame = knob.FrameHeight();
  const int labelLeft = centredLeft(knobX, 92, knob);
  const int textLeft = centredLeft(knobX, 60, knob);

  // The text of the construction range, until the parameter updates
  // rewrite it.
  const std::string rangeText = mPitchBend.getText();
  mPitchBendText = new ITextControl(
      this, IRECT(textLeft, 700 + frame, textLeft + 60, 716 + frame),
      &labelStyle, rangeText.c_str());
  attachToTab(
      new IKnobMultiControl(this, knobX, 700, Synth::kPitchBendRange, &knob),
      &mPlugTabControls);
  attachToTab(new ITextControl(this, IRECT(labelLeft, 683, labelLeft + 92, 699),
                               &labelStyle, "Pitch-Bend Range"),
              &mPlugTabControls);
  attachToTab(mPitchBendText, &mPlugTabControls);
}
