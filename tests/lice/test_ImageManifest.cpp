// The built picture folder against the editor's image catalogue: every file,
// its frames and its size, and the pixels the layout relies on.

#include "Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <optional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lice;

namespace {

struct Expected {
    int id;
    const char* file;
    int frames;
    int frameWidth, frameHeight;
};

// Identifiers, files and frame counts as the editor loads them; sizes as its
// layout needs them.
const Expected kCatalogue[] = {
    {1000, "buttons/arrow_left_48x40.png", 2, 48, 20},
    {1001, "buttons/arrow_right_48x40.png", 2, 48, 20},
    {1002, "buttons/bypass_fx_button.png", 2, 48, 20},
    {1003, "buttons/clipper_mode_button.png", 4, 48, 20},
    {1004, "buttons/filter_button_48x40.png", 2, 48, 20},
    {1005, "buttons/filter_env_on_off.png", 2, 80, 25},
    {1008, "buttons/fm_button_48x40.png", 2, 48, 20},
    {1009, "buttons/freeze_scope_button.png", 2, 80, 30},
    {1010, "buttons/hollow_half_filled_scope_button.png", 3, 80, 25},
    {1012, "buttons/interp_mode_button.png", 2, 48, 20},
    {1013, "buttons/invert_button_48x40.png", 2, 48, 20},
    {1014, "buttons/lfo1_on_off.png", 2, 80, 25},
    {1015, "buttons/lfo2_on_off.png", 2, 80, 25},
    {1016, "buttons/lfo3_on_off.png", 2, 80, 25},
    {1017, "buttons/lfo_link_button.png", 2, 48, 20},
    {1018, "buttons/limiter_mode_button.png", 2, 48, 20},
    {1019, "buttons/load_on_off_48x40.png", 2, 48, 20},
    {1021, "buttons/mode_button.png", 2, 48, 20},
    {1022, "buttons/next_button.png", 2, 20, 20},
    {1023, "buttons/output_on_off.png", 2, 80, 25},
    {1024, "buttons/play_on_off_48x40.png", 2, 48, 20},
    {1025, "buttons/post_on_off.png", 3, 48, 20},
    {1026, "buttons/signal_pos_neg_both_48x60.png", 3, 48, 20},
    {1027, "buttons/prev_button.png", 2, 20, 20},
    {1028, "buttons/pre_on_off.png", 3, 48, 20},
    {1030, "buttons/reset_on_off_48x40.png", 2, 48, 20},
    {1031, "buttons/restore_on_off_48x40.png", 2, 48, 20},
    {1032, "buttons/save_on_off_48x40.png", 2, 48, 20},
    {1033, "buttons/solo_button_48x40.png", 2, 48, 20},
    {1034, "buttons/sync_button_48x40.png", 2, 48, 20},
    {1036, "buttons/volume_env_on_off.png", 2, 80, 25},
    {2001, "displays/adsr_filter_display.png", 1, 154, 53},
    {2002, "displays/adsr_volume_display.png", 1, 154, 53},
    {2003, "displays/disto_curve_display.png", 1, 142, 142},
    {2004, "displays/disto_preview_display.png", 1, 130, 62},
    {2005, "displays/disto_name_display.png", 1, 160, 20},
    {2006, "displays/Dump-Expand_Display_31x20.png", 1, 31, 20},
    {2007, "displays/eq_frequency_display.png", 1, 236, 24},
    {2008, "displays/filter_type_display.png", 1, 62, 20},
    {2009, "displays/waveform_display.png", 1, 117, 48},
    {2010, "displays/note_mode_display.png", 1, 130, 20},
    {2011, "displays/pitch_env_display.png", 1, 209, 54},
    {2012, "displays/preset_display.png", 1, 200, 20},
    {2013, "displays/info_display.png", 1, 860, 40},
    {2014, "displays/waveform_name_display.png", 1, 77, 20},
    {2015, "displays/wave_display.png", 1, 1010, 610},
    {2016, "displays/zoom_display.png", 1, 105, 28},
    {3000, "knobs/KX_ADSR_Filter_Knob_30px.png", 128, 30, 30},
    {3001, "knobs/KX_ADSR_Volume_Knob_30px.png", 128, 30, 30},
    {3002, "knobs/KX_Am_Modulation_Knob_40px.png", 128, 40, 40},
    {3004, "knobs/KX_Bass-Layer_Knob_35px.png", 128, 35, 35},
    {3005, "knobs/KX_Click_Knob_35px.png", 128, 35, 35},
    {3006, "knobs/KX_Filter_Knob_40px.png", 128, 40, 40},
    {3007, "knobs/KX_Disto_BitCrash_30px.png", 128, 30, 30},
    {3008, "knobs/KX_Disto_Gate_30px.png", 128, 30, 30},
    {3009, "knobs/KX_Disto_Knob_40px.png", 128, 40, 40},
    {3010, "knobs/KX_Disto_SmpRate_30px.png", 128, 30, 30},
    {3011, "knobs/KX_Dry_Wet_Knob_35px.png", 128, 35, 35},
    {3012, "knobs/KX_DumpExp_Knob_35px.png", 128, 35, 35},
    {3014, "knobs/KX_DynShaper_Type_3_states_40px.png", 3, 40, 40},
    {3016, "knobs/KX_DynShaper_Width_35px.png", 128, 35, 35},
    {3017, "knobs/KX_EQ_High_Knob_35px.png", 128, 35, 35},
    {3019, "knobs/KX_EQ_Low_Knob_35px.png", 128, 35, 35},
    {3021, "knobs/KX_EQ_Mid_Knob_35px.png", 128, 35, 35},
    {3023, "knobs/KX_Filter_InputDrive_Knob_30px.png", 128, 30, 30},
    {3024, "knobs/KX_Filter_Transition_Knob_30px.png", 3, 30, 30},
    {3025, "knobs/KX_Fm_Modulation_Knob_40px.png", 128, 40, 40},
    {3027, "knobs/KX_Global_Tune_Knob_50px.png", 128, 50, 50},
    {3031, "knobs/KX_Limiter_Knob_35px.png", 128, 35, 35},
    {3032, "knobs/KX_ModFx_10_states_30px.png", 10, 30, 30},
    {3033, "knobs/KX_ModFx_Amt_Knob_30px.png", 128, 30, 30},
    {3034, "knobs/KX_ModFx_Knob_30px.png", 128, 30, 30},
    {3035, "knobs/KX_ModFx_Waveform_Knob_30px.png", 5, 30, 30},
    {3039, "knobs/KX_LFO_Knob_30px.png", 128, 30, 30},
    {3040, "knobs/KX_LFO_Sync_Knob_30px.png", 10, 30, 30},
    {3041, "knobs/KX_Osc_Pan_Knob_30px.png", 128, 30, 30},
    {3042, "knobs/KX_Osc_Pitch_Tune_Knob_30px.png", 128, 30, 30},
    {3043, "knobs/KX_Osc_Saturation_Knob_30px.png", 128, 30, 30},
    {3044, "knobs/KX_Osc_Pitch_Tune_Knob_30px.png", 128, 30, 30},
    {3045, "knobs/KX_Osc_Volume_Knob_30px.png", 128, 30, 30},
    {3046, "knobs/KX_Pan_Knob_35px.png", 128, 35, 35},
    {3047, "knobs/KX_Pitch_Bend_Range_Knob_7_states_35px.png", 7, 35, 35},
    {3048, "knobs/KX_Pitch_Knob_40px.png", 128, 40, 40},
    {3049, "knobs/KX_Resonance_Knob_40px.png", 128, 40, 40},
    {3050, "knobs/KX_Saturation_Knob_35px.png", 128, 35, 35},
    {3052, "knobs/KX_TempoDelay_Knob_35px.png", 128, 35, 35},
    {3053, "knobs/KX_Unison_Knob_2_states_40px.png", 2, 40, 40},
    {3055, "knobs/KX_Unison_Knob_40px.png", 128, 40, 40},
    {3056, "knobs/KX_Volume_Knob_50px.png", 128, 50, 50},
    {4000, "slider_background.png", 1, 110, 10},
    {4001, "slider_background_osc.png", 1, 80, 10},
    {4002, "slider_handle.png", 1, 10, 14},
    {5000, "buttons/disto_mode_button_3_states.png", 3, 48, 20},
    {5002, "switches/minus_25px.png", 2, 25, 25},
    {5003, "switches/mode_on_off_48px_40px.png", 2, 48, 20},
    {5005, "switches/plus_25px.png", 2, 25, 25},
    {10001, "bass_kick_design_tool.png", 1, 300, 48},
    {10004, "KraxWerke_logo_txt_740x450.png", 1, 740, 450},
    {10005, "KX_Team_Text.png", 1, 600, 60},
    {10006, "KX_URL_icon.png", 1, 80, 60},
    {10007, "FB_URL_icon.png", 1, 80, 67},
    {10008, "ZorbVexor_GUI_background.png", 1, 1260, 835},
    {10009, "Controls_Background.png", 1, 1200, 770},
    {10012, "buttons/tab_about.png", 2, 82, 30},
    {10013, "buttons/tab_scope.png", 2, 82, 30},
    {10014, "buttons/tab_plug.png", 2, 82, 30},
    {10015, "switches/KX_on_off_20px.png", 2, 20, 20},
    {10017, "VST_Logo.png", 1, 160, 50},
    {10018, "x64.png", 1, 40, 20},
};

// Pictures decoded when a check first asks for them, once per process.
class ImageManifest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { pictures().clear(); }
    static std::map<std::string, std::optional<Surface>>& pictures()
    {
        static std::map<std::string, std::optional<Surface>> all;
        return all;
    }
    // Nothing when the file does not load; the reason goes to the failure.
    static const Surface* picture(const std::string& file)
    {
        auto found = pictures().find(file);
        if (found == pictures().end()) {
            std::string why;
            found = pictures().emplace(file, loadPng(std::string(ZV_IMAGE_DIR) + "/" + file, &why)).first;
            EXPECT_TRUE(found->second) << file << ": " << why;
        }
        return found->second ? &*found->second : nullptr;
    }

