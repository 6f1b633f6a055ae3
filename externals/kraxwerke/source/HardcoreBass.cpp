#include "HardcoreBass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kraxwerke {

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
// Drive law of the band path. The floor is 1 / kDriveGain, so even the
// smallest drive leaves the atan stage at unity gain for small signals.
constexpr double kDriveScale = 4.44;
constexpr double kMinDrive = 0.1287001287001287;
constexpr double kDriveGain = 7.77;

template <class Design>
void setById(const Design& filter, Dsp::Params& params, int id, double value)
{
    const int index = filter.findParamId(id);
    if (index >= 0)
        params[index] = value;
}

} // namespace

HardcoreBass::HardcoreBass()
{
    init();
    setBlockSize(1024);
}

HardcoreBass::~HardcoreBass() = default;

void HardcoreBass::init()
{
    mHighPass = std::make_unique<HighPass>(kTransitionSamples);
    mBandPass = std::make_unique<BandPass>(kTransitionSamples);

    mHighPassParams = mHighPass->getDefaultParams();
    setById(*mHighPass, mHighPassParams, Dsp::idSampleRate, mSampleRate);
    setById(*mHighPass, mHighPassParams, Dsp::idOrder, 2);
    setById(*mHighPass, mHighPassParams, Dsp::idFrequency, kDefaultHighPassFrequency);

    mBandPassParams = mBandPass->getDefaultParams();
    setById(*mBandPass, mBandPassParams, Dsp::idSampleRate, mSampleRate);
    setById(*mBandPass, mBandPassParams, Dsp::idOrder, 2);
    setById(*mBandPass, mBandPassParams, Dsp::idFrequency, kDefaultCenterFrequency);
    setById(*mBandPass, mBandPassParams, Dsp::idBandwidthHz, kBandWidthHz);

    mHighPassFrequency = kDefaultHighPassFrequency;
    mCenterFrequency = kDefaultCenterFrequency;
    mHighPass->setParams(mHighPassParams);
    mBandPass->setParams(mBandPassParams);
    mHighPass->reset();
    mBandPass->reset();
}

void HardcoreBass::setSampleRate(double rate)
{
    if (!(std::isfinite(rate) && rate > 0.0))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    setById(*mHighPass, mHighPassParams, Dsp::idSampleRate, rate);
    setById(*mBandPass, mBandPassParams, Dsp::idSampleRate, rate);
    mHighPass->setParams(mHighPassParams);
    mBandPass->setParams(mBandPassParams);
}

void HardcoreBass::setBassHPFrequency(double x)
{
    if (!std::isfinite(x))
        return;
    mHighPassFrequency = 60.0 * std::clamp(x, 0.0, 1.0) + 20.0;
    setById(*mHighPass, mHighPassParams, Dsp::idFrequency, mHighPassFrequency);
    mHighPass->setParams(mHighPassParams);
}

void HardcoreBass::setBassCenterFrequency(double x)
{
    if (!std::isfinite(x))
        return;
    mCenterFrequency = 100.0 * std::clamp(x, 0.0, 1.0) + 100.0;
    setById(*mBandPass, mBandPassParams, Dsp::idFrequency, mCenterFrequency);
    mBandPass->setParams(mBandPassParams);
}

void HardcoreBass::setBlockSize(int n)
{
    if (n <= mBlockCapacity)
        return;
    for (int c = 0; c < 2; ++c) {
        mHighPassed[c].assign(static_cast<std::size_t>(n), 0.0);
        mBandPassed[c].assign(static_cast<std::size_t>(n), 0.0);
    }
    mBlockCapacity = n;
}

void HardcoreBass::reset()
{
    mHighPass->reset();
    mBandPass->reset();
}

double HardcoreBass::getOldBassAmountDb() const { return 20.0 * std::log10(1.0 - mOldBassAmount); }

double HardcoreBass::getBassAmountdB() const { return 20.0 * std::log10(mBassAmount); }

void HardcoreBass::process(double** block, int n)
{
    if (canSkipBlock() || !block || !block[0] || !block[1] || n <= 0 || n > mBlockCapacity)
        return;
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    for (int c = 0; c < 2; ++c) {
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
        const double f = mFade;
        for (int c = 0; c < 2; ++c) {
            double out = block[c][i];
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
