#pragma once

// The test's X server read directly: the screen's pixels and the pop-up
// windows (menus, tooltips) mapped on it. Window tests wait on these for
// the state that makes their next step valid (a menu open before its keys,
// a key taken before the next, a redraw on screen before a comparison)
// rather than for a time. A wait ends at the first sight of its state; its
// ceiling only fails a hang.

#include "Png.h"
#include "Surface.h"
#include "WindowSession.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
// Xlib's macros that collide with names of the test framework.
#undef None
#undef Bool
#undef Status

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace xscreen {

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds kCeiling{30};
inline constexpr std::chrono::milliseconds kPoll{10};

// One connection of the test's own for the whole run; null without a
// display.
inline Display* display()
{
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

// The screen as it is now, in the coordinates of a screenshot; with an area,
// only that part of it is read (the rest stays black), which is quicker.
inline std::optional<lice::Surface> grab(std::optional<lice::Rect> area = std::nullopt)
{
    Display* d = display();
    if (!d)
        return std::nullopt;
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, root, &attributes))
        return std::nullopt;
    lice::Rect r = area.value_or(lice::Rect{0, 0, attributes.width, attributes.height});
    r = {std::max(r.l, 0), std::max(r.t, 0), std::min(r.r, attributes.width), std::min(r.b, attributes.height)};
    lice::Surface surface(attributes.width, attributes.height);
    if (r.width() <= 0 || r.height() <= 0)
        return surface;
    XImage* image = XGetImage(d, root, r.l, r.t, static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()),
                              AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < r.height(); ++y) {
        uint32_t* row = surface.row(r.t + y) + r.l;
        const auto* line = reinterpret_cast<const uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
        for (int x = 0; x < r.width(); ++x) {
            const unsigned long pixel = direct ? line[x] : image->f.get_pixel(image, x, y);
            row[x] = 0xff000000u | static_cast<uint32_t>(pixel & 0xffffff);
        }
    }
    surface.markDirty(r);
    image->f.destroy_image(image);
    return surface;
}

// Writes the screen for a person to look at; false when it could not.
inline bool keep(const lice::Surface& screen, const std::string& path)
{
    return lice::writePng(screen, path, false);
}

// The whole screen written for a person to look at.
inline bool keepScreen(const std::string& path)
{
    const auto screen = grab();
    return screen && keep(*screen, path);
}

// Pixels that differ between two screens within the area (screen
// coordinates; all of them by default).
inline long changedPixels(const lice::Surface& a, const lice::Surface& b, std::optional<lice::Rect> area = std::nullopt)
{
    lice::Rect r = area.value_or(b.bounds());
    r = {std::max(r.l, 0), std::max(r.t, 0), std::min({r.r, a.width(), b.width()}),
         std::min({r.b, a.height(), b.height()})};
    long count = 0;
    for (int y = r.t; y < r.b; ++y) {
        const uint32_t* rowA = a.row(y);
        const uint32_t* rowB = b.row(y);
        for (int x = r.l; x < r.r; ++x)
            count += rowA[x] != rowB[x];
    }
    return count;
}

inline lice::Rect areaOf(const WindowGeometry& w)
{
    return {w.x, w.y, w.x + w.w, w.y + w.h};
}

struct Sight {
    // Whether the state was seen before the ceiling.
    bool seen = false;
    // The screen it was seen on, else the last one looked at.
    lice::Surface screen;
};

// Looks at the screen (or the area of it) until it shows the state.
inline Sight screenWhen(const std::function<bool(const lice::Surface&)>& state,
                        std::optional<lice::Rect> area = std::nullopt, std::chrono::milliseconds ceiling = kCeiling)
{
    const auto end = Clock::now() + ceiling;
    Sight sight;
    for (;;) {
        if (auto screen = grab(area)) {
            sight.screen = std::move(*screen);
            if (state(sight.screen)) {
                sight.seen = true;
                return sight;
            }
        }
        if (Clock::now() > end)
            return sight;
        std::this_thread::sleep_for(kPoll);
    }
}

