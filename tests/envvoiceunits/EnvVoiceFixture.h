/*
 * Holds a table of 98 expected controls in nine units and the helpers that match it with the
 * controls of the running editor. A row gives place, class, image, parameter, text style and text;
 * rowsOf() picks the rows of one unit, and unit() finds where their run starts in the plug-in's
 * synthesis list. From there rows and controls are paired purely by position, so the table order
 * within a unit has to be the order of that list. The suite's lookups work on the shared plug-in
 * and its graphics, which must be started before they are called.
 */
#pragma once

// The envelope units and the voice units of the synthesis tab as the tests
// see them: every control written from the layout tables, and each unit found
// in the synthesis list by its first control.

#include "EditorActions.h"
#include "EditorTooltips.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace envvoice {

using namespace editor;
namespace Tags = Kraxwerke::Synth;

// The key that ties table rows to a unit. A new value needs at least one row in kControls, because
// unit() reads the first row without checking for an empty list, and an entry in kUnits, or
// allControls() passes over it.
enum class Unit {
  PitchEnv,
  VolumeEnv,
  FilterEnv,
  Unison,
  Fm,
  RingMod,
  Transpose,
  SubOsc,
  PitchBend
};
// An enum cannot be iterated, so this array is what allControls() loops over; its order is also
// the order of the units in the result.
constexpr Unit kUnits[] = {Unit::PitchEnv,  Unit::VolumeEnv, Unit::FilterEnv,
                           Unit::Unison,    Unit::Fm,        Unit::RingMod,
                           Unit::Transpose, Unit::SubOsc,    Unit::PitchBend};

// Selects an entry of the plug-in's text styles through styleOf(). None marks controls without
// text of their own, such as knobs and bitmaps.
enum class Style { None, Label, LeftLabel, NoteMode };

// One control. With right = 0 the control is one frame of its image at
// (left, top).
struct Expected {
  Unit unit;
  const char *cls;
  // A right of 0 is the marker for a size taken from the image, and bottom is then ignored. A
  // control with a written rectangle must therefore have a right edge other than 0.
  int left, top, right, bottom;
  // Used only when right is 0; the rows with a full rectangle carry 0 here.
  int image;
  // Several controls can share a parameter: in the volume envelope both the sustain caption and
  // its knob carry 68. A value text that is written by the plug-in instead of bound to a parameter
  // has -1.
  int param; // the framework's binding, -1 for none
  Style style;
  const char *text; // after the start preset
};

// unit() compares these names with the class that describeControls() reports, so they must be
// spelled as reported there, including the namespace in the last one.
constexpr const char *kBitmap = "IBitmapControl";
constexpr const char *kCurve = "IKxCurve";
constexpr const char *kText = "ITextControl";
constexpr const char *kKxCaption = "IKxCaptionControl";
constexpr const char *kCaption = "ICaptionControl";
constexpr const char *kSwitch = "ISwitchControl";
constexpr const char *kKnob = "IKnobMultiControl";
constexpr const char *kArrow = "IKxArrowActionButton";
constexpr const char *kTransposeKnob = "IKxGlobalTransposeKnob";
constexpr const char *kNoteMenu = "Kraxwerke::IKxNoteModePresetMenu";

// One image serves all knobs of an envelope: eight rows use this one, the ADSR shape knob among
// them, and seven use the filter image.
constexpr int kVolumeKnobImage = 3001;
constexpr int kFilterKnobImage = 3000;

