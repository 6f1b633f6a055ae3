/*
 * The plug-in is used from several threads at once, as in a host: one renders blocks or plays
 * notes, another may send MIDI, and the main thread changes parameters and ticks the editor.
 * Atomic counters and flags carry progress between the threads while they run. At the end the
 * order counts: the sending thread is joined, AudioThread then runs some more blocks so that
 * waiting messages are handled, and only after it has stopped are allocations, records and units
 * examined.
 */
#include "AllocCounter.h"
#include "CleanOutput.h"
#include "PlugFixture.h"
#include "UnitsAgree.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;

// Renders blocks on its own thread, as the audio callback does, until
// stopped; counts blocks that were not clean and what it allocated.
class AudioThread {
public:
    explicit AudioThread(ZorbVexor& plug)
        : mThread([this, &plug] {
              PlugRun run(plug, kBlock);
              // Counting starts after PlugRun is built, so what its set-up allocates is not
              // charged to the blocks.
              AllocCounter::Scope allocations;
              while (!mStop.load(std::memory_order_acquire)) {
                  run.block();
                  if (!isCleanOutput(run.left.data(), run.right.data(), kBlock))
                      mDirtyBlocks.fetch_add(1, std::memory_order_relaxed);
                  mBlocks.fetch_add(1, std::memory_order_relaxed);
                  // A callback's pause between buffers, so the main thread
                  // gets the mutex between blocks.
                  std::this_thread::sleep_for(std::chrono::microseconds(20));
              }
              // This is a plain variable written once, after the loop. The join in stop() makes it
              // visible to the caller, so allocations() has a meaning only after stop().
              mAllocations = allocations.stop();
          })
    {
    }
    // Destroying a std::thread that is still joinable ends the program, so the thread is always
    // stopped here, also when a test leaves early. Declare an AudioThread after the plug-in it
    // renders, so that it is destroyed first.
    ~AudioThread() { stop(); }

    // Lets at least n more blocks run, then stops.
    void stopAfter(int n)
    {
        // The target counts from now: with 500 blocks done and n = 100 it waits for 600. The
        // thread must still be running, because the count stands still after stop().
        const int target = mBlocks.load() + n;
        while (mBlocks.load() < target)
            std::this_thread::yield();
        stop();
    }
    void stop()
    {
        mStop.store(true, std::memory_order_release);
        // The destructor calls stop() again after stopAfter(); by then the thread is no longer
        // joinable and the second join is skipped.
        if (mThread.joinable())
            mThread.join();
    }
    int blocks() const { return mBlocks.load(); }
    int dirtyBlocks() const { return mDirtyBlocks.load(); }
    std::size_t allocations() const { return mAllocations; }

private:
    std::atomic<bool> mStop{false};
    std::atomic<int> mBlocks{0};
    std::atomic<int> mDirtyBlocks{0};
    std::size_t mAllocations = 0;
    // Members are initialised in the order of their declaration. The thread comes last because it
    // starts at once and uses the flag and the counters above.
    std::thread mThread;
};

IKxPlayButton* attachPlayButton(ZorbVexor& plug, IGraphics& graphics)
{
    const IBitmap noPicture;
    auto* button = new IKxPlayButton(&plug, 0, 0, -1, &noPicture);
    graphics.AttachControl(button);
    Access::setPlayButton(plug, button);
    return button;
}

} // namespace

