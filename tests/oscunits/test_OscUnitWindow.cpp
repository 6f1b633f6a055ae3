// Oscillator 2's switch and oscillator 1's waveform menu used in the
// program's window, compared with the same state rendered offscreen.

#include "AppWindow.h"
#include "EditorFixture.h"
#include "WindowSpawnFixture.h"
#include "XScreen.h"

#include <filesystem>

using namespace editor;

namespace {

using namespace std::chrono_literals;

// The switch of oscillator 2 and the waveform menu of oscillator 1.
const std::vector<IRECT> kProbes = {IRECT(78, 201, 98, 221), IRECT(107, 124, 184, 144)};

long differingPixels(const lice::Surface& screen, ScreenPoint origin, const lice::Surface& render, std::string* first)
{
    long count = 0;
    for (const IRECT& r : kProbes)
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x) {
                const lice::Color seen = screen.pixel(origin.x + x, origin.y + y);
                const lice::Color drawn = render.pixel(x, y);
                if (!near(seen, drawn, 2) && count++ == 0)
                    *first = '(' + std::to_string(x) + ", " + std::to_string(y) + ") shows " + describe(seen) +
                        ", rendered " + describe(drawn);
            }
    return count;
}

// The screen rectangle around the probes.
lice::Rect probeArea(ScreenPoint origin)
{
    lice::Rect r{kProbes[0].L, kProbes[0].T, kProbes[0].R, kProbes[0].B};
    for (const IRECT& p : kProbes)
        r = {std::min(r.l, p.L), std::min(r.t, p.T), std::max(r.r, p.R), std::max(r.b, p.B)};
    return {origin.x + r.l, origin.y + r.t, origin.x + r.r, origin.y + r.b};
}

class OscUnitWindow : public WindowSpawnTest {
protected:
    void SetUp() override
    {
        WindowSpawnTest::SetUp();
        std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    }

    std::unique_ptr<AppLauncher> start()
    {
        return launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")}, {"JACK_NO_START_SERVER", "1"},
            {"PULSE_SERVER", "unix:/nonexistent"}});
    }
};

TEST_F(OscUnitWindow, SwitchAndWaveformMenuLookAsRendered)
{
    const auto reference = makeEditorPlug();
    startAsTheProgramDoes(*reference);
    reference->SetParameterFromGUI(22, 1.0);
    reference->SetParameterFromGUI(1, 6.0 / 42.0);
    IGraphics& g = *Access::graphics(*reference);
    g.RenderAll();

    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    const ScreenPoint origin = editorOrigin(main->geometry);
    // Away from every control with a tooltip.
    const ScreenPoint rest{origin.x + 1250, origin.y + 400};

    ASSERT_TRUE(movePointer(origin.x + 88, origin.y + 211));
    ASSERT_TRUE(xdotool({"click", "1"}));

    // The pull-down opens under the menu; down to "Basic Waveforms", into
    // it, and down six from "01: Sine". Each key is taken before the next.
    ASSERT_TRUE(movePointer(origin.x + 145, origin.y + 134));
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "1"}); })) << "no menu opened";
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(xscreen::waitForNoPopups());
    movePointer(rest.x, rest.y);

    // Until the next redraw tick has shown the choice.
    const std::string path = std::string(ZV_GUI_OUTPUT_DIR) + "/osc_unit_window.png";
    std::string first;
    const xscreen::Sight shown = xscreen::screenWhen(
        [&](const lice::Surface& screen) { return differingPixels(screen, origin, g.GetSurface(), &first) == 0; },
        probeArea(origin));
    xscreen::keepScreen(path);
    EXPECT_TRUE(shown.seen) << differingPixels(shown.screen, origin, g.GetSurface(), &first) << " pixels differ, first "
                            << first << "; see " << path;
    expectCleanExit(*app);
}

} // namespace
