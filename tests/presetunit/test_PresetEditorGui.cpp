/*
 * Runs the real program in a window on an X server and operates its program bar with synthetic
 * mouse and keyboard input. A second plug-in inside the test process gets the matching changes by
 * direct calls, and its headless rendering is what the window's pixels are compared with. The two
 * share no state, so a step done in the window has to be repeated on the reference before
 * windowShows() is called. Screen coordinates are editor coordinates plus the window's origin,
 * which must be known before the pointer helpers are used. The single test goes through next,
 * rename, tooltip and save in order, each step starting from the state the last one left.
 */
#include "SpawnFixture.h"
#include "AppWindow.h"
#include "XScreen.h"
#include "IGraphics.h"
#include "UiPresetMenu.h"
#include "ZorbVexorTestAccess.h"

#include <filesystem>

namespace {

using namespace std::chrono_literals;
using Access = ZorbVexorTestAccess;

std::string artefact(const std::string& name)
{
    return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
}

// The tolerance holds for each channel by itself: with 2, a red of 100 matches 102 but not 103,
// however close green and blue are.
bool near(lice::Color a, lice::Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The program with its window on the test's X server and no audio server,
// beside a plug-in of its own whose editor is rendered headless as the
// reference of what the window must show.
class PresetEditorGui : public SpawnTest {
protected:
    void SetUp() override
    {
        SpawnTest::SetUp();
        // A fatal failure in the set-up keeps the test body from running, so a lacking tool or
        // display is reported here and not as a puzzling failure later.
        ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
        ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
        ASSERT_TRUE(files.ok());
        // The device names match nothing real; together with the environment in start() they keep
        // the program away from the machine's audio.
        writeSettings(home, "[audio]\nindev=zv-absent-in\noutdev=zv-absent-out\n");
        std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
        ASSERT_NE(reference->GetGUI(), nullptr);
    }

    std::unique_ptr<AppLauncher> start()
    {
        return launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
                       {"JACK_NO_START_SERVER", "1"},
                       {"PULSE_SERVER", "unix:/nonexistent"}});
    }

    IGraphics& g() { return *reference->GetGUI(); }
    Kraxwerke::IKxPresetMenu& menu() { return *Access::presetMenu(*reference); }
    // Neighbours are addressed relative to the menu: -5 is the next button, -4 the bypass switch
    // and -1 the save button. A change in the attach order of the bar breaks these offsets.
    IControl& bar(int offset) { return *g().GetControl(menuIndex() + offset); }
    int menuIndex()
    {
        for (int i = 0; i < g().NControls(); ++i)
            if (g().GetControl(i) == &menu())
                return i;
        return -1;
    }

    // A failed assertion here returns from this helper only; the caller goes on with the failure
    // recorded. Button "1" is the left one and "3" the right one.
    void clickAt(const IControl& control, const char* button)
    {
        const IRECT& r = control.GetRECT();
        ASSERT_TRUE(movePointer(origin.x + r.MW(), origin.y + r.MH()));
        ASSERT_TRUE(xdotool({"click", button}));
    }
    // Parks the pointer away from the bar, so that no hover highlight or tooltip disturbs the next
    // comparison.
    void rest() { movePointer(origin.x + 1250, origin.y + 400); }