// clang-format off
inline const Expected kControls[] = {
    // Pitch envelope.
    {Unit::PitchEnv, kText, 693, 130, 753, 146, 0, -1, Style::Label, "Amount"},
    {Unit::PitchEnv, kCaption, 693, 176, 753, 192, 0, 92, Style::Label, "0.200"},
    {Unit::PitchEnv, kText, 749, 130, 809, 146, 0, -1, Style::Label, "Duration"},
    {Unit::PitchEnv, kCaption, 749, 176, 809, 192, 0, 93, Style::Label, "0.250"},
    {Unit::PitchEnv, kText, 805, 130, 865, 146, 0, -1, Style::Label, "Power"},
    {Unit::PitchEnv, kCaption, 805, 176, 865, 192, 0, 94, Style::Label, "0.750"},
    {Unit::PitchEnv, kText, 861, 130, 921, 146, 0, -1, Style::Label, "Down"},
    {Unit::PitchEnv, kCaption, 861, 176, 921, 192, 0, 95, Style::Label, "0.000"},
    {Unit::PitchEnv, kBitmap, 702, 76, 0, 0, 2011, -1, Style::None, ""},
    {Unit::PitchEnv, kCurve, 707, 83, 906, 127, 0, -1, Style::None, ""},
    {Unit::PitchEnv, kSwitch, 692, 56, 0, 0, 10015, 91, Style::None, ""},
    {Unit::PitchEnv, kKnob, 703, 139, 0, 0, 3048, 92, Style::None, ""},
    {Unit::PitchEnv, kKnob, 759, 139, 0, 0, 3048, 93, Style::None, ""},
    {Unit::PitchEnv, kKnob, 815, 139, 0, 0, 3048, 94, Style::None, ""},
    {Unit::PitchEnv, kKnob, 871, 139, 0, 0, 3048, 95, Style::None, ""},
    // Volume envelope.
    {Unit::VolumeEnv, kBitmap, 82, 512, 0, 0, 2002, -1, Style::None, ""},
    {Unit::VolumeEnv, kCurve, 88, 518, 230, 559, 0, -1, Style::None, ""},
    {Unit::VolumeEnv, kText, 74, 612, 134, 628, 0, -1, Style::Label, "0.0 s"},
    {Unit::VolumeEnv, kText, 126, 612, 186, 628, 0, -1, Style::Label, "0.0 s"},
    {Unit::VolumeEnv, kText, 230, 612, 290, 628, 0, -1, Style::Label, "0.0 s"},
    {Unit::VolumeEnv, kText, 282, 548, 342, 564, 0, -1, Style::Label, "0.0"},
    {Unit::VolumeEnv, kText, 282, 612, 342, 628, 0, -1, Style::Label, "0.0"},
    {Unit::VolumeEnv, kKxCaption, 178, 612, 238, 628, 0, 68, Style::Label, "0.0%"},
    {Unit::VolumeEnv, kKxCaption, 230, 548, 290, 564, 0, 70, Style::Label, "1.000s"},
    {Unit::VolumeEnv, kText, 74, 569, 134, 585, 0, -1, Style::Label, "Attack"},
    {Unit::VolumeEnv, kText, 126, 569, 186, 585, 0, -1, Style::Label, "Decay"},
    {Unit::VolumeEnv, kText, 178, 569, 238, 585, 0, -1, Style::Label, "Sustain"},
    {Unit::VolumeEnv, kText, 230, 569, 290, 585, 0, -1, Style::Label, "Release"},
    {Unit::VolumeEnv, kText, 230, 505, 290, 521, 0, -1, Style::Label, "Duration"},
    {Unit::VolumeEnv, kText, 282, 505, 342, 521, 0, -1, Style::Label, "Velocity"},
    {Unit::VolumeEnv, kText, 282, 569, 342, 585, 0, -1, Style::Label, "Amount"},
    {Unit::VolumeEnv, kText, 344, 490, 404, 506, 0, -1, Style::Label, "ADSR Copy"},
    {Unit::VolumeEnv, kText, 345, 569, 405, 585, 0, -1, Style::Label, "ADSR Shape"},
    {Unit::VolumeEnv, kCaption, 345, 612, 405, 628, 0, 82, Style::Label, "0.500"},
    {Unit::VolumeEnv, kKnob, 89, 582, 0, 0, kVolumeKnobImage, 66, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 141, 582, 0, 0, kVolumeKnobImage, 67, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 193, 582, 0, 0, kVolumeKnobImage, 68, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 245, 582, 0, 0, kVolumeKnobImage, 69, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 245, 518, 0, 0, kVolumeKnobImage, 70, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 297, 518, 0, 0, kVolumeKnobImage, 71, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 297, 582, 0, 0, kVolumeKnobImage, 72, Style::None, ""},
    {Unit::VolumeEnv, kArrow, 350, 505, 0, 0, 1001, -1, Style::None, ""},
    {Unit::VolumeEnv, kArrow, 350, 527, 0, 0, 1000, -1, Style::None, ""},
    {Unit::VolumeEnv, kKnob, 360, 582, 0, 0, kVolumeKnobImage, 82, Style::None, ""},
    // Filter envelope.
    {Unit::FilterEnv, kBitmap, 419, 512, 0, 0, 2001, -1, Style::None, ""},
    {Unit::FilterEnv, kCurve, 425, 518, 567, 559, 0, -1, Style::None, ""},
    {Unit::FilterEnv, kText, 411, 612, 471, 628, 0, -1, Style::Label, "0.0 s"},
    {Unit::FilterEnv, kText, 463, 612, 523, 628, 0, -1, Style::Label, "0.0 s"},
    {Unit::FilterEnv, kText, 567, 612, 627, 628, 0, -1, Style::Label, "0.0 s"},
    {Unit::FilterEnv, kText, 619, 548, 679, 564, 0, -1, Style::Label, "0.0"},
    {Unit::FilterEnv, kText, 619, 612, 679, 628, 0, -1, Style::Label, "0.0"},
    {Unit::FilterEnv, kKxCaption, 515, 612, 575, 628, 0, 75, Style::Label, "0.0%"},
    {Unit::FilterEnv, kKxCaption, 567, 548, 627, 564, 0, 77, Style::Label, "1.000s"},
    {Unit::FilterEnv, kText, 411, 569, 471, 585, 0, -1, Style::Label, "Attack"},
    {Unit::FilterEnv, kText, 463, 569, 523, 585, 0, -1, Style::Label, "Decay"},
    {Unit::FilterEnv, kText, 515, 569, 575, 585, 0, -1, Style::Label, "Sustain"},
    {Unit::FilterEnv, kText, 567, 569, 627, 585, 0, -1, Style::Label, "Release"},
    {Unit::FilterEnv, kText, 567, 505, 627, 521, 0, -1, Style::Label, "Duration"},
    {Unit::FilterEnv, kText, 619, 505, 679, 521, 0, -1, Style::Label, "Velocity"},
    {Unit::FilterEnv, kText, 619, 569, 679, 585, 0, -1, Style::Label, "Amount"},
    {Unit::FilterEnv, kKnob, 426, 582, 0, 0, kFilterKnobImage, 73, Style::None, ""},
    {Unit::FilterEnv, kKnob, 478, 582, 0, 0, kFilterKnobImage, 74, Style::None, ""},
    {Unit::FilterEnv, kKnob, 530, 582, 0, 0, kFilterKnobImage, 75, Style::None, ""},
    {Unit::FilterEnv, kKnob, 582, 582, 0, 0, kFilterKnobImage, 76, Style::None, ""},
    {Unit::FilterEnv, kKnob, 582, 518, 0, 0, kFilterKnobImage, 77, Style::None, ""},
    {Unit::FilterEnv, kKnob, 634, 518, 0, 0, kFilterKnobImage, 78, Style::None, ""},
    {Unit::FilterEnv, kKnob, 634, 582, 0, 0, kFilterKnobImage, 79, Style::None, ""},
    // Unison.
    {Unit::Unison, kText, 779, 579, 839, 595, 0, -1, Style::Label, "Unison\nVoices"},
    {Unit::Unison, kText, 779, 649, 839, 665, 0, -1, Style::Label, "voices"},
    {Unit::Unison, kText, 829, 579, 889, 595, 0, -1, Style::Label, "Unison\nDetune"},
    {Unit::Unison, kCaption, 829, 649, 889, 665, 0, 97, Style::Label, "0.125"},
    {Unit::Unison, kKnob, 789, 609, 0, 0, 3053, 96, Style::None, ""},
    {Unit::Unison, kKnob, 839, 609, 0, 0, 3055, 97, Style::None, ""},
    // FM and ring modulation, with the 40-pixel knobs.
    {Unit::Fm, kText, 678, 579, 738, 595, 0, -1, Style::Label, "FM\ncarrier"},
    {Unit::Fm, kCaption, 678, 649, 738, 665, 0, 99, Style::Label, "0.000"},
    {Unit::Fm, kKnob, 688, 609, 0, 0, 3025, 99, Style::None, ""},
    {Unit::RingMod, kText, 729, 594, 789, 609, 0, -1, Style::Label, "RM2"},
    {Unit::RingMod, kCaption, 729, 649, 789, 665, 0, 98, Style::Label, "0.000"},
    {Unit::RingMod, kKnob, 739, 609, 0, 0, 3002, 98, Style::None, ""},
    // Global transpose, with the 50-pixel knob and the 130-pixel field.
    {Unit::Transpose, kNoteMenu, 543, 726, 0, 0, 2010, -1, Style::NoteMode, "F#1 Kick 46.2Hz"},
    {Unit::Transpose, kText, 563, 627, 653, 643, 0, -1, Style::Label, "Global Transpose"},
    {Unit::Transpose, kText, 563, 694, 653, 710, 0, -1, Style::Label, "Note Base Freq."},
    {Unit::Transpose, kTransposeKnob, 583, 644, 0, 0, 3027, 88, Style::None, ""},
    {Unit::Transpose, kText, 563, 709, 653, 725, 0, -1, Style::Label, "0.0 Hz (-)"},
    // Sub-oscillator.
    {Unit::SubOsc, kText, 208, 683, 268, 699, 0, -1, Style::Label, "Click 1"},
    {Unit::SubOsc, kCaption, 208, 732, 268, 748, 0, 87, Style::Label, "0.050"},
    {Unit::SubOsc, kKnob, 220, 697, 0, 0, 3005, 87, Style::None, ""},
    {Unit::SubOsc, kText, 258, 683, 318, 699, 0, -1, Style::Label, "Sub-Osc"},
    {Unit::SubOsc, kKxCaption, 258, 732, 318, 748, 0, 83, Style::Label, "-oodB"},
    {Unit::SubOsc, kKnob, 270, 697, 0, 0, 3004, 83, Style::None, ""},
    {Unit::SubOsc, kSwitch, 435, 725, 0, 0, 1008, 86, Style::None, ""},
    {Unit::SubOsc, kSwitch, 380, 725, 0, 0, 1004, 85, Style::None, ""},
    {Unit::SubOsc, kSwitch, 325, 725, 0, 0, 1033, 84, Style::None, ""},
    {Unit::SubOsc, kText, 385, 708, 445, 724, 0, -1, Style::LeftLabel, "Sub-Osc"},
    {Unit::SubOsc, kText, 428, 708, 548, 724, 0, -1, Style::LeftLabel, "Target:"},
    // Pitch bend, with the 35-pixel knob.
    {Unit::PitchBend, kKnob, 110, 700, 0, 0, 3047, 90, Style::None, ""},
    {Unit::PitchBend, kText, 82, 683, 174, 699, 0, -1, Style::Label, "Pitch-Bend Range"},
    {Unit::PitchBend, kText, 98, 735, 158, 751, 0, -1, Style::Label, "+/-2"},
};
// clang-format on
constexpr std::size_t kControlCount = std::size(kControls);
// Stops the build when a row is added or lost by accident. The units contribute 15, 29, 23, 6, 3,
// 3, 5, 11 and 3 rows in enum order, which makes 98; a deliberate change to the table has to
// change this number too.
static_assert(kControlCount == 98);

