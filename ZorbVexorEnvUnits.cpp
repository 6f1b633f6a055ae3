// The pitch, volume and filter envelope units. The two ADSR units share one
// layout; the filter unit lies 337 pixels to the right and lacks the copy
// arrows and the shape controls.

#include "ZorbVexor.h"

#include "ADSR.h"
#include "IControls.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "ZorbVexorControls.h"

#include <cstddef>
#include <iterator>

using namespace Kraxwerke;

namespace {

// What a row of an envelope layout builds.
enum class EnvPart {
  Frame,     // the display's background picture
  Curve,     // the envelope's curve
  ValueText, // one of the five texts the parameter updates rewrite
  Label,
  Caption,   // the parameter's display text with its label
  KxCaption, // the parameter's value in one of the product's formats
  Switch,
  Knob,
  Arrow, // an envelope copy button
};

// One control. A rectangle when right is set; else one frame of the image at
// (x, y).
struct EnvControlRow {
  EnvPart part;
  int x, y;
  int right = 0, bottom = 0;
  int tag = -1;  // for the ADSR units: the volume unit's tag
  int image = 0; // for the ADSR units' knobs and frame: the unit's own
  const char *text = nullptr;
  eKxCaption kind = kKxCaptionDecibel;
  const char *unit = "";
  double scale = 1.0;
  eKxArrowAction action = kKxArrowVolumeToFilter;
  bool volumeOnly = false;
};

constexpr int kPitchDisplayImage = 2011;
constexpr int kOnOffImage = 10015;
constexpr int kPitchKnobImage = 3048;

// clang-format off
constexpr EnvControlRow kPitchEnvRows[] = {
    {.part = EnvPart::Label, .x = 693, .y = 130, .right = 753, .bottom = 146, .text = "Amount"},
    {.part = EnvPart::Caption, .x = 693, .y = 176, .right = 753, .bottom = 192, .tag = Synth::kPitchAmount},
    {.part = EnvPart::Label, .x = 749, .y = 130, .right = 809, .bottom = 146, .text = "Duration"},
    {.part = EnvPart::Caption, .x = 749, .y = 176, .right = 809, .bottom = 192, .tag = Synth::kPitchDuration},
    {.part = EnvPart::Label, .x = 805, .y = 130, .right = 865, .bottom = 146, .text = "Power"},
    {.part = EnvPart::Caption, .x = 805, .y = 176, .right = 865, .bottom = 192, .tag = Synth::kPitchPower},
    {.part = EnvPart::Label, .x = 861, .y = 130, .right = 921, .bottom = 146, .text = "Down"},
    {.part = EnvPart::Caption, .x = 861, .y = 176, .right = 921, .bottom = 192, .tag = Synth::kPitchDown},
    {.part = EnvPart::Frame, .x = 702, .y = 76, .image = kPitchDisplayImage},
    {.part = EnvPart::Curve, .x = 707, .y = 83, .right = 906, .bottom = 127},
    {.part = EnvPart::Switch, .x = 692, .y = 56, .tag = Synth::kPitchOnOff, .image = kOnOffImage},
    {.part = EnvPart::Knob, .x = 703, .y = 139, .tag = Synth::kPitchAmount, .image = kPitchKnobImage},
    {.part = EnvPart::Knob, .x = 759, .y = 139, .tag = Synth::kPitchDuration, .image = kPitchKnobImage},
    {.part = EnvPart::Knob, .x = 815, .y = 139, .tag = Synth::kPitchPower, .image = kPitchKnobImage},
    {.part = EnvPart::Knob, .x = 871, .y = 139, .tag = Synth::kPitchDown, .image = kPitchKnobImage},
};
// clang-format on
static_assert(std::size(kPitchEnvRows) == 15);

// The images the ADSR rows name; each unit replaces them by its own.
constexpr int kAdsrFrame = 1;
constexpr int kAdsrKnob = 2;
constexpr int kArrowRightImage = 1001;
constexpr int kArrowLeftImage = 1000;
constexpr int kVolumeDisplayImage = 2002;
constexpr int kFilterDisplayImage = 2001;
constexpr int kVolumeKnobImage = 3001;
constexpr int kFilterKnobImage = 3000;

// The volume unit; the filter unit takes the rows that are not volume-only.
// clang-format off
constexpr EnvControlRow kAdsrRows[] = {
    {.part = EnvPart::Frame, .x = 82, .y = 512, .image = kAdsrFrame},
    {.part = EnvPart::Curve, .x = 88, .y = 518, .right = 230, .bottom = 559},
    {.part = EnvPart::ValueText, .x = 74, .y = 612, .right = 134, .bottom = 628, .text = "0.0 s"},
    {.part = EnvPart::ValueText, .x = 126, .y = 612, .right = 186, .bottom = 628, .text = "0.0 s"},
    {.part = EnvPart::ValueText, .x = 230, .y = 612, .right = 290, .bottom = 628, .text = "0.0 s"},
    {.part = EnvPart::ValueText, .x = 282, .y = 548, .right = 342, .bottom = 564, .text = "0.0"},
    {.part = EnvPart::ValueText, .x = 282, .y = 612, .right = 342, .bottom = 628, .text = "0.0"},
    {.part = EnvPart::KxCaption, .x = 178, .y = 612, .right = 238, .bottom = 628, .tag = Synth::kEnvSustain,
     .kind = kKxCaptionPercent},
    {.part = EnvPart::KxCaption, .x = 230, .y = 548, .right = 290, .bottom = 564, .tag = Synth::kEnvDuration,
     .kind = kKxCaptionScaled3, .unit = "s", .scale = ADSR::kMaxDuration},
    {.part = EnvPart::Label, .x = 74, .y = 569, .right = 134, .bottom = 585, .text = "Attack"},
    {.part = EnvPart::Label, .x = 126, .y = 569, .right = 186, .bottom = 585, .text = "Decay"},
    {.part = EnvPart::Label, .x = 178, .y = 569, .right = 238, .bottom = 585, .text = "Sustain"},
    {.part = EnvPart::Label, .x = 230, .y = 569, .right = 290, .bottom = 585, .text = "Release"},
    {.part = EnvPart::Label, .x = 230, .y = 505, .right = 290, .bottom = 521, .text = "Duration"},
    {.part = EnvPart::Label, .x = 282, .y = 505, .right = 342, .bottom = 521, .text = "Velocity"},
    {.part = EnvPart::Label, .x = 282, .y = 569, .right = 342, .bottom = 585, .text = "Amount"},
    {.part = EnvPart::Label, .x = 344, .y = 490, .right = 404, .bottom = 506, .text = "ADSR Copy", .volumeOnly = true},
    {.part = EnvPart::Label, .x = 345, .y = 569, .right = 405, .bottom = 585, .text = "ADSR Shape", .volumeOnly = true},
    {.part = EnvPart::Caption, .x = 345, .y = 612, .right = 405, .bottom = 628, .tag = Synth::kAdsrShape,
     .volumeOnly = true},
    {.part = EnvPart::Knob, .x = 89, .y = 582, .tag = Synth::kEnvAttack, .image = kAdsrKnob},
    {.part = EnvPart::Knob, .x = 141, .y = 582, .tag = Synth::kEnvDecay, .image = kAdsrKnob},
    {.part = EnvPart::Knob, .x = 193, .y = 582, .tag = Synth::kEnvSustain, .image = kAdsrKnob},
    {.part = EnvPart::Knob, .x = 245, .y = 582, .tag = Synth::kEnvRelease, .image = kAdsrKnob},
    {.part = EnvPart::Knob, .x = 245, .y = 518, .tag = Synth::kEnvDuration, .image = kAdsrKnob},
    {.part = EnvPart::Knob, .x = 297, .y = 518, .tag = Synth::kEnvVelocity, .image = kAdsrKnob},
    {.part = EnvPart::Knob, .x = 297, .y = 582, .tag = Synth::kEnvAmount, .image = kAdsrKnob},
    {.part = EnvPart::Arrow, .x = 350, .y = 505, .image = kArrowRightImage, .action = kKxArrowVolumeToFilter,
     .volumeOnly = true},
    {.part = EnvPart::Arrow, .x = 350, .y = 527, .image = kArrowLeftImage, .action = kKxArrowFilterToVolume,
     .volumeOnly = true},
    {.part = EnvPart::Knob, .x = 360, .y = 582, .tag = Synth::kAdsrShape, .image = kAdsrKnob, .volumeOnly = true},
};
// clang-format on
static_assert(std::size(kAdsrRows) == 29);

constexpr int kFilterUnitShift = 337;
constexpr int kFilterTagShift = Synth::kFilterAttack - Synth::kEnvAttack;

} // namespace

