/*
 * Runs one block of the stereo main bus through the effects and mixes the result with the dry
 * signal. The work is done in mEffectBus, a copy, so mainBus stays unchanged for the dry part of
 * the mix. A pending curve action is taken first, so the block already uses the new curve. The
 * effects then process the copy in place, one after another, and dry/wet and balance come last.
 */
#include "ZorbVexor.h"

#include <algorithm>

using namespace Kraxwerke;

void ZorbVexor::ProcessDistoFx(double** mainBus, int nFrames)
{
    mEffectBus.clear();
    std::copy_n(mainBus[0], nFrames, mEffectBus.channel(0));
    std::copy_n(mainBus[1], nFrames, mEffectBus.channel(1));

    // Served even while the chain is skipped, so the curve never waits.
    const int action = mPendingCurveAction.exchange(Types::kDistoCurveNone, std::memory_order_relaxed);
    if (action != Types::kDistoCurveNone)
        applyDistoCurveAction(static_cast<Types::eDistoCurveAction>(action));

    // The effect bus already holds the dry copy, so returning here passes the input on without mix
    // or balance.
    if (mBypassAmount >= kChainSkipThreshold)
        return;

    // A null side bus tells the chain there is no envelope for that stage.
    const double* sideA = mProgram.filterEnvToDistortion > 0.0 ? mSideBusA.channel(0) : nullptr;
    const double* sideB = mProgram.filterEnvToDynShaper > 0.0 ? mSideBusB.channel(0) : nullptr;

    double** fx = mEffectBus.channels();
    mFilterUnit.process(fx, nFrames);
    mRingModulator.process(fx, nFrames);
    mPhaser.process(fx, nFrames);
    mDistoFxUnit.getAudioChain().process(fx[0], fx[1], sideA, sideB, nFrames);
    mEqualizer.process(fx, nFrames);
    mDumpExpand.process(fx, nFrames);
    mOutputSaturator.process(fx, nFrames);
    mTempoDelay.process(fx, nFrames);

    const double* dryLeft = mainBus[0];
    const double* dryRight = mainBus[1];
    // Settled glides give every sample the same mix: a loop without them.
    if (mDryWetSmoother.isSettledFlushed(mProgram.dryWet) && mBalanceSmoother.isSettledFlushed(mProgram.outPan)) {
        const double w = mDryWetSmoother.value;
        const double p = mBalanceSmoother.value;
        for (int i = 0; i < nFrames; ++i) {
            fx[0][i] = dryLeft[i] * (1.0 - w) + fx[0][i] * w;
            fx[1][i] = dryRight[i] * (1.0 - w) + fx[1][i] * w;
        }
        // Balance only lowers one side: p = 0.25 halves the right channel, p = 0.75 halves the
        // left, and 0.5 leaves both as they are.
        if (p < 0.5)
            for (int i = 0; i < nFrames; ++i)
                fx[1][i] *= 2.0 * p;
        else
            for (int i = 0; i < nFrames; ++i)
                fx[0][i] *= 1.0 - 2.0 * (p - 0.5);
        return;
    }
    for (int i = 0; i < nFrames; ++i) {
        // Each smoother advances once per sample, and both channels share the value.
        const double w = mDryWetSmoother.nextFlushed(mProgram.dryWet);
        const double p = mBalanceSmoother.nextFlushed(mProgram.outPan);
        fx[0][i] = dryLeft[i] * (1.0 - w) + fx[0][i] * w;
        fx[1][i] = dryRight[i] * (1.0 - w) + fx[1][i] * w;
        if (p < 0.5)
            fx[1][i] *= 2.0 * p;
        else
            fx[0][i] *= 1.0 - 2.0 * (p - 0.5);
    }
}

void ZorbVexor::applyDistoCurveAction(Types::eDistoCurveAction action)
{
    // Applied once on the display chain and copied, so "Add Noise" leaves
    // both chains with the same curve.
    mDistoFxUnit.applyCurveAction(action);
    updateDistoCurveDisplay();
}
