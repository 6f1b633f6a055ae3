// The limiter switch, the filter unit's switch and its first filter menu
// used in the program's window, compared with the same state rendered
// offscreen.

#include "AppWindow.h"
#include "EditorFixture.h"
#include "SpawnFixture.h"

#include <filesystem>

using namespace editor;

namespace {

using namespace std::chrono_literals;

// The limiter switch, the filter unit's switch and its filter 1 menu.
const std::vector<IRECT> kProbes = {IRECT(1068, 748, 1116, 768), IRECT(692, 201, 712, 221), IRECT(689, 310, 751, 330)};

// Counts the probe pixels whose screen and rendered colours are not near within 2. Probes are in
// editor coordinates with right and bottom edges excluded, so origin is added for the screen
// alone. The counter moves just on a mismatch, and its old value is 0 only at the first one, which
// is when the text is written; with no mismatch, first keeps what it held.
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

// Prepares the program's surroundings before it is launched. A failed assertion in SetUp keeps the
// test body from running, so missing tools or an absent display are reported as such and not as a
// window that never appeared.
class FilterFxUnitWindow : public SpawnTest {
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
        // The JACK server name is unique to the run and JACK is told not to start a server itself,
        // while PulseAudio is pointed at a socket path that does not exist.
        return launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
                       {"JACK_NO_START_SERVER", "1"},
                       {"PULSE_SERVER", "unix:/nonexistent"}});
    }
};

TEST_F(FilterFxUnitWindow, SwitchesAndFilterMenuLookAsRendered)
{
    // The reference gets by parameter what the window gets by mouse and keyboard: limiter on,
    // filter unit off, filter 1 at type 11. It is rendered once, and its surface then serves for
    // each comparison.
    const auto reference = makeEditorPlug();
    startAsTheProgramDoes(*reference);
    reference->SetParameterFromGUI(138, 1.0);
    reference->SetParameterFromGUI(117, 0.0);
    reference->SetParameterFromGUI(122, 11.0 / 13.0);
    IGraphics& g = *Access::graphics(*reference);
    g.RenderAll();

    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    const ScreenPoint origin = editorOrigin(main->geometry);
    // Away from every control with a tooltip.
    const ScreenPoint rest{origin.x + 1250, origin.y + 400};

    // These are the centres of the first two probes. The pause lets one click take effect before
    // the pointer moves on.
    for (const ScreenPoint at : {ScreenPoint{1092, 758}, ScreenPoint{702, 211}}) {
        ASSERT_TRUE(movePointer(origin.x + at.x, origin.y + at.y));
        ASSERT_TRUE(xdotool({"click", "1"}));
        std::this_thread::sleep_for(300ms);
    }

    // The pull-down opens under the menu; down to "Chebyshev", the third
    // family, into it, and down three from its high-pass 12 dB.
    ASSERT_TRUE(movePointer(origin.x + 720, origin.y + 320));
    ASSERT_TRUE(xdotool({"click", "1"}));
    std::this_thread::sleep_for(400ms);
    // The keys need the menu to be open, hence the wait above. Chebyshev starts at type 8, and
    // three down from its first entry gives 8 + 3 = 11, the reference's 11 / 13.
    ASSERT_TRUE(xdotool({"key", "--delay", "150", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Return"}));
    movePointer(rest.x, rest.y);
    // One redraw tick.
    std::this_thread::sleep_for(100ms);

    const std::string path = std::string(ZV_GUI_OUTPUT_DIR) + "/filter_fx_unit_window.png";
    const auto end = std::chrono::steady_clock::now() + 10s;
    long differing = -1;
    std::string first;
    // Polls for up to ten seconds, because the window may redraw late; the body runs at least
    // once, so the -1 never reaches the check below.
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
