#include "OwnServerShellFixture.h"
#include "ZorbVexor.h"
#include "app_server_calls.h"

#include <algorithm>
#include <thread>

namespace {

using namespace std::chrono_literals;

IPlugStandalone* makeZorbVexor() { return MakePlug(nullptr, nullptr, false); }

// The server dies while Apply waits for it to end the old stream: its
// shutdown notice comes in the middle of the restart.
class LossDuringApply : public OwnServerShellTest {};

TEST_F(LossDuringApply, TheLossIsTakenOnceAndTheNextApplyPlays)
{
    ASSERT_NO_FATAL_FAILURE(launchOnOwnServer("[audio]\nindev=system\noutdev=system\n[midi]\nindev=virtual input\n",
                                              [] { Init(makeZorbVexor); }));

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
    server->stop();

    server->start();
    ASSERT_TRUE(server->waitUntilUp());
    EXPECT_TRUE(TryToChangeAudio());
    EXPECT_TRUE(ChooseMidiInput("virtual input"));
    EXPECT_TRUE(JackTest::notesSoundAtOutput(server->name()));
    EXPECT_EQ(occurrences(out.text(), "audio stream stopped: the audio server shut the stream down\n"), 1u)
        << out.text();
}

} // namespace
