// The next-program button in the running program: after one click, its
// window shows what the same build renders offscreen for the next program,
// with the JACK dummy server for audio.

#include "AppWindow.h"
#include "EditorFixture.h"
#include "Png.h"
#include "SpawnFixture.h"
#include "XScreen.h"

#include <filesystem>

using namespace editor;

namespace {

using namespace std::chrono_literals;

constexpr int kNextX = 915, kNextY = 563; // the next-program button's centre
// From the information strip down, the picture follows the stream (host
// text, peak level), so it is left out.
constexpr int kStripTop = 745;
constexpr int kTolerance = 8;
// Away from every control with a tooltip.
constexpr int kRestX = 1250, kRestY = 400;

std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
    return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name;
}

// The editor as the same build draws it afresh after the program change,
// the redraw tick included.
lice::Surface renderAfter(ZorbVexor& plug, int program)
{
    EXPECT_TRUE(plug.RestorePreset(program)) << program;
    IGraphics& g = *Access::graphics(plug);
    g.tick();
    return fullRender(g);
}

struct Comparison {
    long differing = 0;
    std::string first;
};

// Pixels above the strip whose channels differ by more than the tolerance.
Comparison compare(const lice::Surface& screen, ScreenPoint origin, const lice::Surface& reference)
{
    Comparison c;
    for (int y = 0; y < kStripTop; ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const lice::Color seen = screen.pixel(origin.x + x, origin.y + y);
            const lice::Color drawn = reference.pixel(x, y);
            if (!near(seen, drawn, kTolerance) && c.differing++ == 0)
                c.first = '(' + std::to_string(x) + ", " + std::to_string(y) + ") shows " + describe(seen) +
                    ", rendered " + describe(drawn);
        }
    return c;
}

// The editor's part of a screenshot, for a person to set beside the reference.
lice::Surface editorPart(const lice::Surface& screen, ScreenPoint origin, const lice::Surface& reference)
{
    lice::Surface part(reference.width(), reference.height());
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            part.setPixel(x, y, screen.pixel(origin.x + x, origin.y + y));
    return part;
}

using EditorE2EProgram = SpawnTest;

} // namespace

TEST_F(EditorE2EProgram, NextProgramButtonShowsWhatARenderOfTheNextProgramShows)
{
    ASSERT_TRUE(missingWindowTools().empty()) << missingWindowTools();
    ASSERT_TRUE(waitForDisplay()) << "the X server takes no connections";
    const std::string problem = JackTest::serverProblem();
    ASSERT_TRUE(problem.empty()) << problem;

    const auto reference = makeEditorPlug();
    startAsTheProgramDoes(*reference);
    const lice::Surface first = renderAfter(*reference, 0);
    const lice::Surface next = renderAfter(*reference, 1);
    ASSERT_FALSE(first.empty() || next.empty());
    ASSERT_TRUE(lice::writePng(first, artefact("reference_program_0.png"), false));
    ASSERT_TRUE(lice::writePng(next, artefact("reference_program_1.png"), false));
    // Otherwise the click could be lost and the test still pass.
    ASSERT_GT(compare(next, {0, 0}, first).differing, 0) << "programs 0 and 1 look alike";

    auto app = launch();
    ASSERT_TRUE(app->started());
    const auto main = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
    ASSERT_TRUE(main.has_value()) << app->out();
    const ScreenPoint origin = editorOrigin(main->geometry);

    // Until the window shows the expected picture: the window is drawn
    // and its redraw tick has taken what came before.
    const lice::Rect editor{origin.x, origin.y, origin.x + first.width(), origin.y + kStripTop};
    auto waitForPicture = [&](const lice::Surface& expected, const std::string& name) {
        const xscreen::Sight shown = xscreen::screenWhen(
            [&](const lice::Surface& screen) { return compare(screen, origin, expected).differing == 0; }, editor);
        xscreen::keepScreen(artefact(name + "_screenshot.png"));
        EXPECT_TRUE(lice::writePng(editorPart(shown.screen, origin, expected), artefact(name + "_window.png"), false));
        return compare(shown.screen, origin, expected);
    };

    // The first program on screen before the click: the window is drawn
    // and takes input.
    const Comparison before = waitForPicture(first, "program_0");
    ASSERT_EQ(before.differing, 0) << "before the click, first " << before.first;

    ASSERT_TRUE(movePointer(origin.x + kNextX, origin.y + kNextY));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(movePointer(origin.x + kRestX, origin.y + kRestY));

    const Comparison after = waitForPicture(next, "program_1");
    EXPECT_EQ(after.differing, 0) << "after the click, first " << after.first << "; see " << ZV_GUI_OUTPUT_DIR;
    EXPECT_TRUE(app->running());
    expectCleanExit(*app);
}
