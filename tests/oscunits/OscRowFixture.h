/*
 * Gives the oscillator row tests an expected layout and the means to find the real controls. kRow1
 * lists oscillator 1's controls in the order of the synthesis list, and the k...Place constants
 * are indices into it. The other two rows follow from it by adding kRowHeight to positions and
 * kTagStep to tags for each oscillator, counted from 0. OscRowSuite::row looks up the matching run
 * of control indices in the live editor, and control picks one of them by its place.
 */
#pragma once

// The three oscillator rows of the synthesis tab as the tests see them: the
// layout of oscillator 1's row written out here on its own, apart from the
// builder's table, and each row found in the synthesis list by its first
// control.

#include "EditorActions.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osc {

using namespace editor;

// Both the size of kRow1 and the length of the run that row() cuts out, so a control added to the
// row changes the two together.
constexpr int kRowControls = 61;
// Oscillator 2's waveform frame has its top at 75 + 145 = 220 and oscillator 3's at 365.
constexpr int kRowHeight = 145;
constexpr int kTagStep = 22;

// Entries without text have None; LfoMenu belongs to the LFO menu alone, and the other two kinds
// of menu use Label.
enum class Style { None, Label, LfoMenu };

// One control of oscillator 1's row. With right = 0 the control is one
// frame of its image at (left, top).
struct Expected {
    const char* cls;
    // The balance text is a mixed case: its right edge is 0 because its width comes from an image,
    // but its bottom is given.
    int left, top, right, bottom;
    // 0 for controls that draw no image, such as texts, captions and the curve.
    int image;
    // Differs from sets for step switches and menus, which have no binding but still change a tag:
    // both waveform steps and the waveform menu have -1 here and 1 in sets. Knobs, faders and the
    // on/off switch have the same tag in both.
    int param; // the framework's binding, -1 for none
    int sets; // the tag a click, drag, entry or choice changes; -1 none
    Style style;
    const char* text; // after the start preset
};

constexpr const char* kBitmap = "IBitmapControl";
constexpr const char* kCurve = "IKxCurve";
constexpr const char* kText = "ITextControl";
constexpr const char* kKxCaption = "IKxCaptionControl";
constexpr const char* kCaption = "ICaptionControl";
constexpr const char* kFader = "IFaderControl";
constexpr const char* kStep = "IKxModeSwitch";
constexpr const char* kSwitch = "ISwitchControl";
constexpr const char* kKnob = "IKnobMultiControl";
// The three menu names carry their namespace and the other class names do not, so comparisons have
// to use these strings exactly as written.
constexpr const char* kLfoMenu = "Kraxwerke::IKxLfoSignalTypePresetMenu";
constexpr const char* kWaveMenu = "Kraxwerke::IKxWaveformPresetMenu";
constexpr const char* kFilterMenu = "Kraxwerke::IKxFilterUnitMenu";

// The same two images appear in kRow1 as plain numbers, so a changed image has to be changed there
// as well.
constexpr int kFaderTrackImage = 4001;
constexpr int kFaderHandleImage = 4002;

