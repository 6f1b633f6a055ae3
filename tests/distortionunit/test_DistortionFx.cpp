/*
 * Checks that DistortionFx runs its stages in the order reducer, crusher, gate, distortion,
 * shaper, and how it treats side buses, long blocks, memory and non-finite input. The reference is
 * either a set of loose stage objects with the same settings, run one by one through runByHand, or
 * another chain given the same signal. Stages keep state between blocks, so chainOutput and byHand
 * build new objects for each run; reusing them could make equal inputs give different outputs.
 */
#include "AllocCounter.h"
#include "ChainFixture.h"
#include "SameBits.h"
#include "SharedProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<DistortionFx> makeChain()
{
    auto fx = std::make_unique<DistortionFx>(sharedProvider());
    fx->init();
    return fx;
}

// The five stages as loose objects, to be run by hand.
struct LooseStages {
    // Only the distortion is given an init call. The constructor body runs after all members
    // exist, so the order of the members below does not matter to it.
    LooseStages() { distortion.init(); }
    StageRefs refs() { return {reducer, crusher, gate, distortion, shaper}; }

    SmpRateConverter reducer;
    BitCrasher crusher;
    NoiseGate gate;
    Distortion distortion{sharedProvider()};
    DynShaper shaper;
};

enum Stage { kReducer, kCrusher, kGate, kCurve, kShaper };

// Each stage takes the whole block in place before the next one starts, so the list order is the
// signal order. Side bus A modulates the distortion and B the shaper.
void runByHand(LooseStages& s, std::initializer_list<Stage> order, StereoBlock& b, const double* sideA,
               const double* sideB)
{
    double* block[2] = {b.left.data(), b.right.data()};
    const int n = b.size();
    for (Stage stage : order) {
        switch (stage) {
        case kReducer: s.reducer.process(b.left.data(), b.right.data(), n); break;
        case kCrusher: s.crusher.process(block, n); break;
        case kGate: s.gate.process(block, block, n); break;
        case kCurve: s.distortion.distort(b.left.data(), b.right.data(), sideA, n); break;
        case kShaper: s.shaper.process(b.left.data(), b.right.data(), sideB, n); break;
        }
    }
}

// The chain's output for one block, all stages active.
StereoBlock chainOutput(const StereoBlock& in, const double* sideA, const double* sideB,
                        void (*adjust)(DistortionFx&) = nullptr)
{
    auto fx = makeChain();
    setAllActive(stagesOf(*fx));
    // Runs after the common settings so that it can override them.
    if (adjust != nullptr)
        adjust(*fx);
    StereoBlock out = in;
    fx->process(out.left.data(), out.right.data(), sideA, sideB, out.size());
    return out;
}

bool sameBlock(const StereoBlock& a, const StereoBlock& b)
{
    return sameBits(a.left, b.left) && sameBits(a.right, b.right);
}

} // namespace

TEST(DistortionFx, RunsTheStagesInOrder)
{
    constexpr int kFrames = 1024;
    const StereoBlock in(kFrames, 31);
    const std::vector<double> sideA = ramp(kFrames), sideB = ramp(kFrames);
    const StereoBlock chained = chainOutput(in, sideA.data(), sideB.data());

    auto byHand = [&](std::initializer_list<Stage> order) {
        LooseStages s;
        setAllActive(s.refs());
        StereoBlock b = in;
        runByHand(s, order, b, sideA.data(), sideB.data());
        return b;
    };
    EXPECT_TRUE(sameBlock(chained, byHand({kReducer, kCrusher, kGate, kCurve, kShaper})));
    // The signal tells these orders apart.
    EXPECT_FALSE(sameBlock(chained, byHand({kReducer, kCrusher, kCurve, kGate, kShaper})));
    EXPECT_FALSE(sameBlock(chained, byHand({kReducer, kCrusher, kGate, kShaper, kCurve})));
}

