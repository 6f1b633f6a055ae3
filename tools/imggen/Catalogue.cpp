/*
 * Holds the editor's pictures as one constant table and works out what a painter needs to know
 * about the single frame it is drawing. A row gives a number, a PNG path, the frame count, the
 * size of one frame, the function that paints it and the look that function reads, such as accent,
 * label or glyph. A Frame ties a row to an index; painters ask it for the label of that state, or
 * for its position between 0 and 1. One painter serves many rows, so a new picture in an existing
 * style needs only a new row.
 */
#include "Catalogue.h"

namespace imggen {

// Spreads the frames evenly so that the first gives exactly 0 and the last exactly 1. Three frames
// give 0, 0.5 and 1; with 128 frames, number 64 gives 64 / 127, about 0.504, so no frame falls on
// exactly one half. The cast comes before the division, since whole-number division would give 0
// for every frame but the last. A picture with a single frame would divide by zero, so it is given
// 0 instead.
double Frame::value() const { return picture.frames > 1 ? static_cast<double>(index) / (picture.frames - 1) : 0.0; }

// Picks the label for this frame's state out of one text in which the states are separated by
// bars. The loop steps over one label per index, and the last line cuts out the label it lands on.
// For CLIP|LIMIT, index 0 gives CLIP and index 1 gives LIMIT. The bar is therefore reserved and
// cannot appear inside a label. buttonLabel and the toggle and tab painters draw the result as it
// is, spaces included.
std::string Frame::label() const
{
    // Working on a std::string gives find and substr, and the pieces returned are copies that do
    // not depend on the table. An empty text comes back empty for any index: index 0 skips the
    // loop, and a higher one finds no bar and returns the rest, which is nothing.
    const std::string all = picture.look.label;
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        // The search begins at start, not at the beginning, so each pass finds the next bar and
        // not the same one again. In MODE I|MODE II|MODE III the first pass finds the bar at 6 and
        // the second, starting from 7, the one at 14.
        const size_t bar = all.find('|', start);
        // Two cases end here. A text without bars, such as FREEZE, leaves start at 0, so the whole
        // text is returned for every frame. A text with fewer labels than the picture has frames
        // returns its last label for the frames left over: 1|2 asked for index 2 gives 2.
        if (bar == std::string::npos)
            return all.substr(start); // one label for every frame
        // Moves to the character after the bar. If the text ends in a bar, start becomes equal to
        // its length; substr accepts that position and returns an empty string, so a trailing bar
        // means an empty last label and not an exception.
        start = bar + 1;
    }
    // The second argument is a length, so start is taken off the position of the next bar. For
    // index 1 of MODE I|MODE II|MODE III, start is 7 and the next bar is at 14, which gives the 7
    // characters of MODE II. For the last label find returns npos; npos minus start is still far
    // longer than the text, and substr cuts it off at the end.
    return all.substr(start, all.find('|', start) - start);
}

