#pragma once

#include "FakeAudio.h"
#include "OwnServerShellFixture.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include <csignal>
#include <string>
#include <utility>
#include <vector>

inline constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";

// The program quits unheard: at the end of a case, or between its rows.
inline void quitQuietly()
{
    StdoutCapture quiet;
    SWELLAppMain(3, 0, 0);
}

// What the preferences show and keep once the audio server is gone, and
// which devices they show: what Apply and OK open.
class PrefsAfterLoss : public OwnServerShellTest {
protected:
    void SetUp() override
    {
        OwnServerShellTest::SetUp();
        SwellHeadless::install();
        SwellHeadless::reset();
    }
    void TearDown() override
    {
        letTheServerCallEnd();
        quitQuietly();
        EXPECT_EQ(SwellHeadless::backend().failures, std::vector<std::string>{});
        SwellHeadless::reset();
        OwnServerShellTest::TearDown();
    }

    // The launched program, its window and stream on the test's server.
    void launchWithWindow(const std::string& settings)
    {
        gPlugFactory = makeTestPlug;
        ASSERT_NO_FATAL_FAILURE(launchOnOwnServer(settings, [] { ASSERT_EQ(SWELLAppMain(2, 0, 0), 0); }));
        ASSERT_NE(gHWND, nullptr);
    }

    // The launched program, its window and stream on a device of the test's
    // server other than system.
    void launchPlayingOn(const std::string& device)
    {
        writeSettings(home, "[audio]\nindev=system\noutdev=" + device + "\n");
        ASSERT_EQ(load(), 0);
        gPlugFactory = makeTestPlug;
        {
            StdoutCapture quiet;
            ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
        }
        ASSERT_TRUE(JackTest::waitForPorts({JackTest::connected(device + ":in_1")}, server->name()));
    }

    // The launched program, its window and stream on the settings given,
    // once the port shows the connection the stream or the MIDI input
    // makes to it.
    void launchConnectedTo(const std::string& settings, const std::string& port)
    {
        writeSettings(home, settings);
        ASSERT_EQ(load(), 0);
        gPlugFactory = makeTestPlug;
        {
            StdoutCapture quiet;
            ASSERT_EQ(SWELLAppMain(2, 0, 0), 0);
        }
        ASSERT_TRUE(JackTest::waitForPorts({JackTest::connected(port)}, server->name()));
    }

    // Until the server lists that many connections of the port (-1: no
    // such port); false after the guard time.
    bool connectionsReach(const std::string& port, int count) const
    {
        return JackTest::waitFor([&] { return JackTest::connectionCount(port, server->name()) == count; },
                                 JackTest::kGuardTime);
    }

    // The program loaded with the settings and its stream started on a fake
    // audio system of these devices, without a window.
    FakeAudioApi& playOnFake(const std::string& settings, std::vector<FakeAudioApi::Device> devices)
    {
        writeSettings(home, settings);
        EXPECT_EQ(load(), 0);
        FakeAudioApi& fake = installFakeAudio(std::move(devices));
        gPluginInstance = makeTestPlug();
        StdoutCapture quiet;
        EXPECT_TRUE(TryToChangeAudio());
        return fake;
    }

    // Stops the server and waits for its notice, which no tick takes.
    SwellHeadless::Step loseTheServer()
    {
        return SwellDriver::run([this](HWND) {
            server->stop();
            EXPECT_TRUE(JackTest::waitFor([] { return AudioServerShutDownNoticed(); }, JackTest::kGuardTime));
        });
    }

    // File -> Preferences... with the script; what it printed.
    std::string preferences(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        StdoutCapture out;
        SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
        return out.text();
    }

    // The dialog alone, on the devices of a fake audio system.
    std::string dialog(SwellHeadless::Script script)
    {
        SwellHeadless::queueScript(std::move(script));
        StdoutCapture out;
        SWELL_DialogBox(IDD_DIALOG_PREF, nullptr, PreferencesDlgProc, 0);
        return out.text();
    }

    std::string fileText() const { return readText(settingsPath(home)); }

    // Ticks the stream's watch, as the window does, until the program knows
    // whether its server answers.
    static void expectKnownSilent(bool silent)
    {
        EXPECT_TRUE(JackTest::waitFor(
            [silent] {
                AudioWatchdogTick();
                return AudioServerKnownSilent() == silent;
            },
            JackTest::kGuardTime));
    }

    // Resumes the server until a step waiting for it has ended and the
    // program knows buffers flow again.
    void resumeTheServer()
    {
        server->signal(SIGCONT);
        expectKnownSilent(false);
    }

    // Pauses the server until the program knows its stream stalled.
    SwellHeadless::Step pauseTheServer()
    {
        return SwellDriver::run([this](HWND) {
            server->signal(SIGSTOP);
            expectKnownSilent(true);
        });
    }
};
