/*
 * Holds the expected look of five units as tables, with the code that pairs them with live
 * controls. A Unit wraps one table; findUnit looks for its first row in the synthesis list and
 * returns as many indices as there are rows, so index k belongs to row k. That pairing rests on
 * the rows being in attach order, and the place constants rest on it too. The shared checks take a
 * Unit, while FxUnitSuite offers shortcuts for tests that need a single control.
 */
#pragma once

// The effect and output units of the synthesis tab as the tests see them:
// each unit's controls written out by hand from its layout table, each unit
// found in the synthesis list by its first control, and the checks every
// unit's suite runs on its own controls.

#include "EditorActions.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace fx {

using namespace editor;
namespace Tags = Kraxwerke::Synth;

// These must match the class names that describeControls reports, letter for letter, including the
// filter menu's namespace. They also choose the gesture a control gets and the tooltip it should
// have.
constexpr const char* kBitmap = "IBitmapControl";
constexpr const char* kText = "ITextControl";
constexpr const char* kKxCaption = "IKxCaptionControl";
constexpr const char* kCaption = "ICaptionControl";
constexpr const char* kFader = "IFaderControl";
constexpr const char* kStep = "IKxModeSwitch";
constexpr const char* kSwitch = "ISwitchControl";
constexpr const char* kKnob = "IKnobMultiControl";
constexpr const char* kSync = "IKxSyncButton";
constexpr const char* kFilterMenu = "Kraxwerke::IKxFilterUnitMenu";

// The width of this picture is the length of the fader and of the balance text, so expectedRect
// loads it.
constexpr int kFaderTrackImage = 4000;
constexpr int kFaderHandleImage = 4002;

// One control. With right = 0 it is one frame of its image at (left, top);
// the fader is as long, and the balance text as wide, as the track.
struct Expected {
    const char* cls;
    int left, top, right, bottom;
    int image;
    int param;         // the framework's binding, -1 for none
    // This can be set where param is -1: the step switches and filter menus change tags 122 and
    // 123 without being bound to them.
    int sets;          // the tag a click, drag, entry or choice changes; -1 none
    const char* text;  // after the start preset ("" for none)
    int frame;         // after the start preset (from 1; 0 unchecked, -1 the last)
    // One value is enough to tell the scales apart: for 0.25 a decibel caption gives 20 *
    // log10(0.25), about -12.0dB, a percentage gives 25.0%, and a scale centred on 0.5 gives
    // -0.250. Other classes leave it empty, as it is read only through IKxCaptionControl.
    const char* probe; // a product caption's text for the value 0.25
};

// clang-format off
inline const Expected kFilterUnit[] = {
    {kText, 690, 228, 750, 244, 0, -1, -1, "In-Drive", 0, ""},
    {kText, 750, 220, 810, 236, 0, -1, -1, "Cutoff", 0, ""},
    {kText, 805, 220, 865, 236, 0, -1, -1, "Reso/BW", 0, ""},
    {kText, 865, 228, 925, 244, 0, -1, -1, "Transition", 0, ""},
    {kKnob, 705, 243, 0, 0, 3023, 118, 118, "", 1, ""},
    {kKnob, 760, 233, 0, 0, 3006, 120, 120, "", -1, ""},
    {kKnob, 815, 233, 0, 0, 3049, 121, 121, "", 1, ""},
    {kKnob, 880, 243, 0, 0, 3024, 124, 124, "", 3, ""},
    {kSwitch, 692, 201, 0, 0, 10015, 117, 117, "", 2, ""},
    {kBitmap, 755, 294, 0, 0, 4000, -1, -1, "", 0, ""},
    {kFader, 755, 293, 0, 0, 4002, 119, 119, "", 0, ""},
    {kStep, 696, 289, 0, 0, 5003, -1, 122, "", 1, ""},
    {kStep, 870, 289, 0, 0, 5003, -1, 123, "", 1, ""},
    {kCaption, 690, 273, 750, 289, 0, 118, 118, "0.000", 0, ""},
    {kText, 750, 273, 810, 289, 0, -1, -1, "21000 Hz", 0, ""},
    {kCaption, 805, 273, 865, 289, 0, 121, 121, "0.000", 0, ""},
    {kText, 865, 273, 925, 289, 0, -1, -1, "Fast", 0, ""},
    {kText, 755, 313, 0, 329, 0, -1, -1, "100.0% / 0.0%", 0, ""},
    {kFilterMenu, 689, 310, 0, 0, 2008, -1, 122, "RBJ-LP", 0, ""},
    {kFilterMenu, 863, 310, 0, 0, 2008, -1, 123, "CH-HP12", 0, ""},
};

