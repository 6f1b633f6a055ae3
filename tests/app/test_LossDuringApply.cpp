#include "OwnServerShellFixture.h"
#include "ZorbVexor.h"
#include "app_jack_clients.h"
#include "app_server_calls.h"

#include <algorithm>
#include <thread>

namespace {

using namespace std::chrono_literals;

IPlugStandalone* makeZorbVexor() { return MakePlug(nullptr, nullptr, false); }

constexpr char kStopped[] = "audio stream stopped: the audio server shut the stream down\n";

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

    // After the restart of the server: Apply and a port choice.
    void expectPlaysAfterRestart(StdoutCapture& out)
    {
        server->start();
        ASSERT_TRUE(server->waitUntilUp());
        EXPECT_TRUE(TryToChangeAudio()) << out.text();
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

} // namespace
