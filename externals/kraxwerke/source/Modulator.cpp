/*
 * Produces a modulation signal from a phase counted in turns: a shape scaled by mAmount, then cut
 * or folded by mSignalMode. step() evaluates the shape at the current phase and hands the value to
 * advance(), while the look-ahead methods are const and work out a later sample's value from the
 * phase and increment alone. Random values are a hash of the cycle number, which lets a look-ahead
 * find a later cycle's value without running up to it.
 */
#include "Modulator.h"
#include "DspConstants.h"
#include "OscillatorShared.h"
#include "PolyBLEPSines.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

// Time constant of the one-pole that rounds the edges of the stepped shapes.
constexpr double kSmoothingSeconds = 0.0002;

// At 44100 Hz the time constant spans 8.82 samples, which gives about 0.893.
double smoothingCoef(double rate)
{
    return std::exp(-1.0 / (rate * kSmoothingSeconds));
}

// Starts at 0 and rises, as a sine does: 1 at a quarter turn, 0 at half, -1 at three quarters.
double triangle(double y)
{
    if (y < 0.25)
        return 4.0 * y;
    if (y < 0.75)
        return 2.0 - 4.0 * y;
    return 4.0 * (y - 1.0);
}

} // namespace

double Modulator::cycleRandom(uint32_t cycle)
{
    // The 32-bit finaliser of MurmurHash3; unsigned, so it wraps modulo 2^32.
    uint32_t h = cycle + 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // The top 24 bits run from 0 to 16777215, so the result covers -1 to 1 with both ends
    // included.
    return static_cast<double>(h >> 8) * 2.0 / 16777215.0 - 1.0;
}

Modulator::Modulator()
    : mCycleRandom(cycleRandom(0)),
      mPhaseInc(mFrequencyHz / mSampleRate)
{
    mSmoothed.setCoefficient(smoothingCoef(mSampleRate));
}

void Modulator::updateIncrement()
{
    mFrequencyHz = mFrequency * mMaxFrequency;
    mPhaseInc = mFrequencyHz / mSampleRate;
}

void Modulator::setSampleRate(double rate)
{
    // Goes first, since the lines below work from mSampleRate and not from the argument.
    AudioProcessingUnit::setSampleRate(rate);
    mSmoothed.setCoefficient(smoothingCoef(mSampleRate));
    updateIncrement();
}

void Modulator::setFrequency(double frequency)
{
    mFrequency = frequency;
    updateIncrement();
}

void Modulator::setFrequencyHz(double hz)
{
    setFrequency(hz / mMaxFrequency);
}

void Modulator::setLfoMode(double value)
{
    int mode = 0;
    // 0.25 gives 1.5 and so mode 1; values above 1 stop at mode 4. Negative values and NaN fail
    // the test and stay at mode 0, so no NaN reaches the cast.
    if (value >= 0.0)
        mode = static_cast<int>(std::floor(std::min(4.0 * value + 0.5, 4.5)));
    mSignalMode = static_cast<Types::eLfoSignalMode>(mode);
    mShape = kModSine;
    // Inversion lives in the sign alone, as applySignalMode() passes mode 4 through. setWaveform()
    // leaves the sign as it is, so a triangle chosen afterwards is inverted too.
    mSign = mode == Types::kLfoModeSineInverted ? -1.0 : 1.0;
}

void Modulator::setWaveform(eModulatorWaveform shape)
{
    mShape = shape;
    // valueAtPhase() reads the stored value for the current cycle, so it must match mCycleCount
    // once this shape is in use.
    if (shape == kModRandom)
        mCycleRandom = cycleRandom(static_cast<uint32_t>(mCycleCount));
}

void Modulator::reset()
{
    mPhase = 0.0;
    mCycleCount = 0;
    mCycleRandom = cycleRandom(0);
    mSmoothed.value = 0.0;
    mCurrent = 0.0;
}

void Modulator::init()
{
    mPhase = 0.0;
    mCycleCount = 0;
    mCycleRandom = cycleRandom(0);
    mPhaseInc = 1.0 / mSampleRate;
    mSmoothed.value = 1.0 / mSampleRate;
    mCurrent = 0.0;
}

