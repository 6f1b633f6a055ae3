#pragma once

#include <limits>

namespace Kraxwerke {

// The pitch sweep that gives a kick its attack: a short rise of the frequency
// factor, a power-shaped fall back to 1 and an optional downward drift. One
// instance is shared by all voices; each voice asks for the factor at its own
// time since note start.
class PitchEnvelope {
public:
    static constexpr double kMaxPitchAmount = 20.0;
    static constexpr double kMaxPitchDuration = 2.0;
    static constexpr double kMinPitchPower = 0.002;
    static constexpr double kDefaultPitchDuration = 0.1;

    PitchEnvelope() = default;
    virtual ~PitchEnvelope() = default;

    void setBypass(bool bypass) { mBypass = bypass; invalidate(); }
    bool getBypass() const { return mBypass; }
    void setPitchAmount(double amount) { mAmount = amount; invalidate(); }
    double getPitchAmount() const { return mAmount; }
    // kMaxPitchDuration x value seconds.
    void setPitchDuration(double value) { mDuration = mMaxDuration * value; invalidate(); }
    double getPitchDuration() const { return mDuration / mMaxDuration; }
    double getPitchDurationSec() const { return mDuration; }
    void setPitchPower(double power);
    double getPitchPower() const { return mPower; }
    void setPitchDown(double down) { mDown = down; invalidate(); }
    double getPitchDown() const { return mDown; }
    void setSampleRate(double rate) { mSampleRate = rate; invalidate(); }
    double getSampleRate() const { return mSampleRate; }

    // The frequency factor t seconds after note start; 1 when bypassed.
    double getPitchFactor(double t) const;

    // n points over the longest possible sweep: the rise scaled into 0..1,
    // the drift below 0 at full scale. All 0 when bypassed.
    void updateGUIData(double* points, int n) const;

private:
    double sweepFactor(double t) const;
    void invalidate() { mCachedTime = std::numeric_limits<double>::quiet_NaN(); }

    double mSampleRate = 44100.0;
    bool mBypass = false;
    double mAttack = 0.001;
    double mDuration = kDefaultPitchDuration;
    double mAmount = 0.0;
    double mAmountScale = kMaxPitchAmount;
    double mPower = kMinPitchPower;
    double mPowerScale = 20.0;
    double mMaxDuration = kMaxPitchDuration;
    double mDown = 0.0;
    // Voices started together ask for the same time in turn: the last
    // answer is kept (audio thread only; every setter clears it).
    mutable double mCachedTime = std::numeric_limits<double>::quiet_NaN();
    mutable double mCachedFactor = 1.0;
};

} // namespace Kraxwerke