void ZorbVexor::initPitchEnvUnit() {
  const IBitmap display = loadEditorImage(kPitchDisplayImage);
  const IBitmap onOff = loadEditorImage(kOnOffImage);
  const IBitmap knob = loadEditorImage(kPitchKnobImage);
  const auto image = [&](int id) {
    return id == kPitchDisplayImage ? &display
           : id == kOnOffImage      ? &onOff
                                    : &knob;
  };

  for (const EnvControlRow &row : kPitchEnvRows) {
    const IRECT rect(row.x, row.y, row.right, row.bottom);
    IControl *control = nullptr;
    switch (row.part) {
    case EnvPart::Frame:
      control = new IBitmapControl(this, row.x, row.y, image(row.image));
      break;
    case EnvPart::Curve:
      mPitchEnvelope.updateGUIData(mPitchCurveGuiData.data(),
                                   kPitchCurvePoints);
      mPitchEnvDisplay = new IKxCurve(this, rect, mPitchCurveGuiData.data(),
                                      kPitchCurvePoints, false);
      control = mPitchEnvDisplay;
      break;
    case EnvPart::Label:
      control = new ITextControl(this, rect, &labelStyle, row.text);
      break;
    case EnvPart::Caption:
      control = new ICaptionControl(this, rect, row.tag, &labelStyle, true);
      break;
    case EnvPart::Switch:
      control =
          new ISwitchControl(this, row.x, row.y, row.tag, image(row.image));
      break;
    case EnvPart::Knob:
      control =
          new IKnobMultiControl(this, row.x, row.y, row.tag, image(row.image));
      break;
    case EnvPart::ValueText:
    case EnvPart::KxCaption:
    case EnvPart::Arrow:
      break;
    }
    attachToTab(control, &mPlugTabControls);
  }
}

