// The whole plug-in object through the application's block entry (the
// floating-point guard included), headless, as the audio callback drives it.
// Counters: ns per sample of thread CPU time and the fraction of one core at
// the row's rate. Timed: each row's whole run of blocks with one reading of
// the clock before and after (its MIDI sends included), never a reading per
// block, which would cost more than a short block. The song row plays the
// benchmark song through the render driver. Before the rows, the process's
// first start-up; after them, the ratio of the release tail's cost to
// idle's: the guard keeps a decaying tail no dearer than silence.
#include "BenchReport.h"
#include "BenchSong.h"
#include "FileOpen.h"
#include "MidiFileReader.h"
#include "RenderDriver.h"
#include "ZorbVexor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Config {
    double rate;
    int block;
};
constexpr Config kConfigs[] = {{44100.0, 32}, {48000.0, 256}};

constexpr int kKickNote = 36;
// A pad whose notes sound as long as they are held.
constexpr int kChordProgram = 88;
constexpr double kKickIntervalSeconds = 0.5;
constexpr int kChordNotes[8] = {48, 52, 55, 59, 60, 64, 67, 71};
constexpr double kTailSeconds = 10.0;
constexpr double kHoldBeforeTailSeconds = 1.0;

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double threadCpuSeconds()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Resident pages of the process, in MiB.
double residentMiB()
{
    long size = 0, resident = 0;
    if (std::FILE* statm = OsFile::openRegularFile("/proc/self/statm")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// ns per sample of each row, by row name, for the closing ratio.
std::map<std::string, double>& results()
{
    static std::map<std::string, double> r;
    return r;
}

class Player {
public:
    explicit Player(const Config& c, int program = 0)
        : plug(MakePlug(nullptr, nullptr, true)), left(c.block), right(c.block), config(c)
    {
        // The application's start: a factory program (0 as the application
        // restores), then the stream.
        plug->RestorePreset(program);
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

    // Renders the seconds; returns the CPU seconds of the whole run.
    // every(seconds) runs before each block, inside the timing.
    template <class F>
    double play(double seconds, F every)
    {
        double* out[2] = {left.data(), right.data()};
        const long blocks = static_cast<long>(seconds * config.rate / config.block);
        const double start = threadCpuSeconds();
        for (long b = 0; b < blocks; ++b) {
            every(static_cast<double>(b) * config.block / config.rate);
            plug->LockMutexAndProcessDoubleReplacing(nullptr, out, config.block);
        }
        const double cpu = threadCpuSeconds() - start;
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

// Eight held notes of a pad, sounding throughout.
void chord8(benchmark::State& state, Config c)
{
    Player player(c, kChordProgram);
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

// The benchmark song through the render driver, as zv_render plays it.
void song(benchmark::State& state, Config c)
{
    const std::vector<uint8_t> bytes = Smf::benchSong().bytes();
    const Smf::ReadResult midi = Smf::readMidi(bytes, c.rate);
    if (!midi.ok) {
        state.SkipWithError(("the benchmark song does not read: " + midi.error).c_str());
        return;
    }
    Render::Settings settings;
    settings.sampleRate = c.rate;
    settings.blockSize = c.block;
    double cpu = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, true));
        plug->RestorePreset(0);
        Render::startUp(*plug, settings);
        const Render::Stats stats = Render::render(*plug, midi.messages, settings);
        cpu += stats.cpuSeconds;
        frames += static_cast<double>(stats.frames);
        state.SetIterationTime(stats.cpuSeconds);
    }
    state.counters["ns_per_sample"] = cpu * 1e9 / frames;
    state.counters["core_fraction"] = cpu / (frames / c.rate);
    results()[rowName("song", c)] = cpu * 1e9 / frames;
}

// The process's first start, from MakePlug to the end of the first block:
// the click tables are built here. Process CPU time, since it is a start.
const bool kStartUp = BenchReport::atStart([] {
    const Config c = kConfigs[0];
    const double residentBefore = residentMiB();
    const double start = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    Player player(c);
    player.play(static_cast<double>(c.block) / c.rate);
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
    const double resident = residentMiB() - residentBefore;
    std::printf("startup (MakePlug to the first block, first in the process): cpu_s=%.4f resident=%.1f MiB"
                "  goal < 0.1 s: %s\n",
                cpu, resident, cpu < 0.1 ? "met" : "NOT met");
    BenchReport::addFigure("startup", cpu);
});

void registerRows()
{
    for (const Config& c : kConfigs) {
        benchmark::RegisterBenchmark(rowName("idle", c).c_str(), idle, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(rowName("kick", c).c_str(), kick, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(rowName("chord8", c).c_str(), chord8, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(rowName("tail", c).c_str(), tail, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(rowName("song", c).c_str(), song, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

} // namespace

const bool kRows = BenchReport::atStart(registerRows);

const bool kTailRatio = BenchReport::atEnd([] {
    for (const Config& c : kConfigs) {
        const auto idleRow = results().find(rowName("idle", c));
        const auto tailRow = results().find(rowName("tail", c));
        if (idleRow != results().end() && tailRow != results().end() && idleRow->second > 0.0)
            std::printf("tail/idle %d/%d: %.2f\n", static_cast<int>(c.rate), c.block,
                        tailRow->second / idleRow->second);
    }
});