    // Until the window shows the area as the reference renders it (the
    // window redraws on its timer); the screen is kept under the name.
    ::testing::AssertionResult windowShows(const IRECT& area, const std::string& name)
    {
        // The tick lets the controls take up changed state before everything is redrawn; the
        // surface is flushed before its pixels are read.
        g().tick();
        g().RenderAll();
        const lice::Surface& render = g().GetSurface();
        render.flush();
        std::string first;
        const auto differing = [&](const lice::Surface& screen) {
            long count = 0;
            for (int y = area.T; y < area.B; ++y)
                for (int x = area.L; x < area.R; ++x) {
                    // The screen is read at an offset by the origin, the reference without it. The
                    // count rises only for differing pixels, so the text keeps the first of them
                    // in this scan.
                    const lice::Color seen = screen.pixel(origin.x + x, origin.y + y);
                    if (!near(seen, render.pixel(x, y), 2) && count++ == 0)
                        first = '(' + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            return count;
        };
        const xscreen::Sight shown = xscreen::screenWhen([&](const lice::Surface& screen) { return differing(screen) == 0; },
                                                         screenArea(area));
        // The picture is kept on success as well, before the outcome is examined.
        xscreen::keepScreen(artefact(name));
        if (shown.seen)
            return ::testing::AssertionSuccess();
        // Counting once more on the last screen also sets the position printed after it.
        return ::testing::AssertionFailure() << differing(shown.screen) << " pixels differ, first at " << first
                                             << "; see " << artefact(name);
    }

    lice::Rect screenArea(const IRECT& r) const { return {origin.x + r.L, origin.y + r.T, origin.x + r.R, origin.y + r.B}; }

    std::unique_ptr<ZorbVexor> reference{MakePlug(nullptr, nullptr, false)};
    ScreenPoint origin;
    TempDir files;
};

TEST_F(PresetEditorGui, ProgramBarInTheWindow)
{
    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    origin = editorOrigin(main->geometry);
    rest();
    const IRECT field = menu().GetRECT();

    // The next button.
    clickAt(bar(-5), "1");
    rest();
    // The window started on preset 0, so one press of next corresponds to preset 1 on the
    // reference.
    ASSERT_TRUE(reference->RestorePreset(1));
    EXPECT_TRUE(windowShows(field, "1_next.png"));

    // A rename typed into the field, once its entry shows. The pointer rests
    // on the field first until its highlight shows, so that the entry is the
    // only change the click can bring there.
    ASSERT_TRUE(movePointer(origin.x + field.MW(), origin.y + field.MH()));
    // The reference needs the same hover, or its field would lack the highlight that the window
    // shows.
    g().OnMouseOver(field.MW(), field.MH(), IMouseMod());
    ASSERT_TRUE(windowShows(field, "2_hovered.png"));
    const auto fieldHovered = xscreen::grab(screenArea(field));
    ASSERT_TRUE(fieldHovered.has_value());
    clickAt(menu(), "3");
    ASSERT_TRUE(xscreen::screenWhen(
                    [&](const lice::Surface& screen) {
                        // One changed pixel against the hovered field is enough, because the
                        // highlight is already part of the earlier grab.
                        return xscreen::changedPixels(*fieldHovered, screen, screenArea(field)) > 0;
                    },
                    screenArea(field))
                    .seen)
        << "no entry opened";
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "Gui Name"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    rest();
    g().OnMouseOut();
    // The reference gets its name directly, without an entry; the prefix "02: " follows from
    // preset index 1.
    menu().TextFromTextEntry("Gui Name");
    EXPECT_EQ(menu().currentDisplayString(), "02: Gui Name");
    EXPECT_TRUE(windowShows(field, "2_renamed.png"));

    // A tooltip window over the bypass switch, which does not change when
    // the pointer is over it.
    const IRECT& bypass = bar(-4).GetRECT();
    // The watched area starts 10 pixels under the pointer, is 50 high and at most 240 wide, and
    // ends at editor column 1260 at the latest.
    const lice::Rect below{origin.x + bypass.MW() - 120, origin.y + bypass.MH() + 10,
                           origin.x + std::min(bypass.MW() + 120, 1260), origin.y + bypass.MH() + 60};
    const auto before = xscreen::grab();
    ASSERT_TRUE(before.has_value());
    xscreen::keep(*before, artefact("3_before_tooltip.png"));
    ASSERT_TRUE(xscreen::openPopup([&] { return movePointer(origin.x + bypass.MW(), origin.y + bypass.MH()); }))
        << "no tooltip appeared";
    const auto hovered = xscreen::grab();
    ASSERT_TRUE(hovered.has_value());
    xscreen::keep(*hovered, artefact("4_tooltip.png"));
    EXPECT_GT(differingPixels(*hovered, 0, 0, *before, below), 300);
    rest();
    ASSERT_TRUE(xscreen::waitForNoPopups()) << "the tooltip stayed";

    // The save button's file dialog, given a full path.
    const std::string path = files.file("gui.kx");
    const auto beforeDialog = xscreen::grab();
    ASSERT_TRUE(beforeDialog.has_value());
    clickAt(bar(-1), "1");
    std::vector<FoundWindow> dialogs;
    // The assignment inside the condition keeps the list that ended the wait, so front() below is
    // valid.
    ASSERT_TRUE(JackTest::waitFor([&] { return !(dialogs = windowsTitled("Save")).empty(); }, xscreen::kCeiling))
        << "no file dialog";
    const WindowGeometry& dialog = dialogs.front().geometry;
    // Where keyboard focus follows the pointer, the typed path reaches the dialog only with the
    // pointer over it.
    ASSERT_TRUE(movePointer(dialog.x + dialog.w / 2, dialog.y + dialog.h / 2));
    const lice::Rect dialogArea{dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h};
    // The result is ignored on purpose: this wait only gives the dialog time to paint before its
    // picture is kept.
    xscreen::screenWhen(
        [&](const lice::Surface& screen) { return xscreen::changedPixels(*beforeDialog, screen, dialogArea) > 0; },
        dialogArea);
    xscreen::keepScreen(artefact("5_dialog.png"));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", path}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(JackTest::waitFor([&] { return std::filesystem::exists(path); }, xscreen::kCeiling))
        << "nothing saved";
    EXPECT_NE(readText(path).find("[ZorbVexor_Config]"), std::string::npos);
    rest();

    expectCleanExit(*app);
}

} // namespace
