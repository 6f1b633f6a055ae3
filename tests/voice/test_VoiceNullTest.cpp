#include "FactoryProgramData.h"
#include "ProgramRender.h"
#include "SynthProgram.h"
#include "VoiceEngineRig.h"
#include "WaveformTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using Kraxwerke::KXSynthProgram;
using Kraxwerke::VoicePath;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr int kRenderBlocks = static_cast<int>(1.5 * kRate) / kBlock;
constexpr int kFirstKey = 30;
constexpr int kBuses = 5;
// After a filter side that was left out comes back from a cleared state,
// its transient is heard for a while. The bounds by time since the last
// resume; the last holds for every sample without one.
struct Bound {
    double untilSeconds;
    double db;
};
constexpr Bound kBounds[] = {{0.05, -60.0}, {0.0, -100.0}};
constexpr int kNumBounds = 2;

struct Render {
    std::vector<double> bus[kBuses];
};

// What a load does before each block: set notes and settings. Returns true
// when a filter side's weight may have left 0 (a balance target left 0 or 1).
using Script = std::function<bool(VoiceEngineRig&, int block)>;

struct Load {
    const char* name;
    std::function<void(VoiceEngineRig&)> setUp;
    Script script;
};

// Both renders of one load, block by block, with identical noise seeds.
struct NullRun {
    Render fast, exact;
    std::vector<bool> resumed; // per block
};

NullRun renderBoth(const Load& load, int blocks = kRenderBlocks)
{
    NullRun run;
    VoiceEngineRig fast(kRate, kBlock), exact(kRate, kBlock);
    exact.voices->setPath(VoicePath::kExact);
    for (int i = 0; i < VoiceManager::kNumVoices; ++i) {
        fast.voices->getVoice(i).random().seed(1000u + static_cast<unsigned>(i));
        exact.voices->getVoice(i).random().seed(1000u + static_cast<unsigned>(i));
    }
    VoiceEngineRig* rigs[2] = {&fast, &exact};
    Render* renders[2] = {&run.fast, &run.exact};
    for (int r = 0; r < 2; ++r)
        load.setUp(*rigs[r]);
    for (int b = 0; b < blocks; ++b) {
        bool resumed = false;
        for (int r = 0; r < 2; ++r) {
            VoiceEngineRig& rig = *rigs[r];
            resumed = load.script(rig, b);
            rig.renderBlock(kBlock);
            const std::vector<double>* src[kBuses] = {&rig.left, &rig.right, &rig.bass, &rig.sideA, &rig.sideB};
            for (int k = 0; k < kBuses; ++k)
                renders[r]->bus[k].insert(renders[r]->bus[k].end(), src[k]->begin(), src[k]->end());
        }
        run.resumed.push_back(resumed);
    }
    return run;
}

double dB(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-300));
}

// The largest difference on each bus relative to that bus's peak, in dB,
// for each bound's stretch of time after the resumes.
void expectNull(const NullRun& run, const std::string& name)
{
    static const char* const kNames[kBuses] = {"left", "right", "bass", "sideA", "sideB"};
    // The bound of each block.
    std::vector<int> tier(run.resumed.size(), kNumBounds - 1);
    double since = 1e9;
    for (std::size_t b = 0; b < run.resumed.size(); ++b) {
        since = run.resumed[b] ? 0.0 : since + kBlock / kRate;
        int t = 0;
        while (t < kNumBounds - 1 && since >= kBounds[t].untilSeconds)
            ++t;
        tier[b] = t;
    }
    for (int k = 0; k < kBuses; ++k) {
        const std::vector<double>& x = run.exact.bus[k];
        const std::vector<double>& y = run.fast.bus[k];
        ASSERT_EQ(x.size(), y.size());
        double peak = 0.0;
        for (double v : x)
            peak = std::max(peak, std::fabs(v));
        double worst[kNumBounds] = {};
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_TRUE(std::isfinite(y[i])) << name << " " << kNames[k] << " at " << i;
            double& w = worst[tier[i / kBlock]];
            w = std::max(w, std::fabs(x[i] - y[i]));
        }
        std::printf("%s %s, peak %.3g:", name.c_str(), kNames[k], peak);
        for (int t = 0; t < kNumBounds; ++t) {
            if (peak == 0.0) {
                EXPECT_EQ(worst[t], 0.0) << name << " " << kNames[k];
                continue;
            }
            EXPECT_LT(dB(worst[t] / peak), kBounds[t].db) << name << " " << kNames[k] << " bound " << t;
            if (worst[t] == 0.0)
                std::printf(" identical");
            else
                std::printf(" %.1f dB", dB(worst[t] / peak));
        }
        std::printf("\n");
    }
}

KXSynthProgram::OscProgram* oscs(KXSynthProgram& p, int k)
{
    KXSynthProgram::OscProgram* o[3] = {&p.osc1params, &p.osc2params, &p.osc3params};
    return o[k];
}

bool noScript(VoiceEngineRig&, int)
{
    return false;
}

