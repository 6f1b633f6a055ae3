/*
 * Runs the real application in a window and compares parts of the screen with a second editor
 * rendered inside the test process. Each mouse click sent to the window is matched by the same tab
 * operation on the reference editor, which is then rendered in full. The comparison covers fixed
 * areas of the frame, shifted by the editor's origin on the screen, and waits for the window to
 * catch up. A screenshot is kept for each comparison.
 */
#include "WindowSpawnFixture.h"
#include "AppWindow.h"
#include "EditorFixture.h"
#include "XScreen.h"

#include <filesystem>

using namespace editor;

namespace {

using namespace std::chrono_literals;

// Areas of the frame that no unit builder draws over: the tab buttons, the
// badge and the panel's left margin.
std::vector<IRECT> frameProbes(ZorbVexor& plug)
{
    IGraphics& g = *Access::graphics(plug);
    const IRECT& panel = g.GetControl(FrameIndices::kPanel)->GetRECT();
    return {g.GetControl(FrameIndices::kPlugButton)->GetRECT(), g.GetControl(FrameIndices::kScopeButton)->GetRECT(),
            g.GetControl(FrameIndices::kAboutButton)->GetRECT(), g.GetControl(badgeIndex(plug))->GetRECT(),
            IRECT(31, panel.T, 71, panel.B)};
}

// Probe pixels of the screen, at the editor's origin, that differ from the
// render by more than 2 in a channel; the first of them described.
long differingProbePixels(const lice::Surface& screen, ScreenPoint origin, const lice::Surface& render,
                          const std::vector<IRECT>& probes, std::string* first)
{
    long count = 0;
    for (const IRECT& r : probes)
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x) {
                const lice::Color seen = screen.pixel(origin.x + x, origin.y + y);
                const lice::Color drawn = render.pixel(x, y);
                // The counter is raised only for a differing pixel, and the text is written only
                // when it was still 0, so first keeps the earliest difference while the count goes
                // on.
                if (!near(seen, drawn, 2) && count++ == 0)
                    *first = '(' + std::to_string(x) + ", " + std::to_string(y) + ") shows " + describe(seen) +
                             ", rendered " + describe(drawn);
            }
    return count;
}

class EditorWindowGui : public WindowSpawnTest {
protected:
    void SetUp() override
    {
        WindowSpawnTest::SetUp();
        std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    }

    std::unique_ptr<AppLauncher> start()
    {
        // Neither JACK nor PulseAudio can be reached with these settings: the JACK server name is
        // made up for the test, starting a server is switched off, and PulseAudio is pointed at a
        // nonexistent socket. The test thus needs no audio service.
        return launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
                       {"JACK_NO_START_SERVER", "1"},
                       {"PULSE_SERVER", "unix:/nonexistent"}});
    }

    // Until the window's probes equal the render (the window redraws on its
    // timer); the screen is kept under the name.
    ::testing::AssertionResult windowShows(ScreenPoint origin, const lice::Surface& render,
                                           const std::vector<IRECT>& probes, const std::string& name)
    {
        const std::string path = std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
        // Starts from the first probe and grows to the bounding box of all of them, so probes must
        // not be empty.
        lice::Rect area{origin.x + probes[0].L, origin.y + probes[0].T, origin.x + probes[0].R,
                        origin.y + probes[0].B};
        for (const IRECT& r : probes)
            area = {std::min(area.l, origin.x + r.L), std::min(area.t, origin.y + r.T),
                    std::max(area.r, origin.x + r.R), std::max(area.b, origin.y + r.B)};
        std::string first;
        const xscreen::Sight shown = xscreen::screenWhen(
            [&](const lice::Surface& screen) {
                return differingProbePixels(screen, origin, render, probes, &first) == 0;
            },
            area);
        // Kept on success too, whatever the comparison found.
        xscreen::keepScreen(path);
        if (shown.seen)
            return ::testing::AssertionSuccess();
        // The chain is evaluated from left to right, so the recount has filled first before it is
        // streamed.
        return ::testing::AssertionFailure() << differingProbePixels(shown.screen, origin, render, probes, &first)
                                             << " probe pixels differ, first " << first << "; see " << path;
    }
};

TEST_F(EditorWindowGui, TabsClickedInTheWindowLookAsRenderedHeadless)
{
    const auto reference = makeEditorPlug();
    IGraphics& g = *Access::graphics(*reference);
    const std::vector<IRECT> probes = frameProbes(*reference);

    auto app = start();
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    const ScreenPoint origin = editorOrigin(main->geometry);
    // Away from every control with a tooltip.
    const ScreenPoint rest{origin.x + 1250, origin.y + 400};
    movePointer(rest.x, rest.y);

    // The start state is compared before any click, so later differences can be put down to the
    // clicks.
    g.RenderAll();
    EXPECT_TRUE(windowShows(origin, g.GetSurface(), probes, "window_start.png"));

    const struct {
        const char* name;
        Kraxwerke::IKxTabButton* button;
        void (ZorbVexor::*operation)();
    } clicks[] = {
        {"scope", Access::scopeTabButton(*reference), &ZorbVexor::onScopeTab},
        {"about", Access::aboutTabButton(*reference), &ZorbVexor::onAboutTab},
        {"synthesis", Access::plugTabButton(*reference), &ZorbVexor::onPlugTab},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        const IRECT& r = click.button->GetRECT();
        ASSERT_TRUE(movePointer(origin.x + (r.L + r.R) / 2, origin.y + (r.T + r.B) / 2));
        ASSERT_TRUE(xdotool({"click", "1"}));
        // The pointer leaves the button before the comparison, because the reference editor is
        // rendered without a pointer over it.
        movePointer(rest.x, rest.y);

        (reference.get()->*click.operation)();
        g.RenderAll();
        EXPECT_TRUE(windowShows(origin, g.GetSurface(), probes, std::string("window_") + click.name + ".png"));
    }
    expectCleanExit(*app);
}

} // namespace
