/*
 * Shapes a stereo block in place: a curve is applied to a scratch copy, scaled by the smoothed
 * amount and factor, clamped to -1..1 and, at low amounts, blended with the untouched input.
 * process() decides whether that work is needed and hands a constant block to restingOutput(),
 * which runs a single sample through the same shape(). setBlockSize() must have made room for the
 * longest block, as longer ones pass through unchanged.
 */
#include "Saturator.h"

#include "DistortionDataProvider.h"
#include "RestCheck.h"
#include "StereoPair.h"
#include "UnitSetting.h"

#include <algorithm>

namespace Kraxwerke {

Saturator::Saturator(Types::eSaturatorType type)
    : mType(type), mScratchLeft(kInitialBlockSize, 0.0), mScratchRight(kInitialBlockSize, 0.0)
{
}

void Saturator::init(const DistortionDataProvider& provider)
{
    const DistoData* source = nullptr;
    if (mType == Types::kOutputSaturation)
        source = &provider.OutputSaturation;
    else if (mType == Types::kFuzzyFilterDrive)
        source = &provider.FuzzyFilterDrive;

    // If this fails, as for a type with no table above, the curve keeps its points and the rest of
    // the setup still runs.
    if (source != nullptr && source->data != nullptr && source->length == kCurvePoints &&
        mCurve.getPointCount() == kCurvePoints) {
        std::transform(source->data.get(), source->data.get() + kCurvePoints, mCurve.primary(),
                       cleanCurveValue);
    }

    mCurve.interpolation = 1;
    mDryWetThreshold = kDryWetThreshold;
    mReciprocalThreshold = 1.0 / kDryWetThreshold;
    // Only the coefficient is replaced. The current value is handed on, so a glide continues from
    // where it stood.
    mAmountSmoother = OnePoleSmoother::withCoefficient(kInitSmoothing, mAmountSmoother.value);
    mFactorSmoother = OnePoleSmoother::withCoefficient(kInitSmoothing, mFactorSmoother.value);
}

void Saturator::setDryWetThreshold(double threshold)
{
    if (!holdSetting(threshold, 0.0, 1.0, mDryWetThreshold))
        return;
    // A threshold of 0 turns the dry blend off, so the reciprocal is then just a placeholder that
    // avoids dividing by zero.
    mReciprocalThreshold = mDryWetThreshold > 0.0 ? 1.0 / mDryWetThreshold : 0.0;
}

// The argument is ignored. shape() glides to the factor set here instead of jumping.
void Saturator::setMode(double)
{
    mMode = 1;
    mSaturationFactor = kStdSaturationFactor;
}

void Saturator::setBlockSize(int frames)
{
    // The buffers never shrink, so a smaller size keeps the larger capacity.
    if (frames > getBlockCapacity()) {
        mScratchLeft.resize(static_cast<std::size_t>(frames));
        mScratchRight.resize(static_cast<std::size_t>(frames));
    }
    std::fill(mScratchLeft.begin(), mScratchLeft.end(), 0.0);
    std::fill(mScratchRight.begin(), mScratchRight.end(), 0.0);
}

void Saturator::setAmount(double amount)
{
    holdSetting(amount, 0.0, 1.0, mAmount);
}

void Saturator::process(double** block, int frames)
{
    // Tests the target, not the smoothed value: at 0 the block is left as it is at once, and the
    // smoothers hold their values until the amount rises again.
    if (mAmount == 0.0)
        return;
    if (!hasBothChannels(block) || frames <= 0 || frames > getBlockCapacity())
        return;
    // Constant input alone is not enough. While a smoother still moves, restingOutput() declines
    // and the full path runs, which also advances the glide.
    if (mSkipAtRest && isConstantStereoBlock(block, frames)) {
        const double in[2] = {block[0][0], block[1][0]};
        double out[2];
        if (restingOutput(in, out)) {
            fillStereo(block, out, frames);
            ++mRestBlocks;
            return;
        }
    }
    shape(block, frames);
}

bool Saturator::restingOutput(const double* in, double* out)
{
    if (mAmount == 0.0) {
        out[0] = in[0];
        out[1] = in[1];
        return true;
    }
    // An unsettled amount or factor would change the output from sample to sample, so one value
    // could not stand for the block.
    if (!mAmountSmoother.isSettled(mAmount) || !mFactorSmoother.isSettled(mSaturationFactor))
        return false;
    // Settled, one sample of the full path changes nothing but its output.
    double left = in[0];
    double right = in[1];
    double* one[2] = {&left, &right};
    shape(one, 1);
    out[0] = left;
    out[1] = right;
    return true;
}

void Saturator::shape(double** block, int frames)
{
    double* const inLeft = block[0];
    double* const inRight = block[1];
    double* const curveLeft = mScratchLeft.data();
    double* const curveRight = mScratchRight.data();
    // The curve overwrites its buffers, while the dry share below still needs the original input.
    std::copy(inLeft, inLeft + frames, curveLeft);
    std::copy(inRight, inRight + frames, curveRight);
    mCurve.process(curveLeft, curveRight, frames);

    for (int s = 0; s < frames; ++s) {
        const double amount = mAmountSmoother.next(mAmount);
        const double factor = mFactorSmoother.next(mSaturationFactor);
        const double gain = factor * amount;
        double left = std::clamp(curveLeft[s] * gain, -1.0, 1.0);
        double right = std::clamp(curveRight[s] * gain, -1.0, 1.0);
        // The dry share uses the raw input, so it fades the effect in.
        if (amount < mDryWetThreshold) {
            // Rises from 0 to 1 as the amount nears the threshold, so the blend meets the fully
            // wet path without a step. With a threshold of 0.2, an amount of 0.05 gives a quarter
            // wet.
            const double wet = amount * mReciprocalThreshold;
            left = wet * left + (1.0 - wet) * inLeft[s];
            right = wet * right + (1.0 - wet) * inRight[s];
        }
        inLeft[s] = left;
        inRight[s] = right;
    }
}

} // namespace Kraxwerke
