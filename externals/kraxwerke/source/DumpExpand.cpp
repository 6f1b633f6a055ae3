/*
 * Splits one amount into two cutoffs and runs stereo blocks through the low-pass, then the
 * high-pass. setDumpExpand goes through setCutoff, which updates each design and its parameter
 * copy together. process keeps the input in mDry, filters a copy in mWet and hands both to
 * writeFadedBlock. For the display, activeFilter picks which of the two filters the frequency and
 * response are read from.
 */
#include "DumpExpand.h"

#include "FilterDesignUnit.h"
#include "StereoPair.h"
#include "UnitSetting.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

DumpExpand::DumpExpand()
{
    init();
    setBlockSize(kInitialBlockSize);
    setDumpExpand(kNeutralAmount);
}

void DumpExpand::init()
{
    // Only order and cutoff are given, so a later call also puts the sample rate back to the
    // design's default until setSampleRate runs again.
    makeDesign(mHighPass, mHighPassParams, kTransitionSamples,
               {{Dsp::idOrder, kOrder}, {Dsp::idFrequency, kMinCutoffHz}});
    makeDesign(mLowPass, mLowPassParams, kTransitionSamples,
               {{Dsp::idOrder, kOrder}, {Dsp::idFrequency, kMaxCutoffHz}});
}

void DumpExpand::setCutoff(Dsp::Filter& design, Dsp::Params& params, double control)
{
    double hz = designNativeValue(design, Dsp::idFrequency, control);
    // At 44100 Hz half the rate is 22050, so the 21000 limit still lies below it.
    if (mSampleRate <= kLimitedRateHz)
        hz = std::clamp(hz, kMinCutoffHz, kMaxCutoffHz);
    setDesignParam(design, params, Dsp::idFrequency, hz);
}

void DumpExpand::setDumpExpand(double amount)
{
    if (!holdSetting(amount, 0.0, 1.0, mAmount))
        return;
    // Each filter gets one half of the knob's travel, while the clamp parks the other at its open
    // end. An amount of 0.25 gives controls 0 and 0.5, and 0.75 gives 0.5 and 1.
    setCutoff(mHighPass, mHighPassParams, std::clamp(2.0 * mAmount - 1.0, 0.0, 1.0));
    setCutoff(mLowPass, mLowPassParams, std::clamp(2.0 * mAmount, 0.0, 1.0));
}

void DumpExpand::setSampleRate(double rate)
{
    if (!isUsableSampleRate(rate))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    // The designs hold cutoffs above half the rate to a safe edge themselves.
    setDesignParam(mHighPass, mHighPassParams, Dsp::idSampleRate, rate);
    setDesignParam(mLowPass, mLowPassParams, Dsp::idSampleRate, rate);
}

void DumpExpand::setBlockSize(int n)
{
    growStereoBuffers(mDry, n);
    growStereoBuffers(mWet, n);
}

void DumpExpand::reset()
{
    mHighPass.reset();
    mLowPass.reset();
}

void DumpExpand::setGlidePath(Dsp::GlidePath path)
{
    mLowPass.setGlidePath(path);
    mHighPass.setGlidePath(path);
}

void DumpExpand::process(double** channels, int n)
{
    if (n <= 0 || !hasBothChannels(channels) || canSkipBlock() || n > int(mWet[0].size()))
        return;
    // The shortcut has to wait for a fade to end, because restDesigns writes the filtered value
    // straight over the block with no dry part.
    if (mSkipAtRest && !isFading() && restDesigns(channels, n, {&mLowPass, &mHighPass})) {
        ++mRestBlocks;
        return;
    }
    double* dry[2] = {mDry[0].data(), mDry[1].data()};
    double* wet[2] = {mWet[0].data(), mWet[1].data()};
    std::copy_n(channels[0], n, dry[0]);
    std::copy_n(channels[1], n, dry[1]);
    runDesigns(channels, wet, n, {&mLowPass, &mHighPass});
    writeFadedBlock(channels, dry, wet, n);
}

const Dsp::Filter& DumpExpand::activeFilter() const
{
    if (mAmount >= kNeutralAmount)
        return mHighPass;
    return mLowPass;
}

double DumpExpand::getDumpExpandFreq() const
{
    const Dsp::Filter& f = activeFilter();
    return f.getParams()[f.findParamId(Dsp::idFrequency)];
}

double DumpExpand::getDumpExpandFreqResponse(double frequency) const
{
    return std::abs(activeFilter().response(frequency));
}

double DumpExpand::updateGUIData(double* points, int n) const
{
    if (points == nullptr || n <= 0)
        return mAmount;
    for (int i = 0; i < n; ++i) {
        const double x = double(i) / n;
        // The square crowds the points towards low frequencies: with n = 100, point 50 lies at
        // 0.125 of the rate, or 5512.5 Hz at 44100.
        points[i] = getDumpExpandFreqResponse(0.5 * x * x);
    }
    // Expanded, the curve ends on the pass band whatever the high-pass does.
    if (mAmount > kNeutralAmount)
        points[n - 1] = 1.0;
    return mAmount;
}

double DumpExpand::getLowPassCutoff() const
{
    return mLowPassParams[mLowPass.findParamId(Dsp::idFrequency)];
}

double DumpExpand::getHighPassCutoff() const
{
    return mHighPassParams[mHighPass.findParamId(Dsp::idFrequency)];
}

} // namespace Kraxwerke