    static bool framesDiffer(const Surface& s, int frameHeight, int a, int b)
    {
        s.flush();
        for (int y = 0; y < frameHeight; ++y)
            if (!std::equal(s.row(a * frameHeight + y), s.row(a * frameHeight + y) + s.width(), s.row(b * frameHeight + y)))
                return true;
        return false;
    }
};

} // namespace

TEST_F(ImageManifest, FolderHoldsExactlyTheCatalogue)
{
    std::set<std::string> found, want;
    for (const auto& entry : fs::recursive_directory_iterator(ZV_IMAGE_DIR))
        if (!entry.is_directory())
            found.insert(fs::relative(entry.path(), ZV_IMAGE_DIR).string());
    for (const Expected& e : kCatalogue)
        want.insert(e.file);
    EXPECT_EQ(want.size(), 108u);
    EXPECT_EQ(found, want);
}

TEST_F(ImageManifest, ManifestListsEveryIdentifier)
{
    std::ifstream in(ZV_IMAGE_MANIFEST);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "id\tfile\tframes\twidth\theight");
    std::vector<std::string> rows;
    while (std::getline(in, line))
        rows.push_back(line);
    ASSERT_EQ(rows.size(), std::size(kCatalogue));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Expected& e = kCatalogue[i];
        std::ostringstream want;
        want << e.id << '\t' << e.file << '\t' << e.frames << '\t' << e.frameWidth << '\t' << e.frameHeight * e.frames;
        EXPECT_EQ(rows[i], want.str());
    }
}

