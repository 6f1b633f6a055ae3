// The three oscillator units: one row of 61 controls per oscillator, the
// same layout moved down 145 pixels for each.

#include "ZorbVexor.h"

#include "IControls.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"

#include <array>
#include <utility>

using namespace Kraxwerke;

namespace {

// The distance between the same parameter of two neighbouring oscillators. It holds for all the
// tags in the layout only while the three blocks of tags are arranged alike.
constexpr int kOscTagStep = Synth::kOsc2OnOff - Synth::kOsc1OnOff;
constexpr int kOscRowHeight = 145;

// What a row of the layout builds.
enum class OscPart {
    Frame, // a plain picture
    Curve, // the waveform picture
    Label, // a fixed text
    LfoRateLabel, // the LFO rate's text, which differs per oscillator
    BalanceText, // the filter balance text, as wide as the fader
    Caption, // the parameter's display text with its label
    KxCaption, // the parameter's value in one of the product's formats
    FaderBackground, // the fader's track picture
    Fader, // the filter balance
    FilterStep, // steps a filter type up, wrapping
    WaveformStep, // steps the waveform, stopping at the ends
    Switch,
    Knob,
    LfoRateKnob, // a knob the plug-in keeps
    WaveformMenu,
    LfoMenu,
    FilterMenuLeft,
    FilterMenuRight,
};

// One control of oscillator 1's row. A rectangle when right is set; else
// one frame of the image at (x, y).
struct OscControlRow {
    // Decides which of the other fields are read. A field that the part does not use keeps its
    // default and has no effect, so setting one there changes nothing.
    OscPart part;
    int x, y;
    // Parts that take their size from a picture leave both at 0. The balance text sets just the
    // bottom, as its right edge follows from the width of the fader's track.
    int right = 0, bottom = 0;
    // -1 marks a control without a parameter. It cannot be 0, because 0 is a real tag, that of the
    // oscillator's on/off switch.
    int tag = -1; // oscillator 1's tag
    // 0 means that the part has no picture. Any other number must also be listed in kOscImages,
    // since pictures are looked up among those loaded from that list.
    int image = 0;
    const char* text = nullptr; // a label's text or a menu's tooltip
    // The format, the unit and the scale are used by the KxCaption part alone. The LFO rate, for
    // instance, sets a scale of 20 and the unit "Hz".
    eKxCaption kind = kKxCaptionDecibel;
    const char* unit = "";
    double scale = 1.0;
    // Read for the waveform buttons, of which a row has two on the same tag: one steps down, the
    // other up.
    bool stepsUp = true;
};

// clang-format off
constexpr OscControlRow kOscRow[] = {
    {.part = OscPart::Frame, .x = 88, .y = 75, .image = 2009},
    {.part = OscPart::Curve, .x = 93, .y = 80, .right = 200, .bottom = 118},
    {.part = OscPart::Label, .x = 197, .y = 69, .right = 257, .bottom = 85, .text = "Pitch"},
    {.part = OscPart::KxCaption, .x = 197, .y = 113, .right = 257, .bottom = 129, .tag = 7, .kind = kKxCaptionSemitones},
    {.part = OscPart::Label, .x = 237, .y = 69, .right = 297, .bottom = 85, .text = "Fine"},
    {.part = OscPart::KxCaption, .x = 237, .y = 113, .right = 297, .bottom = 129, .tag = 3, .kind = kKxCaptionBipolar},
    {.part = OscPart::Label, .x = 197, .y = 132, .right = 257, .bottom = 148, .text = "Phase"},
    {.part = OscPart::KxCaption, .x = 197, .y = 176, .right = 257, .bottom = 192, .tag = 2, .kind = kKxCaptionBipolar},
    {.part = OscPart::LfoRateLabel, .x = 434, .y = 69, .right = 469, .bottom = 85},
    {.part = OscPart::KxCaption, .x = 434, .y = 113, .right = 469, .bottom = 129, .tag = 13, .kind = kKxCaptionScaled1,
     .unit = "Hz", .scale = 20.0},
    {.part = OscPart::Label, .x = 303, .y = 76, .right = 363, .bottom = 92, .text = "Cutoff"},
    {.part = OscPart::Caption, .x = 303, .y = 131, .right = 363, .bottom = 147, .tag = 9},
    {.part = OscPart::Label, .x = 358, .y = 76, .right = 418, .bottom = 92, .text = "Reso/BW"},
    {.part = OscPart::Caption, .x = 358, .y = 131, .right = 418, .bottom = 147, .tag = 10},
    {.part = OscPart::FaderBackground, .x = 317, .y = 148, .image = 4001},
    {.part = OscPart::Fader, .x = 317, .y = 147, .tag = 8, .image = 4002},
    {.part = OscPart::FilterStep, .x = 261, .y = 143, .tag = 11, .image = 5003},
    {.part = OscPart::FilterStep, .x = 409, .y = 143, .tag = 12, .image = 5003},
    {.part = OscPart::BalanceText, .x = 317, .y = 168, .bottom = 184},
    {.part = OscPart::Label, .x = 474, .y = 69, .right = 509, .bottom = 85, .text = "Amp"},
    {.part = OscPart::Caption, .x = 474, .y = 113, .right = 509, .bottom = 129, .tag = 17},
    {.part = OscPart::Label, .x = 501, .y = 69, .right = 561, .bottom = 85, .text = "PWM"},
    {.part = OscPart::KxCaption, .x = 501, .y = 113, .right = 561, .bottom = 129, .tag = 18, .kind = kKxCaptionPercent},
    {.part = OscPart::Label, .x = 554, .y = 69, .right = 589, .bottom = 85, .text = "Pitch"},
    {.part = OscPart::Caption, .x = 554, .y = 113, .right = 589, .bottom = 129, .tag = 19},
    {.part = OscPart::Label, .x = 594, .y = 69, .right = 629, .bottom = 85, .text = "Filter"},
    {.part = OscPart::Caption, .x = 594, .y = 113, .right = 629, .bottom = 129, .tag = 20},
    {.part = OscPart::Label, .x = 634, .y = 69, .right = 669, .bottom = 85, .text = "Pan"},
    {.part = OscPart::Caption, .x = 634, .y = 113, .right = 669, .bottom = 129, .tag = 21},
    {.part = OscPart::Label, .x = 541, .y = 132, .right = 601, .bottom = 148, .text = "Pan"},
    {.part = OscPart::KxCaption, .x = 541, .y = 176, .right = 601, .bottom = 192, .tag = 6, .kind = kKxCaptionCentred},
    {.part = OscPart::Label, .x = 581, .y = 132, .right = 641, .bottom = 148, .text = "Sat"},
    {.part = OscPart::KxCaption, .x = 581, .y = 176, .right = 641, .bottom = 192, .tag = 5, .kind = kKxCaptionPercent},
    {.part = OscPart::Label, .x = 621, .y = 132, .right = 681, .bottom = 148, .text = "Vol"},
    {.part = OscPart::KxCaption, .x = 621, .y = 176, .right = 681, .bottom = 192, .tag = 4, .kind = kKxCaptionDecibel},
    {.part = OscPart::Switch, .x = 78, .y = 56, .tag = 0, .image = 10015},
    {.part = OscPart::WaveformStep, .x = 87, .y = 124, .tag = 1, .image = 1027, .stepsUp = false},
    {.part = OscPart::WaveformStep, .x = 184, .y = 124, .tag = 1, .image = 1022, .stepsUp = true},
    {.part = OscPart::LfoMenu, .x = 143, .y = 165, .image = 2008,
     .text = "Choose the low-frequency oscillator (LFO) waveform and mode."},
    {.part = OscPart::Label, .x = 143, .y = 151, .right = 205, .bottom = 167, .text = "LFO Mode"},
    {.part = OscPart::Switch, .x = 83, .y = 166, .tag = 14, .image = 1017},
    {.part = OscPart::Label, .x = 501, .y = 132, .right = 561, .bottom = 148, .text = "Sync."},
    {.part = OscPart::Knob, .x = 516, .y = 146, .tag = 15, .image = 3040},
    {.part = OscPart::KxCaption, .x = 501, .y = 176, .right = 561, .bottom = 192, .tag = 15, .kind = kKxCaptionSync},
    {.part = OscPart::Knob, .x = 212, .y = 83, .tag = 7, .image = 3042},
    {.part = OscPart::Knob, .x = 252, .y = 83, .tag = 3, .image = 3044},
    {.part = OscPart::Knob, .x = 212, .y = 146, .tag = 2, .image = 3042},
    {.part = OscPart::LfoRateKnob, .x = 436, .y = 83, .tag = 13, .image = 3039},
    {.part = OscPart::Knob, .x = 313, .y = 91, .tag = 9, .image = 3006},
    {.part = OscPart::Knob, .x = 368, .y = 91, .tag = 10, .image = 3049},
    {.part = OscPart::Knob, .x = 556, .y = 146, .tag = 6, .image = 3041},
    {.part = OscPart::Knob, .x = 596, .y = 146, .tag = 5, .image = 3043},
    {.part = OscPart::Knob, .x = 636, .y = 146, .tag = 4, .image = 3045},
    {.part = OscPart::Knob, .x = 476, .y = 83, .tag = 17, .image = 3039},
    {.part = OscPart::Knob, .x = 516, .y = 83, .tag = 18, .image = 3039},
    {.part = OscPart::Knob, .x = 556, .y = 83, .tag = 19, .image = 3039},
    {.part = OscPart::Knob, .x = 596, .y = 83, .tag = 20, .image = 3039},
    {.part = OscPart::Knob, .x = 636, .y = 83, .tag = 21, .image = 3039},
    {.part = OscPart::WaveformMenu, .x = 107, .y = 124, .image = 2014,
     .text = "Choose the waveform used by this oscillator."},
    {.part = OscPart::FilterMenuLeft, .x = 254, .y = 165, .image = 2008,
     .text = "Choose the filter model for this oscillator's left filter."},
    {.part = OscPart::FilterMenuRight, .x = 402, .y = 165, .image = 2008,
     .text = "Choose the filter model for this oscillator's right filter."},
};
// clang-format on
static_assert(std::size(kOscRow) == 61);

// The pictures of a row, loaded in this order; 3042 and 3044 are one file.
constexpr int kOscImages[] = {10015, 2009, 2014, 2008, 1027, 1022, 3042, 3044, 3006, 3049, 3041, 3043, 3045, 3039, 3040,
    4002, 4001, 1017, 5003};
// Named because the builder needs this picture's width, apart from drawing it.
constexpr int kFaderBackgroundImage = 4001;

// What differs between the three rows besides tags and positions.
constexpr std::array<const char*, ZorbVexor::kNumOscillators> kPrevWaveformTooltips = {"Select Previous Waveform",
    "Previous Waveform", "Previous Waveform"};
constexpr std::array<const char*, ZorbVexor::kNumOscillators> kNextWaveformTooltips = {"Select Next Waveform",
    "Next Waveform", "Next Waveform"};
constexpr std::array<const char*, ZorbVexor::kNumOscillators> kLfoRateLabels = {"Freq.", "Freq.", "Freq"};
constexpr const char* kFilterStepTooltip = "Select Next Filter";
// The number of positions a button steps through. It comes from the filter types themselves, so a
// new type is reached without a change here.
constexpr int kFilterStepPositions = Types::kNumOscFilterTypes;
constexpr int kWaveformStepPositions = Types::kNumWaveforms;

} // namespace

