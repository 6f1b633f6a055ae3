/*
 * Times the MIDI receiver, the message queue and the random generator on their own. The receiver
 * cases bind handlers with empty bodies, so the figures show delivery and not the work of a
 * listener. Both follow the same block cycle: messages, if any, go in first, then one advance per
 * sample, then endBlock with the block's length.
 */
#include "KxRandom.h"
#include "MIDIQueue.h"
#include "MIDIReceiver.h"

#include <benchmark/benchmark.h>

namespace {
struct NoOp {
    void onNoteOn(int, int, int) {}
    void onNoteOff(int, int) {}
    void onPitchWheel(int, double) {}
    void onControlChange(int, int, double) {}
};

// The handlers hold the address of h, so h has to live as long as rx delivers messages.
void bindNoOp(MIDIReceiver& rx, NoOp& h)
{
    rx.addNoteOnHandler({&h, &NoOp::onNoteOn});
    rx.addNoteOffHandler({&h, &NoOp::onNoteOff});
    rx.addPitchWheelHandler({&h, &NoOp::onPitchWheel});
    rx.addControllerHandler({&h, &NoOp::onControlChange});
}
} // namespace

// Per-sample cost of an idle receiver: the common case.
static void BM_IdleAdvancePerSample(benchmark::State& state)
{
    MIDIReceiver rx;
    NoOp h;
    bindNoOp(rx, h);
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i)
            rx.advance();
        rx.endBlock(32);
    }
    state.SetItemsProcessed(state.iterations() * 32);
    // The rate is samples over elapsed time, and inverting it gives time per sample: 1000
    // iterations in 1 ms are 32000 samples, or 31.25 ns each.
    state.counters["ns/sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * 32,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleAdvancePerSample);

static void BM_BlockWithEightMessages(benchmark::State& state)
{
    MIDIReceiver rx;
    NoOp h;
    bindNoOp(rx, h);
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            // Notes 60 to 63 start at offsets 0, 8, 16 and 24 and end 4 samples later, so the
            // eight messages arrive in time order and inside the 32-sample block.
            IMidiMsg on(k * 8, 0x90, static_cast<uint8_t>(60 + k), 100);
            IMidiMsg off(k * 8 + 4, 0x80, static_cast<uint8_t>(60 + k), 0);
            rx.onMessageReceived(&on);
            rx.onMessageReceived(&off);
        }
        for (int i = 0; i < 32; ++i)
            rx.advance();
        rx.endBlock(32);
    }
}
BENCHMARK(BM_BlockWithEightMessages);

static void BM_QueuePushPop(benchmark::State& state)
{
    MIDIQueue q;
    IMidiMsg m(0, 0xB0, 1, 2), out;
    for (auto _ : state) {
        q.push(m);
        q.pop(out);
        // Matches the single pop above, so each iteration takes out what it put in.
        q.release(1);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_QueuePushPop);

static void BM_KxRandomNext(benchmark::State& state)
{
    Kraxwerke::KxRandom r(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.next());
}
BENCHMARK(BM_KxRandomNext);