// The rows of one unit, in table order.
inline std::vector<const Expected *> rowsOf(Unit unit) {
  // The pointers refer to the table itself, which lives as long as the program, so callers may
  // keep them. The position of a row in this vector is the place that control() takes.
  std::vector<const Expected *> rows;
  for (const Expected &e : kControls)
    if (e.unit == unit)
      rows.push_back(&e);
  return rows;
}

// The returned reference is to the style that the array entry points at, not to the local array,
// so it does not end with this call. Label and None both fall to the default and get entry 0.
inline const IText &styleOf(ZorbVexor &plug, Style style) {
  const auto styles = Access::textStyles(plug);
  switch (style) {
  case Style::LeftLabel:
    return *styles[2];
  case Style::NoteMode:
    return *styles[4];
  default:
    return *styles[0];
  }
}

// The explanatory text of a tag, or null for a tag outside the table.
inline const char *tooltipTextOf(int tag) {
  // A linear search in which the first row with the tag wins. Callers have to check for null
  // before using the result as a string.
  for (const EditorTooltip &row : editorTooltipTable())
    if (row.tag == tag)
      return row.text;
  return nullptr;
}

// The plug-in as the program starts it, for every suite.
class EnvVoiceSuite : public EditorSuite {
protected:
  // The rectangle a row names: its own, or one frame of the loaded image.
  static IRECT expectedRect(const Expected &e) {
    if (e.right != 0)
      return IRECT(e.left, e.top, e.right, e.bottom);
    // The width is that of the whole bitmap and the height that of a single frame, as frames are
    // stacked from top to bottom. A frame 40 pixels wide and high at (688, 609) gives the
    // rectangle (688, 609, 728, 649).
    const IBitmap bitmap = image(e.image);
    return IRECT(e.left, e.top, e.left + bitmap.W,
                 e.top + bitmap.FrameHeight());
  }

