#pragma once

#include "AudioProcessingUnit.h"

#include <atomic>

namespace Kraxwerke {

// The two VU meters' level followers: a one-pole rise with the attack
// coefficient and fall with the release coefficient, exp(-1 / (rate * time)).
class EnvFollower : public AudioProcessingUnit {
public:
    static constexpr double kDefaultTimeSeconds = 0.3;

    EnvFollower();

    void setSampleRate(double rate) override;
    void setTimes(double attackSeconds, double releaseSeconds);

    // Follows |left| and |right|, each held to 0..1, then publishes the levels.
    void process(const double* left, const double* right, int n);
    // Lets both levels fall toward 0 for the given number of release steps.
    void release(int steps);

    double getAttackCoefficient() const { return mAttackCoef; }
    double getReleaseCoefficient() const { return mReleaseCoef; }
    double getReleaseTime() const { return mReleaseTime; }
    // The levels after the last block; any thread.
    double getLeftLevel() const { return mPublishedLeft.load(std::memory_order_relaxed); }
    double getRightLevel() const { return mPublishedRight.load(std::memory_order_relaxed); }

private:
    void updateCoefficients();
    void publish();

    double mAttackTime = kDefaultTimeSeconds;
    double mReleaseTime = kDefaultTimeSeconds;
    double mAttackCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mLeft = 0.0;
    double mRight = 0.0;
    std::atomic<double> mPublishedLeft{0.0};
    std::atomic<double> mPublishedRight{0.0};
};

} // namespace Kraxwerke
