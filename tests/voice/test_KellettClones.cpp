#include "FilterLanes.h"
#include "KellettLanes.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Kraxwerke::KellettLaneBlock;
using Kraxwerke::KxFilterPaulKellett;
using Kraxwerke::kLanes;
using Kraxwerke::SallenKeyJob;
namespace KellettLanes = Kraxwerke::KellettLanes;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Four lanes' chunk and the samples it reads and writes. Each lane in its
// own mode (the last in none), with moving targets, a feedback gliding to
// and from 0, and loud, quiet and bad input.
struct LaneData {
    KellettLaneBlock block{};
    KxFilterPaulKellett::ChunkTargets targets[kLanes][KellettLaneBlock::kMaxChunk];
    double input[kLanes][KellettLaneBlock::kMaxChunk];
    double output[kLanes][KellettLaneBlock::kMaxChunk];

    explicit LaneData(int frames)
    {
        const std::int64_t modes[kLanes][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0}};
        for (int l = 0; l < kLanes; ++l) {
            block.lowPass[l] = modes[l][0];
            block.highPass[l] = modes[l][1];
            block.bandPass[l] = modes[l][2];
            block.smoothing[l] = 0.01 * (l + 1);
            block.state.p0[l] = 0.1 * l;
            block.state.pole[l] = 0.5;
            block.state.tail[l] = 0.4;
            block.state.feedback[l] = l == 2 ? 0.0 : 0.3;
            block.targets[l] = targets[l];
            block.input[l] = input[l];
            block.output[l] = output[l];
            for (int i = 0; i < frames; ++i) {
                targets[l][i] = {0.2 + 0.79 * (0.5 + 0.5 * std::sin(0.05 * i + l)),
                                 0.3 + 0.6 * (0.5 + 0.5 * std::cos(0.03 * i + l)),
                                 l == 1 ? 0.0 : 0.998 * (0.5 + 0.5 * std::sin(0.02 * i))};
                input[l][i] = l == 3 && i == 7 ? kNaN : (l + 1) * std::sin(0.3 * i * (l + 1));
                output[l][i] = 0.0;
            }
        }
    }
};

// A side as a voice has it: its mode, resonance, cutoff ramp and input gain.
struct Side {
    Kraxwerke::eFilterMode mode;
    double resonance;
    double cutoffFrom;
    double cutoffTo;
    double inputGain;
};

constexpr Side kSides[] = {
    {.mode = Kraxwerke::kFilterModeLowPass, .resonance = 0.0, .cutoffFrom = 1.0, .cutoffTo = 0.05, .inputGain = 1.0},
    {.mode = Kraxwerke::kFilterModeLowPass, .resonance = 0.9, .cutoffFrom = 0.4, .cutoffTo = 0.4, .inputGain = 0.3},
    {.mode = Kraxwerke::kFilterModeHighPass, .resonance = 0.5, .cutoffFrom = 0.2, .cutoffTo = 0.7, .inputGain = 2.0},
    {.mode = Kraxwerke::kFilterModeBandPass, .resonance = 0.99, .cutoffFrom = 0.6, .cutoffTo = 0.1, .inputGain = 1.0},
    {.mode = Kraxwerke::kFilterModeLowPass, .resonance = 0.3, .cutoffFrom = 0.8, .cutoffTo = 0.8, .inputGain = 5.0},
};
constexpr int kNumSides = static_cast<int>(std::size(kSides));

double input(int side, const Side& s, int i)
{
    return s.inputGain * std::sin(0.07 * (side + 1) * i + 0.002 * i * i / 64.0);
}

} // namespace

TEST(VoiceClones, KellettBaselineAndAvx2KernelsGiveTheSameBits)
{
    if (!Kraxwerke::cpuHasAvx2())
        GTEST_SKIP() << "this CPU has no AVX2, so only the baseline kernel can run";
    const int frames = KellettLaneBlock::kMaxChunk;
    auto baseline = std::make_unique<LaneData>(frames);
    auto avx2 = std::make_unique<LaneData>(frames);
    KellettLanes::kernelBaseline(baseline->block, frames);
    KellettLanes::kernelAvx2(avx2->block, frames);
    const auto asDoubles = [](const auto& v) { return reinterpret_cast<const double*>(&v); };
    EXPECT_TRUE(sameBits(asDoubles(baseline->block.state), asDoubles(avx2->block.state),
                         sizeof(baseline->block.state) / sizeof(double)));
    EXPECT_TRUE(sameBits(asDoubles(baseline->output), asDoubles(avx2->output), sizeof(baseline->output) / sizeof(double)));
    // The run was not trivial: the three modes sound, the fourth is silent.
    for (int l = 0; l < kLanes; ++l) {
        double peak = 0.0;
        for (int i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(baseline->output[l][i]));
        if (l < 3)
            EXPECT_GT(peak, 1e-3) << "lane " << l;
        else
            EXPECT_EQ(peak, 0.0);
    }
    EXPECT_EQ(KellettLanes::kernel(), KellettLanes::kernelAvx2);
}

