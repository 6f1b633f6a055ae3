#include "MIDIQueue.h"
#include "MIDIReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kWriters = 2;

struct WriterTally {
    int accepted = 0;
    int dropped = 0;
};

} // namespace

// Two writers race into the queue while the reader drains and gives places
// back in blocks, as the receiver does. Nothing may be lost or duplicated.
TEST(MidiQueueConcurrency, TwoWritersOneReader)
{
    constexpr int kPerWriter = 200000;
    MIDIQueue queue;
    WriterTally tally[kWriters];
    std::atomic<int> writersDone{0};

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kPerWriter; ++i) {
                IMidiMsg m(i, static_cast<uint8_t>(0xB0 | w), 0, 0);
                if (queue.push(m))
                    ++tally[w].accepted;
                else
                    ++tally[w].dropped;
            }
            writersDone.fetch_add(1);
        });
    }

    int lastSeen[kWriters] = {-1, -1};
    int delivered[kWriters] = {0, 0};
    bool ordered = true;
    auto drain = [&] {
        IMidiMsg m;
        int taken = 0;
        while (queue.pop(m)) {
            const int w = m.Channel();
            ordered = ordered && m.mOffset > lastSeen[w];
            lastSeen[w] = m.mOffset;
            ++delivered[w];
            ++taken;
        }
        queue.release(taken);
    };
    while (writersDone.load() < kWriters)
        drain();
    for (auto& t : writers)
        t.join();
    drain();

    EXPECT_TRUE(ordered) << "a writer's sequence was reordered or duplicated";
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(delivered[w], tally[w].accepted) << "writer " << w;
        EXPECT_EQ(tally[w].accepted + tally[w].dropped, kPerWriter) << "writer " << w;
    }
    // One writer may find the queue full for all its pushes; together they
    // must get through, since the queue starts empty.
    EXPECT_GT(tally[0].accepted + tally[1].accepted, 0);
    EXPECT_EQ(queue.waiting(), 0);
}

namespace {
// Collects deliveries from the audio thread; written by it only.
struct SequenceSink {
    std::vector<int> wheel, controller;
    void onNoteOn(int, int, int) {}
    void onNoteOff(int, int) {}
    void onPitchWheel(int, double v) { wheel.push_back(static_cast<int>(v * 8192.0) + 8192); }
    void onControlChange(int, int number, double value) { controller.push_back(static_cast<int>(value * 127.0 + 0.5) * 128 + number); }
};
} // namespace

// A pitch-wheel writer and a controller writer feed the receiver in bursts
// that always fit, while the audio side runs blocks of 32.
TEST(MidiReceiverConcurrency, TwoWritersDeliverEverythingInOrder)
{
    constexpr int kPerWriter = 16000;
    constexpr int kBurst = 500;
    MIDIReceiver rx;
    SequenceSink sink;
    sink.wheel.reserve(kPerWriter);
    sink.controller.reserve(kPerWriter);
    rx.addNoteOnHandler({&sink, &SequenceSink::onNoteOn});
    rx.addNoteOffHandler({&sink, &SequenceSink::onNoteOff});
    rx.addPitchWheelHandler({&sink, &SequenceSink::onPitchWheel});
    rx.addControllerHandler({&sink, &SequenceSink::onControlChange});

    std::atomic<int> wheelSeen{0}, controllerSeen{0};
    std::atomic<bool> stop{false};

    auto writer = [&](uint8_t status, std::atomic<int>& seen) {
        for (int start = 0; start < kPerWriter; start += kBurst) {
            for (int i = start; i < start + kBurst; ++i) {
                IMidiMsg m(0, status, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>((i >> 7) & 0x7F));
                rx.onMessageReceived(&m);
            }
            while (seen.load(std::memory_order_acquire) < start + kBurst && !stop.load())
                std::this_thread::yield();
        }
    };
    std::thread wheelWriter(writer, 0xE0, std::ref(wheelSeen));
    std::thread ccWriter(writer, 0xB0, std::ref(controllerSeen));

    for (int blocks = 0; blocks < 2000000; ++blocks) {
        for (int s = 0; s < 32; ++s)
            rx.advance();
        rx.endBlock(32);
        wheelSeen.store(static_cast<int>(sink.wheel.size()), std::memory_order_release);
        controllerSeen.store(static_cast<int>(sink.controller.size()), std::memory_order_release);
        if (sink.wheel.size() == kPerWriter && sink.controller.size() == kPerWriter)
            break;
    }
    stop.store(true);
    wheelWriter.join();
    ccWriter.join();

    ASSERT_EQ(sink.wheel.size(), static_cast<size_t>(kPerWriter));
    ASSERT_EQ(sink.controller.size(), static_cast<size_t>(kPerWriter));
    for (int i = 0; i < kPerWriter; ++i) {
        ASSERT_EQ(sink.wheel[i], i & 0x3FFF) << "wheel message " << i;
        ASSERT_EQ(sink.controller[i], i & 0x3FFF) << "controller message " << i;
    }
}
