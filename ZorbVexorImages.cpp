/*
 * Maps the editor's picture identifiers to files and frame counts, and loads pictures through the
 * graphics object. The entries sit in one constant table that is searched by halving, so it must
 * be sorted and free of duplicates, which is checked at compile time. A load goes from the
 * identifier to its entry, from there to a path below the image folder, and ends in LoadIBitmap
 * with the entry's frame count. No loaded picture is kept here.
 */
#include "ZorbVexorImages.h"

#include "IGraphics.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace {

// The frame count must match the picture, because the height of one frame is the height of the
// strip divided by it: a strip of 128 frames of 30 pixels is 3840 pixels high. Knobs with a few
// fixed positions give their own count instead, such as 3, 7 or 10.
constexpr int kKnobFrames = 128;

// Written by hand from the list of the editor's pictures; the picture
// generator keeps its own list, and a test holds the two together.
constexpr EditorImage kCatalogue[] = {
    // Buttons.
    {1000, "buttons/arrow_left_48x40.png", 2},
    {1001, "buttons/arrow_right_48x40.png", 2},
    {1002, "buttons/bypass_fx_button.png", 2},
    {1003, "buttons/clipper_mode_button.png", 4},
    {1004, "buttons/filter_button_48x40.png", 2},
    {1005, "buttons/filter_env_on_off.png", 2},
    {1008, "buttons/fm_button_48x40.png", 2},
    {1009, "buttons/freeze_scope_button.png", 2},
    {1010, "buttons/hollow_half_filled_scope_button.png", 3},
    {1012, "buttons/interp_mode_button.png", 2},
    {1013, "buttons/invert_button_48x40.png", 2},
    {1014, "buttons/lfo1_on_off.png", 2},
    {1015, "buttons/lfo2_on_off.png", 2},
    {1016, "buttons/lfo3_on_off.png", 2},
    {1017, "buttons/lfo_link_button.png", 2},
    {1018, "buttons/limiter_mode_button.png", 2},
    {1019, "buttons/load_on_off_48x40.png", 2},
    {1021, "buttons/mode_button.png", 2},
    {1022, "buttons/next_button.png", 2},
    {1023, "buttons/output_on_off.png", 2},
    {1024, "buttons/play_on_off_48x40.png", 2},
    {1025, "buttons/post_on_off.png", 3},
    {1026, "buttons/signal_pos_neg_both_48x60.png", 3},
    {1027, "buttons/prev_button.png", 2},
    {1028, "buttons/pre_on_off.png", 3},
    {1030, "buttons/reset_on_off_48x40.png", 2},
    {1031, "buttons/restore_on_off_48x40.png", 2},
    {1032, "buttons/save_on_off_48x40.png", 2},
    {1033, "buttons/solo_button_48x40.png", 2},
    {1034, "buttons/sync_button_48x40.png", 2},
    {1036, "buttons/volume_env_on_off.png", 2},
    // Displays.
    {2001, "displays/adsr_filter_display.png", 1},
    {2002, "displays/adsr_volume_display.png", 1},
    {2003, "displays/disto_curve_display.png", 1},
    {2004, "displays/disto_preview_display.png", 1},
    {2005, "displays/disto_name_display.png", 1},
    {2006, "displays/Dump-Expand_Display_31x20.png", 1},
    {2007, "displays/eq_frequency_display.png", 1},
    {2008, "displays/filter_type_display.png", 1},
    {2009, "displays/waveform_display.png", 1},
    {2010, "displays/note_mode_display.png", 1},
    {2011, "displays/pitch_env_display.png", 1},
    {2012, "displays/preset_display.png", 1},
    {2013, "displays/info_display.png", 1},
    {2014, "displays/waveform_name_display.png", 1},
    {2015, "displays/wave_display.png", 1},
    {2016, "displays/zoom_display.png", 1},
    // Knobs.
    {3000, "knobs/KX_ADSR_Filter_Knob_30px.png", kKnobFrames},
    {3001, "knobs/KX_ADSR_Volume_Knob_30px.png", kKnobFrames},
    {3002, "knobs/KX_Am_Modulation_Knob_40px.png", kKnobFrames},
    {3004, "knobs/KX_Bass-Layer_Knob_35px.png", kKnobFrames},
    {3005, "knobs/KX_Click_Knob_35px.png", kKnobFrames},
    {3006, "knobs/KX_Filter_Knob_40px.png", kKnobFrames},
    {3007, "knobs/KX_Disto_BitCrash_30px.png", kKnobFrames},
    {3008, "knobs/KX_Disto_Gate_30px.png", kKnobFrames},
    {3009, "knobs/KX_Disto_Knob_40px.png", kKnobFrames},
    {3010, "knobs/KX_Disto_SmpRate_30px.png", kKnobFrames},
    {3011, "knobs/KX_Dry_Wet_Knob_35px.png", kKnobFrames},
    {3012, "knobs/KX_DumpExp_Knob_35px.png", kKnobFrames},
    {3014, "knobs/KX_DynShaper_Type_3_states_40px.png", 3},
    {3016, "knobs/KX_DynShaper_Width_35px.png", kKnobFrames},
    {3017, "knobs/KX_EQ_High_Knob_35px.png", kKnobFrames},
    {3019, "knobs/KX_EQ_Low_Knob_35px.png", kKnobFrames},
    {3021, "knobs/KX_EQ_Mid_Knob_35px.png", kKnobFrames},
    {3023, "knobs/KX_Filter_InputDrive_Knob_30px.png", kKnobFrames},
    {3024, "knobs/KX_Filter_Transition_Knob_30px.png", 3},
    {3025, "knobs/KX_Fm_Modulation_Knob_40px.png", kKnobFrames},
    {3027, "knobs/KX_Global_Tune_Knob_50px.png", kKnobFrames},
    {3031, "knobs/KX_Limiter_Knob_35px.png", kKnobFrames},
    {3032, "knobs/KX_ModFx_10_states_30px.png", 10},
    {3033, "knobs/KX_ModFx_Amt_Knob_30px.png", kKnobFrames},
    {3034, "knobs/KX_ModFx_Knob_30px.png", kKnobFrames},
    {3035, "knobs/KX_ModFx_Waveform_Knob_30px.png", 5},
    {3039, "knobs/KX_LFO_Knob_30px.png", kKnobFrames},
    {3040, "knobs/KX_LFO_Sync_Knob_30px.png", 10},
    {3041, "knobs/KX_Osc_Pan_Knob_30px.png", kKnobFrames},
    // Pitch and fine tune share one strip.
    {3042, "knobs/KX_Osc_Pitch_Tune_Knob_30px.png", kKnobFrames},
    {3043, "knobs/KX_Osc_Saturation_Knob_30px.png", kKnobFrames},
    {3044, "knobs/KX_Osc_Pitch_Tune_Knob_30px.png", kKnobFrames},
    {3045, "knobs/KX_Osc_Volume_Knob_30px.png", kKnobFrames},
    {3046, "knobs/KX_Pan_Knob_35px.png", kKnobFrames},
    {3047, "knobs/KX_Pitch_Bend_Range_Knob_7_states_35px.png", 7},
    {3048, "knobs/KX_Pitch_Knob_40px.png", kKnobFrames},
    {3049, "knobs/KX_Resonance_Knob_40px.png", kKnobFrames},
    {3050, "knobs/KX_Saturation_Knob_35px.png", kKnobFrames},
    {3052, "knobs/KX_TempoDelay_Knob_35px.png", kKnobFrames},
    {3053, "knobs/KX_Unison_Knob_2_states_40px.png", 2},
    {3055, "knobs/KX_Unison_Knob_40px.png", kKnobFrames},
    {3056, "knobs/KX_Volume_Knob_50px.png", kKnobFrames},
    // Sliders.
    {4000, "slider_background.png", 1},
    {4001, "slider_background_osc.png", 1},
    {4002, "slider_handle.png", 1},
    // Switches.
    {5000, "buttons/disto_mode_button_3_states.png", 3},
    {5002, "switches/minus_25px.png", 2},
    {5003, "switches/mode_on_off_48px_40px.png", 2},
    {5005, "switches/plus_25px.png", 2},
    // Panels, badges and tabs, and the small on/off switch numbered with them.
    {10001, "bass_kick_design_tool.png", 1},
    {10004, "KraxWerke_logo_txt_740x450.png", 1},
    {10005, "KX_Team_Text.png", 1},
    {10006, "KX_URL_icon.png", 1},
    {10007, "FB_URL_icon.png", 1},
    {10008, "ZorbVexor_GUI_background.png", 1},
    {10009, "Controls_Background.png", 1},
    {10012, "buttons/tab_about.png", 2},
    {10013, "buttons/tab_scope.png", 2},
    {10014, "buttons/tab_plug.png", 2},
    {10015, "switches/KX_on_off_20px.png", 2},
    {10017, "VST_Logo.png", 1},
    {10018, "x64.png", 1},
};