// Voices started one block apart, then held.
Script staggered(int voices, Script then = noScript)
{
    return [=](VoiceEngineRig& rig, int b) {
        if (b < voices)
            rig.noteOn(kFirstKey + 5 * b % 60);
        return then(rig, b);
    };
}

double sel(Kraxwerke::Types::eOscFilterType t)
{
    return Kraxwerke::OscFilterBank::getFilterTypeSel(t);
}

// Every smoothed setting moves: volume, pan, saturation (back to 0 and up
// again), balance (held at 0, then moving through 1), cutoff, resonance,
// ring and the LFO depths (0 at first, then all of them).
bool sweep(VoiceEngineRig& rig, int b)
{
    const double t = b * kBlock / kRate;
    KXSynthProgram& p = rig.host.program;
    bool resumed = false;
    for (int k = 0; k < 3; ++k) {
        KXSynthProgram::OscProgram& o = *oscs(p, k);
        const double phase = 2.0 * std::numbers::pi * (t * (0.7 + 0.3 * k) + 0.25 * k);
        o.volume = 0.4 + 0.3 * std::sin(phase);
        o.pan = 0.5 + 0.5 * std::sin(1.3 * phase);
        o.saturation = t < 0.3 ? 0.4 : (t < 0.7 ? 0.0 : 0.5 * (t - 0.7));
        const double balance = t < 0.5 ? 0.0 : std::min(1.0, 2.0 * (t - 0.5)) * (t < 1.2 ? 1.0 : 0.5);
        resumed = resumed || ((o.filterBalance == 0.0 || o.filterBalance == 1.0) && balance != o.filterBalance);
        o.filterBalance = balance;
        o.filterCutOff = 0.5 + 0.4 * std::sin(0.8 * phase);
        o.filterResonance = 0.3 + 0.25 * std::sin(1.7 * phase);
        const double depth = t < 0.4 ? 0.0 : 0.3 + 0.2 * std::sin(phase);
        o.lfoToVolume = o.lfoToFreq = o.lfoToFilter = o.lfoToPan = o.lfoWaveWidth = depth;
    }
    p.fm.rmOsc2 = std::min(1.0, t);
    return resumed;
}

void sweepSetUp(VoiceEngineRig& rig)
{
    applyAllOnSettings(rig.host, *rig.voices);
    KXSynthProgram& p = rig.host.program;
    const Kraxwerke::Types::eOscFilterType pairs[3][2] = {
        {Kraxwerke::Types::kOscFilterPaulKellettLP, Kraxwerke::Types::kOscFilterButterworthHP},
        {Kraxwerke::Types::kOscFilterStateVariableLP24, Kraxwerke::Types::kOscFilterSallenKeyLP},
        {Kraxwerke::Types::kOscFilterSimperTptLP, Kraxwerke::Types::kOscFilterPaulKellettBP},
    };
    for (int k = 0; k < 3; ++k) {
        oscs(p, k)->filterTypeL = sel(pairs[k][0]);
        oscs(p, k)->filterTypeR = sel(pairs[k][1]);
    }
    p.kickTransposeMode = Kraxwerke::Note::getNoteModeSel(Kraxwerke::kNoteModeStandard);
    pushRecordToVoices(rig.host, *rig.voices);
    sweep(rig, 0);
}

void noiseSetUp(VoiceEngineRig& rig)
{
    KXSynthProgram& p = rig.host.program;
    p.init();
    for (int k = 0; k < 3; ++k) {
        oscs(p, k)->onOff = 1.0;
        oscs(p, k)->waveform = (k == 1 ? 17.0 : 16.0) / 42.0; // pink, white, pink
    }
    p.volumeEnv.sustain = p.filterEnv.sustain = 0.5;
    pushRecordToVoices(rig.host, *rig.voices);
}

// Voices whose Sallen-Key sides, run four at a time, part ways: seven
// voices (a group of four and one of three) started at uneven times and
// velocities, so their filter envelopes and cutoffs differ, with a high
// resonance; two are released early, one restarts.
void divergingSetUp(VoiceEngineRig& rig)
{
    applyAllOnSettings(rig.host, *rig.voices);
    for (int k = 0; k < 3; ++k)
        oscs(rig.host.program, k)->filterResonance = 0.85;
    pushRecordToVoices(rig.host, *rig.voices);
}

bool diverging(VoiceEngineRig& rig, int b)
{
    struct Start {
        int block;
        int key;
        int velocity;
    };
    constexpr Start kStarts[] = {{0, 30, 127}, {3, 37, 40},  {7, 45, 90},  {12, 33, 64},
                                 {20, 52, 110}, {33, 41, 20}, {50, 58, 75}, {900, 37, 100}};
    for (const Start& s : kStarts)
        if (b == s.block)
            rig.noteOn(s.key, s.velocity);
    if (b == 400) {
        rig.noteOff(37);
        rig.noteOff(52);
    }
    return false;
}

