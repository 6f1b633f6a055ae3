// Oscillator 2's switch and oscillator 1's waveform menu used in the
// program's window, compared with the same state rendered offscreen.

#include "AppWindow.h"
#include "EditorFixture.h"
#include "SpawnFixture.h"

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

class OscUnitWindow : public SpawnTest {
protected:
    void SetUp() override
    {
        SpawnTest::SetUp();
        ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
        ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
        writeSettings(home, "[audio]\nindev=zv-absent-in\noutdev=zv-absent-out\n");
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
    std::this_thread::sleep_for(300ms);

    // The pull-down opens under the menu; down to "Basic Waveforms", into
    // it, and down six from "01: Sine".
    ASSERT_TRUE(movePointer(origin.x + 145, origin.y + 134));
    ASSERT_TRUE(xdotool({"click", "1"}));
    std::this_thread::sleep_for(400ms);
    ASSERT_TRUE(
        xdotool({"key", "--delay", "150", "Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}));
    movePointer(rest.x, rest.y);
    // One redraw tick.
    std::this_thread::sleep_for(100ms);

    const std::string path = std::string(ZV_GUI_OUTPUT_DIR) + "/osc_unit_window.png";
    const auto end = std::chrono::steady_clock::now() + 10s;
    long differing = -1;
    std::string first;
    do {
        const auto screen = screenshot(path);
        ASSERT_TRUE(screen.has_value()) << "no screenshot";
        differing = differingPixels(*screen, origin, g.GetSurface(), &first);
        if (differing == 0)
            break;
        std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < end);
    EXPECT_EQ(differing, 0) << "first " << first << "; see " << path;
    expectCleanExit(*app);
}

} // namespace
