/*
 * Mixes two filtered copies of a stereo block onto the input: a high-passed one that crossfades
 * with it and a band-passed, optionally saturated one that is added on top. The designs and their
 * parameter records are created together in init, and later changes of rate or frequency go
 * through the same records. setBlockSize must have made room for a block before process accepts
 * it.
 */
#include "HardcoreBass.h"

#include "DspConstants.h"
#include "FilterDesignUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kraxwerke {

namespace {

// Drive law of the band path. The floor is 1 / kDriveGain, so even the
// smallest drive leaves the atan stage at unity gain for small signals.
constexpr double kDriveScale = 4.44;
constexpr double kMinDrive = 0.1287001287001287;
constexpr double kDriveGain = 7.77;

} // namespace

HardcoreBass::HardcoreBass()
{
    init();
    setBlockSize(1024);
}

HardcoreBass::~HardcoreBass() = default;

// Keeps the current sample rate but returns both frequencies to their defaults, undoing earlier
// calls of the frequency setters.
void HardcoreBass::init()
{
    mHighPass = std::make_unique<HighPass>(kTransitionSamples);
    mBandPass = std::make_unique<BandPass>(kTransitionSamples);
    makeDesign(*mHighPass, mHighPassParams, kTransitionSamples,
               {{Dsp::idSampleRate, mSampleRate}, {Dsp::idOrder, 2}, {Dsp::idFrequency, kDefaultHighPassFrequency}});
    makeDesign(*mBandPass, mBandPassParams, kTransitionSamples,
               {{Dsp::idSampleRate, mSampleRate},
                {Dsp::idOrder, 2},
                {Dsp::idFrequency, kDefaultCenterFrequency},
                {Dsp::idBandwidthHz, kBandWidthHz}});
    mHighPassFrequency = kDefaultHighPassFrequency;
    mCenterFrequency = kDefaultCenterFrequency;
}

void HardcoreBass::setSampleRate(double rate)
{
    if (!isUsableSampleRate(rate))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    setDesignParam(*mHighPass, mHighPassParams, Dsp::idSampleRate, rate);
    setDesignParam(*mBandPass, mBandPassParams, Dsp::idSampleRate, rate);
}

void HardcoreBass::setBassHPFrequency(double x)
{
    // The clamp would let NaN through to the design, so it is refused first; infinities are
    // refused too and not clamped.
    if (!std::isfinite(x))
        return;
    // 0.5 gives 60 * 0.5 + 20 = 50 Hz, the default.
    mHighPassFrequency = 60.0 * std::clamp(x, 0.0, 1.0) + 20.0;
    setDesignParam(*mHighPass, mHighPassParams, Dsp::idFrequency, mHighPassFrequency);
}

void HardcoreBass::setBassCenterFrequency(double x)
{
    if (!std::isfinite(x))
        return;
    // 0.5 gives 100 * 0.5 + 100 = 150 Hz, the default.
    mCenterFrequency = 100.0 * std::clamp(x, 0.0, 1.0) + 100.0;
    setDesignParam(*mBandPass, mBandPassParams, Dsp::idFrequency, mCenterFrequency);
}

void HardcoreBass::setBlockSize(int n)
{
    if (n <= mBlockCapacity)
        return;
    growStereoBuffers(mHighPassed, n);
    growStereoBuffers(mBandPassed, n);
    mBlockCapacity = n;
}

void HardcoreBass::reset()
{
    mHighPass->reset();
    mBandPass->reset();
}

// The level of the dry signal left by the crossfade: amount 0 gives 0 dB, 0.5 about −6 dB, 1 minus
// infinity.
double HardcoreBass::getOldBassAmountDb() const { return 20.0 * std::log10(1.0 - mOldBassAmount); }

double HardcoreBass::getBassAmountdB() const { return 20.0 * std::log10(mBassAmount); }

void HardcoreBass::process(double** block, int n)
{
    if (canSkipBlock() || !block || !block[0] || !block[1] || n <= 0 || n > mBlockCapacity)
        return;
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    for (int c = 0; c < 2; ++c) {
        // The filters work in place, so they get copies; the mix still needs the dry input.
        std::memcpy(mHighPassed[c].data(), block[c], bytes);
        std::memcpy(mBandPassed[c].data(), block[c], bytes);
    }
    // The high-pass runs only above half the amount, though the mix below
    // takes it in from any amount above 0.
    if (mOldBassAmount > 0.5) {
        double* ch[2] = {mHighPassed[0].data(), mHighPassed[1].data()};
        mHighPass->process(n, ch);
    }
    if (mBassAmount > 0.0) {
        double* ch[2] = {mBandPassed[0].data(), mBandPassed[1].data()};
        mBandPass->process(n, ch);
        if (mDrive > 0.0) {
            // The floor holds up to a drive of about 0.029: 0.01 would give 0.0444 and becomes
            // 0.1287, so an input of 1 leaves at 1. A drive of 1 gives a factor of about 34.5, and
            // the clamp cuts most of the curve off.
            const double drive = std::max(kDriveScale * mDrive, kMinDrive);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i) {
                    double& v = mBandPassed[c][i];
                    v = std::clamp(std::atan(v) / kQuarterPi * drive * kDriveGain, -1.0, 1.0);
                }
        }
    }
    const double o = mOldBassAmount, b = mBassAmount;
    for (int i = 0; i < n; ++i) {
        // Read once per frame and advanced after both channels, so left and right get the same
        // fade.
        const double f = mFade;
        for (int c = 0; c < 2; ++c) {
            double out = block[c][i];
            // With o = 0.8 and a fade of 0.5 the result is 0.6 dry plus 0.4 high-passed.
            if (o > 0.0)
                out = (1.0 - o * f) * out + o * f * mHighPassed[c][i];
            if (b > 0.0)
                out += b * f * mBandPassed[c][i];
            block[c][i] = out;
        }
        advanceFade();
    }
}

} // namespace Kraxwerke
