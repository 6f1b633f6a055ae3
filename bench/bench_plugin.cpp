// The whole plug-in object through the application's block entry (the
// floating-point guard included), headless, as the audio callback drives it.
// Counters: ns per sample of thread CPU time and the fraction of one core at
// the row's rate. After the rows, the ratio of the release tail's cost to
// idle's: the guard keeps a decaying tail no dearer than silence.
#include "ZorbVexor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Config {
    double rate;
    int block;
};
constexpr Config kConfigs[] = {{44100.0, 32}, {48000.0, 256}};

constexpr int kKickNote = 36;
constexpr double kKickIntervalSeconds = 0.5;
constexpr int kChordNotes[8] = {48, 52, 55, 59, 60, 64, 67, 71};
constexpr double kTailSeconds = 10.0;
constexpr double kHoldBeforeTailSeconds = 1.0;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ns per sample of each row, by row name, for the closing ratio.
std::map<std::string, double>& results()
{
    static std::map<std::string, double> r;
    return r;
}

class Player {
public:
    explicit Player(const Config& c) : plug(MakePlug(nullptr, nullptr, true)), left(c.block), right(c.block), config(c)
    {
        // The application's start: factory program 0, then the stream.
        plug->RestorePreset(0);
        plug->SetBlockSize(c.block);
        plug->SetSampleRate(c.rate);
        plug->Reset();
        plug->OnActivate(true);
    }

    void send(uint8_t status, int note, int velocity)
    {
        IMidiMsg msg(0, status, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity));
        plug->ProcessMidiMsg(&msg);
    }

    // Renders the seconds; returns the CPU seconds of the block calls.
    // every(seconds) runs before each block.
    template <class F>
    double play(double seconds, F every)
    {
        double* out[2] = {left.data(), right.data()};
        const long blocks = static_cast<long>(seconds * config.rate / config.block);
        double cpu = 0.0;
        for (long b = 0; b < blocks; ++b) {
            every(static_cast<double>(b) * config.block / config.rate);
            const double start = threadCpuSeconds();
            plug->LockMutexAndProcessDoubleReplacing(nullptr, out, config.block);
            cpu += threadCpuSeconds() - start;
        }
        samples += static_cast<double>(blocks) * config.block;
        return cpu;
    }
    double play(double seconds)
    {
        return play(seconds, [](double) {});
    }

    std::unique_ptr<ZorbVexor> plug;
    std::vector<double> left, right;
    Config config;
    double samples = 0.0;
};

void report(benchmark::State& state, const Player& player, double cpuSeconds, const std::string& row)
{
    const double nsPerSample = cpuSeconds * 1e9 / player.samples;
    state.counters["ns_per_sample"] = nsPerSample;
    state.counters["core_fraction"] = cpuSeconds / (player.samples / player.config.rate);
    results()[row] = nsPerSample;
}

std::string rowName(const char* scenario, const Config& c)
{
    return std::string(scenario) + "/" + std::to_string(static_cast<int>(c.rate)) + "/" + std::to_string(c.block);
}

void idle(benchmark::State& state, Config c)
{
    Player player(c);
    double cpu = 0.0;
    for (auto _ : state) {
        const double t = player.play(1.0);
        cpu += t;
        state.SetIterationTime(t);
    }
    report(state, player, cpu, rowName("idle", c));
}

void kick(benchmark::State& state, Config c)
{
    Player player(c);
    double cpu = 0.0;
    double nextKick = 0.0;
    for (auto _ : state) {
        nextKick = 0.0;
        const double t = player.play(1.0, [&](double now) {
            if (now >= nextKick) {
                player.send(0x80, kKickNote, 0);
                player.send(0x90, kKickNote, 127);
                nextKick += kKickIntervalSeconds;
            }
        });
        cpu += t;
        state.SetIterationTime(t);
    }
    report(state, player, cpu, rowName("kick", c));
}

void chord8(benchmark::State& state, Config c)
{
    Player player(c);
    for (int note : kChordNotes)
        player.send(0x90, note, 100);
    player.play(0.1);
    player.samples = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        const double t = player.play(1.0);
        cpu += t;
        state.SetIterationTime(t);
    }
    report(state, player, cpu, rowName("chord8", c));
}

void tail(benchmark::State& state, Config c)
{
    Player player(c);
    double cpu = 0.0;
    double timedSamples = 0.0;
    for (auto _ : state) {
        for (int note : kChordNotes)
            player.send(0x90, note, 100);
        player.play(kHoldBeforeTailSeconds);
        for (int note : kChordNotes)
            player.send(0x80, note, 0);
        const double before = player.samples;
        const double t = player.play(kTailSeconds);
        timedSamples += player.samples - before;
        cpu += t;
        state.SetIterationTime(t);
    }
    player.samples = timedSamples;
    report(state, player, cpu, rowName("tail", c));
}

void registerRows()
{
    for (const Config& c : kConfigs) {
        const std::string suffix = "/" + std::to_string(static_cast<int>(c.rate)) + "/" + std::to_string(c.block);
        benchmark::RegisterBenchmark(("idle" + suffix).c_str(), idle, c)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("kick" + suffix).c_str(), kick, c)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("chord8" + suffix).c_str(), chord8, c)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("tail" + suffix).c_str(), tail, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerRows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Config& c : kConfigs) {
        const auto idleRow = results().find(rowName("idle", c));
        const auto tailRow = results().find(rowName("tail", c));
        if (idleRow != results().end() && tailRow != results().end() && idleRow->second > 0.0)
            std::printf("tail/idle %d/%d: %.2f\n", static_cast<int>(c.rate), c.block,
                        tailRow->second / idleRow->second);
    }
    return 0;
}