// Several rows can share a tag: 127 belongs to the sync button, a caption and a knob. Moving the
// knob must therefore change the caption, which checkInteractions looks up by that tag.
inline const Expected kModFxUnit[] = {
    {kSync, 949, 299, 0, 0, 1034, -1, 127, "", 1, ""},
    {kText, 1003, 278, 1063, 294, 0, -1, -1, "Amount", 0, ""},
    {kText, 943, 220, 1003, 236, 0, -1, -1, "Rate", 0, ""},
    {kText, 1003, 220, 1063, 236, 0, -1, -1, "Waveform", 0, ""},
    {kKxCaption, 943, 263, 1003, 279, 0, 127, 127, " 0.0Hz", 0, "1000.0Hz"},
    {kText, 1003, 263, 1063, 279, 0, -1, -1, "Sine", 0, ""},
    {kText, 1070, 220, 1130, 236, 0, -1, -1, "Rate", 0, ""},
    {kText, 1130, 220, 1190, 236, 0, -1, -1, "Feedb.", 0, ""},
    {kText, 1070, 278, 1130, 294, 0, -1, -1, "Sync.", 0, ""},
    {kText, 1130, 278, 1190, 294, 0, -1, -1, "Amount", 0, ""},
    {kCaption, 1130, 321, 1190, 337, 0, 129, 129, "0.000", 0, ""},
    {kKxCaption, 1070, 263, 1130, 279, 0, 131, 131, "0.000Hz", 0, "5.000Hz"},
    {kCaption, 1130, 263, 1190, 279, 0, 130, 130, "0.000", 0, ""},
    {kKxCaption, 1070, 321, 1130, 337, 0, 132, 132, "off", 0, "1/8x"},
    {kSwitch, 948, 201, 0, 0, 10015, 125, 125, "", 1, ""},
    {kKnob, 1018, 291, 0, 0, 3033, 126, 126, "", 1, ""},
    {kKnob, 958, 233, 0, 0, 3034, 127, 127, "", 1, ""},
    {kKnob, 1018, 233, 0, 0, 3035, 128, 128, "", 1, ""},
    {kKnob, 1085, 291, 0, 0, 3032, 132, 132, "", 1, ""},
    {kKnob, 1145, 291, 0, 0, 3033, 129, 129, "", 1, ""},
    {kKnob, 1085, 233, 0, 0, 3034, 131, 131, "", 1, ""},
    {kKnob, 1145, 233, 0, 0, 3034, 130, 130, "", 1, ""},
    {kCaption, 1003, 321, 1063, 337, 0, 126, 126, "0.000", 0, ""},
};

// The readings under these knobs are plain texts with no tag, so checkInteractions does not follow
// them; only their start values are compared.
inline const Expected kEqUnit[] = {
    {kBitmap, 958, 643, 0, 0, 2007, -1, -1, "", 0, ""},
    {kKnob, 974, 608, 0, 0, 3019, 100, 100, "", 0, ""},
    {kText, 961, 594, 1021, 610, 0, -1, -1, "Bass", 0, ""},
    {kText, 961, 647, 1021, 663, 0, -1, -1, "1.0dB", 0, ""},
    {kKnob, 1024, 608, 0, 0, 3021, 101, 101, "", 0, ""},
    {kText, 1011, 594, 1071, 610, 0, -1, -1, "Mid", 0, ""},
    {kText, 1011, 647, 1071, 663, 0, -1, -1, "0.0dB", 0, ""},
    {kKnob, 1074, 608, 0, 0, 3017, 102, 102, "", 0, ""},
    {kText, 1061, 594, 1121, 610, 0, -1, -1, "High", 0, ""},
    {kText, 1061, 647, 1121, 663, 0, -1, -1, "0.0dB", 0, ""},
    {kKnob, 1131, 608, 0, 0, 3012, 103, 103, "", 0, ""},
    {kText, 1119, 594, 1179, 610, 0, -1, -1, "LP/HP", 0, ""},
    {kText, 1119, 647, 1179, 663, 0, -1, -1, "0.0% HP", 0, ""},
};