void ZorbVexor::initOsc1Unit()
{
    initOscUnit(0);
}

void ZorbVexor::initOsc2Unit()
{
    initOscUnit(1);
}

void ZorbVexor::initOsc3Unit()
{
    initOscUnit(2);
}

// Builds one oscillator's controls by walking the common layout, with osc counting from 0. Tags
// and vertical positions are shifted by it, and controls that need later updates are also stored
// in the member arrays under the same index. An osc outside 0..2 would reach past those arrays.
void ZorbVexor::initOscUnit(int osc)
{
    // The pictures are loaded once per unit and shared by its controls; the rate and modulation
    // knobs, for example, all use 3039. The array is local, so these bitmap objects end with this
    // function.
    std::array<std::pair<int, IBitmap>, std::size(kOscImages)> images;
    for (std::size_t k = 0; k < std::size(kOscImages); ++k)
        images[k] = {kOscImages[k], loadEditorImage(kOscImages[k])};
    // Returns a pointer into the array above, or null for a number that was not loaded. The search
    // is linear, which is enough for such a short list.
    auto image = [&](int id) -> const IBitmap* {
        for (const auto& [imageId, bitmap] : images)
            if (imageId == id)
                return &bitmap;
        return nullptr;
    };
    // There is no null test here, so the track picture has to stay in kOscImages. Its width sets
    // both the fader's length and the width of the balance text.
    const int faderLength = image(kFaderBackgroundImage)->W;

    // For the third oscillator, osc = 2, tags move by 44 and positions by 290 pixels: the cutoff
    // knob with tag 9 at y = 91 becomes tag 53 at y = 381.
    const int tagOffset = osc * kOscTagStep;
    const int dy = osc * kOscRowHeight;
    const auto filterList = [osc](bool right) {
        // The lists must be numbered left, right, left, right through the oscillators. The right
        // filter of the second one is then 2 * 1 + 1 = 3 places after the first list.
        return static_cast<DropDownListFilterTypes>(kFilterListOsc1Left + 2 * osc + (right ? 1 : 0));
    };

    // Controls are created and attached in the order of the layout, which places the fader's track
    // before the fader and the frame before the curve.
    for (const OscControlRow& row : kOscRow) {
        const int x = row.x;
        const int y = row.y + dy;
        // This rectangle has a meaning only for parts that set right and bottom. The others use x
        // and y, or build their own rectangle.
        const IRECT rect(row.x, row.y + dy, row.right, row.bottom + dy);
        // The test keeps -1 as it is; with the offset added, a control without a parameter would
        // get the tag of an unrelated one.
        const int tag = row.tag < 0 ? -1 : row.tag + tagOffset;
        const IBitmap* bitmap = row.image != 0 ? image(row.image) : nullptr;
        IControl* control = nullptr;
        switch (row.part) {
        case OscPart::Frame:
        case OscPart::FaderBackground:
            control = new IBitmapControl(this, x, y, bitmap);
            break;
        case OscPart::Curve: {
            // The curve is given the address of the array that oscWaveform() publishes to, so a
            // changed waveform needs no new control, just new points and a redraw. The array has
            // to outlive the control.
            control = new IKxCurve(this, rect, mOscWaveformGuiData[osc].data(), kOscWaveformPoints, false);
            mOscWaveformDisplays[osc] = control;
            break;
        }
        case OscPart::Label:
            control = new ITextControl(this, rect, &labelStyle, row.text);
            break;
        case OscPart::LfoRateLabel:
            control = new ITextControl(this, rect, &labelStyle, kLfoRateLabels[osc]);
            break;
        case OscPart::BalanceText: {
            // The text given here is a placeholder that stays until oscFilterBalance() writes the
            // first real value.
            auto* text = new ITextControl(this, IRECT(x, y, x + faderLength, row.bottom + dy), &labelStyle,
                "filter balance text");
            mOscFilterBalanceTexts[osc] = text;
            control = text;
            break;
        }
        case OscPart::Caption:
            control = new ICaptionControl(this, rect, tag, &labelStyle, true);
            break;
        case OscPart::KxCaption:
            control = new IKxCaptionControl(this, rect, tag, &labelStyle, row.kind, row.unit, row.scale, 0.0);
            break;
        case OscPart::Fader:
            control = new IFaderControl(this, x, y, faderLength, tag, bitmap, kHorizontal, false);
            break;
        case OscPart::FilterStep:
            // The button is given the program's field for the shifted tag, which is dereferenced
            // at once, so each stepping tag must have a field in the program. The true lets the
            // last filter type be followed by the first.
            control = new IKxModeSwitch(this, x, y, -1, tag, kFilterStepPositions, *mProgram.getParamField(tag), bitmap,
                true, kKxSwitchUp, kFilterStepTooltip);
            break;
        case OscPart::WaveformStep:
            // Here the false stops the stepping at the first and last waveform. Direction and
            // tooltip both follow from stepsUp, so the two cannot disagree.
            control = new IKxModeSwitch(this, x, y, -1, tag, kWaveformStepPositions, *mProgram.getParamField(tag),
                bitmap, false, row.stepsUp ? kKxSwitchUp : kKxSwitchDown,
                row.stepsUp ? kNextWaveformTooltips[osc] : kPrevWaveformTooltips[osc]);
            break;
        case OscPart::Switch:
            control = new ISwitchControl(this, x, y, tag, bitmap);
            break;
        case OscPart::Knob:
            control = new IKnobMultiControl(this, x, y, tag, bitmap);
            break;
        case OscPart::LfoRateKnob: {
            auto* knob = new IKnobMultiControl(this, x, y, tag, bitmap);
            // Kept because updateLfoFreqKnobs() greys this knob while link or tempo sync overrides
            // it. The other knobs need no pointer, as they are reached through their tags.
            mOscLfoFreqKnobs[osc] = knob;
            control = knob;
            break;
        }
        case OscPart::WaveformMenu: {
            // The cast selects the plug-in's interface for waveform data, through which the menu
            // works. Adding osc to the first list's number requires the three waveform lists to be
            // numbered in a row.
            auto* menu = new IKxWaveformPresetMenu(this, static_cast<IOscWaveformDataProvider*>(this),
                static_cast<DropDownListWaveformTypes>(kWaveformListOsc1 + osc), x, y, &labelStyle, bitmap,
                COLOR_TRANSPARENT);
            mOscWaveformMenus[osc] = menu;
            control = menu;
            break;
        }
        case OscPart::LfoMenu: {
            auto* menu = new IKxLfoSignalTypePresetMenu(this, static_cast<ILfoSignalDataProvider*>(this),
                static_cast<DropDownListLfoSignalTypes>(kLfoListOsc1 + osc), x, y, &lfoMenuStyle, bitmap,
                COLOR_TRANSPARENT);
            // No tag is given to this menu, so an update by tag cannot reach it; lfoSignalMenu()
            // uses this pointer to redraw it when the mode changes.
            mOscLfoSignalMenus[osc] = menu;
            control = menu;
            break;
        }
        case OscPart::FilterMenuLeft:
        case OscPart::FilterMenuRight: {
            // Both sides share this code. The side picks the list the menu offers and the array
            // that stores it, and oscFilterMenu() later makes the same choice from the tag.
            const bool right = row.part == OscPart::FilterMenuRight;
            auto* menu = new IKxFilterUnitMenu(this, static_cast<IFilterDataProvider*>(this), filterList(right), x, y,
                &labelStyle, bitmap, COLOR_TRANSPARENT);
            (right ? mOscFilterMenusRight : mOscFilterMenusLeft)[osc] = menu;
            control = menu;
            break;
        }
        }
        // The text field has two uses, and for a label it is the label itself, so the tooltip is
        // set for the menus alone. The stepping buttons have received theirs in their
        // constructors.
        if (row.part == OscPart::WaveformMenu || row.part == OscPart::LfoMenu || row.part == OscPart::FilterMenuLeft ||
            row.part == OscPart::FilterMenuRight)
            control->SetTooltip(row.text);
        // Attaching comes last, when the control is complete and its pointer stored. A new part
        // must set control in its case, or a null pointer would arrive here.
        attachToTab(control, &mPlugTabControls);
    }
}
