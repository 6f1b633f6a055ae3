#include "FakeAudio.h"
#include "OwnServerShellFixture.h"
#include "SwellDriver.h"
#include "ZorbVexor.h"
#include "app_dialog.h"
#include "app_jack_clients.h"
#include "app_resource.h"
#include "app_server_calls.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

IPlugStandalone* makeZorbVexor() { return MakePlug(nullptr, nullptr, false); }

constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";
constexpr char kMidiStopped[] = "MIDI stopped: the JACK server shut its MIDI ports down\n";

// How libjack tells the loss of the server to the program's clients: as it
// does, late (after a client being closed has stopped listening), or never.
bool toldLate()
{
    std::this_thread::sleep_for(300ms);
    return true;
}
bool neverTold() { return false; }

class ScopedNoticeFilter {
public:
    explicit ScopedNoticeFilter(JackNoticeFilter filter) { gJackShutdownNoticeFilter.store(filter); }
    ~ScopedNoticeFilter() { gJackShutdownNoticeFilter.store(nullptr); }
};

const struct NoticeRow {
    const char* name;
    JackNoticeFilter filter;
    // Only the stream's client is open when the server dies: the failed
    // close alone tells the loss.
    bool withoutMidi = false;
} kNotices[] = {{"told", nullptr},
                {"told late", toldLate},
                {"never told", neverTold},
                {"never told, the stream's client alone", neverTold, true}};

// A plug-in that runs a step of the test's, once, when it is next
// deactivated: in an Apply, when the old stream's callbacks have ended and
// the stream is about to close. In the server thread.
class PlugWithDeactivationStep : public TestPlug {
public:
    PlugWithDeactivationStep() : TestPlug(testLog(), testPlugOutput()) {}
    void OnActivate(bool active) override
    {
        if (!active && onDeactivation)
            std::exchange(onDeactivation, nullptr)();
        TestPlug::OnActivate(active);
    }

    std::function<void()> onDeactivation;
};

// The server lists its playback ports, asked from processes of their own:
// while the program still holds clients of the server before, a client of
// the test's own opening in this process breaks libjack for them.
bool upFromOutside(const PrivateServer& server, const std::string& outputFolder)
{
    return JackTest::waitFor(
        [&] {
            AppLauncher list("/usr/bin/jack_lsp", {}, outputFolder, {"-s", server.name(), "system:playback_2"});
            return list.waitForExit(JackTest::kGuardTime) == std::optional<int>(0) &&
                   list.out().find("system:playback_2") != std::string::npos;
        },
        JackTest::kGuardTime);
}

// The server dies while Apply waits for it to end the old stream, or before
// the program next opens a client; either way the loss is taken once, and
// once the server runs again the next Apply plays and a MIDI port choice
// works.
class LossDuringApply : public OwnServerShellTest {
protected:
    void launch()
    {
        ASSERT_NO_FATAL_FAILURE(launchOnOwnServer(
            "[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n", [] { Init(makeZorbVexor); }));
    }

    // The stream on another audio system (a fake one), the MIDI objects on
    // JACK: the program's only clients of the server are the MIDI ones.
    void launchBesideJack()
    {
        ASSERT_NO_FATAL_FAILURE(startOwnServer());
        writeSettings(home, "[audio]\nindev=card\noutdev=card\n[midi]\nindev=virtual input\n");
        ASSERT_EQ(load(), 0);
        StdoutCapture quiet;
        fake = &installFakeAudio({{.name = "card"}});
        gPluginInstance = makeTestPlug();
        ASSERT_TRUE(TryToChangeAudio());
        ASSERT_TRUE(RunServerCall(
            [] {
                gMidiIn = new RtMidiIn(RtMidi::UNIX_JACK, "RtMidi Input Client");
                gMidiOut = new RtMidiOut(RtMidi::UNIX_JACK, "RtMidi Output Client");
                ProbeMidiIO();
                ChooseMidiInput(gState->midiInputDevice);
            },
            JackTest::kGuardTime));
        ASSERT_EQ(gOpenMidiInput, "virtual input");
        ASSERT_TRUE(gDAC->isStreamRunning());
    }

    // The stand-in audio system of launchBesideJack.
    FakeAudioApi* fake = nullptr;

