/*
 * Tracks the level of two channels sample by sample and hands it to other threads. process and
 * release move mLeft and mRight, which carry over between blocks, and both end in publish, which
 * copies them to the atomics. Setting the rate or the times changes only the coefficients, so a
 * running level does not jump.
 */
#include "EnvFollower.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {
namespace {

double follow(double level, double x, double attack, double release)
{
    x = std::clamp(std::fabs(x), 0.0, 1.0);
    const double c = x > level ? attack : release;
    return level * c + x * (1.0 - c);
}

} // namespace

EnvFollower::EnvFollower()
{
    updateCoefficients();
}

void EnvFollower::setSampleRate(double rate)
{
    AudioProcessingUnit::setSampleRate(rate);
    updateCoefficients();
}

void EnvFollower::setTimes(double attackSeconds, double releaseSeconds)
{
    mAttackTime = attackSeconds;
    mReleaseTime = releaseSeconds;
    updateCoefficients();
}

void EnvFollower::updateCoefficients()
{
    // 44100 Hz and 0.3 s give exp(-1 / 13230), about 0.999924.
    mAttackCoef = std::exp(-1.0 / (mSampleRate * mAttackTime));
    mReleaseCoef = std::exp(-1.0 / (mSampleRate * mReleaseTime));
}

void EnvFollower::process(const double* left, const double* right, int n)
{
    for (int i = 0; i < n; ++i) {
        mLeft = follow(mLeft, left[i], mAttackCoef, mReleaseCoef);
        mRight = follow(mRight, right[i], mAttackCoef, mReleaseCoef);
    }
    publish();
}

// The same fall as follow gives for silent input, where x = 0 leaves level * c.
void EnvFollower::release(int steps)
{
    for (int i = 0; i < steps; ++i) {
        mLeft *= mReleaseCoef;
        mRight *= mReleaseCoef;
    }
    publish();
}

void EnvFollower::publish()
{
    mPublishedLeft.store(mLeft, std::memory_order_relaxed);
    mPublishedRight.store(mRight, std::memory_order_relaxed);
}

} // namespace Kraxwerke
