// The voice engine under load: 64 voices driven exactly as the end-to-end
// test drives them (MIDI bytes through the receiver; per block advance and
// nextSample per sample, one process, the end-of-block step), 44100 Hz,
// blocks of 32. Counters: ns per voice-sample (time / (samples x playing
// voices)) and the fraction of one core (time / audio time). The engine
// leaves the FPU mode alone, so subnormal tails show in the figures.
#include "VoiceEngineRig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr int kVoices = 64;
constexpr int kFirstKey = 30;

using Clock = std::chrono::steady_clock;

struct Tally {
    double ns = 0.0;
    double samples = 0.0;
    double voiceSamples = 0.0;

    // One timed block; returns its voice-samples.
    void block(VoiceEngineRig& rig)
    {
        const int playing = rig.voices->getPlayingCount();
        const auto t0 = Clock::now();
        rig.renderBlock(kBlock);
        ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        samples += kBlock;
        voiceSamples += static_cast<double>(kBlock) * playing;
    }

    double nsPerVoiceSample() const { return voiceSamples > 0.0 ? ns / voiceSamples : 0.0; }
    double coreFraction() const { return samples > 0.0 ? ns * 1e-9 / (samples / kRate) : 0.0; }
};

void report(benchmark::State& state, const Tally& t)
{
    state.counters["ns_per_voice_sample"] = t.nsPerVoiceSample();
    state.counters["core_fraction"] = t.coreFraction();
    state.counters["voice_samples"] = t.voiceSamples;
}

// One iteration is a cycle: 64 notes held for 1 s, released, the release
// tail run until every voice is idle.
void BM_all_on(benchmark::State& state)
{
    VoiceEngineRig rig(kRate, kBlock);
    applyAllOnSettings(rig.host, *rig.voices);
    Tally all, tail;
    const int holdBlocks = static_cast<int>(kRate) / kBlock;
    for (auto _ : state) {
        for (int k = 0; k < kVoices; ++k)
            rig.noteOn(kFirstKey + k);
        for (int b = 0; b < holdBlocks; ++b)
            all.block(rig);
        for (int k = 0; k < kVoices; ++k)
            rig.noteOff(kFirstKey + k);
        while (rig.voices->getPlayingCount() > 0 || tail.samples == 0.0) {
            Tally one;
            one.block(rig);
            all.ns += one.ns;
            all.samples += one.samples;
            all.voiceSamples += one.voiceSamples;
            tail.ns += one.ns;
            tail.samples += one.samples;
            tail.voiceSamples += one.voiceSamples;
        }
    }
    report(state, all);
    state.counters["tail_ns_per_voice_sample"] = tail.nsPerVoiceSample();
}
BENCHMARK(BM_all_on)->Name("all_on/64")->Iterations(2)->Unit(benchmark::kMillisecond);

// 64 kicks, each retriggered in the block after it ends, so 64 always sound.
void BM_kick(benchmark::State& state)
{
    VoiceEngineRig rig(kRate, kBlock);
    applyKickSettings(rig.host, *rig.voices);
    for (int k = 0; k < kVoices; ++k)
        rig.noteOn(kFirstKey + k);
    Tally t;
    for (auto _ : state) {
        t.block(rig);
        rig.retriggerEndedVoices(kVoices);
    }
    report(state, t);
}
BENCHMARK(BM_kick)->Name("kick/64")->MinTime(2.0)->Unit(benchmark::kMicrosecond);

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
    for (int k = 0; k < kVoices; ++k)
        rig.noteOn(kFirstKey + k);
    Tally t;
    for (auto _ : state)
        t.block(rig);
    report(state, t);
}
BENCHMARK(BM_noise)->Name("noise/64")->MinTime(2.0)->Unit(benchmark::kMicrosecond);

} // namespace
