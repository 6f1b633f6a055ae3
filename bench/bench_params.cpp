#include "ParameterTags.h"
#include "ZorbVexor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace Tags = Kraxwerke::Synth;

namespace {

// One plug-in object for all cases, ready to play as the application
// leaves it; building one takes far longer than any change.
ZorbVexor& plug()
{
    static const std::unique_ptr<ZorbVexor> object = [] {
        std::unique_ptr<ZorbVexor> p(MakePlug(nullptr, nullptr, true));
        p->SetBlockSize(512);
        p->SetSampleRate(44100.0);
        p->Reset();
        p->OnActivate(true);
        return p;
    }();
    return *object;
}

// The time the editor holds the audio mutex for one change of a tag. Two
// values alternate so every call changes something.
void BM_SetParameterFromGUI(benchmark::State& state)
{
    const int tag = static_cast<int>(state.range(0));
    ZorbVexor& p = plug();
    // Tag 13 leads the other LFOs: each change is copied to two more.
    p.SetParameterFromGUI(Tags::kOsc1LfoLinkAll, tag == Tags::kOscModFrequency1 ? 1.0 : 0.0);
    p.SetParameterFromGUI(Tags::kOsc1LfoTempoSync, 0.0);
    const double values[2] = {0.25, 0.75};
    int i = 0;
    for (auto _ : state) {
        p.SetParameterFromGUI(tag, values[i]);
        i ^= 1;
    }
}
BENCHMARK(BM_SetParameterFromGUI)
    ->ArgName("tag")
    ->Arg(Tags::kOscWaveform1)     // waveform on 64 voices
    ->Arg(Tags::kOscModFrequency1) // LFO rate with the link copy
    ->Arg(Tags::kEnvAttack)
    ->Arg(Tags::kDistortionType) // both distortion chains
    ->Arg(Tags::kFilterCutoff)
    ->Arg(Tags::kFilterMode1)
    ->Unit(benchmark::kMicrosecond);

// Every parameter's change handler, as after a program is restored.
void BM_OnParamReset(benchmark::State& state)
{
    ZorbVexor& p = plug();
    for (auto _ : state)
        p.OnParamReset();
}
BENCHMARK(BM_OnParamReset)->Unit(benchmark::kMicrosecond);

} // namespace
