#pragma once

// The program's windows as a GUI test sees them from outside: found by
// title and size, closed as a window manager closes them, and watched while
// the program quits.

#include "WindowSession.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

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
                                                std::chrono::milliseconds timeout = std::chrono::seconds(30))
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
                              std::chrono::milliseconds timeout = std::chrono::seconds(30))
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

// Stamps the moment each watched thing ends, polling every 5 ms from a
// thread of its own: a window leaves the screen, a JACK port goes or loses
// its connections, a process ends.
class EndWatcher {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPoll{5};

    EndWatcher() : mDisplay(XOpenDisplay(nullptr))
    {
        // A window may go between the query and the look at it.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        jack_status_t status{};
        mJack = jack_client_open("zv-watcher", JackNoStartServer, &status);
    }
    ~EndWatcher()
    {
        stop();
        if (mJack)
            jack_client_close(mJack);
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    EndWatcher(const EndWatcher&) = delete;
    EndWatcher& operator=(const EndWatcher&) = delete;

    void window(const std::string& name, const std::string& windowId)
    {
        const auto id = static_cast<Window>(std::stoul(windowId));
        add(name, [this, id] { return !windowOnScreen(id); });
    }
    void portGone(const std::string& name, const std::string& port)
    {
        add(name, [this, port] { return !mJack || !jack_port_by_name(mJack, port.c_str()); });
    }
    void portDisconnected(const std::string& name, const std::string& port)
    {
        add(name, [this, port] {
            jack_port_t* handle = mJack ? jack_port_by_name(mJack, port.c_str()) : nullptr;
            return !handle || jack_port_connected(handle) == 0;
        });
    }
    void processEnded(const std::string& name, pid_t pid)
    {
        add(name, [pid] {
            const std::string stat = readProcessText("/proc/" + std::to_string(pid) + "/stat");
            const std::size_t close = stat.rfind(')');
            return close == std::string::npos || stat.size() < close + 3 || stat[close + 2] == 'Z';
        });
    }

    void start()
    {
        mRunning = true;
        mThread = std::thread([this] {
            while (mRunning) {
                const auto now = Clock::now();
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    for (auto& [name, watch] : mWatches)
                        if (!watch.ended && checkWithoutThrowing(name, watch))
                            watch.ended = now;
                }
                std::this_thread::sleep_for(kPoll);
            }
        });
    }
    void stop()
    {
        mRunning = false;
        if (mThread.joinable())
            mThread.join();
        std::lock_guard<std::mutex> lock(mMutex);
        for (const auto& error : mErrors)
            ADD_FAILURE() << "end watcher: " << error;
        mErrors.clear();
    }

    // When it ended, from the watcher's start; empty when it has not.
    std::optional<Clock::time_point> endOf(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mWatches.find(name);
        return found == mWatches.end() ? std::nullopt : found->second.ended;
    }

private:
    struct Watch {
        std::function<bool()> check;
        std::optional<Clock::time_point> ended;
    };

    // An exception must not leave the watcher's thread, which would end the
    // whole test program: the check counts as not ended, and the test fails
    // naming it when the watcher stops.
    bool checkWithoutThrowing(const std::string& name, Watch& watch)
    {
        try {
            return watch.check();
        } catch (const std::exception& error) {
            mErrors.push_back(name + ": " + error.what());
        } catch (...) {
            mErrors.push_back(name + ": an exception of unknown type");
        }
        return false;
    }

    void add(const std::string& name, std::function<bool()> check)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mWatches[name] = {std::move(check), std::nullopt};
    }

    // Mapped and still a child of the root window.
    bool windowOnScreen(Window id)
    {
        if (!mDisplay)
            return false;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i)
                found = found || children[i] == id;
            XFree(children);
        }
        if (!found)
            return false;
        XWindowAttributes attributes{};
        return XGetWindowAttributes(mDisplay, id, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    Display* mDisplay = nullptr;
    jack_client_t* mJack = nullptr;
    std::mutex mMutex;
    std::map<std::string, Watch> mWatches;
    std::vector<std::string> mErrors;
    std::atomic<bool> mRunning{false};
    std::thread mThread;
};