// clang-format off
inline const Expected kRow1[kRowControls] = {
    {kBitmap, 88, 75, 0, 0, 2009, -1, -1, Style::None, ""},
    {kCurve, 93, 80, 200, 118, 0, -1, -1, Style::None, ""},
    {kText, 197, 69, 257, 85, 0, -1, -1, Style::Label, "Pitch"},
    {kKxCaption, 197, 113, 257, 129, 0, 7, 7, Style::Label, "0.000"},
    {kText, 237, 69, 297, 85, 0, -1, -1, Style::Label, "Fine"},
    {kKxCaption, 237, 113, 297, 129, 0, 3, 3, Style::Label, "0.000"},
    {kText, 197, 132, 257, 148, 0, -1, -1, Style::Label, "Phase"},
    {kKxCaption, 197, 176, 257, 192, 0, 2, 2, Style::Label, "0.000"},
    {kText, 434, 69, 469, 85, 0, -1, -1, Style::Label, "Freq."},
    {kKxCaption, 434, 113, 469, 129, 0, 13, 13, Style::Label, " 2.0Hz"},
    {kText, 303, 76, 363, 92, 0, -1, -1, Style::Label, "Cutoff"},
    {kCaption, 303, 131, 363, 147, 0, 9, 9, Style::Label, "20000 Hz"},
    {kText, 358, 76, 418, 92, 0, -1, -1, Style::Label, "Reso/BW"},
    {kCaption, 358, 131, 418, 147, 0, 10, 10, Style::Label, "0.000"},
    {kBitmap, 317, 148, 0, 0, 4001, -1, -1, Style::None, ""},
    {kFader, 317, 147, 0, 0, 4002, 8, 8, Style::None, ""}, // as long as 4001 is wide
    {kStep, 261, 143, 0, 0, 5003, -1, 11, Style::None, ""},
    {kStep, 409, 143, 0, 0, 5003, -1, 12, Style::None, ""},
    {kText, 317, 168, 0, 184, 0, -1, -1, Style::Label, "100.0% / 0.0%"}, // as wide as 4001
    {kText, 474, 69, 509, 85, 0, -1, -1, Style::Label, "Amp"},
    {kCaption, 474, 113, 509, 129, 0, 17, 17, Style::Label, "0.000"},
    {kText, 501, 69, 561, 85, 0, -1, -1, Style::Label, "PWM"},
    {kKxCaption, 501, 113, 561, 129, 0, 18, 18, Style::Label, "0.0%"},
    {kText, 554, 69, 589, 85, 0, -1, -1, Style::Label, "Pitch"},
    {kCaption, 554, 113, 589, 129, 0, 19, 19, Style::Label, "0.000"},
    {kText, 594, 69, 629, 85, 0, -1, -1, Style::Label, "Filter"},
    {kCaption, 594, 113, 629, 129, 0, 20, 20, Style::Label, "0.000"},
    {kText, 634, 69, 669, 85, 0, -1, -1, Style::Label, "Pan"},
    {kCaption, 634, 113, 669, 129, 0, 21, 21, Style::Label, "0.000"},
    {kText, 541, 132, 601, 148, 0, -1, -1, Style::Label, "Pan"},
    {kKxCaption, 541, 176, 601, 192, 0, 6, 6, Style::Label, "0.000"},
    {kText, 581, 132, 641, 148, 0, -1, -1, Style::Label, "Sat"},
    {kKxCaption, 581, 176, 641, 192, 0, 5, 5, Style::Label, "0.0%"},
    {kText, 621, 132, 681, 148, 0, -1, -1, Style::Label, "Vol"},
    {kKxCaption, 621, 176, 681, 192, 0, 4, 4, Style::Label, "-3.0dB"},
    {kSwitch, 78, 56, 0, 0, 10015, 0, 0, Style::None, ""},
    {kStep, 87, 124, 0, 0, 1027, -1, 1, Style::None, ""},
    {kStep, 184, 124, 0, 0, 1022, -1, 1, Style::None, ""},
    {kLfoMenu, 143, 165, 0, 0, 2008, -1, 16, Style::LfoMenu, "Sine"},
    {kText, 143, 151, 205, 167, 0, -1, -1, Style::Label, "LFO Mode"},
    {kSwitch, 83, 166, 0, 0, 1017, 14, 14, Style::None, ""},
    {kText, 501, 132, 561, 148, 0, -1, -1, Style::Label, "Sync."},
    {kKnob, 516, 146, 0, 0, 3040, 15, 15, Style::None, ""},
    {kKxCaption, 501, 176, 561, 192, 0, 15, 15, Style::Label, "1.0x"},
    {kKnob, 212, 83, 0, 0, 3042, 7, 7, Style::None, ""},
    {kKnob, 252, 83, 0, 0, 3044, 3, 3, Style::None, ""},
    {kKnob, 212, 146, 0, 0, 3042, 2, 2, Style::None, ""},
    {kKnob, 436, 83, 0, 0, 3039, 13, 13, Style::None, ""},
    {kKnob, 313, 91, 0, 0, 3006, 9, 9, Style::None, ""},
    {kKnob, 368, 91, 0, 0, 3049, 10, 10, Style::None, ""},
    {kKnob, 556, 146, 0, 0, 3041, 6, 6, Style::None, ""},
    {kKnob, 596, 146, 0, 0, 3043, 5, 5, Style::None, ""},
    {kKnob, 636, 146, 0, 0, 3045, 4, 4, Style::None, ""},
    {kKnob, 476, 83, 0, 0, 3039, 17, 17, Style::None, ""},
    {kKnob, 516, 83, 0, 0, 3039, 18, 18, Style::None, ""},
    {kKnob, 556, 83, 0, 0, 3039, 19, 19, Style::None, ""},
    {kKnob, 596, 83, 0, 0, 3039, 20, 20, Style::None, ""},
    {kKnob, 636, 83, 0, 0, 3039, 21, 21, Style::None, ""},
    {kWaveMenu, 107, 124, 0, 0, 2014, -1, 1, Style::Label, "Sine"},
    {kFilterMenu, 254, 165, 0, 0, 2008, -1, 11, Style::Label, "PK LP"},
    {kFilterMenu, 402, 165, 0, 0, 2008, -1, 12, Style::Label, "BW HP"},
};
// clang-format on

