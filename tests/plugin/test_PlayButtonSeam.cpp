// The play button's hand-over from the editor thread to the audio block.

#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(PlayButtonSeam, ARequestIsTakenOnce)
{
    const IBitmap noPicture;
    IKxPlayButton button(nullptr, 0, 0, -1, &noPicture);
    EXPECT_EQ(button.take().note, 0);
    button.request(48, IKxPlayButton::kRequestRetrigger);
    const IKxPlayButton::Request r = button.take();
    EXPECT_EQ(r.note, 48);
    EXPECT_EQ(r.kind, IKxPlayButton::kRequestRetrigger);
    EXPECT_EQ(button.pendingNote(), 0);
    EXPECT_EQ(button.take().note, 0);
}

TEST(PlayButtonSeam, TheKindTravelsWithItsNoteAcrossThreads)
{
    const IBitmap noPicture;
    IKxPlayButton button(nullptr, 0, 0, -1, &noPicture);
    std::thread gui([&] { button.request(60, IKxPlayButton::kRequestNoteOff); });
    IKxPlayButton::Request r{0, 0};
    while (r.note == 0)
        r = button.take();
    gui.join();
    EXPECT_EQ(r.note, 60);
    EXPECT_EQ(r.kind, IKxPlayButton::kRequestNoteOff);
}

// Clicks posted as fast as one thread can while another takes them: a newer
// click may replace one not yet taken, but a taken note always comes with its
// own kind, in order, and the last click is never lost.
TEST(PlayButtonSeam, RacingClicksAreTakenWhole)
{
    // Posting goes on until both counts are reached, so the threads overlap
    // however busy the machine is; the poster yields now and then so that
    // the taker gets its turns, and the cap only ends a stalled run.
    constexpr int kMinClicks = 200000;
    constexpr int kMinTaken = 20000;
    constexpr int kMaxClicks = 2000000000;
    constexpr int kYieldEvery = 256;
    auto kindOf = [](int note) {
        return note % 2 == 0 ? IKxPlayButton::kRequestRetrigger : IKxPlayButton::kRequestNoteOff;
    };
    const IBitmap noPicture;
    IKxPlayButton button(nullptr, 0, 0, -1, &noPicture);
    std::atomic<bool> taking{false}, posted{false};
    std::atomic<int> taken{0};
    int lastPosted = 0;
    std::thread gui([&] {
        while (!taking.load(std::memory_order_acquire))
            std::this_thread::yield();
        int note = 0;
        while (note < kMaxClicks && (note < kMinClicks || taken.load(std::memory_order_relaxed) < kMinTaken)) {
            ++note;
            button.request(note, kindOf(note));
            if (note % kYieldEvery == 0)
                std::this_thread::yield();
        }
        lastPosted = note;
        posted.store(true, std::memory_order_release);
    });

    int lastNote = 0, mispaired = 0, outOfOrder = 0;
    auto check = [&](IKxPlayButton::Request r) {
        if (r.note == 0)
            return;
        taken.store(taken.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        mispaired += r.kind != kindOf(r.note);
        outOfOrder += r.note <= lastNote;
        lastNote = r.note;
    };
    taking.store(true, std::memory_order_release);
    while (!posted.load(std::memory_order_acquire))
        check(button.take());
    gui.join();
    check(button.take());

    EXPECT_GE(taken.load(), kMinTaken);
    EXPECT_EQ(mispaired, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(lastNote, lastPosted) << "the last click was lost";
    EXPECT_EQ(button.take().note, 0);
}
