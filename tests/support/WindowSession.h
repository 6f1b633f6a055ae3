#pragma once

#include "AppLauncher.h"
#include "Png.h"
#include "Surface.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Tools of the window tests, which run under xvfb-run: the X server, xdotool
// to drive the pointer and keyboard, ImageMagick's import for screenshots.

inline bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Empty when the display and the tools are there, else what is missing and
// the Debian package that brings it.
inline std::string missingWindowTools()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no X display (DISPLAY is not set): run the test under xvfb-run, package xvfb";
    if (!onPath("xdotool"))
        return "xdotool is missing: install package xdotool";
    if (!onPath("import"))
        return "import is missing: install package imagemagick";
    return {};
}

// Runs a program found on PATH with the arguments (no shell) and waits for
// it; its standard output, when asked for. Returns the exit code, or -1.
inline int runTool(const std::vector<std::string>& args, std::string* output = nullptr)
{
    int out[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool xdotool(const std::vector<std::string>& args, std::string* output = nullptr)
{
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(all, output) == 0;
}

// Moves the pointer and waits until it is there. ("mousemove --sync" to the
// point the pointer is already at waits for a motion that never comes.)
inline bool movePointer(int x, int y)
{
    std::string where;
    int atX = -1, atY = -1;
    if (xdotool({"getmouselocation"}, &where) && std::sscanf(where.c_str(), "x:%d y:%d", &atX, &atY) == 2 &&
        atX == x && atY == y)
        return true;
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

struct WindowGeometry {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the window is on the screen ("xdotool getwindowgeometry").
inline std::optional<WindowGeometry> windowGeometry(const std::string& windowId)
{
    std::string text;
    if (!xdotool({"getwindowgeometry", windowId}, &text))
        return std::nullopt;
    WindowGeometry g;
    const auto position = text.find("Position: ");
    const auto geometry = text.find("Geometry: ");
    if (position == std::string::npos || geometry == std::string::npos ||
        std::sscanf(text.c_str() + position, "Position: %d,%d", &g.x, &g.y) != 2 ||
        std::sscanf(text.c_str() + geometry, "Geometry: %dx%d", &g.w, &g.h) != 2)
        return std::nullopt;
    return g;
}

// The whole screen as a PNG file, read back.
inline std::optional<lice::Surface> screenshot(const std::string& path)
{
    if (runTool({"import", "-window", "root", path}) != 0)
        return std::nullopt;
    return lice::loadPng(path);
}

// Pixels whose R, G or B differ between the area of `screen` at (x, y) and
// `image` (alpha is ignored), within `area` of the image (all of it by default).
inline long differingPixels(const lice::Surface& screen, int x, int y, const lice::Surface& image,
                            std::optional<lice::Rect> area = std::nullopt)
{
    const lice::Rect r = area.value_or(image.bounds());
    long count = 0;
    for (int j = r.t; j < r.b; ++j)
        for (int i = r.l; i < r.r; ++i) {
            const lice::Color a = screen.pixel(x + i, y + j);
            const lice::Color b = image.pixel(i, j);
            count += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return count;
}

// A window program started with a command channel on its standard input,
// answering with lines on its standard output.
class WindowProgram {
public:
    using Clock = std::chrono::steady_clock;

    WindowProgram(const std::string& program, const std::map<std::string, std::string>& environment,
                  const std::string& outputFolder)
        : mApp(program, environment, outputFolder, {}, AppLauncher::Input::Pipe)
    {
    }

    AppLauncher& app() { return mApp; }

    // Every complete output line so far.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(mApp.out());
        for (std::string line; std::getline(in, line);)
            if (!in.eof())
                result.push_back(line);
        return result;
    }

    // Lines starting with the prefix, from line `from` on.
    std::vector<std::string> linesStartingWith(const std::string& prefix, size_t from = 0) const
    {
        std::vector<std::string> result;
        const auto all = lines();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind(prefix, 0) == 0)
                result.push_back(all[i]);
        return result;
    }
    size_t lineCount() const { return lines().size(); }

    // Waits for a line starting with the prefix after line `from`; its text.
    std::optional<std::string> waitForLine(const std::string& prefix, size_t from,
                                           std::chrono::milliseconds timeout = kProgramCeiling)
    {
        const auto end = Clock::now() + timeout;
        for (;;) {
            const auto found = linesStartingWith(prefix, from);
            if (!found.empty())
                return found.front();
            if (Clock::now() > end || !mApp.running())
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool command(const std::string& text) { return mApp.send(text + "\n"); }

    // The tick count, once every command sent before has been carried out.
    std::optional<long> ticks()
    {
        const size_t from = lineCount();
        if (!command("TICKS"))
            return std::nullopt;
        const auto line = waitForLine("TICKS ", from);
        return line ? std::optional<long>(std::stol(line->substr(6))) : std::nullopt;
    }

    // Ticks during the last menu or dialog.
    std::optional<long> modalTicks()
    {
        const size_t from = lineCount();
        if (!command("TICKS") || !waitForLine("TICKS ", from))
            return std::nullopt;
        const auto line = waitForLine("MODAL_TICKS ", from);
        return line ? std::optional<long>(std::stol(line->substr(12))) : std::nullopt;
    }

    // Waits until `count` more ticks have run (and been drawn to the screen).
    bool waitTicks(long count, std::chrono::milliseconds timeout = kProgramCeiling)
    {
        const auto start = ticks();
        const auto end = Clock::now() + timeout;
        while (start) {
            const auto now = ticks();
            if (!now)
                return false;
            if (*now >= *start + count)
                return true;
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Writes a picture (DUMP: the live surface, RENDER: a fresh full render)
    // and reads it back.
    std::optional<lice::Surface> picture(const std::string& kind, const std::string& path)
    {
        if (!command(kind + " " + path) || !ticks())
            return std::nullopt;
        return lice::loadPng(path);
    }

private:
    AppLauncher mApp;
};
