#include "DemoEditor.h"
#include "WindowSession.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

// The demo editor in a real window under Xvfb, driven with xdotool like a
// person would, and its screenshots checked against the editor's own render.
// One program serves the whole suite; the cases run in order.

namespace {

using demo::Layout;

const IRECT kKnob(Layout::kKnobX, Layout::kKnobY, Layout::kKnobX + 40, Layout::kKnobY + 40);
const IRECT kMenuField(Layout::kMenuX, Layout::kMenuY, Layout::kMenuX + 200, Layout::kMenuY + 20);

const std::string kOutput = ZV_GUI_OUTPUT_DIR;

std::string outputFile(const std::string& name)
{
    return kOutput + "/" + name;
}

std::vector<double> paramValues(const std::vector<std::string>& lines, int index)
{
    std::vector<double> values;
    const std::string prefix = "PARAM " + std::to_string(index) + " ";
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            values.push_back(std::stod(line.substr(prefix.size())));
    return values;
}

// The rectangles of BLIT lines.
std::vector<IRECT> blits(const std::vector<std::string>& lines)
{
    std::vector<IRECT> rects;
    for (const auto& line : lines) {
        int x, y, w, h;
        if (std::sscanf(line.c_str(), "BLIT %d %d %d %d", &x, &y, &w, &h) == 4)
            rects.emplace_back(x, y, x + w, y + h);
    }
    return rects;
}

lice::Rect toRect(const IRECT& r)
{
    return {r.L, r.T, r.R, r.B};
}

} // namespace

class WindowHostXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(kOutput);
        sMissing = missingWindowTools();
        if (!sMissing.empty())
            return;
        sProgram = std::make_unique<WindowProgram>(
            ZV_DEMO_WINDOW_PATH, std::map<std::string, std::string>{{"LSAN_OPTIONS", "suppressions=" ZV_LSAN_SUPPRESSIONS}},
            kOutput);
        if (const auto ready = sProgram->waitForLine("READY ", 0, std::chrono::seconds(30)))
            sWindowId = ready->substr(6);
    }

    static void TearDownTestSuite() { sProgram.reset(); }

    void SetUp() override
    {
        // A missing tool fails every case with its package's name; it never skips.
        ASSERT_TRUE(sMissing.empty()) << sMissing;
        ASSERT_TRUE(sProgram && sProgram->app().running()) << "the demo window program did not start";
        ASSERT_FALSE(sWindowId.empty()) << "no READY line:\n" << sProgram->app().out() << sProgram->app().err();
        const auto geometry = windowGeometry(sWindowId);
        ASSERT_TRUE(geometry) << "no geometry for window " << sWindowId;
        window = *geometry;
    }

    WindowProgram& program() { return *sProgram; }

    // To a point of the editor.
    bool moveTo(int x, int y) { return movePointer(window.x + x, window.y + y); }

    // The pointer off the window and two ticks drawn, so nothing lingers.
    void settle()
    {
        ASSERT_TRUE(movePointer(window.x + window.w + 60, window.y + window.h + 40));
        ASSERT_TRUE(program().waitTicks(2));
    }

    // A screenshot, kept under the name for a person to look at.
    lice::Surface shot(const std::string& name)
    {
        auto picture = screenshot(outputFile(name + ".png"));
        EXPECT_TRUE(picture) << "screenshot " << name;
        return picture ? std::move(*picture) : lice::Surface();
    }

    lice::Surface dump(const std::string& name)
    {
        auto picture = program().picture("DUMP", outputFile(name + ".png"));
        EXPECT_TRUE(picture) << "DUMP " << name;
        return picture ? std::move(*picture) : lice::Surface();
    }

    // The window shows exactly the live surface.
    void expectWindowShowsDump(const std::string& name)
    {
        settle();
        const lice::Surface surface = dump(name + "_dump");
        const lice::Surface screen = shot(name + "_screen");
        ASSERT_EQ(surface.width(), demo::kWidth);
        ASSERT_EQ(surface.height(), demo::kHeight);
        EXPECT_EQ(differingPixels(screen, window.x, window.y, surface), 0) << name;
    }

    static inline std::string sMissing;
    static inline std::unique_ptr<WindowProgram> sProgram;
    static inline std::string sWindowId;
    WindowGeometry window;
};