// Places in the row.
constexpr int kCurvePlace = 1;
// Places count from 0 and serve both kRow1 and the list from row(). A control inserted in the
// table moves all later places: one added before the sync knob would turn 42 into 43.
constexpr int kLfoRateLabelPlace = 8;
constexpr int kLfoRateCaptionPlace = 9;
constexpr int kBalanceTextPlace = 18;
constexpr int kVolumeCaptionPlace = 34;
constexpr int kOnOffPlace = 35;
// This place, the next one and the waveform menu at 58 all change the same tag, so a click on any
// of them affects what the menu stands for.
constexpr int kPrevWaveformPlace = 36;
constexpr int kNextWaveformPlace = 37;
constexpr int kLfoMenuPlace = 38;
constexpr int kSyncKnobPlace = 42;
constexpr int kSyncCaptionPlace = 43;
constexpr int kLfoRateKnobPlace = 47;
constexpr int kVolumeKnobPlace = 52;
constexpr int kWaveformMenuPlace = 58;
constexpr int kFilterMenuLeftPlace = 59;
constexpr int kFilterMenuRightPlace = 60;
// These steps change the same tags, 11 and 12, as the filter menus at 59 and 60, although they
// stand far earlier in the row.
constexpr int kFilterStepLeftPlace = 16;
constexpr int kFilterStepRightPlace = 17;

// An oscillator's tag for oscillator 1's.
constexpr int rowTag(int osc1Tag, int osc)
{
    // Negative tags mean none and must stay as they are: -1 + 22 would be 21, a real tag of
    // oscillator 1. Tag 1 becomes 23 for the second oscillator and 45 for the third.
    return osc1Tag < 0 ? osc1Tag : osc1Tag + kTagStep * osc;
}
constexpr int rowLfoRate(int osc)
{
    return rowTag(Kraxwerke::Synth::kOscModFrequency1, osc);
}

// The editor with the program's start state for every suite.
class OscRowSuite : public EditorSuite {
protected:
    // The control indices of oscillator osc's row: the 61 entries of the
    // synthesis list from its waveform frame on.
    static std::vector<int> row(int osc)
    {
        const std::vector<int>& list = Access::plugTabControls(plug());
        const IBitmap frame = image(2009);
        // The sum is on the left because size() is unsigned; subtracting 61 from a shorter list
        // would wrap round to a huge bound. It also keeps the run found inside the list.
        for (std::size_t k = 0; k + kRowControls <= list.size(); ++k) {
            const IControl* c = g().GetControl(list[k]);
            const IRECT& r = c->GetRECT();
            const IBitmap* picture = controlImage(*c);
            // Position and image must both match, since position alone could fit another control.
            // The null test comes before the dereference because not every control has an image.
            if (r.L == 88 && r.T == 75 + kRowHeight * osc && picture && sameImage(*picture, frame))
                return {list.begin() + static_cast<long>(k), list.begin() + static_cast<long>(k) + kRowControls};
        }
        // An empty list means that the row was not found; at() in control() then throws instead of
        // reading past the end.
        return {};
    }
    static IControl* control(int osc, int place)
    {
        // Searches the list afresh on each call, so no index is kept from an earlier state of the
        // editor.
        return g().GetControl(row(osc).at(static_cast<std::size_t>(place)));
    }

    // Preset 0 as the program starts with it.
    static void restart()
    {
        plug().RestorePreset(0);
        // Draws once after the preset is restored, so a test does not begin with the picture of
        // the previous state.
        g().RenderAll();
    }
};

} // namespace osc