// Each Kellett side run beside others gives the bits of its own
// processBlockFast: in groups of four and fewer, alone, when a shorter job
// breaks a group, with a Sallen-Key side among them, and when a
// resonance changes between chunks.
TEST(VoiceClones, KellettLanesGiveTheBitsOfEachFilterOnItsOwn)
{
    constexpr int kFrames[] = {64, 64, 37, 5, 64};
    constexpr int kRounds = static_cast<int>(std::size(kFrames));
    std::unique_ptr<KxFilterPaulKellett> alone[kNumSides];
    std::unique_ptr<KxFilterPaulKellett> inLanes[kNumSides];
    for (int j = 0; j < kNumSides; ++j) {
        for (auto* f : {&alone[j], &inLanes[j]}) {
            *f = std::make_unique<KxFilterPaulKellett>();
            (*f)->setSampleRate(48000.0);
            (*f)->setFilterMode(kSides[j].mode);
        }
    }
    Kraxwerke::NonlinearSallenKey sallenKeyAlone, sallenKeyInLanes;
    for (auto* f : {&sallenKeyAlone, &sallenKeyInLanes}) {
        f->setSampleRate(48000.0);
        f->setFilterMode(Kraxwerke::kFilterModeLowPass);
    }
    int at = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int frames = kFrames[round];
        std::vector<std::vector<double>> in(kNumSides + 1), cutoff(kNumSides + 1), expected(kNumSides + 1),
            actual(kNumSides + 1);
        std::vector<SallenKeyJob> jobs;
        for (int j = 0; j <= kNumSides; ++j) {
            // In round 1 the third side is shorter, in round 2 it stands
            // alone (the others are off), in round 3 it changes resonance.
            const bool off = round == 2 && j != 2 && j != kNumSides;
            const int n = off ? 0 : (round == 1 && j == 2 ? 11 : frames);
            const Side& s = kSides[j < kNumSides ? j : 0];
            for (int i = 0; i < n; ++i) {
                const double t = (at + i) / (kRounds * 64.0);
                in[j].push_back(input(j, s, at + i));
                cutoff[j].push_back(s.cutoffFrom + (s.cutoffTo - s.cutoffFrom) * t);
            }
            expected[j].assign(n, 0.0);
            actual[j].assign(n, kNaN);
            const double r = round == 3 && j == 2 ? 0.1 : s.resonance;
            if (j == kNumSides) {
                sallenKeyAlone.processBlockFast(in[j].data(), cutoff[j].data(), r, expected[j].data(), n);
                jobs.push_back({&sallenKeyInLanes, in[j].data(), cutoff[j].data(), r, actual[j].data(), n});
                continue;
            }
            if (off)
                continue;
            alone[j]->processBlockFast(in[j].data(), cutoff[j].data(), r, expected[j].data(), n);
            jobs.push_back({nullptr, in[j].data(), cutoff[j].data(), r, actual[j].data(), n, inLanes[j].get()});
        }
        // The Sallen-Key side in the middle of the Kellett ones.
        std::rotate(jobs.begin() + std::min<std::ptrdiff_t>(2, std::ssize(jobs) - 1), jobs.end() - 1, jobs.end());
        Kraxwerke::FilterLanes::run(jobs.data(), static_cast<int>(jobs.size()));
        for (int j = 0; j <= kNumSides; ++j)
            EXPECT_TRUE(sameBits(expected[j], actual[j])) << "round " << round << " side " << j;
        at += frames;
    }
    // Both went on from the same state: a further sample agrees too.
    for (int j = 0; j < kNumSides; ++j)
        EXPECT_EQ(alone[j]->process(0.25, 0.5, 0.5), inLanes[j]->process(0.25, 0.5, 0.5)) << j;
}
