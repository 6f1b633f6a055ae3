/*
 * Runs the effect chain on a synthetic stereo bus and judges the result by the effect bus and by
 * the state left in the units and smoothers. Most tests call processDistoFx directly; the last
 * goes through the whole block entry, with blocks of one sample. Smoothers carry state from block
 * to block, so a test first puts them at the value it needs and then edits the record they follow.
 * The reference for the wet signal is a second plug-in, started alike, whose units are called one
 * by one on the same input.
 */
#include "SameBits.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

constexpr int kBlock = 64;
constexpr double kRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;

// A synthetic main bus: two sines, so the units have something to change.
struct MainBus {
    // The vectors must stay declared before channels, which takes their data pointers during
    // initialisation. A copied MainBus would still point at the buffers of the one it was copied
    // from.
    std::vector<double> left = std::vector<double>(kBlock), right = std::vector<double>(kBlock);
    double* channels[2] = {left.data(), right.data()};
    long sample = 0;
    void next()
    {
        // The sample count runs on across blocks, so the sines continue without a jump: the second
        // block begins at sample 64, not at 0.
        for (int i = 0; i < kBlock; ++i, ++sample) {
            left[i] = 0.5 * std::sin(kTwoPi * 110.0 * sample / kRate);
            right[i] = 0.4 * std::sin(kTwoPi * 165.0 * sample / kRate);
        }
    }
};

// Sets the amounts on the units themselves, not through the record. Two calls have to give
// plug-ins in equal states, because the bit comparison with the twin rests on it.
std::unique_ptr<ZorbVexor> started()
{
    auto plug = Access::make();
    Access::start(*plug, kRate, kBlock);
    // Units that change the signal audibly; the rest keep their construction settings.
    Access::ringModulator(*plug).setAmount(1.0);
    Access::phaser(*plug).setDepth(1.0);
    Access::phaser(*plug).setRate(0.5);
    Access::outputSaturator(*plug).setAmount(1.0);
    return plug;
}

// The chain's units over a copy of the bus, in the chain's order, as a
// reference for a twin.
std::vector<double> unitsAlone(ZorbVexor& plug, const MainBus& bus, std::vector<double>& right)
{
    // Works on copies, so the bus stays as the dry reference. The units keep state: call this once
    // per block on the twin, or its phase and delay lines drift from the chain's.
    std::vector<double> left = bus.left;
    right = bus.right;
    double* ch[2] = {left.data(), right.data()};
    Access::filterUnit(plug).process(ch, kBlock);
    Access::ringModulator(plug).process(ch, kBlock);
    Access::phaser(plug).process(ch, kBlock);
    Access::distoFxUnit(plug).getAudioChain().process(ch[0], ch[1], nullptr, nullptr, kBlock);
    Access::equalizer(plug).process(ch, kBlock);
    Access::dumpExpand(plug).process(ch, kBlock);
    Access::outputSaturator(plug).process(ch, kBlock);
    Access::tempoDelay(plug).process(ch, kBlock);
    return left;
}

} // namespace

TEST(PlugFxChain, FullyWetIsTheUnitsOutput)
{
    auto chain = started();
    auto twin = started();
    // Both plug-ins are treated alike. A smoother still gliding would mix in some of the dry
    // signal or shift the balance, and the bits would no longer match the bare units.
    for (ZorbVexor* p : {chain.get(), twin.get()}) {
        // Settled at the record's 1.0 and centre.
        Access::dryWetSmoother(*p).value = 1.0;
        Access::balanceSmoother(*p).value = 0.5;
    }
    MainBus bus;
    for (int b = 0; b < 20; ++b) {
        bus.next();
        Access::processDistoFx(*chain, bus.channels, kBlock);
        std::vector<double> right;
        // The twin reads the bus after the chain has run, so a match also needs processDistoFx to
        // leave the main bus unchanged.
        const std::vector<double> left = unitsAlone(*twin, bus, right);
        ASSERT_TRUE(sameBits(Access::effectBus(*chain).channel(0), left.data(), kBlock)) << b;
        ASSERT_TRUE(sameBits(Access::effectBus(*chain).channel(1), right.data(), kBlock)) << b;
    }
    // Without this check the test would also pass if the chain and the twin both handed the input
    // through.
    EXPECT_FALSE(sameBits(bus.left.data(), Access::effectBus(*chain).channel(0), kBlock)) << "the units act";
}

