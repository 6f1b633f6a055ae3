/*
 * Turns the envelope's settings into the multiplier and offset per segment that step() applies to
 * each sample, and draws a preview curve from the same settings. Each setter stores its value and
 * at once recomputes what depends on it, so stepping needs no exp or log. The running stage and
 * output are left alone, so a change takes hold in the middle of a segment.
 */
#include "ADSR.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kraxwerke {

ADSR::ADSR(std::string name) : mName(std::move(name))
{
    setShape(kDefaultShape);
}

double ADSR::calcCoef(double lengthInSamples, double ratio)
{
    // With coefficient 0 the next step lands on the segment's base, past the end point, and step()
    // clamps it there.
    if (lengthInSamples <= 0.0)
        return 0.0;
    // The distance to the aim shrinks from 1 + ratio to ratio over the length: ratio 0.54 and 100
    // samples give exp(-ln(1.54 / 0.54) / 100) = 0.9896.
    return std::exp(-std::log((1.0 + ratio) / ratio) / lengthInSamples);
}

void ADSR::updateAttack()
{
    mAttackLength = mAttackFraction * mDuration * mSampleRate;
    mAttackCoef = calcCoef(mAttackLength, mTargetRatioA);
    // Repeated steps converge on 1 + ratio, so the output crosses 1 instead of creeping toward it
    // forever.
    mAttackBase = (1.0 + mTargetRatioA) * (1.0 - mAttackCoef);
}

void ADSR::updateDecay()
{
    mDecayLength = mDecayFraction * mDuration * mSampleRate;
    mDecayCoef = calcCoef(mDecayLength, mTargetRatioDR);
    // The length holds for a fall from 1 to 0; a higher sustain is reached sooner.
    mDecayBase = (mSustain - mTargetRatioDR) * (1.0 - mDecayCoef);
}

void ADSR::updateRelease()
{
    mReleaseLength = mReleaseFraction * mDuration * mSampleRate;
    mReleaseCoef = calcCoef(mReleaseLength, mTargetRatioDR);
    mReleaseBase = -mTargetRatioDR * (1.0 - mReleaseCoef);
}

void ADSR::updateAll()
{
    updateAttack();
    updateDecay();
    updateRelease();
}

void ADSR::setAttack(double fraction)
{
    mAttackFraction = fraction;
    updateAttack();
}

void ADSR::setDecay(double fraction)
{
    mDecayFraction = fraction;
    updateDecay();
}

void ADSR::setRelease(double fraction)
{
    mReleaseFraction = fraction;
    updateRelease();
}

void ADSR::setSustain(double level)
{
    mSustain = level;
    updateDecay();
    updateRelease();
}

void ADSR::setDuration(double value)
{
    // Both branches meet at the threshold: 5.0 * 0.001 = 0.005 s.
    mDuration = value < kMinDuration ? 0.005 : kMaxDuration * value;
    updateAll();
}

void ADSR::setShape(double shape)
{
    mShape = shape;
    const double cubed = shape * shape * shape;
    // Shape 0.3 cubes to 0.027, giving ratios of about 0.108 here and 0.54 for the attack; larger
    // ratios make straighter segments.
    mTargetRatioDR = std::max(kMaxRatioDR * cubed + kMinRatio, kRatioLowLimit);
    mTargetRatioA = std::max(kMaxRatioA * cubed + kMinRatio, kRatioLowLimit);
    updateAll();
}

void ADSR::setTargetRatioA(double ratio)
{
    mTargetRatioA = std::max(ratio, kRatioLowLimit);
    updateAttack();
}

void ADSR::setTargetRatioDR(double ratio)
{
    mTargetRatioDR = std::max(ratio, kRatioLowLimit);
    updateDecay();
    updateRelease();
}

void ADSR::setSampleRate(double rate)
{
    if (!std::isfinite(rate) || rate <= 0.0)
        return;
    mSampleRate = rate;
    updateAll();
}

namespace {

// A display point count within 0..n; a fraction above 1 or NaN cannot push
// the drawing past its points.
int displayPoints(double points, int n)
{
    // Written negated so that NaN also gives 0.
    if (!(points > 0.0))
        return 0;
    if (points >= n)
        return n;
    return static_cast<int>(points);
}

} // namespace

void ADSR::getGuiData(double* points, int n, double scale) const
{
    if (n < 1)
        return;
    std::fill(points, points + n, 0.0);
    const double total = mSampleRate * mDuration;
    const double a = mAttackLength / total * n / 3.0;
    const double r = mReleaseLength / total * n / 3.0;
    const int attackPoints = displayPoints(a, n);
    const int releasePoints = displayPoints(r, n);
    // Negative when attack and release overlap; the middle loop then does not run and the release
    // overwrites attack points.
    const int middlePoints = n - attackPoints - releasePoints;

    // The display stretches the decay over the middle points; the factors
    // are chosen for the look of the curve, not for its timing.
    const double attackCoef = calcCoef(a, mTargetRatioA);
    const double decayCoef = middlePoints > 0
        ? calcCoef(n * (mDecayLength / total) * 0.777 * n / middlePoints, mTargetRatioDR)
        : 0.0;
    const double releaseCoef = calcCoef(r, mTargetRatioDR);

    double y = 0.0;
    for (int i = 0; i < attackPoints; ++i) {
        y = std::min(1.0, y * attackCoef + (1.0 - attackCoef) * (1.0 + mTargetRatioA));
        points[i] = y * scale;
    }
    // The decay starts from the peak even if the attack got no points.
    y = 1.0;
    for (int i = attackPoints; i < n - releasePoints; ++i) {
        y = std::max(mSustain, y * decayCoef + (1.0 - decayCoef) * (mSustain - mTargetRatioDR));
        points[i] = y * scale;
    }
    for (int i = n - releasePoints; i < n; ++i) {
        y = std::max(0.0, y * releaseCoef - mTargetRatioDR * (1.0 - releaseCoef));
        points[i] = y * scale;
    }
    points[0] = 0.0;
    points[n - 1] = 0.0;
}

} // namespace Kraxwerke