TEST(MidiFloodConcurrency, MessagesFromTheMidiThreadWhileBlocksRun)
{
    constexpr int kMessages = 200000;
    CountingPlug plug;
    Access::start(plug, kRate, kBlock);
    StandInEditor editor(plug);
    Access::setPlayedNoteText(plug, editor.text(plug));
    IKxPlayButton* button = attachPlayButton(plug, *editor.graphics);

    std::atomic<bool> midiDone{false};
    // Only the MIDI thread writes this, and the main thread reads it after the join, so it needs
    // no atomic.
    int sentNoteOns = 0;
    AudioThread audio(plug);
    std::thread midi([&] {
        for (int i = 0; i < kMessages; ++i) {
            // Bursts that overrun the queue, with pauses that let blocks
            // drain it, so the flood spans many blocks.
            if (i % 64 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            // The key holds for four messages, so a note and its release meet. At i = 8 and 9 key
            // 2 is struck and released; at i = 13 and 14 the key is 3, and key 10 is struck and
            // released on the other channel.
            const int key = (i / 4) % 128;
            switch (i % 8) {
            case 0:
                // The velocity stays within 1 to 127; a 0 would turn the note-on into a release.
                sendMidi(plug, 0x90, key, 1 + i % 127);
                ++sentNoteOns;
                break;
            case 1:
                sendMidi(plug, 0x80, key, 0);
                break;
            case 2:
                sendMidi(plug, 0x90, (key + 64) % 128, 0); // a note-on of velocity 0 releases
                break;
            case 3:
                sendMidi(plug, 0xB0, i % 128, (i / 8) % 128);
                break;
            case 4:
                sendMidi(plug, 0xE0, i % 128, (i / 3) % 128);
                break;
            case 5:
                sendMidi(plug, 0x91, (key + 7) % 128, 100); // another channel
                ++sentNoteOns;
                break;
            case 6:
                sendMidi(plug, 0x81, (key + 7) % 128, 0);
                break;
            default:
                sendMidi(plug, 0xB0, 7, i % 128);
                break;
            }
        }
        midiDone.store(true, std::memory_order_release);
    });

    int playRequests = 0;
    while (!midiDone.load(std::memory_order_acquire)) {
        // The play button is a second source of notes, with keys 40 to 79, so its requests are
        // counted into the upper limit below.
        button->request(40 + playRequests % 40, IKxPlayButton::kRequestRetrigger);
        ++playRequests;
        editor.graphics->tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    midi.join();
    audio.stopAfter(100);
    editor.graphics->tick();

    EXPECT_GT(plug.noteOns.load(), 0);
    // Messages may be lost when the queue is full, so no exact count can be expected, but more
    // notes than were sent would mean that one was played twice.
    EXPECT_LE(plug.noteOns.load(), sentNoteOns + playRequests);
    EXPECT_EQ(audio.allocations(), 0u);
    EXPECT_EQ(audio.dirtyBlocks(), 0) << "of " << audio.blocks();
}

TEST(ParamStormConcurrency, ChangesFromTheMainThreadWhileBlocksRunAndNotesArrive)
{
    constexpr int kChanges = 20000;
    auto plug = Access::make();
    Access::start(*plug, kRate, kBlock);
    StandInEditor editor(*plug);
    Access::setPlayedNoteText(*plug, editor.text(*plug));

    std::atomic<bool> stormDone{false};
    AudioThread audio(*plug);
    std::thread midi([&] {
        // The flag is tested only between notes, so every note-on gets its release before the
        // thread ends.
        for (int i = 0; !stormDone.load(std::memory_order_acquire); ++i) {
            // 7 and 72 share no factor, so all 72 keys from 24 to 95 come up before one repeats.
            const int key = 24 + (i * 7) % 72;
            sendMidi(*plug, 0x90, key, 100);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            sendMidi(*plug, 0x80, key, 0);
        }
    });

    // Each of these tags runs a nested change, a sync or a rounding.
    const int special[] = {13, 14, 15, 35, 36, 37, 57, 58, 59, Tags::kPhaserTempoSync, Tags::kLimiterMode};
    // The fixed seed repeats the same sequence of changes on each run; how the threads interleave
    // still varies.
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int> anyTag(0, Tags::kNumParams - 1);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(special)) - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kChanges; ++i) {
        const int tag = i % 3 == 0 ? special[pick(rng)] : anyTag(rng);
        plug->SetParameterFromGUI(tag, unit(rng));
        // Every 50 changes a sync action runs. The four kinds take turns, and the ratio doubles
        // after each round of four, from 1 to 32: i = 450 gives kind 1 with ratio 4.
        if (i % 50 == 0)
            plug->onSyncAction(static_cast<Kraxwerke::eKxSync>(i / 50 % 4), 1 << (i / 200 % 6));
        if (i % 100 == 0)
            editor.graphics->tick();
    }
    stormDone.store(true, std::memory_order_release);
    midi.join();
    audio.stopAfter(10);

    EXPECT_EQ(audio.dirtyBlocks(), 0) << "of " << audio.blocks();
    for (int tag = 0; tag < Tags::kNumUsedParams; ++tag)
        EXPECT_TRUE(recordHoldsParameter(*plug, tag));
    EXPECT_TRUE(distortionChainsAgree(*plug));
    EXPECT_TRUE(filterUnitsAgree(*plug));
}

TEST(NoteMailboxConcurrency, EveryShownTextIsWholeAndNewer)
{
    constexpr int kNotes = 100000;
    auto plug = Access::make();
    plug->SetParameterFromGUI(Tags::kGlobalTranspose, 0.5); // factor exactly 1
    ITextControl* text = attachPlayedNoteText(*plug);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        char name[16];
        for (int seq = 0; seq < kNotes; ++seq) {
            Kraxwerke::Note::getNoteString(seq % 128, name, sizeof(name));
            // The frequency doubles as a sequence number and the name follows from it: note 300
            // must read "300.00Hz" with the name of key 44. A text mixed from two notes would show
            // a number and a name that do not belong together.
            plug->onNoteOn(static_cast<double>(seq), name);
        }
        done.store(true, std::memory_order_release);
    });

    long last = -1;
    int shown = 0;
    int torn = 0;
    const auto check = [&] {
        plug->GetGUI()->tick();
        if (!text->IsDirty())
            return;
        text->SetClean();
        ++shown;
        long seq = -1;
        char name[16] = {};
        // Whole numbers print with ".00", so the pattern matches them literally. The name is read
        // up to the closing bracket, at most 15 characters plus the terminator. A number lower
        // than the last one shown also counts as torn.
        if (std::sscanf(text->GetText().c_str(), "%ld.00Hz [%15[^]]]", &seq, name) != 2 || seq < last) {
            ++torn;
            return;
        }
        char expected[16];
        Kraxwerke::Note::getNoteString(static_cast<int>(seq % 128), expected, sizeof(expected));
        if (std::string(name) != expected)
            ++torn;
        last = seq;
    };
    while (!done.load(std::memory_order_acquire))
        check();
    audio.join();
    // The last notes may arrive after the loop's final tick, so one more is needed to show number
    // 99999.
    check();

    EXPECT_EQ(torn, 0) << "of " << shown << " texts";
    EXPECT_EQ(last, kNotes - 1) << "the tick after the last note shows it";
    EXPECT_EQ(text->GetText(), std::to_string(kNotes - 1) + ".00Hz [" + [] {
                                   char n[16];
                                   Kraxwerke::Note::getNoteString((kNotes - 1) % 128, n, sizeof(n));
                                   return std::string(n);
                               }() + "]");
}