void ZorbVexor::initVolumeEnvUnit() { initAdsrUnit(false); }

void ZorbVexor::initFilterEnvUnit() { initAdsrUnit(true); }

void ZorbVexor::initAdsrUnit(bool filter) {
  const IBitmap frame =
      loadEditorImage(filter ? kFilterDisplayImage : kVolumeDisplayImage);
  const IBitmap knob =
      loadEditorImage(filter ? kFilterKnobImage : kVolumeKnobImage);
  IBitmap arrowRight;
  IBitmap arrowLeft;
  if (!filter) {
    arrowRight = loadEditorImage(kArrowRightImage);
    arrowLeft = loadEditorImage(kArrowLeftImage);
  }
  const auto image = [&](int id) -> const IBitmap * {
    switch (id) {
    case kAdsrFrame:
      return &frame;
    case kAdsrKnob:
      return &knob;
    case kArrowRightImage:
      return &arrowRight;
    default:
      return &arrowLeft;
    }
  };

  const ADSR &copy = filter ? mFilterEnvelopeCopy : mVolumeEnvelopeCopy;
  auto &curveData = filter ? mFilterCurveGuiData : mVolumeCurveGuiData;
  IKxCurve *&display = filter ? mFilterEnvDisplay : mVolumeEnvDisplay;
  auto &valueTexts = filter ? mFilterEnvValueTexts : mVolumeEnvValueTexts;
  const int dx = filter ? kFilterUnitShift : 0;
  const int tagShift = filter ? kFilterTagShift : 0;
  std::size_t nextValueText = 0;

  for (const EnvControlRow &row : kAdsrRows) {
    if (filter && row.volumeOnly)
      continue;
    const int x = row.x + dx;
    const IRECT rect(x, row.y, row.right + dx, row.bottom);
    const int tag =
        row.tag < 0 || row.volumeOnly ? row.tag : row.tag + tagShift;
    IControl *control = nullptr;
    switch (row.part) {
    case EnvPart::Frame:
      control = new IBitmapControl(this, x, row.y, image(row.image));
      break;
    case EnvPart::Curve: {
      copy.getGuiData(curveData.data(), kEnvelopeCurvePoints, 1.0);
      display = new IKxCurve(this, rect, curveData.data(), kEnvelopeCurvePoints,
                             false);
      // The rectangle's height both ways, so 0 lies on the bottom edge
      // and 1 on the top edge.
      display->setScale(rect.H());
      display->setCenterOffset(rect.H());
      control = display;
      break;
    }
    case EnvPart::ValueText: {
      auto *text = new ITextControl(this, rect, &labelStyle, row.text);
      valueTexts[nextValueText++] = text;
      control = text;
      break;
    }
    case EnvPart::Label:
      control = new ITextControl(this, rect, &labelStyle, row.text);
      break;
    case EnvPart::Caption:
      control = new ICaptionControl(this, rect, tag, &labelStyle, true);
      break;
    case EnvPart::KxCaption:
      control = new IKxCaptionControl(this, rect, tag, &labelStyle, row.kind,
                                      row.unit, row.scale, 0.0);
      break;
    case EnvPart::Knob:
      control = new IKnobMultiControl(this, x, row.y, tag, image(row.image));
      break;
    case EnvPart::Arrow:
      control = new IKxArrowActionButton(this, x, row.y, -1, image(row.image),
                                         row.action);
      break;
    case EnvPart::Switch:
      break;
    }
    attachToTab(control, &mPlugTabControls);
  }
}
