#pragma once

#include "PrivateJackServer.h"
#include "WindowSpawnFixture.h"
#include "XScreen.h"
#include "app_resource.h"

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
    bool findMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(30))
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
                   JackTest::kGuardTime) &&
               app->out().find(text, mark) != std::string::npos;
    }

    bool clickAt(const WindowGeometry& window, int x, int y)
    {
        return movePointer(window.x + x, window.y + y) && xdotool({"click", "1"});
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
    bool press(const WindowGeometry& prefs, int id)
    {
        for (const auto& control : kPreferencesDialogResource.controls)
            if (control.id == id)
                return clickAt(prefs, control.x + control.width / 2, control.y + control.height / 2);
        return false;
    }

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<AppLauncher> app;
    WindowGeometry main{};
    std::string mainId;
};