// Settings the voices read at a change rather than per sample: waveforms
// swap between a wavetable and a PolyBLEP shape (and back), an oscillator
// goes off and on, the pitch sweep and the click position move.
bool switches(VoiceEngineRig& rig, int b)
{
    if (b % 7 != 6)
        return false;
    KXSynthProgram& p = rig.host.program;
    const int step = b / 7;
    const int k = step % 3;
    using namespace Kraxwerke::Types;
    const int shapes[3] = {kWaveScape, kWaveSine, kWavePulse}; // a table, two PolyBLEP shapes
    oscs(p, k)->waveform = shapes[step % 3] / static_cast<double>(Kraxwerke::Waveforms::kLastIndex);
    rig.voices->setWaveform(k + 1, oscs(p, k)->waveform);
    p.osc3params.onOff = step % 4 == 1 ? 0.0 : 1.0;
    rig.host.pitchEnvelope.setPitchAmount(0.1 + 0.05 * (step % 5));
    p.bassLayerClick = 0.1 * (step % 8);
    return false;
}

// Plain sines at full width on every oscillator, with unison, made after
// each run; the ring comes in half-way, taking oscillators 1 and 2 back to
// sample by sample.
void sinesSetUp(VoiceEngineRig& rig)
{
    applyAllOnSettings(rig.host, *rig.voices);
    KXSynthProgram& p = rig.host.program;
    for (int k = 0; k < 3; ++k) {
        oscs(p, k)->waveform = static_cast<int>(Kraxwerke::Types::kWaveSine) / static_cast<double>(Kraxwerke::Waveforms::kLastIndex);
        oscs(p, k)->lfoWaveWidth = 0.0;
    }
    p.fm.rmOsc2 = 0.0;
    pushRecordToVoices(rig.host, *rig.voices);
}

bool ringLater(VoiceEngineRig& rig, int b)
{
    if (b == kRenderBlocks / 2)
        rig.host.program.fm.rmOsc2 = 0.5;
    return false;
}

} // namespace

class VoiceNullTest : public ::testing::TestWithParam<int> {};

const Load kLoads[] = {
    {.name = "all_on",
     .setUp = [](VoiceEngineRig& rig) { applyAllOnSettings(rig.host, *rig.voices); },
     .script = staggered(4)},
    {.name = "kick",
     .setUp = [](VoiceEngineRig& rig) { applyKickSettings(rig.host, *rig.voices); },
     .script = staggered(16,
                         [](VoiceEngineRig& rig, int b) {
                             if (b >= 16)
                                 rig.retriggerEndedVoices(16);
                             return false;
                         })},
    {.name = "noise", .setUp = noiseSetUp, .script = staggered(4)},
    {.name = "sweep", .setUp = sweepSetUp, .script = staggered(4, sweep)},
    {.name = "diverging", .setUp = divergingSetUp, .script = diverging},
    {.name = "switches",
     .setUp = [](VoiceEngineRig& rig) { applyAllOnSettings(rig.host, *rig.voices); },
     .script = staggered(4, switches)},
    {.name = "sines", .setUp = sinesSetUp, .script = staggered(4, ringLater)},
};

TEST_P(VoiceNullTest, FastPathMatchesTheExactOne)
{
    const Load& load = kLoads[GetParam()];
    expectNull(renderBoth(load), load.name);
}

INSTANTIATE_TEST_SUITE_P(Loads, VoiceNullTest, ::testing::Range(0, static_cast<int>(std::size(kLoads))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kLoads[info.param].name); });

// Every factory program, played as the plug-in core applies it: a low, a
// middle and a high key started a few blocks apart (a chord program starts
// its chord on each), held, released, and their tails.
namespace {

constexpr int kProgramsPerGroup = 8;
constexpr int kFactoryBlocks = static_cast<int>(1.0 * kRate) / kBlock;
constexpr int kReleaseBlock = static_cast<int>(0.6 * kRate) / kBlock;

bool factoryNotes(VoiceEngineRig& rig, int b)
{
    constexpr int kKeys[3][2] = {{36, 0}, {60, 5}, {84, 11}}; // key, start block
    for (const auto& [key, start] : kKeys) {
        if (b == start)
            rig.noteOn(key, 100);
        if (b == kReleaseBlock + start)
            rig.noteOff(key);
    }
    return false;
}

} // namespace

class VoiceNullTestFactory : public ::testing::TestWithParam<int> {};

TEST_P(VoiceNullTestFactory, FastPathMatchesTheExactOne)
{
    const int first = GetParam() * kProgramsPerGroup;
    const int last = std::min(first + kProgramsPerGroup, Kraxwerke::Factory::kNumFactoryPrograms);
    for (int index = first; index < last; ++index) {
        Kraxwerke::SynthProgram program;
        program.buildFactoryProgram(index);
        const Load load{.name = "program",
                        .setUp =
                            [&](VoiceEngineRig& rig) {
                                ProgramRender::applyProgramToEngine(program.getSynthProgram(), rig.host, *rig.voices);
                            },
                        .script = factoryNotes};
        expectNull(renderBoth(load, kFactoryBlocks), "program " + std::to_string(index));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, VoiceNullTestFactory,
                         ::testing::Range(0, (Kraxwerke::Factory::kNumFactoryPrograms + kProgramsPerGroup - 1) / kProgramsPerGroup),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "from" + std::to_string(info.param * kProgramsPerGroup);
                         });