// The first two captions read -oodB while their knobs stand at frame 1. The third knob stands at
// its last frame, written -1, and reads 100.0%.
inline const Expected kDelayUnit[] = {
    {kText, 676, 670, 736, 686, 0, -1, -1, "Tempo", 0, ""},
    {kText, 676, 684, 736, 700, 0, -1, -1, "Delay", 0, ""},
    {kKnob, 689, 698, 0, 0, 3052, 133, 133, "", 1, ""},
    {kKxCaption, 676, 733, 736, 749, 0, 133, 133, "-oodB", 0, "-12.0dB"},
    {kText, 726, 670, 786, 686, 0, -1, -1, "Delay", 0, ""},
    {kText, 726, 684, 786, 700, 0, -1, -1, "Feedb.", 0, ""},
    {kKnob, 739, 698, 0, 0, 3052, 134, 134, "", 1, ""},
    {kKxCaption, 726, 733, 786, 749, 0, 134, 134, "-oodB", 0, "-12.0dB"},
    {kText, 776, 670, 836, 686, 0, -1, -1, "Delay", 0, ""},
    {kText, 776, 684, 836, 700, 0, -1, -1, "Dump", 0, ""},
    {kKnob, 789, 698, 0, 0, 3052, 135, 135, "", -1, ""},
    {kKxCaption, 776, 733, 836, 749, 0, 135, 135, "100.0%", 0, "25.0%"},
    {kText, 826, 670, 886, 686, 0, -1, -1, "Delay", 0, ""},
    {kText, 826, 684, 886, 700, 0, -1, -1, "Spread", 0, ""},
    {kKnob, 839, 698, 0, 0, 3052, 136, 136, "", 0, ""},
    {kKxCaption, 826, 733, 886, 749, 0, 136, 136, "0.000", 0, "-0.250"},
};

// The pan and volume knobs leave their frame unchecked with 0, so their start positions are
// covered only by the captions, 0.000 and -3.0dB. The switch near the clipper knob sets tag 138,
// not the knob's 143.
inline const Expected kOutputUnit[] = {
    {kKnob, 924, 698, 0, 0, 3046, 139, 139, "", 0, ""},
    {kText, 911, 684, 971, 700, 0, -1, -1, "Pan", 0, ""},
    {kKxCaption, 911, 733, 971, 749, 0, 139, 139, "0.000", 0, "-0.250"},
    {kKnob, 974, 698, 0, 0, 3050, 140, 140, "", 1, ""},
    {kText, 961, 684, 1021, 700, 0, -1, -1, "Sat", 0, ""},
    {kKxCaption, 961, 733, 1021, 749, 0, 140, 140, "0.0%", 0, "25.0%"},
    {kKnob, 1024, 698, 0, 0, 3011, 141, 141, "", -1, ""},
    {kText, 1011, 684, 1071, 700, 0, -1, -1, "Dry/Wet", 0, ""},
    {kKxCaption, 1011, 733, 1071, 749, 0, 141, 141, "100.0%", 0, "25.0%"},
    {kKnob, 1074, 698, 0, 0, 3031, 143, 143, "", 0, ""},
    {kText, 1061, 684, 1121, 700, 0, -1, -1, "Clipper", 0, ""},
    {kKxCaption, 1061, 733, 1121, 749, 0, 143, 143, "-2.0dB", 0, "-12.0dB"},
    {kSwitch, 1068, 748, 0, 0, 1018, 138, 138, "", 1, ""},
    {kKnob, 1124, 683, 0, 0, 3056, 142, 142, "", 0, ""},
    {kText, 1119, 666, 1179, 682, 0, -1, -1, "Volume", 0, ""},
    {kKxCaption, 1119, 733, 1179, 749, 0, 142, 142, "-3.0dB", 0, "-12.0dB"},
};
// clang-format on

struct Unit {
    // Appears in the failure trace of each check.
    const char* name;
    // Only a view of the table, which must outlive the Unit; the tables here last for the whole
    // run.
    std::span<const Expected> rows;
};

inline const Unit kFilter{"filter", kFilterUnit};
inline const Unit kModFx{"modulation", kModFxUnit};
inline const Unit kEq{"equaliser", kEqUnit};
inline const Unit kDelay{"delay", kDelayUnit};
inline const Unit kOutput{"output", kOutputUnit};

