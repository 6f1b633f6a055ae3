#pragma once

#include "FakeAudio.h"
#include "JackProbe.h"
#include "OwnServerShellFixture.h"
#include "SwellDriver.h"
#include "app_dialog.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include <csignal>
#include <functional>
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

// Ticks the stream's watch, as the window does, until the line is said;
// what the ticks said is added to the text given.
inline bool tickUntilSaid(const std::string& line, std::string& said)
{
    return JackTest::waitFor(
        [&] {
            StdoutCapture out;
            AudioWatchdogTick();
            said += out.text();
            return said.find(line) != std::string::npos;
        },
        JackTest::kGuardTime);
}

inline bool tickUntilSaid(const std::string& line)
{
    std::string said;
    return tickUntilSaid(line, said);
}

// What the tick says when a device in use leaves.
inline std::string outputLeftLine(const std::string& device)
{
    return "audio output device \"" + device + "\" left; silent until it is back and Apply or OK is pressed\n";
}

inline std::string inputLeftLine(const std::string& device)
{
    return "audio input device \"" + device + "\" left; no audio input until it is back and Apply or OK is pressed\n";
}

inline std::string midiLeftLine(const std::string& port)
{
    return "MIDI input \"" + port + "\" left; no MIDI input until it is back and Apply or OK is pressed\n";
}

// A device the program uses in a case: how it is made from a name stem,
// and the settings, the port the program connects and the line said when it
// leaves, from its name.
struct DeviceInUse {
    const char* name;
    std::function<JackTest::HeldClient(const std::string&)> device;
    std::function<std::string(const std::string&)> settings;
    std::function<std::string(const std::string&)> port;
    std::function<std::string(const std::string&)> line;
};

inline DeviceInUse outputInUse(const std::string& server)
{
    return {"output device", [server](const std::string& stem) { return JackTest::HeldClient::inputs(stem, server); },
            [](const std::string& name) { return "[audio]\nindev=system\noutdev=" + name + "\n"; },
            [](const std::string& name) { return name + ":in_1"; }, outputLeftLine};
}

inline DeviceInUse inputInUse(const std::string& server)
{
    return {"input device", [server](const std::string& stem) { return JackTest::HeldClient::outputs(stem, server); },
            [](const std::string& name) { return "[audio]\nindev=" + name + "\noutdev=system\n"; },
            [](const std::string& name) { return name + ":out_1"; }, inputLeftLine};
}

inline DeviceInUse midiInputInUse(const std::string& server)
{
    return {"MIDI input",
            [server](const std::string& stem) { return JackTest::HeldClient::midiOutput(stem, "keys", server); },
            [](const std::string& port) { return "[audio]\nindev=system\noutdev=system\n[midi]\nindev=" + port + "\n"; },
            [](const std::string& port) { return port; }, midiLeftLine};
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
        return JackTest::waitForPorts(
            {count < 0 ? JackTest::unlisted(port) : JackTest::connectedExactly(port, count)}, server->name());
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

    // The ticks a program gets to reconnect a device by itself, which it
    // must not: each followed by a look at the server, which takes its
    // cycles meanwhile.
    static constexpr int kTicksLeftAlone = 20;

    // The port stays without connections while the program ticks;
    // what the ticks said is added to the text given.
    bool staysUnconnectedWhileTicking(const std::string& port, std::string& said) const
    {
        for (int tick = 0; tick < kTicksLeftAlone; ++tick) {
            {
                StdoutCapture out;
                AudioWatchdogTick();
                said += out.text();
            }
            if (!connectionsReach(port, 0))
                return false;
        }
        return true;
    }

    // Apply, OK or Cancel in the preferences, after which the port shows a
    // connection again; Apply's is looked at before the Cancel that closes
    // the dialog, which would make it too. What it printed.
    std::string pressAndExpectConnected(int button, const std::string& port)
    {
        bool connectedByApply = false;
        const std::string printed = preferences(
            button == kApplyButton
                ? SwellHeadless::Script{SwellHeadless::click(kApplyButton),
                                        SwellHeadless::run([&](HWND) { connectedByApply = connectionsReach(port, 1); }),
                                        SwellHeadless::close()}
                : SwellHeadless::Script{SwellHeadless::click(button)});
        if (button == kApplyButton) {
            EXPECT_TRUE(connectedByApply) << printed;
        }
        EXPECT_TRUE(connectionsReach(port, 1)) << printed;
        return printed;
    }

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
