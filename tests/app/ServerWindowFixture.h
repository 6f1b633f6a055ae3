#pragma once

#include "PrivateJackServer.h"
#include "WindowSpawnFixture.h"
#include "XScreen.h"
#include "app_resource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/syscall.h>

// The program in its window on a JACK server of the test's own, driven
// through its menus and the preferences' buttons.
class ServerWindowTest : public WindowSpawnTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowSpawnTest::SetUp());
        server = std::make_unique<PrivateServer>(output.path());
        ASSERT_TRUE(server->waitUntilUp());
        writeSettings(home, "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n");
    }
    void TearDown() override
    {
        // A paused server takes no SIGTERM.
        if (server)
            server->signal(SIGCONT);
        WindowSpawnTest::TearDown();
    }

    // Without the JACK server no other audio system may step in.
    void launchOnServer()
    {
        app = launch({{"JACK_DEFAULT_SERVER", server->name()},
                      {"JACK_NO_START_SERVER", "1"},
                      {"PULSE_SERVER", "unix:/nonexistent"}});
    }

    // The main window, once it is there.
    bool findMainWindow(std::chrono::milliseconds timeout = kProgramCeiling)
    {
        const auto found = waitForWindow("ZorbVexor", kAppWindowWidth, kAppWindowHeight, timeout);
        if (found) {
            main = found->geometry;
            mainId = found->id;
        }
        return found.has_value();
    }

    // Standard output holds the text after the mark.
    bool waitForOutputAfter(std::size_t mark, const std::string& text)
    {
        return JackTest::waitFor(
                   [&] { return app->out().find(text, mark) != std::string::npos || !app->running(); },
                   kProgramCeiling) &&
               app->out().find(text, mark) != std::string::npos;
    }

    // A step of the program waits for the audio server's answer: its thread
    // for the server's calls, the first thread it makes (for the start's
    // step), is blocked reading a socket, as libjack waits for a reply.
    // Idle, that thread waits for its next call on a futex instead.
    bool aStepWaitsForTheServer() const
    {
        const std::string process = "/proc/" + std::to_string(app->pid());
        std::vector<long> threads;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(process + "/task", ec))
            if (const long id = std::atol(entry.path().filename().c_str()); id != app->pid())
                threads.push_back(id);
        if (threads.empty())
            return false;
        std::ifstream syscall(process + "/task/" + std::to_string(*std::ranges::min_element(threads)) + "/syscall");
        long number = -1;
        std::string descriptor;
        if (!(syscall >> number >> descriptor) || (number != SYS_read && number != SYS_recvfrom))
            return false;
        const std::string file = process + "/fd/" + std::to_string(std::stol(descriptor, nullptr, 16));
        return std::filesystem::read_symlink(file, ec).string().starts_with("socket:");
    }

    // Until a step waits for the server; false when the program ended, or
    // said the stall first (a step then does not wait: it is refused).
    bool waitUntilAStepWaitsForTheServer(const std::string& stalled)
    {
        const bool waits = JackTest::waitFor(
            [&] {
                return aStepWaitsForTheServer() || app->out().find(stalled) != std::string::npos || !app->running();
            },
            kProgramCeiling);
        return waits && aStepWaitsForTheServer();
    }

    // The pointer on the point of the window, then a click there.
    bool pointAt(const WindowGeometry& window, int x, int y) { return movePointer(window.x + x, window.y + y); }
    bool clickAt(const WindowGeometry& window, int x, int y)
    {
        return pointAt(window, x, y) && xdotool({"click", "1"});
    }

    // File -> the item, by keys from the menu's first item.
    bool chooseFileMenuItem(int downs)
    {
        std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
        keys.push_back("Return");
        return xscreen::openPopup([&] { return clickAt(main, 20, 12); }) && xscreen::menuKeys(keys) &&
               xscreen::waitForNoPopups();
    }

    std::optional<WindowGeometry> openPreferences()
    {
        if (!chooseFileMenuItem(1))
            return std::nullopt;
        const auto prefs = waitForWindow("Preferences", 320, 420);
        return prefs ? std::optional<WindowGeometry>(prefs->geometry) : std::nullopt;
    }

    // Presses a button of the preferences by its place in the dialog's table.
    bool press(const WindowGeometry& prefs, int id) { return pointAtButton(prefs, id) && xdotool({"click", "1"}); }
    // The pointer on the button, for a press that must come soon after a
    // later step: then only the click is left to do.
    bool pointAtButton(const WindowGeometry& prefs, int id)
    {
        for (const auto& control : kPreferencesDialogResource.controls)
            if (control.id == id)
                return pointAt(prefs, control.x + control.width / 2, control.y + control.height / 2);
        return false;
    }

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<AppLauncher> app;
    WindowGeometry main{};
    std::string mainId;
};