// Compares each entry with the one before it, starting at the second. Equal identifiers fail as
// well as falling ones, because the search would find the first of two equals and never reach the
// other. Gaps are allowed, so 1005 may be followed by 1008.
constexpr bool risingIds()
{
    for (std::size_t i = 1; i < std::size(kCatalogue); ++i)
        if (kCatalogue[i - 1].id >= kCatalogue[i].id)
            return false;
    return true;
}
static_assert(risingIds(), "the lookup searches identifiers in rising order");

} // namespace

// The span refers to the constant table itself, so nothing is copied and it stays valid for the
// whole run of the program.
std::span<const EditorImage> editorImageCatalogue()
{
    return kCatalogue;
}

// The result points into the constant table: it stays valid while the program runs and must not be
// deleted.
const EditorImage* findEditorImage(int id)
{
    // This finds the first entry whose identifier is not below the wanted one, which need not be
    // equal to it: a search for 1006 stops at 1008.
    const auto it = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), id,
                                     [](const EditorImage& image, int key) { return image.id < key; });
    // The end must be tested before the entry is read, since an identifier above the last one,
    // 10018, leaves nothing to read. The comparison after it turns away identifiers that fall into
    // a gap.
    return it != std::end(kCatalogue) && it->id == id ? &*it : nullptr;
}

// The folder already ends in a slash, so the file is simply appended: entry 1001 becomes
// "resources/img/kraxwerke/buttons/arrow_right_48x40.png".
std::string editorImagePath(const EditorImage& image)
{
    return std::string(kEditorImageFolder) + image.file;
}

IBitmap loadEditorImage(IGraphics& graphics, int id)
{
    const EditorImage* image = findEditorImage(id);
    assert(image != nullptr && "image identifier not in the catalogue");
    // The assertion above disappears in a release build, so this test is what keeps an unknown
    // identifier from being dereferenced there.
    if (image == nullptr)
        return IBitmap();
    // The path is a temporary string, but it lives until the end of this statement, so its
    // characters are valid throughout the call. Two identifiers may name one file, as 3042 and
    // 3044 do; each is loaded under its own number.
    return graphics.LoadIBitmap(image->id, editorImagePath(*image).c_str(), image->frames);
}
