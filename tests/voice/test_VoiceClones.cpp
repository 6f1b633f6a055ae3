#include "SallenKeyLanes.h"
#include "SameBits.h"
#include "VoiceEngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Kraxwerke::kLanes;
using Kraxwerke::Lanes;
using Kraxwerke::NonlinearSallenKey;
using Kraxwerke::SallenKeyJob;
using Kraxwerke::SallenKeyLaneBlock;
namespace SallenKeyLanes = Kraxwerke::SallenKeyLanes;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double laneInput(int lane, int i)
{
    // Small signals (the tanh's series), loud ones (its exp), a drive far
    // past saturation, silence decaying into the flush, and bad samples.
    switch (lane) {
    case 0: return 0.004 * std::sin(0.05 * i);
    case 1: return 3.0 * std::sin(0.11 * i) + (i % 17 == 0 ? 40.0 : 0.0);
    case 2: return i < 20 ? 1e7 * (i % 2 ? 1.0 : -1.0) : 0.0;
    default: return i == 5 ? kNaN : (i == 9 ? -kInf : 0.8 * std::cos(0.3 * i));
    }
}

// A normalised cutoff sweeping the whole range, and in one lane held at
// the top, past both ends and NaN.
double laneCutoff(int lane, int i)
{
    const double sweep = 0.5 + 0.5 * std::sin(0.07 * i + lane);
    if (lane < 3)
        return sweep;
    constexpr double kOdd[] = {1.0, 1.5, -0.5, kNaN};
    return i % 8 < 4 ? kOdd[i % 8] : sweep;
}

SallenKeyLaneBlock testBlock(int frames)
{
    SallenKeyLaneBlock b{};
    const double feedback[kLanes] = {0.6, 1.9, 1.2, 1.95};
    // One lane at a rate where the top cutoff passes the 0.49 * rate limit.
    const double rate[kLanes] = {44100.0, 48000.0, 22050.0, 96000.0};
    for (int l = 0; l < kLanes; ++l) {
        NonlinearSallenKey f;
        f.setSampleRate(rate[l]);
        b.feedback[l] = feedback[l];
        b.halfRadiansPerHz[l] = f.halfRadiansPerHz();
        b.limitHz[l] = f.gainLimitHz();
        b.state.s1[l] = 0.1 * l;
        b.state.lastRoot[l] = 0.3 - 0.2 * l;
        b.state.lastSlope[l] = 0.5;
        // The second lane takes the first one's gains, as a pair's sides do.
        b.lawOf[l] = l == 1 ? 0 : l;
        for (int i = 0; i < frames; ++i) {
            b.cutoff[l][i] = laneCutoff(l, i);
            b.input[i][l] = laneInput(l, i);
        }
    }
    return b;
}

bool sameBlock(const SallenKeyLaneBlock& a, const SallenKeyLaneBlock& b)
{
    return sameBits(reinterpret_cast<const double*>(&a), reinterpret_cast<const double*>(&b),
                    sizeof(SallenKeyLaneBlock) / sizeof(double));
}

// A filter set up as a voice's side would be, at its own rate and mode.
std::unique_ptr<NonlinearSallenKey> makeFilter()
{
    auto f = std::make_unique<NonlinearSallenKey>();
    f->setSampleRate(44100.0);
    f->setFilterMode(Kraxwerke::kFilterModeLowPass);
    return f;
}

struct Side {
    double resonance;
    double cutoffFrom;
    double cutoffTo;
    double inputGain;
};

constexpr Side kSides[] = {
    {.resonance = 0.0, .cutoffFrom = 0.2, .cutoffTo = 0.9, .inputGain = 0.5},
    {.resonance = 0.95, .cutoffFrom = 0.6, .cutoffTo = 0.6, .inputGain = 4.0},
    {.resonance = 0.5, .cutoffFrom = 1.0, .cutoffTo = 0.0, .inputGain = 1.0},
    {.resonance = 0.3, .cutoffFrom = 0.1, .cutoffTo = 0.1, .inputGain = 0.01},
    {.resonance = 0.8, .cutoffFrom = 0.4, .cutoffTo = 0.7, .inputGain = 20.0},
    // The other side of the pair above: the same cutoffs, another input.
    {.resonance = 0.8, .cutoffFrom = 0.4, .cutoffTo = 0.7, .inputGain = 2.0},
};
constexpr int kPairedSide = 5;
constexpr int kNumSides = static_cast<int>(std::size(kSides));

} // namespace

TEST(VoiceClones, BaselineAndAvx2KernelsGiveTheSameBits)
{
    if (!Kraxwerke::cpuHasAvx2())
        GTEST_SKIP() << "this CPU has no AVX2, so only the baseline kernel can run";
    const int frames = SallenKeyLaneBlock::kMaxChunk;
    auto baseline = std::make_unique<SallenKeyLaneBlock>(testBlock(frames));
    auto avx2 = std::make_unique<SallenKeyLaneBlock>(testBlock(frames));
    SallenKeyLanes::kernelBaseline(*baseline, frames);
    SallenKeyLanes::kernelAvx2(*avx2, frames);
    EXPECT_TRUE(sameBlock(*baseline, *avx2));
    // The run was not trivial: every lane sounds, and stays finite.
    for (int l = 0; l < kLanes; ++l) {
        double peak = 0.0;
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(std::isfinite(baseline->output[i][l])) << "lane " << l << " sample " << i;
            peak = std::max(peak, std::fabs(baseline->output[i][l]));
        }
        EXPECT_GT(peak, 1e-4) << "lane " << l;
    }
    EXPECT_EQ(SallenKeyLanes::kernel(), SallenKeyLanes::kernelAvx2);
}

