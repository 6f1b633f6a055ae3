#pragma once

#include "ApproxMath.h"
#include "AudioProcessingUnit.h"
#include "OnePoleSmoother.h"
#include "OscillatorShared.h"
#include "LfoTypes.h"

#include <cmath>
#include <cstdint>

namespace Kraxwerke {

// Low-frequency oscillator of one voice oscillator. The value at any phase
// comes from valueAtPhase, so the voice can also look ahead inside a block;
// step() advances the phase by one sample.
class Modulator : public AudioProcessingUnit {
public:
    enum eModulatorWaveform : int {
        kModSine = 0,
        kModSquare = 1,
        kModSawUp = 2,
        kModTriangle = 3,
        kModSawDown = 4,
        kModRandom = 5,
        kModSineThird = 6,
        kModSineWarped = 7,
    };

    Modulator();
    ~Modulator() override = default;

    void setSampleRate(double rate) override;

    // Normalised 0..1; 1 is the maximum frequency.
    void setFrequency(double frequency);
    void setFrequencyHz(double hz);
    // Takes effect at the next frequency or rate change.
    void setMaxFrequency(double hz) { mMaxFrequency = hz; }
    void setAmount(double amount) { mAmount = amount; }
    double getAmount() const { return mAmount; }
    double getFrequency() const { return mFrequency; }
    double getMaxFrequency() const { return mMaxFrequency; }
    double getFrequencyHz() const { return mFrequencyHz; }

    // The mode parameter as stored: mode / 4. Selects the sine.
    void setLfoMode(double value);
    Types::eLfoSignalMode getLfoMode() const { return mSignalMode; }
    void setWaveform(eModulatorWaveform shape);

    // Start of a note.
    void reset();
    void init();

    // The shape's value at phase x with the signal mode applied; cycleOffset
    // asks the random shape for a cycle that far ahead of the current one.
    // Ops: the sine the shapes use (see ApproxMath.h).
    template <class Ops = LibraryMathOps>
    double valueAtPhase(double x, unsigned int cycleOffset) const;
    // The value `ahead` steps past the current phase, as step() will give
    // it then if nothing changes on the way.
    template <class Ops = LibraryMathOps>
    double valueAhead(int ahead) const;
    // values[i] = valueAhead<ApproxMathOps>(ahead[i]) to within the
    // approximation (a sine's values come four at a time, by another
    // series as exact): a voice's look-ahead over a run of samples.
    void valuesAhead(const int* ahead, double* values, int n) const;

    // One sample: returns the raw value, or 0 when the modulator is not
    // running (bypassed, frequency or amount 0).
    template <class Ops = LibraryMathOps>
    double step();
    // step() of a running modulator whose value at the current phase is
    // known already (a look-ahead of valueAtPhase for this sample). Inline,
    // as isRunning: a voice calls them for each LFO on every sample.
    double advance(double raw);
    // n steps at once, where only the last value is still wanted: for the
    // shapes whose step moves nothing but the phase, only the phase advances
    // until the last step. The same state as n calls of step<Ops>().
    template <class Ops = LibraryMathOps>
    void skip(int n);
    bool isRunning() const;

    // Random value in -1..1 of a cycle: an integer hash, so the sequence is
    // the same for every voice and every run.
    static double cycleRandom(uint32_t cycle);

    double getPhase() const { return mPhase; }
    double getPhaseIncrement() const { return mPhaseInc; }
    double getCurrentValue() const { return mCurrent; }
    double getSmoothedValue() const { return mSmoothed.value; }
    eModulatorWaveform getShape() const { return mShape; }
    int32_t getCycleCount() const { return mCycleCount; }

protected:
    void updateIncrement();
    // The phase `ahead` steps on: its place in its cycle and how many
    // cycles on that is.
    void phaseAhead(int ahead, double& fraction, unsigned& cycles) const;
    double applySignalMode(double v) const;
    static bool isSmoothedShape(eModulatorWaveform shape)
    {
        return shape == kModSquare || shape == kModSawUp || shape == kModSawDown || shape == kModRandom;
    }

    int32_t mCycleCount = 0;
    double mCycleRandom;
    // Rounds the edges of the stepped shapes.
    OnePoleSmoother mSmoothed;
    double mCurrent = 0.0;
    double mAmount = 0.5;
    double mMaxFrequency = 20.0;
    double mFrequency = 0.05;
    double mFrequencyHz = 1.0;
    double mPhase = 0.0;
    double mPhaseInc;
    double mSign = 1.0;
    eModulatorWaveform mShape = kModSine;
    Types::eLfoSignalMode mSignalMode = Types::kLfoModeSine;
};

inline bool Modulator::isRunning() const
{
    return !mBypass && mFrequency != 0.0 && mAmount != 0.0;
}

inline double Modulator::advance(double raw)
{
    mCurrent = raw;
    if (isSmoothedShape(mShape))
        mSmoothed.nextFlushed(raw);
    else
        mSmoothed.value = raw;
    mPhase += mPhaseInc;
    if (mShape == kModSine || mShape == kModTriangle) {
        mPhase = truncFrac(mPhase);
        return raw;
    }
    // The margin keeps a phase a rounding error short of 1 from lasting a
    // whole extra sample in the old cycle.
    const double k = floorOf(mPhase + 1e-10);
    mPhase = mPhase - k > 0.0 ? mPhase - k : 0.0;
    if (k > 0.0) {
        // An infinite increment (a rate of 0) counts no cycles rather than
        // converting an out-of-range value.
        const uint32_t added = k < 4294967296.0 ? static_cast<uint32_t>(k) : 0u;
        mCycleCount = static_cast<int32_t>(static_cast<uint32_t>(mCycleCount) + added);
        if (mShape == kModRandom)
            mCycleRandom = cycleRandom(static_cast<uint32_t>(mCycleCount));
    }
    return raw;
}

} // namespace Kraxwerke
