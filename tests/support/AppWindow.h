#pragma once

// The program's windows as a GUI test sees them from outside: found by
// title and size, and closed as a window manager closes them.

#include "WindowSession.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
// Xlib's macros that collide with names of the test framework.
#undef None
#undef Bool
#undef Status

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// Until the test's X server takes connections: a fresh private server may
// not yet, when the program is the first client to try.
inline bool waitForDisplay(std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

struct FoundWindow {
    std::string id;
    WindowGeometry geometry;
};

// Every mapped window whose title is exactly the text, with its geometry: a
// window the program has made but not yet mapped takes no clicks or keys.
inline std::vector<FoundWindow> windowsTitled(const std::string& title)
{
    std::string ids;
    xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}, &ids);
    std::vector<FoundWindow> found;
    std::istringstream lines(ids);
    for (std::string id; std::getline(lines, id);)
        if (const auto geometry = windowGeometry(id))
            found.push_back({id, *geometry});
    return found;
}

// The window of this title and size (the About box has the main window's
// title), once it appears.
inline std::optional<FoundWindow> waitForWindow(const std::string& title, int width, int height,
                                                std::chrono::milliseconds timeout = kProgramCeiling)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        for (const auto& window : windowsTitled(title))
            if (window.geometry.w == width && window.geometry.h == height)
                return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

// Until no window of the title and size is left.
inline bool waitForWindowGone(const std::string& title, int width, int height,
                              std::chrono::milliseconds timeout = kProgramCeiling)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool present = false;
        for (const auto& window : windowsTitled(title))
            present = present || (window.geometry.w == width && window.geometry.h == height);
        if (!present)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The main window: the editor's client area under a 25-pixel menu bar.
inline constexpr int kAppWindowWidth = 1260;
inline constexpr int kAppWindowHeight = 860;
inline constexpr int kMenuBarHeight = 25;

// Where the editor's pixel (0, 0) is on the screen. Editor window tests take
// their coordinates from here.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};
inline ScreenPoint editorOrigin(const WindowGeometry& mainWindow)
{
    return {mainWindow.x, mainWindow.y + kMenuBarHeight};
}

// What a window manager's close button sends: WM_DELETE_WINDOW.
inline bool requestClose(const std::string& windowId)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(windowId));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}
