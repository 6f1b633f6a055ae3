#pragma once

// The program in a window on the test's X server with no audio server, for
// the tests of its pop-up menus: the windows FLTK maps for a menu's levels
// and for a tooltip, found from outside, and a plug-in of the test's own
// whose editor, rendered headless, is what the window must show.

#include "WindowSpawnFixture.h"
#include "AppWindow.h"
#include "IGraphics.h"
#include "UiPresetMenu.h"
#include "ZorbVexorTestAccess.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace menu_window {

using namespace std::chrono_literals;

// Every wait below is for a state; this is only its ceiling.
inline constexpr std::chrono::seconds kCeiling{30};

// A window mapped over the others without a window manager: FLTK maps one
// for each open level of a menu and one for a tooltip.
struct OverWindow {
    unsigned long id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// The mapped top-level windows on the screen: those mapped over the others
// (menus, tooltips), or the others.
inline std::vector<OverWindow> mappedTopWindows(bool overrideRedirect)
{
    std::vector<OverWindow> found;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return found;
    // A window may go between the query and the look at it.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, children[i], &a) && bool(a.override_redirect) == overrideRedirect &&
                a.map_state == IsViewable)
                found.push_back({children[i], a.x, a.y, a.width, a.height});
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

// The top-level windows on the screen, menus and tooltips aside.
inline std::set<unsigned long> shownWindows()
{
    std::set<unsigned long> found;
    for (const OverWindow& window : mappedTopWindows(false))
        found.insert(window.id);
    return found;
}

// The mapped override-redirect windows on the screen.
inline std::vector<OverWindow> overWindows() { return mappedTopWindows(true); }

// The first mapped override-redirect window the test accepts, once there is one.
template <class Accept>
std::optional<OverWindow> waitForOverWindow(Accept accept, std::chrono::milliseconds timeout = kCeiling)
{
    std::optional<OverWindow> found;
    JackTest::waitFor(
        [&] {
            for (const OverWindow& w : overWindows())
                if (accept(w)) {
                    found = w;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

// FLTK's highlight of the item under the pointer: the selection colour the
// window host sets (FltkHost.cpp).
inline constexpr lice::Color kSelection{70, 170, 190, 255};

// The rows of a menu level: FLTK gives every item the same height, inside
// a frame of a few pixels.
struct MenuRows {
    OverWindow window;
    int count = 0;

    int height() const { return window.h / count; }
    // The screen row through the middle of item `index`.
    int middle(int index) const
    {
        const int frame = (window.h - count * height()) / 2;
        return window.y + frame + index * height() + height() / 2;
    }
    int centreX() const { return window.x + window.w / 2; }
};

// Whether the screenshot shows the item in the highlight's colour: most of
// a line across its middle, the label's pixels aside.
inline bool highlighted(const lice::Surface& screen, const MenuRows& rows, int index)
{
    const int y = rows.middle(index);
    int inColour = 0;
    int total = 0;
    for (int x = rows.window.x + 4; x < rows.window.x + rows.window.w - 4; ++x, ++total)
        inColour += screen.pixel(x, y) == kSelection;
    return total > 0 && inColour * 2 > total;
}

inline bool near(lice::Color a, lice::Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class MenuWindowTest : public WindowSpawnTest {
protected:
    void SetUp() override
    {
        WindowSpawnTest::SetUp();
        std::filesystem::create_directories(ZV_GUI_OUTPUT_DIR);
        ASSERT_NE(reference->GetGUI(), nullptr);
    }

    // The program, its window found and the pointer off its controls.
    void start()
    {
        app = launch({{"JACK_DEFAULT_SERVER", JackTest::uniqueName("zv-absent-server")},
                      {"JACK_NO_START_SERVER", "1"},
                      {"PULSE_SERVER", "unix:/nonexistent"}});
        const auto found = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight);
        ASSERT_TRUE(found.has_value()) << app->out();
        main = found->geometry;
        mainId = found->id;
        origin = editorOrigin(main);
        rest();
    }

    static std::string artefact(const std::string& name) { return std::string(ZV_GUI_OUTPUT_DIR) + "/" + name; }

    IGraphics& g() { return *reference->GetGUI(); }
    Kraxwerke::IKxPresetMenu& programMenu() { return *Access::presetMenu(*reference); }
    // The program bar's controls, counted from the program menu's field:
    // -2 is the load button.
    IControl& bar(int offset)
    {
        for (int i = 0; i < g().NControls(); ++i)
            if (g().GetControl(i) == &programMenu())
                return *g().GetControl(i + offset);
        return programMenu();
    }

    bool pointAt(const IRECT& r) { return movePointer(origin.x + r.MW(), origin.y + r.MH()); }
    void clickAt(const IRECT& r)
    {
        ASSERT_TRUE(pointAt(r));
        ASSERT_TRUE(xdotool({"click", "1"}));
    }
    // Off every control and menu.
    void rest() { movePointer(origin.x + 1250, origin.y + 400); }

    // The first level of the program menu, which drops down below its field.
    std::optional<MenuRows> waitForProgramMenu()
    {
        const IRECT field = programMenu().GetRECT();
        const auto top = waitForOverWindow(
            [&](const OverWindow& w) { return w.x == origin.x + field.L && w.y >= origin.y + field.B - 2; });
        if (!top)
            return std::nullopt;
        return MenuRows{*top, kCategoryCount};
    }

    // The level that opened right of a menu level.
    static std::optional<OverWindow> waitForLevelRightOf(const OverWindow& parent)
    {
        return waitForOverWindow([&](const OverWindow& w) { return std::abs(w.x - (parent.x + parent.w)) <= 4; });
    }

    // Until the window shows the area as the reference renders it (the
    // window redraws on its timer), pixels under a window over it aside; the
    // last screenshot is kept.
    ::testing::AssertionResult windowShows(const IRECT& area, const std::string& name)
    {
        g().tick();
        g().RenderAll();
        const lice::Surface& render = g().GetSurface();
        render.flush();
        const auto end = std::chrono::steady_clock::now() + kCeiling;
        long differing = -1;
        int firstX = 0, firstY = 0;
        do {
            auto covering = overWindows();
            const auto screen = screenshot(artefact(name));
            if (!screen)
                return ::testing::AssertionFailure() << "no screenshot";
            const auto after = overWindows();
            covering.insert(covering.end(), after.begin(), after.end());
            differing = 0;
            for (int y = area.T; y < area.B; ++y)
                for (int x = area.L; x < area.R; ++x) {
                    const int sx = origin.x + x;
                    const int sy = origin.y + y;
                    const bool covered = std::any_of(covering.begin(), covering.end(), [&](const OverWindow& w) {
                        return sx >= w.x && sx < w.x + w.w && sy >= w.y && sy < w.y + w.h;
                    });
                    if (!covered && !near(screen->pixel(sx, sy), render.pixel(x, y), 2) && differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            if (differing == 0)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(200ms);
        } while (std::chrono::steady_clock::now() < end);
        return ::testing::AssertionFailure() << differing << " pixels differ, first at (" << firstX << ", " << firstY
                                             << "); see "
                                             << artefact(name);
    }

    // The categories of the factory programs, in the menu's order: the
    // program menu's first level.
    static constexpr int kCategoryCount = 12;

    using Access = ZorbVexorTestAccess;
    std::unique_ptr<ZorbVexor> reference{MakePlug(nullptr, nullptr, false)};
    std::unique_ptr<AppLauncher> app;
    WindowGeometry main;
    std::string mainId;
    ScreenPoint origin;
};

} // namespace menu_window
