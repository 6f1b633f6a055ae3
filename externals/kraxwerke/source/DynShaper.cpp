#include "DynShaper.h"

#include "DspConstants.h"
#include "SelectorIndex.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

constexpr const char* kTypeTexts[] = {"Sine", "Triangle", "Pulse"};
constexpr const char* kModeTexts[] = {"Shaper", "Sat.Shaper", "Boost Shaper", "Boost+Sat.Shaper"};

constexpr int kApplyPositiveOnly = 1;
constexpr int kApplyNegativeOnly = 2;

template <std::size_t N>
const char* textOrFirst(const char* const (&texts)[N], int index)
{
    return (index >= 0 && index < static_cast<int>(N)) ? texts[index] : texts[0];
}

bool isBoostMode(int mode)
{
    return mode == kDynShaperBoost || mode == kDynShaperBoostSaturated;
}

bool isSaturatedMode(int mode)
{
    return mode == kDynShaperSaturated || mode == kDynShaperBoostSaturated;
}

} // namespace

void DynShaper::setSampleRate(double rate)
{
    AudioProcessingUnit::setSampleRate(rate);
}

double DynShaper::setAmount(double x)
{
    // A NaN amount would leave the smoother NaN for good.
    if (std::isfinite(x))
        mAmount = x * x;
    return mAmount;
}

int DynShaper::setType(double x)
{
    return storeSelector(x, 2.0, mType);
}

int DynShaper::setMode(double x)
{
    return storeSelector(x, 3.0, mMode);
}

int DynShaper::setApplyMode(double x)
{
    return storeSelector(x, 2.0, mApplyMode);
}

const char* DynShaper::getShaperText() const
{
    return textOrFirst(kTypeTexts, mType);
}

const char* DynShaper::getModeText() const
{
    return textOrFirst(kModeTexts, mMode);
}

double DynShaper::shapeSample(const Shape& s, double x, double u)
{
    if (u == 0.0 || s.width == 0.0)
        return x;
    if (x < 0.0 && s.applyMode == kApplyPositiveOnly)
        return x;
    if (x >= 0.0 && s.applyMode == kApplyNegativeOnly)
        return x;

    // The band is open at both ends and slides from (1 - width, 1) at u = 0
    // down to (0, width) at u = 1.
    const double h = s.width / 2.0;
    const double c = h + (1.0 - u) * (1.0 - 2.0 * h);
    const double a = std::fabs(x);
    // Outside the band (NaN included) the position is 0, where every shape
    // is 0 and nothing is added.
    if (!(a > c - h && a < c + h))
        return x;
    const double m = (a - (c - h)) / s.width;

    double f = 0.0;
    switch (s.type) {
    case kDynShaperSine: f = std::sin(m * kPi); break;
    case kDynShaperTriangle: f = m < 0.5 ? 2.0 * m : 2.0 - 2.0 * m; break;
    case kDynShaperPulse: f = (m > 0.0 && m < 0.5) ? 1.0 : 0.0; break;
    default: break;
    }

    double e = u * kShapeGain * f;
    if (s.invert)
        e = -e;
    // Only the upper side is limited: an inverted bump stays as it is.
    if (isSaturatedMode(s.mode))
        e = std::min(1.0, kMaxShapeSat * u * e);
    const double sign = x < 0.0 ? -1.0 : 1.0;
    return (a + e) * sign;
}

void DynShaper::process(double* left, double* right, const double* modulation, int count)
{
    if (canSkipBlock())
        return;
    if (mAmount == 0.0 || count <= 0 || left == nullptr || right == nullptr)
        return;

    const Shape s = shape();
    const bool boost = isBoostMode(mMode);
    // A local copy: the stores to the sample buffers would otherwise make
    // the compiler reload the member on every frame.
    OnePoleSmoother smoother = mSmoother;
    for (int i = 0; i < count; ++i) {
        // The bypass fade scales the depth instead of mixing with the input.
        double u = smoother.next(mAmount) * mFade;
        if (modulation != nullptr)
            u *= std::isfinite(modulation[i]) ? modulation[i] : 0.0;
        if (boost) {
            // A depth below 1/5 lowers the level; 0 silences the frame.
            const double gain = kMaxBoostGain * u;
            left[i] = std::clamp(left[i] * gain, -1.0, 1.0);
            right[i] = std::clamp(right[i] * gain, -1.0, 1.0);
        }
        left[i] = shapeSample(s, left[i], u);
        right[i] = shapeSample(s, right[i], u);
        advanceFade();
    }
    mSmoother = smoother;
}

void DynShaper::updateGUIData(double* curveValues, int curveCount, double* waveValues, int waveCount) const
{
    const Shape s = shape();
    if (curveValues != nullptr) {
        for (int i = 0; i < curveCount; ++i) {
            // Never reaches +1: the last point is 1 - 2/curveCount.
            const double x = (static_cast<double>(i) / curveCount - 0.5) * 2.0;
            curveValues[i] = shapeSample(s, x, mAmount);
        }
    }
    if (waveValues != nullptr) {
        for (int i = 0; i < waveCount; ++i)
            waveValues[i] = shapeSample(s, std::sin(kTwoPi * i / waveCount), mAmount);
    }
}

} // namespace Kraxwerke