TEST(PlugFxChain, FullyDryConvergesToTheMainBusWhileUnitsRun)
{
    auto plug = started();
    // Starts fully wet with the record fully dry, so the mix has to travel the whole way from 1.0
    // to 0.0.
    Access::dryWetSmoother(*plug).value = 1.0;
    Access::edit(*plug, [](KXSynthProgram& p) { p.dryWet = 0.0; });
    MainBus bus;
    const double phaseBefore = Access::phaser(*plug).getLfoPhase();
    // Two seconds of sound: 88200 / 64 = 1378.125, cut to 1378 blocks.
    const int blocks = static_cast<int>(2.0 * kRate / kBlock);
    for (int b = 0; b < blocks; ++b) {
        bus.next();
        Access::processDistoFx(*plug, bus.channels, kBlock);
    }
    // The dry output can't show whether the units ran, so the phaser's LFO serves as the witness.
    EXPECT_NE(Access::phaser(*plug).getLfoPhase(), phaseBefore) << "the units kept running";
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_NEAR(Access::effectBus(*plug).channel(0)[i], bus.left[i], 1e-12);
        EXPECT_NEAR(Access::effectBus(*plug).channel(1)[i], bus.right[i], 1e-12);
    }
}

TEST(PlugFxChain, BalanceZeroSilencesTheRightChannel)
{
    auto plug = started();
    Access::edit(*plug, [](KXSynthProgram& p) { p.outPan = 0.0; });
    // The record alone isn't enough: the smoother would glide to 0.0 and leave sound in the first
    // samples, while the test wants exact zeros from sample 0.
    Access::balanceSmoother(*plug).value = 0.0;
    MainBus bus;
    bus.next();
    Access::processDistoFx(*plug, bus.channels, kBlock);
    for (int i = 0; i < kBlock; ++i)
        EXPECT_EQ(Access::effectBus(*plug).channel(1)[i], 0.0) << i;
    // Looks mid-block because the left sine starts at exactly 0.0 in sample 0.
    EXPECT_NE(Access::effectBus(*plug).channel(0)[kBlock / 2], 0.0);
}

TEST(PlugFxChain, PendingCurveActionIsServedWhileTheChainIsSkipped)
{
    auto plug = started();
    Access::setBypassAmount(*plug, 1.0);
    // The dry/wet smoother shows whether the chain ran. After a start it isn't at its target yet,
    // as the last test confirms by seeing it move in the first block that runs.
    const double dryWet = Access::dryWetSmoother(*plug).value;
    Access::pendingCurveAction(*plug).store(Types::kDistoCurveReset);
    MainBus bus;
    bus.next();
    Access::processDistoFx(*plug, bus.channels, kBlock);
    EXPECT_EQ(Access::pendingCurveAction(*plug).load(), Types::kDistoCurveNone);
    EXPECT_EQ(Access::dryWetSmoother(*plug).value, dryWet) << "skipped";
    EXPECT_TRUE(sameBits(Access::effectBus(*plug).channel(0), bus.left.data(), kBlock)) << "unprocessed";
    // Both chains hold the straight line.
    for (DistortionFx* chain : {&Access::distoFxUnit(*plug).getDisplayChain(), &Access::distoFxUnit(*plug).getAudioChain()}) {
        const double* lut = chain->getDistortion().getLutData();
        ASSERT_NE(lut, nullptr);
        EXPECT_DOUBLE_EQ(lut[0], -1.0);
        EXPECT_DOUBLE_EQ(lut[511], 1.0);
        // The straight line over indices 0 to 511 is -1 + 2 * i / 511, so index 128 gives about
        // -0.499.
        EXPECT_NEAR(lut[128], -1.0 + 2.0 * 128 / 511.0, 1e-12);
    }
}

TEST(PlugFxChain, ChainResumesTheBlockAfterOneSampleOfNoBypass)
{
    auto plug = Access::make();
    // With a block size of 1, one block moves the bypass by one sample, so the skip decision can
    // be watched step by step.
    Access::start(*plug, kRate, 1);
    // Smoother and amount are both set to full bypass, while the record isn't edited to ask for
    // it, so the amount starts to fall in the first block.
    Access::bypassSmoother(*plug).value = 1.0;
    Access::setBypassAmount(*plug, 1.0);
    std::vector<double> left(1), right(1);
    double* out[2] = {left.data(), right.data()};
    const double dryWet = Access::dryWetSmoother(*plug).value;
    plug->LockMutexAndProcessDoubleReplacing(nullptr, out, 1);
    EXPECT_EQ(Access::dryWetSmoother(*plug).value, dryWet) << "still skipped in the first block";
    // The first block was skipped on the amount it started with; the lower amount it leaves behind
    // takes effect in the second.
    EXPECT_LT(Access::bypassAmount(*plug), ZorbVexor::kChainSkipThreshold);
    plug->LockMutexAndProcessDoubleReplacing(nullptr, out, 1);
    EXPECT_NE(Access::dryWetSmoother(*plug).value, dryWet) << "running in the next";
}