    // After the restart of the server: Apply and a port choice.
    void expectPlaysAfterRestart(StdoutCapture& out)
    {
        server->start();
        ASSERT_TRUE(server->waitUntilUp());
        ASSERT_TRUE(TryToChangeAudio()) << out.text();
        EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << out.text();
        EXPECT_TRUE(ChooseMidiInput("off"));
        EXPECT_TRUE(ChooseMidiInput("virtual input"));
        EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << out.text();
        EXPECT_EQ(occurrences(out.text(), kStopped), 1u) << out.text();
    }
};

TEST_F(LossDuringApply, TheLossIsTakenOnceAndTheNextApplyPlays)
{
    for (const NoticeRow& row : kNotices) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(launch());
        if (row.withoutMidi)
            WithAudioServer(kServerAnswerTime, {}, ReleaseJackMidi);
        const ScopedNoticeFilter filter(row.filter);
        StdoutCapture out;
        server->signal(SIGSTOP);
        // Killed, since a paused server does not take SIGTERM until it runs
        // again.
        std::jthread killer([&] {
            std::this_thread::sleep_for(1500ms);
            server->kill();
        });
        EXPECT_FALSE(TryToChangeAudio());
        killer.join();
        ASSERT_TRUE(JackTest::waitFor([] { return !ServerCallPending(); }, JackTest::kGuardTime));
        // Before the test's own clients open on a new server: the program's
        // have gone with the loss.
        EXPECT_FALSE(AudioServerShutDownNoticed());
        server->stop();
        ASSERT_NO_FATAL_FAILURE(expectPlaysAfterRestart(out));
        Cleanup();
    }
}

// No notice at all: the first client the program opens afterwards (a probe
// of the devices) finds the server gone before it opens.
TEST_F(LossDuringApply, AnOpenAfterAnUntoldLossTakesIt)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const ScopedNoticeFilter filter(neverTold);
    StdoutCapture out;
    server->stop();
    EXPECT_FALSE(AudioServerShutDownNoticed());
    ProbeAudioIO();
    EXPECT_EQ(occurrences(out.text(), kStopped), 1u) << out.text();
    EXPECT_EQ(gMidiIn, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectPlaysAfterRestart(out));
}

// libjack tells the loss to each client that asked for its notice, and the
// MIDI library asks for none: the program's notice alone tells the loss, with
// no call of the program's that could find it otherwise.
TEST_F(LossDuringApply, TheServersNoticeAloneTellsTheLoss)
{
    ASSERT_NO_FATAL_FAILURE(launchBesideJack());
    server->stop();
    EXPECT_TRUE(JackTest::waitFor([] { return AudioServerShutDownNoticed(); }, JackTest::kGuardTime));
}

// The server goes while Apply closes the old stream, and runs again before
// the step goes on: the failed close tells the loss (no notice does), the
// step opens nothing more on the audio object of the lost server, and makes
// the audio and MIDI objects anew for the server that runs now.
TEST_F(LossDuringApply, AnApplyThatFindsTheLossStartsAnewOnTheServerThatRunsAgain)
{
    ASSERT_NO_FATAL_FAILURE(
        launchOnOwnServer("[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n",
                          [] { Init([]() -> IPlugStandalone* { return new PlugWithDeactivationStep(); }); }));
    auto* plug = dynamic_cast<PlugWithDeactivationStep*>(gPluginInstance);
    ASSERT_NE(plug, nullptr);
    const ScopedNoticeFilter filter(neverTold);
    plug->onDeactivation = [this] {
        server->stop();
        server->start();
        EXPECT_TRUE(upFromOutside(*server, logs.path()));
    };
    StdoutCapture out;
    bool played = false;
    ASSERT_TRUE(RunServerCall([&] { played = TryToChangeAudio(); }, 2 * JackTest::kGuardTime));
    EXPECT_TRUE(played) << out.text();
    EXPECT_EQ(AudioDriverName(), "Jack");
    ASSERT_NE(gMidiIn, nullptr) << out.text();
    EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name())) << out.text();
    EXPECT_EQ(occurrences(out.text(), kStopped), 1u) << out.text();
}

