/*
 * Times writing a program as text, reading that text back and collecting a program's data vector.
 * The write and read cases share one text, built on first use, whose size also gives their bytes
 * per second. The data vector case needs no text and makes its own distortion object.
 */
#include "DistortionFixture.h"
#include "SynthProgram.h"
#include "WaveformProvider.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

using Kraxwerke::SynthProgram;

namespace {

// A full-size program file: the identity curve and a 4096-value waveform.
struct FullFile {
    std::string curve;
    std::string wave;
    std::string text;

    FullFile()
    {
        curve = makeDistortion()->getLutDataString();
        Kraxwerke::WaveformProvider waveforms;
        waveforms.makeWaveforms();
        waveforms.genTables();
        wave = waveforms.getWaveDataString(0.0);
        // Comes last because the text is written from the two strings filled above.
        SynthProgram().writeProgram(text, curve, wave);
    }
};

const FullFile& fullFile()
{
    // Built on the first call. The cases call this before their timing loop, so the construction
    // is not in the figures.
    static const FullFile file;
    return file;
}

} // namespace

static void BM_ProgramWrite(benchmark::State& state)
{
    const FullFile& f = fullFile();
    const SynthProgram program;
    for (auto _ : state) {
        std::string out;
        program.writeProgram(out, f.curve, f.wave);
        benchmark::DoNotOptimize(out.data());
    }
    // f.text was written by a default program from the same two strings, so its size stands for
    // that of out.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ProgramWrite)->Unit(benchmark::kMicrosecond);

// What a load costs while the plug-in's mutex is held: a fresh program
// object and the read of the whole file.
static void BM_ProgramRead(benchmark::State& state)
{
    const FullFile& f = fullFile();
    for (auto _ : state) {
        // Reading uses up the stream, so each pass needs a new one; the copy of the text into it
        // is timed too.
        std::istringstream in(f.text);
        SynthProgram program;
        std::string curve;
        benchmark::DoNotOptimize(program.readProgram(in, curve));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ProgramRead)->Unit(benchmark::kMicrosecond);

static void BM_ProgramDataVector(benchmark::State& state)
{
    auto distortion = makeDistortion();
    const SynthProgram program;
    for (auto _ : state) {
        auto data = program.getDataVector(*distortion);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_ProgramDataVector)->Unit(benchmark::kMicrosecond);
