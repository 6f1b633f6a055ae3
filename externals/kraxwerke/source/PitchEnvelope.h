#pragma once

#include <cstdint>
#include <vector>

namespace Kraxwerke {

// The pitch sweep that gives a kick its attack: a short rise of the frequency
// factor, a power-shaped fall back to 1 and an optional downward drift. One
// instance is shared by all voices; each voice asks for the factor at its own
// time since note start.
// Every voice asks at whole samples since its start, so each factor of the
// fall is computed once and kept by sample index (with its exact time) for
// every voice that comes after it, started together or not (audio thread
// only).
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
    // Main thread only: sizes the kept factors for the longest sweep.
    void setSampleRate(double rate);
    double getSampleRate() const { return mSampleRate; }

    // The frequency factor t seconds after note start; 1 when bypassed.
    // Inline: every voice asks every sample.
    double getPitchFactor(double t) const
    {
        if (mBypass)
            return 1.0;
        // Only the fall's power is worth keeping; the rise and the drift
        // after the end are a few operations.
        if (!(t >= mAttack && t < mAttack + mDuration) || mKept.empty())
            return sweepFactor(t);
        // The slot of the nearest whole sample, keyed by the exact time: a
        // time off the grid (another rate's) only takes the slot over.
        const double index = t * mSampleRate + 0.5;
        Kept& kept = mKept[index < static_cast<double>(mKept.size()) ? static_cast<std::size_t>(index) : 0];
        if (kept.generation != mGeneration || kept.time != t)
            return keep(kept, t);
        return kept.factor;
    }

    // n points over the longest possible sweep: the rise scaled into 0..1,
    // the drift below 0 at full scale. All 0 when bypassed.
    void updateGUIData(double* points, int n) const;

private:
    // The factor of the fall at a time, valid while its generation is the
    // envelope's.
    struct Kept {
        double time = 0.0;
        double factor = 0.0;
        uint64_t generation = 0;
    };

    double sweepFactor(double t) const;
    // Computes the factor at t into a slot.
    double keep(Kept& kept, double t) const;
    // Every setter retires the kept factors at once.
    void invalidate() { ++mGeneration; }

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
    // Indexed by whole samples since note start; empty until a rate is set.
    mutable std::vector<Kept> mKept;
    uint64_t mGeneration = 1;
};

} // namespace Kraxwerke