// JACK MIDI beside a stream of another audio system: the loss of the server
// takes the MIDI ports alone, and says so; the stream plays on. Apply on the
// server that runs again makes the MIDI objects anew and keeps the stream.
TEST_F(LossDuringApply, ALossTakesJackMidiAloneBesideAnotherAudioSystem)
{
    ASSERT_NO_FATAL_FAILURE(launchBesideJack());
    const std::size_t mark = testLog().size();
    StdoutCapture out;
    server->stop();
    ASSERT_TRUE(JackTest::waitFor([] { return AudioServerShutDownNoticed(); }, JackTest::kGuardTime));
    ReleaseLostAudioServer();
    EXPECT_TRUE(gDAC->isStreamRunning());
    EXPECT_EQ(testLog().lifecycle(mark), std::vector<std::string>{});
    EXPECT_EQ(gMidiIn, nullptr);
    EXPECT_EQ(gMidiOut, nullptr);

    server->start();
    ASSERT_TRUE(server->waitUntilUp());
    // A device came meanwhile at the place of the stream's: the start after
    // the loss of MIDI alone opens the stream's by name all the same.
    fake->devices.insert(fake->devices.begin(), {.name = "other"});
    EXPECT_TRUE(TryToChangeAudio()) << out.text();
    EXPECT_NE(gMidiIn, nullptr);
    ASSERT_NE(gDAC, nullptr);
    EXPECT_EQ(gDAC->getCurrentApi(), RtAudio::RTAUDIO_DUMMY);
    EXPECT_TRUE(gDAC->isStreamRunning());
    ASSERT_FALSE(fake->openedNames.empty());
    EXPECT_EQ(fake->openedNames.back(), "card");
    const std::string printed = out.text();
    EXPECT_EQ(occurrences(printed, kStopped), 0u) << printed;
    EXPECT_EQ(occurrences(printed, kMidiStopped), 1u) << printed;
}

// The audio library's failed open of a stream leaves the client it opened
// behind (here: channels the device does not have). After the next loss
// that client must not keep JACK shut for the program.
TEST_F(LossDuringApply, AClientAFailedOpenLeftBehindDoesNotShutJackOut)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    StdoutCapture out;
    bool opened = true;
    ASSERT_TRUE(RunServerCall(
        [&] {
            // "system" has two playback ports: none from the ninth on.
            opened = InitialiseAudio(kNoInputDevice, static_cast<unsigned int>(GetAudioDeviceID("system")), 44100,
                                     512, 2, 0, 8);
        },
        JackTest::kGuardTime));
    ASSERT_FALSE(opened);
    // The left client is closed at once: the next stream keeps the
    // program's client name, under which connections are made.
    bool started = false;
    ASSERT_TRUE(RunServerCall([&] { started = TryToChangeAudio(); }, JackTest::kGuardTime));
    ASSERT_TRUE(started) << out.text();
    EXPECT_TRUE(JackTest::waitForPorts({JackTest::connected("RtApiJack:outport 0")}, server->name())) << out.text();
    server->stop();
    ASSERT_TRUE(JackTest::waitFor([] { return AudioServerShutDownNoticed(); }, JackTest::kGuardTime));
    ReleaseLostAudioServer();
    ASSERT_NO_FATAL_FAILURE(expectPlaysAfterRestart(out));
}

// The server thread's hook and the window's pump a case sets are unset, and
// the window it made is gone, when it ends, however it ends.
struct ScopedWindowAndWaitHooks {
    ScopedWindowAndWaitHooks()
    {
        SwellHeadless::install();
        SwellHeadless::reset();
    }
    ~ScopedWindowAndWaitHooks()
    {
        SetServerWaitPump(nullptr, nullptr);
        gServerCallHook = nullptr;
        {
            StdoutCapture quiet;
            SWELLAppMain(3, 0, 0);
        }
        EXPECT_EQ(SwellHeadless::backend().failures, std::vector<std::string>{});
        SwellHeadless::reset();
    }
};

