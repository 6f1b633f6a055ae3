/*
 * Two threads call the MIDI and audio callbacks in tight loops while the test thread runs and
 * cancels the preferences dialog twenty times. The globals are set up before either thread starts.
 */
#include "PrefsFixture.h"

#include <atomic>
#include <thread>

namespace {

using namespace SwellDriver;

// The dialog changes "Mono" and the MIDI input channel while the audio and
// MIDI threads read them, and Cancel restores the whole record under them.
using PrefsConcurrency = PrefsTest;

TEST_F(PrefsConcurrency, DialogsRunWhileTheCallbacksRead)
{
    gPluginInstance = makeTestPlug();
    setMidiObjects();
    gSigVS = 32;

    std::atomic<bool> done{false};
    std::atomic<int> midiCalls{0};
    std::atomic<int> audioCalls{0};
    std::thread midiThread([&] {
        std::vector<unsigned char> note{0x95, 60, 100};
        while (!done) {
            MIDICallback(0.0, &note, nullptr);
            ++midiCalls;
        }
    });
    std::thread audioThread([&] {
        std::vector<double> output(2 * 64);
        std::vector<double> input(2 * 64, 0.5);
        while (!done) {
            AudioCallback(output.data(), input.data(), 64, 0.0, 0, nullptr);
            ++audioCalls;
        }
    });

    StdoutCapture quiet;
    for (int round = 0; round < 20; ++round) {
        // Three toggles, an odd number, leave Mono flipped, and the last pick is 6, so the zeros
        // expected below can only come from Cancel restoring the record.
        EXPECT_EQ(runDialog({toggle(kMonoInputCheck), pick(kMidiInputChannelCombo, round % 17), toggle(kMonoInputCheck),
                             toggle(kMonoInputCheck), pick(kMidiInputChannelCombo, 6), close()}),
                  IDCANCEL);
        EXPECT_EQ(SharedField(gState->monoInput).load(), 0);
        EXPECT_EQ(SharedField(gState->midiInputChannel).load(), 0);
    }
    // The rounds may end before the threads have run much, so this waits for a minimum of calls
    // from both.
    while (midiCalls < 1000 || audioCalls < 100)
        std::this_thread::yield();
    done = true;
    midiThread.join();
    audioThread.join();
}

} // namespace