template <class Ops>
double Modulator::valueAtPhase(double x, unsigned int cycleOffset) const
{
    double v;
    switch (mShape) {
    case kModSine:
        v = mSign * mAmount * Ops::sinTurns(x);
        break;
    case kModSquare:
        // The threshold sits 1e-10 below one half, so a phase whose rounding leaves it just short
        // still flips on time.
        v = mAmount * (x < 0.4999999999 ? -1.0 : 1.0);
        break;
    case kModSawUp:
        v = mAmount * (2.0 * x - 1.0);
        break;
    case kModTriangle:
        v = mSign * mAmount * triangle(truncFrac(x));
        break;
    case kModSawDown:
        v = mAmount * (1.0 - 2.0 * x);
        break;
    case kModRandom:
        v = mAmount
            * (cycleOffset == 0 ? mCycleRandom
                                : cycleRandom(cycleOffset + static_cast<uint32_t>(mCycleCount)));
        break;
    case kModSineThird:
        // The bracketed sum peaks at 0.7111 where sin(2πx) is 2/3, and 1.40625 is the reciprocal
        // of that; the clamp catches what rounding or an approximate sine adds.
        v = mAmount
            * std::clamp(1.40625 * (0.7 * Ops::sin(kTwoPi * x) + 0.3 * Ops::sin(3.0 * kTwoPi * x)), -1.0, 1.0);
        break;
    case kModSineWarped:
        v = mAmount * Ops::sin(kTwoPi * x + 0.5 * Ops::sin(2.0 * kTwoPi * x));
        break;
    default:
        return 0.0;
    }
    return applySignalMode(v);
}

// Tests the value after scaling, so a negative mAmount swaps which half of the shape survives.
double Modulator::applySignalMode(double v) const
{
    switch (mSignalMode) {
    case Types::kLfoModeSinePositive:
        return v < 0.0 ? 0.0 : v;
    case Types::kLfoModeSineNegative:
        return v > 0.0 ? 0.0 : v;
    case Types::kLfoModeSineAbsolute:
        return v < 0.0 ? -v : v;
    default:
        return v;
    }
}

// Phase 0.9 with an increment of 0.05, 4 samples ahead, is 1.1: fraction 0.1, 1 cycle on.
void Modulator::phaseAhead(int ahead, double& fraction, unsigned& cycles) const
{
    const double phase = ahead * mPhaseInc + mPhase;
    // The margin of advance() for the shapes with edges.
    const double e = (mShape == kModSine || mShape == kModTriangle) ? 0.0 : 1e-10;
    const double n = floorOf(phase + e);
    fraction = phase - n;
    // The margin can round a phase just under a whole turn up to the next cycle, leaving a tiny
    // negative fraction; NaN also ends here as 0.
    if (!(fraction > 0.0))
        fraction = 0.0;
    cycles = (n >= 0.0 && n < 4294967296.0) ? static_cast<unsigned>(n) : 0u;
}

template <class Ops>
double Modulator::valueAhead(int ahead) const
{
    double fraction;
    unsigned cycles;
    phaseAhead(ahead, fraction, cycles);
    return valueAtPhase<Ops>(fraction, cycles);
}

void Modulator::valuesAhead(const int* ahead, double* values, int n) const
{
    if (mShape != kModSine) {
        for (int i = 0; i < n; ++i)
            values[i] = valueAhead<ApproxMathOps>(ahead[i]);
        return;
    }
    unsigned cycles;
    for (int i = 0; i < n; ++i)
        phaseAhead(ahead[i], values[i], cycles);
    // The array holds the fractions going in and their sines coming out. The cycle counts are
    // dropped because a sine repeats in each cycle.
    PolyBLEPSines::kernel()(values, 0.0, n);
    const double scale = mSign * mAmount;
    for (int i = 0; i < n; ++i)
        values[i] = applySignalMode(scale * values[i]);
}

template <class Ops>
void Modulator::skip(int n)
{
    // Only the phase is moved for the first n - 1 samples, then one full step() runs: n = 4 makes
    // 3 additions and 1 step. The increment is added repeatedly, since a single n * inc would
    // round differently from stepping.
    if (n > 1 && isRunning() && (mShape == kModSine || mShape == kModTriangle)) {
        // truncFrac per step, less its + 0.0 (which only turns -0 into +0,
        // and a sum of a zero and a non-zero is the non-zero either way):
        // that add doubled the chain every step waits on.
        double phase = mPhase;
        const double inc = mPhaseInc;
        for (int i = 1; i < n; ++i) {
            phase += inc;
            if (!(std::fabs(phase) < 1.0))
                phase -= std::trunc(phase);
        }
        mPhase = phase + 0.0;
        n = 1;
    }
    for (int i = 0; i < n; ++i)
        step<Ops>();
}

template <class Ops>
double Modulator::step()
{
    // While stopped the phase holds its place, and the cleared smoother starts again from 0.
    if (!isRunning()) {
        mSmoothed.value = 0.0;
        return 0.0;
    }
    return advance(valueAtPhase<Ops>(mPhase, 0));
}

// The template bodies are in this source file, so other sources can link only to the versions
// listed here; another Ops type needs its own lines.
template double Modulator::valueAtPhase<LibraryMathOps>(double, unsigned int) const;
template double Modulator::valueAtPhase<ApproxMathOps>(double, unsigned int) const;
template double Modulator::valueAhead<LibraryMathOps>(int) const;
template double Modulator::valueAhead<ApproxMathOps>(int) const;
template double Modulator::step<LibraryMathOps>();
template double Modulator::step<ApproxMathOps>();
template void Modulator::skip<LibraryMathOps>(int);
template void Modulator::skip<ApproxMathOps>(int);

} // namespace Kraxwerke
