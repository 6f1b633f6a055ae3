// The voice engine under load, driven exactly as the end-to-end test drives
// it (MIDI bytes through the receiver; per block advance and nextSample per
// sample, one process, the end-of-block step), 44100 Hz, blocks of 32.
// Counters: ns per voice-sample (thread CPU time / (samples x playing
// voices)), the fraction of one core (CPU time / audio time) and, in the
// label, the goal for the row. Thread CPU time rather than wall time: on a
// loaded machine wall time counts the time the thread was preempted. The
// engine leaves the FPU mode alone, so subnormal tails show in the figures.
#include "VoiceEngineRig.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr int kFirstKey = 30;
// Blocks timed as one reading: the clock costs a system call, which would
// weigh on the one-voice rows if read around every block.
constexpr int kBlocksPerReading = 64;

double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Tally {
    double ns = 0.0;
    double samples = 0.0;
    double voiceSamples = 0.0;

    // n blocks in one reading; `between` runs after each block, untimed in
    // spirit but inside the reading (it is a few compares per voice).
    template <typename Between>
    void blocks(VoiceEngineRig& rig, int n, Between between)
    {
        double voices = 0.0;
        const double t0 = threadCpuNs();
        for (int b = 0; b < n; ++b) {
            voices += rig.voices->getPlayingCount();
            rig.renderBlock(kBlock);
            between();
        }
        ns += threadCpuNs() - t0;
        samples += static_cast<double>(n) * kBlock;
        voiceSamples += voices * kBlock;
    }
    void blocks(VoiceEngineRig& rig, int n)
    {
        blocks(rig, n, [] {});
    }

    double nsPerVoiceSample() const { return voiceSamples > 0.0 ? ns / voiceSamples : 0.0; }
    double coreFraction() const { return samples > 0.0 ? ns * 1e-9 / (samples / kRate) : 0.0; }
};

void report(benchmark::State& state, const Tally& t, double goalNs = 0.0)
{
    state.counters["ns_per_voice_sample"] = t.nsPerVoiceSample();
    state.counters["core_fraction"] = t.coreFraction();
    state.counters["voice_samples"] = t.voiceSamples;
    if (goalNs > 0.0)
        state.SetLabel("goal <= " + std::to_string(static_cast<int>(goalNs)) + " ns");
}

constexpr double kAllOnGoalNs = 300.0;
constexpr double kKickGoalNs = 30.0;

// One iteration is a cycle: the notes held for 1 s, released, the release
// tail run until every voice is idle. The tail goal: within 1.2 times the
// steady figure.
void BM_all_on(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    VoiceEngineRig rig(kRate, kBlock);
    applyAllOnSettings(rig.host, *rig.voices);
    Tally hold, tail;
    const int holdBlocks = static_cast<int>(kRate) / kBlock;
    for (auto _ : state) {
        for (int k = 0; k < voices; ++k)
            rig.noteOn(kFirstKey + k);
        hold.blocks(rig, holdBlocks);
        for (int k = 0; k < voices; ++k)
            rig.noteOff(kFirstKey + k);
        while (rig.voices->getPlayingCount() > 0)
            tail.blocks(rig, 1);
    }
    report(state, hold, kAllOnGoalNs);
    state.counters["tail_ns_per_voice_sample"] = tail.nsPerVoiceSample();
}
BENCHMARK(BM_all_on)->Name("all_on")->Arg(64)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// Kicks, each retriggered in the block after it ends, so all of them always
// sound. Started together they share one pitch envelope value per sample;
// staggered one block apart (the usual case) they do not.
void kick(benchmark::State& state, bool staggered)
{
    const int voices = static_cast<int>(state.range(0));
    VoiceEngineRig rig(kRate, kBlock);
    applyKickSettings(rig.host, *rig.voices);
    for (int k = 0; k < voices; ++k) {
        rig.noteOn(kFirstKey + k);
        if (staggered)
            rig.renderBlock(kBlock);
    }
    Tally t;
    for (auto _ : state)
        t.blocks(rig, kBlocksPerReading, [&] { rig.retriggerEndedVoices(voices); });
    report(state, t, kKickGoalNs);
}

void BM_kick(benchmark::State& state)
{
    kick(state, false);
}
BENCHMARK(BM_kick)->Name("kick_together")->Arg(64)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void BM_kick_staggered(benchmark::State& state)
{
    kick(state, true);
}
BENCHMARK(BM_kick_staggered)->Name("kick_staggered")->Arg(64)->Arg(1)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// 64 held notes, all three oscillators on pink noise.
void BM_noise(benchmark::State& state)
{
    VoiceEngineRig rig(kRate, kBlock);
    Kraxwerke::KXSynthProgram& p = rig.host.program;
    p.init();
    for (Kraxwerke::KXSynthProgram::OscProgram* o : {&p.osc1params, &p.osc2params, &p.osc3params}) {
        o->onOff = 1.0;
        o->waveform = 16.0 / 42.0; // "PinkNoize"
    }
    p.volumeEnv.sustain = p.filterEnv.sustain = 0.5;
    pushRecordToVoices(rig.host, *rig.voices);
    for (int k = 0; k < 64; ++k)
        rig.noteOn(kFirstKey + k);
    Tally t;
    for (auto _ : state)
        t.blocks(rig, kBlocksPerReading);
    report(state, t);
}
BENCHMARK(BM_noise)->Name("noise")->Arg(64)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

} // namespace