namespace {

using namespace accent;

// Every picture of the editor at the size its layout needs.
const Picture kCatalogue[] = {
    // Buttons: first frame off or released, second on or pressed.
    {1000, "buttons/arrow_left_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "COPY", .glyph = Glyph::ArrowLeft}},
    {1001, "buttons/arrow_right_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "COPY", .glyph = Glyph::ArrowRight}},
    {1002, "buttons/bypass_fx_button.png", 2, 48, 20, paintButton, {.accent = kRed, .label = "FX BYP"}},
    {1003, "buttons/clipper_mode_button.png", 4, 48, 20, paintButton, {.accent = kRed, .label = "CLIP"}},
    {1004, "buttons/filter_button_48x40.png", 2, 48, 20, paintButton, {.accent = kOrange, .label = "FILTER"}},
    {1005, "buttons/filter_env_on_off.png", 2, 80, 25, paintToggle, {.accent = kFilterEnvBlue, .label = "FLT ENV"}},
    {1008, "buttons/fm_button_48x40.png", 2, 48, 20, paintButton, {.accent = kWf, .label = "FM"}},
    {1009, "buttons/freeze_scope_button.png", 2, 80, 30, paintButton, {.accent = kIcyCyan, .label = "FREEZE"}},
    {1010, "buttons/hollow_half_filled_scope_button.png", 3, 80, 25, paintGlyphButton, {.accent = kWarmWhite, .glyph = Glyph::ScopeFill}},
    {1012, "buttons/interp_mode_button.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "INTERP"}},
    {1013, "buttons/invert_button_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "INVERT"}},
    {1014, "buttons/lfo1_on_off.png", 2, 80, 25, paintToggle, {.accent = kLfo1, .label = "LFO 1"}},
    {1015, "buttons/lfo2_on_off.png", 2, 80, 25, paintToggle, {.accent = kLfo2, .label = "LFO 2"}},
    {1016, "buttons/lfo3_on_off.png", 2, 80, 25, paintToggle, {.accent = kLfo3, .label = "LFO 3"}},
    {1017, "buttons/lfo_link_button.png", 2, 48, 20, paintButton, {.accent = kGreen, .label = "LINK"}},
    {1018, "buttons/limiter_mode_button.png", 2, 48, 20, paintButton, {.accent = kWarmWhite, .label = "CLIP|LIMIT"}},
    {1019, "buttons/load_on_off_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "LOAD"}},
    {1021, "buttons/mode_button.png", 2, 48, 20, paintButton, {.accent = kOrange, .label = "MODE"}},
    {1022, "buttons/next_button.png", 2, 20, 20, paintGlyphButton, {.accent = kCyan, .glyph = Glyph::TriangleRight}},
    {1023, "buttons/output_on_off.png", 2, 80, 25, paintToggle, {.accent = kWarmWhite, .label = "OUTPUT"}},
    {1024, "buttons/play_on_off_48x40.png", 2, 48, 20, paintButton, {.accent = kLime, .label = "PLAY", .glyph = Glyph::Play}},
    {1025, "buttons/post_on_off.png", 3, 48, 20, paintButton, {.accent = kOrange, .label = "POST"}},
    {1026, "buttons/signal_pos_neg_both_48x60.png", 3, 48, 20, paintGlyphButton, {.accent = kGreen, .glyph = Glyph::HalfWaves}},
    {1027, "buttons/prev_button.png", 2, 20, 20, paintGlyphButton, {.accent = kCyan, .glyph = Glyph::TriangleLeft}},
    {1028, "buttons/pre_on_off.png", 3, 48, 20, paintButton, {.accent = kOrange, .label = "PRE"}},
    {1030, "buttons/reset_on_off_48x40.png", 2, 48, 20, paintButton, {.accent = kWarmWhite, .label = "RESET"}},
    {1031, "buttons/restore_on_off_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "RESTORE"}},
    {1032, "buttons/save_on_off_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "SAVE"}},
    {1033, "buttons/solo_button_48x40.png", 2, 48, 20, paintButton, {.accent = kCyan, .label = "SOLO"}},
    {1034, "buttons/sync_button_48x40.png", 2, 48, 20, paintButton, {.accent = kGreen, .label = "SYNC"}},
    {1036, "buttons/volume_env_on_off.png", 2, 80, 25, paintToggle, {.accent = kGray, .label = "VOL ENV"}},

    // Displays.
    {2001, "displays/adsr_filter_display.png", 1, 154, 53, paintAdsrDisplay, {.accent = kOrange}},
    {2002, "displays/adsr_volume_display.png", 1, 154, 53, paintAdsrDisplay, {.accent = kSpringGreen}},
    {2003, "displays/disto_curve_display.png", 1, 142, 142, paintCurveDisplay, {.accent = kRed}},
    {2004, "displays/disto_preview_display.png", 1, 130, 62, paintPreviewDisplay, {.accent = kRed}},
    {2005, "displays/disto_name_display.png", 1, 160, 20, paintField},
    {2006, "displays/Dump-Expand_Display_31x20.png", 1, 31, 20, paintField},
    {2007, "displays/eq_frequency_display.png", 1, 236, 24, paintEqStrip, {.accent = kYellow}},
    {2008, "displays/filter_type_display.png", 1, 62, 20, paintField},
    {2009, "displays/waveform_display.png", 1, 117, 48, paintWaveformDisplay, {.accent = kCyan}},
    {2010, "displays/note_mode_display.png", 1, 130, 20, paintField},
    {2011, "displays/pitch_env_display.png", 1, 209, 54, paintPitchEnvDisplay, {.accent = kYellow}},
    {2012, "displays/preset_display.png", 1, 200, 20, paintField},
    {2013, "displays/info_display.png", 1, 860, 40, paintInfoStrip},
    {2014, "displays/waveform_name_display.png", 1, 77, 20, paintField},
    {2015, "displays/wave_display.png", 1, 1010, 610, paintScope, {.accent = kCyan}},
    {2016, "displays/zoom_display.png", 1, 105, 28, paintField},

    // Knobs: frame i shows the value i / (frames - 1).
    {3000, "knobs/KX_ADSR_Filter_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kOrange}},
    {3001, "knobs/KX_ADSR_Volume_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kSpringGreen}},
    {3002, "knobs/KX_Am_Modulation_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kWf}},
    {3004, "knobs/KX_Bass-Layer_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kLime}},
    {3005, "knobs/KX_Click_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kLime}},
    {3006, "knobs/KX_Filter_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kOrange}},
    {3007, "knobs/KX_Disto_BitCrash_30px.png", 128, 30, 30, paintKnob, {.accent = kRed}},
    {3008, "knobs/KX_Disto_Gate_30px.png", 128, 30, 30, paintKnob, {.accent = kRed}},
    {3009, "knobs/KX_Disto_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kRed}},
    {3010, "knobs/KX_Disto_SmpRate_30px.png", 128, 30, 30, paintKnob, {.accent = kRed}},
    {3011, "knobs/KX_Dry_Wet_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kWarmWhite}},
    {3012, "knobs/KX_DumpExp_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kYellow, .bipolar = true}},
    {3014, "knobs/KX_DynShaper_Type_3_states_40px.png", 3, 40, 40, paintKnob, {.accent = kRed}},
    {3016, "knobs/KX_DynShaper_Width_35px.png", 128, 35, 35, paintKnob, {.accent = kRed}},
    {3017, "knobs/KX_EQ_High_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kYellow, .bipolar = true}},
    {3019, "knobs/KX_EQ_Low_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kYellow, .bipolar = true}},
    {3021, "knobs/KX_EQ_Mid_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kYellow, .bipolar = true}},
    {3023, "knobs/KX_Filter_InputDrive_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kOrange}},
    {3024, "knobs/KX_Filter_Transition_Knob_30px.png", 3, 30, 30, paintKnob, {.accent = kOrange}},
    {3025, "knobs/KX_Fm_Modulation_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kWf}},
    {3027, "knobs/KX_Global_Tune_Knob_50px.png", 128, 50, 50, paintKnob, {.accent = kWf, .bipolar = true}},
    {3031, "knobs/KX_Limiter_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kWarmWhite}},
    {3032, "knobs/KX_ModFx_10_states_30px.png", 10, 30, 30, paintKnob, {.accent = kGreen}},
    {3033, "knobs/KX_ModFx_Amt_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kGreen}},
    {3034, "knobs/KX_ModFx_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kGreen}},
    {3035, "knobs/KX_ModFx_Waveform_Knob_30px.png", 5, 30, 30, paintKnob, {.accent = kGreen}},
    {3039, "knobs/KX_LFO_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kGreen}},
    {3040, "knobs/KX_LFO_Sync_Knob_30px.png", 10, 30, 30, paintKnob, {.accent = kGreen}},
    {3041, "knobs/KX_Osc_Pan_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kCyan, .bipolar = true}},
    {3042, "knobs/KX_Osc_Pitch_Tune_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kCyan, .bipolar = true}, 3044},
    {3043, "knobs/KX_Osc_Saturation_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kCyan}},
    {3045, "knobs/KX_Osc_Volume_Knob_30px.png", 128, 30, 30, paintKnob, {.accent = kCyan}},
    {3046, "knobs/KX_Pan_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kWarmWhite, .bipolar = true}},
    {3047, "knobs/KX_Pitch_Bend_Range_Knob_7_states_35px.png", 7, 35, 35, paintKnob, {.accent = kWf}},
    {3048, "knobs/KX_Pitch_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kYellow}},
    {3049, "knobs/KX_Resonance_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kOrange}},
    {3050, "knobs/KX_Saturation_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kWarmWhite}},
    {3052, "knobs/KX_TempoDelay_Knob_35px.png", 128, 35, 35, paintKnob, {.accent = kWf}},
    {3053, "knobs/KX_Unison_Knob_2_states_40px.png", 2, 40, 40, paintKnob, {.accent = kWf, .label = "1|2"}},
    {3055, "knobs/KX_Unison_Knob_40px.png", 128, 40, 40, paintKnob, {.accent = kWf}},
    {3056, "knobs/KX_Volume_Knob_50px.png", 128, 50, 50, paintKnob, {.accent = kWarmWhite}},

    // Sliders.
    {4000, "slider_background.png", 1, 110, 10, paintSliderTrack, {.accent = kOrange}},
    {4001, "slider_background_osc.png", 1, 80, 10, paintSliderTrack, {.accent = kCyan}},
    {4002, "slider_handle.png", 1, 10, 14, paintSliderHandle, {.accent = kCyan}},

    // Switches.
    {5000, "buttons/disto_mode_button_3_states.png", 3, 48, 20, paintButton, {.accent = kRed, .label = "MODE I|MODE II|MODE III"}},
    {5002, "switches/minus_25px.png", 2, 25, 25, paintGlyphButton, {.accent = kCyan, .glyph = Glyph::Minus}},
    {5003, "switches/mode_on_off_48px_40px.png", 2, 48, 20, paintButton, {.accent = kOrange, .label = "TYPE", .glyph = Glyph::TypeArrow}},
    {5005, "switches/plus_25px.png", 2, 25, 25, paintGlyphButton, {.accent = kCyan, .glyph = Glyph::Plus}},
    {10015, "switches/KX_on_off_20px.png", 2, 20, 20, paintPowerLed, {.accent = kLime}},

    // Panels, badges and tabs.
    {10001, "bass_kick_design_tool.png", 1, 300, 48, paintWordmark, {.accent = kCyan}},
    {10004, "KraxWerke_logo_txt_740x450.png", 1, 740, 450, paintLogo, {.accent = kCyan}},
    {10005, "KX_Team_Text.png", 1, 600, 60, paintTeamText, {.accent = kCyan}},
    {10006, "KX_URL_icon.png", 1, 80, 60, paintGlobe, {.accent = kCyan}},
    {10007, "FB_URL_icon.png", 1, 80, 67, paintBubble, {.accent = kCyan}},
    {10008, "ZorbVexor_GUI_background.png", 1, 1260, 835, paintBackground, {.accent = kCyan, .opaque = true}},
    {10009, "Controls_Background.png", 1, 1200, 770, paintControls, {.accent = kCyan, .opaque = true}},
    {10012, "buttons/tab_about.png", 2, 82, 30, paintTab, {.accent = kCyan, .label = "ABOUT"}},
    {10013, "buttons/tab_scope.png", 2, 82, 30, paintTab, {.accent = kCyan, .label = "SCOPE"}},
    {10014, "buttons/tab_plug.png", 2, 82, 30, paintTab, {.accent = kCyan, .label = "SYNTH"}},
    {10017, "VST_Logo.png", 1, 160, 50, paintBadge, {.accent = kCyan, .label = "STANDALONE · PLUG-IN"}},
    {10018, "x64.png", 1, 40, 20, paintTag, {.accent = kCyan, .label = "x64"}},
};

} // namespace

// The table is local to this file, so this view is how other code reaches it. The span takes its
// length from the array, so adding or removing a row needs no count to be updated. It copies
// nothing and points at data that lives as long as the program, so callers may keep it or
// references to its rows. Rows come in the order written above; nothing here sorts them or looks
// one up by its number.
std::span<const Picture> catalogue() { return kCatalogue; }

} // namespace imggen
