#include "DistortionFx.h"

namespace Kraxwerke {

DistortionFx::DistortionFx(DistortionDataProvider& provider)
    : mDistortion(provider)
{
}

void DistortionFx::process(double* left, double* right, const double* sideA, const double* sideB, int count)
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