// The screen once the area shows a drawing whole: two looks in a row alike
// there. A program sends a redraw in one go, so the server does not stop
// half-way through it to wait for the program.
inline Sight settled(const lice::Rect& area, std::chrono::milliseconds ceiling = kCeiling)
{
    std::optional<lice::Surface> last;
    return screenWhen(
        [&](const lice::Surface& screen) {
            const bool same = last && changedPixels(*last, screen, area) == 0;
            last = screen;
            return same;
        },
        area, ceiling);
}

// The override-redirect windows that are mapped: FLTK's menus, submenus,
// menu titles and tooltips.
inline std::vector<WindowGeometry> popups()
{
    std::vector<WindowGeometry> found;
    Display* d = display();
    if (!d)
        return found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window may go between the query and the look at it.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect && a.map_state == IsViewable)
                found.push_back({a.x, a.y, a.width, a.height});
        }
        XFree(children);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    return found;
}

// Until the pop-ups are as the condition wants them.
inline bool waitForPopups(const std::function<bool(const std::vector<WindowGeometry>&)>& condition,
                          std::chrono::milliseconds ceiling = kCeiling)
{
    const auto end = Clock::now() + ceiling;
    while (!condition(popups())) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

inline bool samePopups(const std::vector<WindowGeometry>& a, const std::vector<WindowGeometry>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
               return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
           });
}

// The rectangle around the windows.
inline lice::Rect around(const std::vector<WindowGeometry>& windows)
{
    if (windows.empty())
        return {};
    lice::Rect r = areaOf(windows.front());
    for (const auto& w : windows)
        r = {std::min(r.l, w.x), std::min(r.t, w.y), std::max(r.r, w.x + w.w), std::max(r.b, w.y + w.h)};
    return r;
}

// Waits until the pop-ups mapped now that were not before have been drawn
// (FLTK gives them no background: until drawn they show what lay beneath)
// and the drawing is whole.
inline bool newPopupsDrawn(const std::vector<WindowGeometry>& before, const lice::Surface& beneath,
                           std::chrono::milliseconds ceiling)
{
    std::vector<WindowGeometry> fresh;
    for (const auto& p : popups())
        if (std::none_of(before.begin(), before.end(), [&](const auto& q) { return samePopups({p}, {q}); }))
            fresh.push_back(p);
    const Sight drawn = screenWhen(
        [&](const lice::Surface& screen) {
            return std::all_of(fresh.begin(), fresh.end(),
                               [&](const auto& p) { return changedPixels(beneath, screen, areaOf(p)) > 0; });
        },
        around(fresh), ceiling);
    return drawn.seen && settled(around(popups()), ceiling).seen;
}

// Does what opens a pop-up (a click on a menu, a menu's shortcut, a rest
// over a control with a tip) and waits until it is mapped and drawn. FLTK
// takes the keyboard before it maps a menu, so keys sent after this reach
// the menu.
inline bool openPopup(const std::function<bool()>& action, std::chrono::milliseconds ceiling = kCeiling)
{
    const std::vector<WindowGeometry> before = popups();
    const std::optional<lice::Surface> beneath = grab();
    if (!beneath || !action())
        return false;
    return waitForPopups([&](const auto& now) { return now.size() > before.size(); }, ceiling) &&
           newPopupsDrawn(before, *beneath, ceiling);
}

// Presses a key in an open menu and waits until the menu has taken it: its
// highlight moved, a submenu opened or the menus closed. FLTK reads every
// key that has arrived before it updates its menus, so a key sent before
// the last one has shown would act on menus it has not yet opened ("Right"
// into a submenu that is not there yet).
inline bool menuKey(const std::string& key, std::chrono::milliseconds ceiling = kCeiling)
{
    const std::vector<WindowGeometry> before = popups();
    const lice::Rect menus = around(before);
    const Sight shown = settled(menus, ceiling);
    // What a submenu the key opens is drawn over.
    const std::optional<lice::Surface> beneath = grab();
    if (before.empty() || !shown.seen || !beneath || !xdotool({"key", key}))
        return false;
    const Sight taken = screenWhen(
        [&](const lice::Surface& screen) {
            return !samePopups(before, popups()) || changedPixels(shown.screen, screen, menus) > 0;
        },
        menus, ceiling);
    if (!taken.seen)
        return false;
    return popups().empty() || newPopupsDrawn(before, *beneath, ceiling);
}