// The server pauses as Apply's step begins, which the program's own work
// then holds up past the answer time; the step's requests wait for the
// server until it resumes. Resumed before a request has waited the answer
// time, the server is no silent one: nothing is said late, and a MIDI pick
// made meanwhile is made after the step. Resumed only once the step was
// given up (kept paused far past the answer time, so that only the request's
// own wait can have given it up), the step is said late while the server is
// still paused, is made once it answers, and the pick is taken back.
TEST_F(LossDuringApply, AServerPausedLessThanTheAnswerTimeIsNoSilentServer)
{
    using namespace SwellDriver;
    constexpr char kLate[] = "audio server does not answer: the change is made once it answers\n";
    constexpr char kRefused[] = "audio server does not answer: nothing was changed\n";
    const struct {
        const char* name;
        // How long the pump lets a request wait once the own work is done;
        // none: until the step is given up.
        std::optional<std::chrono::milliseconds> resumeAfter;
        const char* midiInput;
    } rows[] = {
        {"resumed a quarter of the answer time into the request", kServerAnswerTime / 4, "virtual input"},
        {"resumed once the step was given up", std::nullopt, "off"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ScopedWindowAndWaitHooks window;
        gPlugFactory = makeTestPlug;
        ASSERT_NO_FATAL_FAILURE(
            launchOnOwnServer("[audio]\nindev=system\noutdev=system\nsigvs=32\n[midi]\nindev=off\n",
                              [] { ASSERT_EQ(SWELLAppMain(2, 0, 0), 0); }));
        // The server to pause, until the hook has paused it.
        static PrivateServer* paused = nullptr;
        static PrivateServer* toResume = nullptr;
        static std::atomic<bool> ownWorkDone{false};
        static std::optional<std::chrono::milliseconds> resumeAfter;
        static HWND waiting = nullptr;
        static bool pendingWhenResumed = false;
        bool pausedWhenGivenUp = false;
        paused = nullptr;
        toResume = server.get();
        ownWorkDone = false;
        resumeAfter = row.resumeAfter;
        waiting = nullptr;
        pendingWhenResumed = false;
        gServerCallHook = [] {
            if (PrivateServer* server = std::exchange(paused, nullptr)) {
                server->signal(SIGSTOP);
                std::this_thread::sleep_for(kServerAnswerTime + std::chrono::milliseconds(500));
                ownWorkDone = true;
            }
        };
        SetServerWaitPump(
            [](std::chrono::milliseconds slice) {
                if (waiting && ownWorkDone.load()) {
                    HWND dialog = std::exchange(waiting, nullptr);
                    ComboSelect(GetDlgItem(dialog, kMidiInputCombo), 1);
                    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kMidiInputCombo, CBN_SELCHANGE), 0);
                    if (resumeAfter) {
                        std::this_thread::sleep_for(*resumeAfter);
                        pendingWhenResumed = ServerCallPending();
                        toResume->signal(SIGCONT);
                    }
                }
                std::this_thread::sleep_for(slice);
            },
            nullptr);
        SwellHeadless::queueScript(
            {pickNamed(kSignalVectorSizeCombo, "64"), run([this](HWND dialog) {
                 waiting = dialog;
                 paused = server.get();
             }),
             click(kApplyButton), run([&](HWND dialog) {
                 EXPECT_EQ(waiting, nullptr) << "the pick came while the window waited";
                 pausedWhenGivenUp = server->isStopped();
                 server->signal(SIGCONT);
                 EXPECT_TRUE(JackTest::waitFor(
                     [] {
                         AudioWatchdogTick();
                         return !ServerCallPending();
                     },
                     JackTest::kGuardTime));
                 EXPECT_EQ(selectedText(dialog, kMidiInputCombo), gOpenMidiInput);
             }),
             click(IDOK)});
        // Paused far past the answer time when no pump resumes it.
        std::jthread resumer;
        if (!row.resumeAfter)
            resumer = resumeLater(5 * kServerAnswerTime, [] { return paused == nullptr; });
        std::string printed;
        {
            StdoutCapture out;
            SendMessage(gHWND, WM_COMMAND, kCommandPreferences, 0);
            printed = out.text();
        }
        // Stopped and joined, if it runs.
        resumer = std::jthread();
        EXPECT_EQ(paused, nullptr) << "the server was not paused";
        const bool late = !row.resumeAfter;
        if (!late) {
            EXPECT_TRUE(pendingWhenResumed) << "the step did not wait for the paused server";
        } else {
            EXPECT_TRUE(pausedWhenGivenUp) << "the step was given up only once the server answered";
        }
        EXPECT_EQ(occurrences(printed, kLate), late ? 1u : 0u) << printed;
        EXPECT_EQ(occurrences(printed, kRefused), late ? 1u : 0u) << printed;
        EXPECT_EQ(gSigVS, 64u) << printed;
        EXPECT_EQ(gOpenMidiInput, row.midiInput) << printed;
        EXPECT_NE(readText(settingsPath(home)).find("[midi]\nindev=" + std::string(row.midiInput) + "\n"),
                  std::string::npos)
            << readText(settingsPath(home));
    }
}

} // namespace