TEST(DistortionFx, SideBusesReachTheirOwnStage)
{
    constexpr int kFrames = 256;
    const StereoBlock in(kFrames, 32);
    const std::vector<double> ramped = ramp(kFrames), ones(kFrames, 1.0), halves(kFrames, 0.5);

    // With the distortion at amount 0, side bus A must have no effect. The shaper is still active,
    // so a bus wired to the wrong stage would change the output. The second pair checks bus B the
    // same way.
    auto noCurve = [](DistortionFx& fx) { fx.getDistortion().setAmount(0.0); };
    EXPECT_TRUE(sameBlock(chainOutput(in, ramped.data(), nullptr, noCurve), chainOutput(in, nullptr, nullptr, noCurve)));
    auto noShaper = [](DistortionFx& fx) { fx.getDynShaper().setAmount(0.0); };
    EXPECT_TRUE(sameBlock(chainOutput(in, nullptr, ramped.data(), noShaper), chainOutput(in, nullptr, nullptr, noShaper)));

    const StereoBlock plain = chainOutput(in, nullptr, nullptr);
    // An absent bus counts as 1.0 in every frame, while 0.5 has to change the result.
    EXPECT_TRUE(sameBlock(plain, chainOutput(in, ones.data(), nullptr)));
    EXPECT_FALSE(sameBlock(plain, chainOutput(in, halves.data(), nullptr)));
    EXPECT_FALSE(sameBlock(plain, chainOutput(in, nullptr, halves.data())));
}

TEST(DistortionFx, BlocksLongerThanTheBuffersEqualShorterCalls)
{
    const StereoBlock in(3000, 33);
    const std::vector<double> sideA = ramp(3000), sideB = ramp(3000);

    auto whole = makeChain();
    auto parts = makeChain();
    for (DistortionFx* fx : {whole.get(), parts.get()}) {
        setAllActive(stagesOf(*fx));
        fx->setBlockSize(256);
    }
    // The split points below assume this length: 3000 frames become 1024 + 1024 + 952. A block
    // size of 256 does not bring the buffers below 1024.
    ASSERT_EQ(whole->getSmpRateConverter().getBufferLength(), 1024);

    StereoBlock a = in;
    whole->process(a.left.data(), a.right.data(), sideA.data(), sideB.data(), 3000);
    StereoBlock b = in;
    for (int start : {0, 1024, 2048}) {
        const int n = std::min(1024, 3000 - start);
        // The side buses advance with the audio; otherwise each part would start the ramp again
        // from 0.
        parts->process(b.left.data() + start, b.right.data() + start, sideA.data() + start, sideB.data() + start, n);
    }
    EXPECT_TRUE(sameBlock(a, b));
    EXPECT_FALSE(sameBlock(a, in));
}

TEST(DistortionFx, ProcessAllocatesNothing)
{
    auto fx = makeChain();
    setAllActive(stagesOf(*fx));
    fx->setBlockSize(512);
    StereoBlock b(512, 34);
    const std::vector<double> sideA = ramp(512), sideB = ramp(512);

    AllocCounter::Scope scope;
    fx->process(b.left.data(), b.right.data(), sideA.data(), sideB.data(), 512);
    // No side buses this time, as that path must not allocate either.
    fx->process(b.left.data(), b.right.data(), nullptr, nullptr, 512);
    EXPECT_EQ(scope.stop(), 0u);
}

TEST(DistortionFx, NonFiniteSamplesLeaveTheNextBlockFinite)
{
    auto fx = makeChain();
    setAllActive(stagesOf(*fx));
    const std::vector<double> sideA = ramp(256), sideB = ramp(256);
    StereoBlock bad(256, 35);
    // Frame 255 is the last of the block, so a value held over from it would go straight into the
    // next one. Its neighbour would be frame 256, past the end, hence the wrap to 1.
    for (std::size_t i : {0u, 17u, 100u, 255u}) {
        bad.left[i] = kNaN;
        bad.right[i] = kInf;
        bad.left[i + 1 < 256 ? i + 1 : 1] = -kInf;
    }
    fx->process(bad.left.data(), bad.right.data(), sideA.data(), sideB.data(), 256);

    StereoBlock next(256, 36);
    fx->process(next.left.data(), next.right.data(), sideA.data(), sideB.data(), 256);
    for (std::size_t i = 0; i < 256; ++i)
        ASSERT_TRUE(std::isfinite(next.left[i]) && std::isfinite(next.right[i])) << i;
}