// Each filter run in lanes beside others gives the bits of its own
// processBlockFast: over chunks, with a last group of fewer than four, when
// jobs of different lengths break a group, and when two sides read one
// cutoff array.
TEST(VoiceClones, LanesGiveTheBitsOfEachFilterOnItsOwn)
{
    constexpr int kFrames[] = {64, 64, 37, 5};
    constexpr int kRounds = 4;
    std::unique_ptr<NonlinearSallenKey> alone[kNumSides];
    std::unique_ptr<NonlinearSallenKey> inLanes[kNumSides];
    for (int j = 0; j < kNumSides; ++j) {
        alone[j] = makeFilter();
        inLanes[j] = makeFilter();
    }
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::vector<double>> input(kNumSides), cutoff(kNumSides), expected(kNumSides), actual(kNumSides);
        SallenKeyJob jobs[kNumSides];
        for (int j = 0; j < kNumSides; ++j) {
            // In one round the third job is shorter: it runs in a group of
            // its own, between two groups of two.
            const int frames = round == 1 && j == 2 ? 11 : kFrames[round % std::size(kFrames)];
            const Side& s = kSides[j];
            for (int i = 0; i < frames; ++i) {
                const double t = (round * 64 + i) / (kRounds * 64.0);
                input[j].push_back(laneInput(j % kLanes, round * 64 + i) * s.inputGain);
                cutoff[j].push_back(s.cutoffFrom + (s.cutoffTo - s.cutoffFrom) * t);
            }
            expected[j].assign(frames, 0.0);
            actual[j].assign(frames, kNaN);
            alone[j]->processBlockFast(input[j].data(), cutoff[j].data(), s.resonance, expected[j].data(), frames);
            jobs[j] = {inLanes[j].get(), input[j].data(), cutoff[j].data(), s.resonance, actual[j].data(), frames};
        }
        // As a pair's two sides, the paired side reads its neighbour's cutoffs.
        jobs[kPairedSide].cutoff = jobs[kPairedSide - 1].cutoff;
        SallenKeyLanes::run(jobs, kNumSides);
        for (int j = 0; j < kNumSides; ++j)
            EXPECT_TRUE(sameBits(expected[j], actual[j])) << "round " << round << " filter " << j;
    }
    // Both went on from the same state: a further sample agrees too.
    for (int j = 0; j < kNumSides; ++j)
        EXPECT_EQ(alone[j]->processFast(0.25, 0.5, 0.5), inLanes[j]->processFast(0.25, 0.5, 0.5)) << j;
}

// The manager's groups of four voices give the bits of each voice's own
// fast process: seven voices (a group of three after one of four) at
// different velocities, so the filter envelopes, hence the cutoffs, differ.
TEST(VoiceClones, GroupedVoicesGiveTheBitsOfVoicesRenderedAlone)
{
    constexpr int kBlock = 32;
    constexpr int kVoices = 7;
    VoiceEngineRig grouped(44100.0, kBlock), alone(44100.0, kBlock);
    for (VoiceEngineRig* rig : {&grouped, &alone}) {
        applyAllOnSettings(rig->host, *rig->voices);
        for (int i = 0; i < VoiceManager::kNumVoices; ++i)
            rig->voices->getVoice(i).random().seed(77u + static_cast<unsigned>(i));
    }
    for (int b = 0; b < 200; ++b) {
        for (VoiceEngineRig* rig : {&grouped, &alone}) {
            if (b < kVoices)
                rig->noteOn(40 + 3 * b, 127 - 15 * b);
            if (b == 120)
                rig->noteOff(40 + 3 * 2);
        }
        grouped.renderBlock(kBlock);
        // The rig's block, with each playing voice processed on its own.
        alone.clear();
        for (int i = 0; i < kBlock; ++i) {
            alone.midi.advance();
            alone.voices->nextSample();
        }
        int last = -1;
        for (int v = 0; v < VoiceManager::kNumVoices; ++v)
            if (alone.voices->getVoice(v).isPlaying())
                last = v;
        double* out[2] = {alone.left.data(), alone.right.data()};
        for (int v = 0; v <= last; ++v)
            if (alone.voices->getVoice(v).isPlaying())
                alone.voices->getVoice(v).process(out, alone.bass.data(), alone.sideA.data(), alone.sideB.data(),
                                                  v == last ? alone.scope.data() : nullptr, kBlock);
        alone.midi.endBlock(kBlock);
        ASSERT_EQ(grouped.voices->getPlayingCount(), alone.voices->getPlayingCount());
        if (b == kVoices) {
            ASSERT_EQ(grouped.voices->getPlayingCount(), kVoices);
        }
        ASSERT_TRUE(sameBits(grouped.left, alone.left)) << "block " << b;
        ASSERT_TRUE(sameBits(grouped.right, alone.right)) << "block " << b;
        ASSERT_TRUE(sameBits(grouped.bass, alone.bass)) << "block " << b;
        for (int i = 0; i < kBlock; ++i)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(grouped.scope[i].values[k], alone.scope[i].values[k]) << "block " << b;
    }
}
