#include "DistortionFx.h"

#include "RestCheck.h"

#include <algorithm>

namespace Kraxwerke {

DistortionFx::DistortionFx(DistortionDataProvider& provider)
    : mDistortion(provider)
{
}

namespace {

bool isConstantOrAbsent(const double* side, int count)
{
    return side == nullptr || isConstantBlock(side, count);
}

} // namespace

void DistortionFx::process(double* left, double* right, const double* sideA, const double* sideB, int count)
{
    // Every stage is memoryless but for its glides: settled, each sample of
    // a constant block comes out the same.
    if (mSkipAtRest && count > 1 && left != nullptr && right != nullptr && isSettled() &&
        isConstantBlock(left, count) && isConstantBlock(right, count) && isConstantOrAbsent(sideA, count) &&
        isConstantOrAbsent(sideB, count)) {
        runStages(left, right, sideA, sideB, 1);
        std::fill(left + 1, left + count, left[0]);
        std::fill(right + 1, right + count, right[0]);
        ++mRestBlocks;
        return;
    }
    runStages(left, right, sideA, sideB, count);
}

bool DistortionFx::isSettled() const
{
    return mNoiseGate.isSettled() && mDistortion.isSettled() && mDynShaper.isSettled();
}

void DistortionFx::runStages(double* left, double* right, const double* sideA, const double* sideB, int count)
{
    double* block[2] = {left, right};
    mSmpRateConverter.process(left, right, count);
    mBitCrasher.process(block, count);
    // The gate works on the crushed signal, so the curve and the shaper see
    // the gated one.
    mNoiseGate.process(block, block, count);
    mDistortion.distort(left, right, sideA, count);
    mDynShaper.process(left, right, sideB, count);
}

void DistortionFx::setSampleRate(double rate)
{
    mDistortion.setSampleRate(rate);
    mDynShaper.setSampleRate(rate);
    mSmpRateConverter.setSampleRate(rate);
}

void DistortionFx::setBlockSize(int frames)
{
    mDistortion.setBlockSize(frames);
    mSmpRateConverter.setBlockSize(frames);
}

void DistortionFx::setBypass(bool bypass)
{
    // The curve and the crusher switch at once; the shaper fades its depth,
    // and the reducer reads only the flag, so it switches at once too.
    mDistortion.setBypass(bypass);
    mBitCrasher.setBypass(bypass);
    mDynShaper.setBypass(bypass);
    mSmpRateConverter.setBypass(bypass);
}

void DistortionFx::init()
{
    mDistortion.init();
}

} // namespace Kraxwerke