TEST_F(ImageManifest, EveryPictureLoadsAtItsSizeAndShowsItsStates)
{
    for (const Expected& e : kCatalogue) {
        const Surface* picture = ImageManifest::picture(e.file);
        if (!picture)
            continue;
        const Surface& s = *picture;
        EXPECT_EQ(s.width(), e.frameWidth) << e.file;
        EXPECT_EQ(s.height(), e.frameHeight * e.frames) << e.file;
        EXPECT_EQ(s.height() % e.frames, 0) << e.file;
        if (std::string(e.file).starts_with("knobs/")) {
            EXPECT_EQ(e.frameWidth, e.frameHeight) << e.file;
            const int n = e.frameWidth;
            for (int i = 0; i < e.frames; ++i) {
                EXPECT_EQ(s.pixel(0, i * n).a, 0) << e.file << " frame " << i;
                EXPECT_EQ(s.pixel(n - 1, i * n + n - 1).a, 0) << e.file << " frame " << i;
            }
        }
        if (e.frames == 2 || e.frames == 3) {
            for (int a = 0; a < e.frames; ++a)
                for (int b = a + 1; b < e.frames; ++b)
                    EXPECT_TRUE(framesDiffer(s, e.frameHeight, a, b)) << e.file << " frames " << a << " and " << b;
        }
        if (e.frames == 128) {
            EXPECT_TRUE(framesDiffer(s, e.frameHeight, 0, 127)) << e.file;
        }
    }
    const Surface* wave = picture("displays/wave_display.png");
    ASSERT_TRUE(wave);
    EXPECT_GE(wave->width(), 1010);
}

TEST_F(ImageManifest, TransparencyWhereTheLayoutNeedsIt)
{
    const Surface* background = picture("ZorbVexor_GUI_background.png");
    ASSERT_TRUE(background);
    background->flush();
    for (int y = 0; y < background->height(); ++y)
        for (int x = 0; x < background->width(); ++x)
            ASSERT_EQ(background->row(y)[x] >> 24, 255u) << x << ", " << y;

    const Surface* logoPicture = picture("KraxWerke_logo_txt_740x450.png");
    ASSERT_TRUE(logoPicture);
    const Surface& logo = *logoPicture;
    const struct {
        int x, y;
        bool opaque;
    } logoPoints[] = {{0, 0, false}, {271, 188, false}, {468, 188, false}, // corner and the two eye holes
                      {300, 170, true}, {236, 190, true}, {440, 170, true}, {503, 190, true}};
    for (const auto& p : logoPoints)
        EXPECT_EQ(logo.pixel(p.x, p.y).a, p.opaque ? 255 : 0) << p.x << ", " << p.y;

    const struct {
        const char* file;
        int clearRows;
    } tops[] = {{"displays/info_display.png", 5}, {"KX_URL_icon.png", 16}, {"FB_URL_icon.png", 16}};
    for (const auto& t : tops) {
        const Surface* picture = ImageManifest::picture(t.file);
        ASSERT_TRUE(picture) << t.file;
        const Surface& s = *picture;
        bool clear = true, inkBelow = false;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                if (y < t.clearRows)
                    clear = clear && s.pixel(x, y).a == 0;
                else
                    inkBelow = inkBelow || s.pixel(x, y).a != 0;
            }
        EXPECT_TRUE(clear) << t.file;
        EXPECT_TRUE(inkBelow) << t.file;
    }
}