// The keys one after another, each taken before the next.
inline bool menuKeys(const std::vector<std::string>& keys, std::chrono::milliseconds ceiling = kCeiling)
{
    for (const auto& key : keys)
        if (!menuKey(key, ceiling))
            return false;
    return true;
}

// Escape until every menu is closed.
inline bool closeMenus(std::chrono::milliseconds ceiling = kCeiling)
{
    for (int level = 0; !popups().empty(); ++level)
        if (level > 8 || !menuKey("Escape", ceiling))
            return false;
    return true;
}

// Until no pop-up is left.
inline bool waitForNoPopups(std::chrono::milliseconds ceiling = kCeiling)
{
    return waitForPopups([](const auto& now) { return now.empty(); }, ceiling);
}

// Where the window is on the screen while it is mapped; empty once it is
// not (or never was).
inline std::optional<WindowGeometry> mappedGeometry(const std::string& windowId)
{
    Display* d = display();
    if (!d)
        return std::nullopt;
    const auto id = static_cast<Window>(std::stoul(windowId));
    // The window may go at any moment.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = 0;
    const bool mapped = XGetWindowAttributes(d, id, &a) && a.map_state == IsViewable &&
                        XTranslateCoordinates(d, id, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!mapped)
        return std::nullopt;
    return WindowGeometry{x, y, a.width, a.height};
}

// Until the window shows its program's drawing, whole: more than one
// colour (a toolkit's window that has only been mapped shows its background
// colour alone), and two looks alike. The program's loop then runs for the
// window, so input sent to it from here on is read in order.
inline bool drawn(const std::string& windowId, std::chrono::milliseconds ceiling = kCeiling)
{
    const auto end = Clock::now() + ceiling;
    const auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()); };
    const auto window = mappedGeometry(windowId);
    if (!window)
        return false;
    const lice::Rect area = areaOf(*window);
    const Sight painted = screenWhen(
        [&](const lice::Surface& screen) {
            const lice::Rect r{std::max(area.l, 0), std::max(area.t, 0), std::min(area.r, screen.width()),
                               std::min(area.b, screen.height())};
            for (int y = r.t; y < r.b; ++y)
                for (int x = r.l; x < r.r; ++x)
                    if (screen.row(y)[x] != screen.row(r.t)[r.l])
                        return true;
            return false;
        },
        area, left());
    return painted.seen && settled(area, left()).seen;
}

// Does the action again until its effect shows, within the ceiling: a key
// or a click sent to a window the moment it appears may be lost, so one
// sent once could leave the test waiting for an effect that never comes.
// Each try waits twice as long as the one before for the effect, so that a
// slow program is not sent many. Only for actions that a second time do no
// harm once the first has had its effect.
inline bool repeatUntil(const std::function<bool()>& action, const std::function<bool()>& effect,
                        std::chrono::milliseconds ceiling = kCeiling)
{
    const auto end = Clock::now() + ceiling;
    std::chrono::milliseconds patience{500};
    for (;;) {
        action();
        const auto next = std::min(end, Clock::now() + patience);
        while (Clock::now() < next) {
            if (effect())
                return true;
            std::this_thread::sleep_for(kPoll);
        }
        if (effect())
            return true;
        if (Clock::now() >= end)
            return false;
        patience *= 2;
    }
}

// Presses the key over the window until the effect shows (see repeatUntil):
// the pointer is moved onto the window's middle first, where the key goes
// with no window manager, and no key is sent once the window is gone.
inline bool keyUntil(const std::string& windowId, const std::string& key, const std::function<bool()>& effect,
                     std::chrono::milliseconds ceiling = kCeiling)
{
    return repeatUntil(
        [&] {
            const auto window = mappedGeometry(windowId);
            return window && movePointer(window->x + window->w / 2, window->y + window->h / 2) &&
                   mappedGeometry(windowId) && xdotool({"key", key});
        },
        effect, ceiling);
}

} // namespace xscreen