// Places in the units.
constexpr int kFilterCutoffKnob = 5;
// Places count from 0, while the traces count controls from 1, so this knob is "control 8" in a
// failure. A row added to a table shifts the places after it, and these constants must move along.
constexpr int kFilterTransitionKnob = 7;
constexpr int kFilterSwitch = 8;
constexpr int kFilterFader = 10;
constexpr int kFilterStep1 = 11;
constexpr int kFilterStep2 = 12;
constexpr int kFilterCutoffText = 14;
constexpr int kFilterTransitionText = 16;
constexpr int kFilterBalanceText = 17;
constexpr int kFilterMenu1 = 18;
constexpr int kFilterMenu2 = 19;
// Also the row by which the modulation unit is found, so moving it to another place would break
// the lookup.
constexpr int kSyncButton = 0;
constexpr int kRingRateCaption = 4;
constexpr int kRingWaveformText = 5;
constexpr int kModSwitch = 14;
constexpr int kRingRateKnob = 16;
constexpr int kPhaserRateKnob = 20;
constexpr int kEqBassText = 3;
constexpr int kEqMidText = 6;
constexpr int kEqHighText = 9;
// In the equaliser's table row 11 is the LP/HP label and row 12 its reading, 0.0% HP.
constexpr int kDumpExpandLabel = 11;
constexpr int kDumpExpandText = 12;
constexpr int kDelayAmountCaption = 3;
// In the output table this is the knob labelled Clipper; its switch follows at 12.
constexpr int kLimiterKnob = 9;
constexpr int kLimiterSwitch = 12;
constexpr int kVolumeKnob = 13;
constexpr int kVolumeCaption = 15;

// The synthesis list's entries of a unit, found by its first control's
// class and corner; empty when no such run of controls is there.
inline std::vector<int> findUnit(IGraphics& g, const std::vector<int>& list, const Unit& unit)
{
    // Describes all controls of the editor, because the entries of list are positions among all of
    // them and not within the tab.
    const std::vector<ControlInfo> described = describeControls(g);
    const Expected& first = unit.rows.front();
    // Written as a sum because list.size() - unit.rows.size() would wrap round to a huge number
    // for a list shorter than the unit. It also keeps the whole run inside the list.
    for (std::size_t k = 0; k + unit.rows.size() <= list.size(); ++k) {
        const ControlInfo& c = described.at(static_cast<std::size_t>(list[k]));
        // Only the first control is compared. Whether the rest of the run fits its rows is left to
        // checkLayout, so that a wrong control is reported by its number rather than as a missing
        // unit.
        if (c.cls == first.cls && c.rect.L == first.left && c.rect.T == first.top)
            return {list.begin() + static_cast<long>(k), list.begin() + static_cast<long>(k + unit.rows.size())};
    }
    return {};
}

// The rectangle a row gives with the loaded pictures.
inline IRECT expectedRect(IGraphics& g, const Expected& e, const IBitmap* picture)
{
    const IBitmap track = loadEditorImage(g, kFaderTrackImage);
    // Must come first: the fader's right is 0 too, and the general case below would make it only
    // as wide as its own picture. Its length comes from the track, its height from one frame of
    // the picture passed in.
    if (e.cls == std::string(kFader))
        return IRECT(e.left, e.top, e.left + track.W, e.top + picture->FrameHeight());
    // Has to precede the next test, which reads the picture; a text row names no image, so there
    // may be none to read.
    if (e.right == 0 && e.image == 0) // the balance text
        return IRECT(e.left, e.top, e.left + track.W, e.bottom);
    // Needs a picture. checkLayout asserts that one exists for each row that names an image before
    // it calls this.
    if (e.right == 0)
        return IRECT(e.left, e.top, e.left + picture->W, e.top + picture->FrameHeight());
    return IRECT(e.left, e.top, e.right, e.bottom);
}

// The editor with the program's start state.
class FxUnitSuite : public EditorSuite {
protected:
    static void restart()
    {
        // The order matters: the render after the restore brings texts and pictures up to the
        // restored values.
        plug().RestorePreset(0);
        g().RenderAll();
    }
    static std::vector<int> unit(const Unit& u) { return findUnit(g(), Access::plugTabControls(plug()), u); }
    static IControl* control(const Unit& u, int place)
    {
        // The unit is looked up anew on each call, so no index is kept between tests. If the unit
        // is not found, the list is empty and at() throws instead of handing out some other
        // control.
        return g().GetControl(unit(u).at(static_cast<std::size_t>(place)));
    }
};

// The checks each unit's suite runs.
void checkLayout(IGraphics& g, ZorbVexor& plug, const Unit& unit);
// Needs the start preset. checkInteractions leaves its last change in place, so call restart()
// between the two.
void checkValuesAfterStart(IGraphics& g, ZorbVexor& plug, const Unit& unit);
// Counts the interactions it makes.
void checkInteractions(IGraphics& g, ZorbVexor& plug, const Unit& unit, int& interactions);
// Looks only at positions and changes no values, so it can run at any point.
void checkMouseReachesEveryControl(IGraphics& g, ZorbVexor& plug, const Unit& unit);
// Reads the names from the parameters themselves, so renaming a parameter needs no change in the
// tables.
void checkTooltips(IGraphics& g, ZorbVexor& plug, const Unit& unit);

} // namespace fx
