#include "MIDIQueue.h"
#include "MIDIReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kWriters = 2;

// Generous: the stress tests share the machine with the rest of the run.
// Reaching it means a side made no progress, not that it was slow.
constexpr auto kDeadline = std::chrono::seconds(60);

} // namespace

// Two writers race into the queue while the reader drains and gives places
// back in blocks, as the receiver does. A writer that finds the queue full
// retries; each must get all its messages through, in order, exactly once.
TEST(MidiQueueConcurrency, TwoWritersOneReader)
{
    constexpr int kPerWriter = 100000;
    MIDIQueue queue;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    std::atomic<int> writersDone{0};
    int accepted[kWriters] = {0, 0};

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            while (accepted[w] < kPerWriter && std::chrono::steady_clock::now() < deadline) {
                IMidiMsg m(accepted[w], static_cast<uint8_t>(0xB0 | w), 0, 0);
                if (queue.push(m))
                    ++accepted[w];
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
            ordered = ordered && m.mOffset == lastSeen[w] + 1;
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

    EXPECT_TRUE(ordered) << "a writer's sequence was reordered, lost or duplicated";
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(accepted[w], kPerWriter) << "writer " << w << " starved before the deadline";
        EXPECT_EQ(delivered[w], accepted[w]) << "writer " << w;
    }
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

    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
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