TEST_F(WindowHostXvfb, WindowShowsTheSurface)
{
    EXPECT_EQ(window.w, demo::kWidth);
    EXPECT_EQ(window.h, demo::kHeight);
    expectWindowShowsDump("1_ready");
}

TEST_F(WindowHostXvfb, KnobDragRedrawsOnlyTheKnob)
{
    settle();
    const size_t from = program().lineCount();
    ASSERT_TRUE(moveTo(kKnob.MW(), kKnob.MH()));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE(moveTo(kKnob.MW(), kKnob.MH() - 20 * step));
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    settle();

    const auto values = paramValues(program().linesStartingWith("PARAM ", from), demo::kDrive);
    ASSERT_FALSE(values.empty());
    // 60 px up over a 40-px strip at gearing 4, from the default 0.25.
    EXPECT_NEAR(values.back(), 0.25 + 60.0 / (4 * 40), 1e-6);
    bool knobCopied = false;
    for (const IRECT& copied : blits(program().linesStartingWith("BLIT ", from))) {
        EXPECT_TRUE(kKnob.Contains(copied)) << copied.L << " " << copied.T << " " << copied.W() << " " << copied.H();
        knobCopied = knobCopied || copied.Contains(kKnob);
    }
    EXPECT_TRUE(knobCopied);

    expectWindowShowsDump("2_knob");
    // The partial redraws add up to a full one.
    const lice::Surface live = lice::loadPng(outputFile("2_knob_dump.png")).value_or(lice::Surface());
    const auto full = program().picture("RENDER", outputFile("2_knob_render.png"));
    ASSERT_TRUE(full);
    EXPECT_EQ(differingPixels(*full, 0, 0, live), 0);
}

TEST_F(WindowHostXvfb, WheelStepsAndDoubleClickResets)
{
    settle();
    size_t from = program().lineCount();
    ASSERT_TRUE(moveTo(kKnob.MW(), kKnob.MH()));
    ASSERT_TRUE(xdotool({"click", "4"}));
    ASSERT_TRUE(program().waitTicks(1));
    auto before = paramValues(program().linesStartingWith("PARAM", 0), demo::kDrive);
    auto values = paramValues(program().linesStartingWith("PARAM", from), demo::kDrive);
    ASSERT_EQ(values.size(), 1u);
    ASSERT_GE(before.size(), 2u);
    EXPECT_NEAR(values.back(), before[before.size() - 2] + 0.01, 1e-6);

    from = program().lineCount();
    ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(program().waitTicks(1));
    values = paramValues(program().linesStartingWith("PARAM", from), demo::kDrive);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.25, 1e-6);
    expectWindowShowsDump("3_wheel");
}

TEST_F(WindowHostXvfb, DropDownMenuChoosesBySubmenuIndex)
{
    const IRECT field = kMenuField;
    settle();
    const lice::Surface before = dump("4_menu_before_dump");
    const size_t from = program().lineCount();
    ASSERT_TRUE(moveTo(field.MW(), field.MH()));
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "1"}); })) << "no menu opened";
    const lice::Surface open = shot("4_menu_open_screen");
    // The menu covers the editor below the field.
    const lice::Rect below{field.L, field.B + 2, field.R, std::min(field.B + 40, demo::kHeight)};
    EXPECT_GT(differingPixels(open, window.x, window.y, before, below), below.width() * below.height() / 10);

    // Each key taken before the next.
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Right", "Down"}));
    shot("4_menu_submenu_screen");
    // The timer ticks on while the menu is open, and the menu's count of
    // them follows.
    ASSERT_TRUE(program().waitTicks(5));
    ASSERT_TRUE(xscreen::menuKey("Return"));
    const auto chosen = program().waitForLine("MENU ", from);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "MENU Thrash/core 1");
    const auto modal = program().modalTicks();
    ASSERT_TRUE(modal);
    EXPECT_GE(*modal, 5);

    // The field shows the choice; at the next opening the check mark moved.
    expectWindowShowsDump("4_menu_chosen");
    const lice::Surface after = lice::loadPng(outputFile("4_menu_chosen_dump.png")).value_or(lice::Surface());
    EXPECT_GT(differingPixels(after, 0, 0, before, toRect(field)), 0);

    ASSERT_TRUE(moveTo(field.MW(), field.MH()));
    ASSERT_TRUE(xscreen::openPopup([] { return xdotool({"click", "1"}); })) << "no menu opened";
    ASSERT_TRUE(xscreen::menuKeys({"Down", "Right"}));
    shot("4_menu_again_screen");
    ASSERT_TRUE(xscreen::closeMenus());
    ASSERT_TRUE(program().waitTicks(2));
}