  // The control indices of a unit: the entries of the synthesis list from
  // the one in its first row's place and class on.
  static std::vector<int> unit(Unit which) {
    // Only the first row is searched for; the rest of the unit is taken to be the entries that
    // follow it, without comparing them. The first row's class and rectangle must thus pick out
    // one control, since the first match wins, and a control inserted in the middle of a unit
    // shifts the pairing of those after it.
    const std::vector<const Expected *> rows = rowsOf(which);
    const std::vector<int> &list = Access::plugTabControls(plug());
    const std::vector<ControlInfo> all = describeControls(g());
    const Expected &first = *rows.front();
    // Adding on the left instead of subtracting on the right keeps the unsigned arithmetic from
    // wrapping when the list is shorter than the unit; the loop then does not run. With 100
    // entries and 15 rows, k goes from 0 to 85, so the run always fits in the list.
    for (std::size_t k = 0; k + rows.size() <= list.size(); ++k) {
      // The list holds control indices, not the controls themselves, and these index the
      // descriptions as well. An index beyond the described controls throws here.
      const ControlInfo &d = all.at(static_cast<std::size_t>(list[k]));
      if (d.cls == first.cls && d.rect == expectedRect(first))
        return {list.begin() + static_cast<long>(k),
                list.begin() + static_cast<long>(k + rows.size())};
    }
    // Not finding the unit is reported as an empty vector. control() then throws from at(), while
    // allControls() adds nothing for that unit.
    return {};
  }

public:
  // All 98, each with its row.
  struct Found {
    // Points into kControls and is not owned.
    const Expected *row;
    // The index to pass to g().GetControl(), not a position in the synthesis list.
    int index;
  };

protected:
  // Pairs the k-th row of each unit with the k-th index found for it. A unit that was not found
  // leaves the result shorter than kControlCount, so a test that loops over the result should
  // check its size first, or the absent controls go unnoticed.
  static std::vector<Found> allControls() {
    std::vector<Found> found;
    for (Unit u : kUnits) {
      const std::vector<const Expected *> rows = rowsOf(u);
      const std::vector<int> indices = unit(u);
      for (std::size_t k = 0; k < rows.size() && k < indices.size(); ++k)
        found.push_back({rows[k], indices[k]});
    }
    return found;
  }

  // The place counts from 0 in table order: control(Unit::Fm, 2) is the knob bound to parameter
  // 99, after the label and the caption. Each call describes and searches the controls again, so
  // keep the pointer when it is needed repeatedly.
  static IControl *control(Unit which, std::size_t place) {
    return g().GetControl(unit(which).at(place));
  }

  // Preset 0 as the program starts with it.
  static void restart() {
    // The preset is restored before the render, so that the surface shows the restored values and
    // not those a previous test left behind.
    plug().RestorePreset(0);
    g().RenderAll();
  }
};

} // namespace envvoice