TEST_F(WindowHostXvfb, CaptionEntryCommitsAndCancels)
{
    const IRECT caption = Layout::kCaption;
    settle();
    size_t from = program().lineCount();
    ASSERT_TRUE(moveTo(caption.MW(), caption.MH()));
    ASSERT_TRUE(xdotool({"click", "3"}));
    ASSERT_TRUE(program().waitTicks(2));
    shot("5_entry_open_screen");
    ASSERT_TRUE(xdotool({"type", "--delay", "50", "2000"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(program().waitTicks(2));
    const auto values = paramValues(program().linesStartingWith("PARAM", from), demo::kCutoff);
    ASSERT_EQ(values.size(), 1u);
    // 2000 Hz on the logarithmic 20..20000 Hz law: two thirds of the way.
    EXPECT_NEAR(values[0], std::log(2000.0 / 20.0) / std::log(20000.0 / 20.0), 1e-6);

    from = program().lineCount();
    ASSERT_TRUE(moveTo(caption.MW(), caption.MH()));
    ASSERT_TRUE(xdotool({"click", "3"}));
    ASSERT_TRUE(program().waitTicks(2));
    ASSERT_TRUE(xdotool({"type", "5"}));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(program().waitTicks(2));
    EXPECT_TRUE(program().linesStartingWith("PARAM", from).empty());
    EXPECT_TRUE(program().app().running());
    EXPECT_TRUE(windowGeometry(sWindowId));
    expectWindowShowsDump("5_entry_closed");
}

TEST_F(WindowHostXvfb, TooltipShowsWhileHovering)
{
    const IRECT field = kMenuField;
    settle();
    const lice::Surface surface = dump("6_tooltip_dump");
    ASSERT_TRUE(xscreen::openPopup([&] { return moveTo(field.MW(), field.MH()); })) << "no tip appeared";
    const lice::Surface screen = shot("6_tooltip_screen");
    // FLTK puts the tip just below the pointer.
    const lice::Rect near{field.MW() - 20, field.MH() + 10, std::min(field.MW() + 200, demo::kWidth),
                          std::min(field.MH() + 60, demo::kHeight)};
    EXPECT_GT(differingPixels(screen, window.x, window.y, surface, near), 300);
    settle();
    const std::string report = sanitizerReport(program().app().err());
    EXPECT_TRUE(report.empty()) << report;
}

// Nothing moves the window meanwhile: the timer alone ticks it on.
TEST_F(WindowHostXvfb, TimerTicksWhileIdle)
{
    EXPECT_TRUE(program().waitTicks(20));
}

TEST_F(WindowHostXvfb, QuitEndsCleanly)
{
    ASSERT_TRUE(program().command("QUIT"));
    // Generous: the sanitizers' exit checks take seconds on a busy machine.
    EXPECT_EQ(program().app().waitForExit(std::chrono::seconds(30)), std::optional<int>(0));
    const std::string report = sanitizerReport(program().app().err());
    EXPECT_TRUE(report.empty()) << report;
}
