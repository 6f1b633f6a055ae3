#include "RingModulator.h"

#include "DspConstants.h"
#include "DspElliptic.h"
#include "IKxFilter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Kraxwerke {

namespace {

// The anti-alias design, at the oversampled rate normalised to 4: the pass
// band reaches 0.43 of the unit's own rate, so the rate needs no redesign.
constexpr int kAntiAliasOrder = 12;
constexpr double kAntiAliasCutoff = 0.43;
constexpr double kAntiAliasRippleDb = 0.01;
constexpr double kAntiAliasRolloff = -3.0;

// The carrier stays inside the anti-alias pass band.
constexpr double kMaxCarrierShare = kAntiAliasCutoff;

// The amount smoother's coefficient at 44100 Hz; scaled to keep its time.
constexpr double kAmountSmoothing = kControlGlide;
constexpr double kReferenceRate = 44100.0;
constexpr double kGlideSeconds = 0.002;
// Smoothers land exactly on their target within this distance, so the unit
// can go transparent.
constexpr double kSnap = 1e-10;

// The rate must leave room for the oscillators' fourfold rate.
constexpr double kMinRate = 1.0;
constexpr double kMaxRate = DBL_MAX / RingModulator::kOversampling;

// The Sine2 and Sine3 blends of the three sine oscillators at f, 2f and 4f.
constexpr double kSine2Gain = 0.5;
constexpr double kSine3Gain = 0.3;

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// One transposed direct form II section. Each s1 uses the old s2; the
// flush follows both updates.
inline double section(const Dsp::Biquad& c, double x, RingModulator::SectionState& s)
{
    const double y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x - c.a1 * y + s.s2;
    s.s2 = c.b2 * x - c.a2 * y;
    s.s1 = flushState(s.s1);
    s.s2 = flushState(s.s2);
    return y;
}

} // namespace

RingModulator::RingModulator()
    : mOscillators{PolyBLEP(kReferenceRate * kOversampling, PolyBLEP::SIN, 440.0),
                   PolyBLEP(kReferenceRate * kOversampling, PolyBLEP::SIN, 440.0),
                   PolyBLEP(kReferenceRate * kOversampling, PolyBLEP::SIN, 440.0)}
{
    init();
}

void RingModulator::init()
{
    Dsp::Elliptic::LowPassBase design;
    design.setup(kAntiAliasOrder, kOversampling, kAntiAliasCutoff, kAntiAliasRippleDb, kAntiAliasRolloff);
    // The design's overall gain is already in the first section.
    const int stages = std::min(design.getNumStages(), kNumSections);
    for (int i = 0; i < stages; ++i)
        mSections[i] = design.getStage(i);

    mWeights = {1.0, 0.0, 0.0, 0.0, 0.0};
    clearFilters();
    mCarrierGlide.value = getTargetFrequencyHz();
    setSampleRate(mSampleRate);
}

void RingModulator::setSampleRate(double rate)
{
    if (!(rate >= kMinRate && rate <= kMaxRate))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    mAmountGlide.setCoefficient(std::pow(kAmountSmoothing, kReferenceRate / rate));
    mCarrierGlide.setCoefficient(std::exp(-1.0 / (kGlideSeconds * rate)));
    mWeightGlide = mCarrierGlide.a;
    mFadeInc = kFadeInc * kReferenceRate / rate;
    for (PolyBLEP& osc : mOscillators)
        osc.setSampleRate(kOversampling * rate);
    // Once running, the glide continues from where it is, within the new band.
    mCarrierGlide.value
        = mProcessingStarted ? std::min(kMaxCarrierShare * rate, mCarrierGlide.value) : getTargetFrequencyHz();
    updateOscillatorFrequency(mCarrierGlide.value);
}

void RingModulator::setBypass(bool bypass)
{
    mBypass = bypass;
}

void RingModulator::setFrequency(double x)
{
    if (!std::isfinite(x))
        return;
    mFrequency = clamp01(x);
    if (!mProcessingStarted) {
        mCarrierGlide.value = getTargetFrequencyHz();
        updateOscillatorFrequency(mCarrierGlide.value);
    }
}

void RingModulator::setMaxFrequency(double hz)
{
    if (!std::isfinite(hz) || hz <= 0.0)
        return;
    mMaxFrequency = hz;
    if (!mProcessingStarted) {
        mCarrierGlide.value = getTargetFrequencyHz();
        updateOscillatorFrequency(mCarrierGlide.value);
    }
}

void RingModulator::setAmount(double x)
{
    if (std::isfinite(x))
        mAmount = clamp01(x);
}

void RingModulator::setWaveform(double x)
{
    if (!std::isfinite(x))
        return;
    // Converted only once finite and within 0..4.
    mWaveform = x > 0.0 ? static_cast<int>(std::floor((kNumRingWaveforms - 1) * std::min(x, 1.0) + 0.5)) : kRingSine;
    if (!mProcessingStarted)
        for (int k = 0; k < kNumRingWaveforms; ++k)
            mWeights[k] = k == mWaveform ? 1.0 : 0.0;
}

double RingModulator::getTargetFrequencyHz() const
{
    return std::min(kMaxCarrierShare * mSampleRate, mMaxFrequency * mFrequency);
}

const char* RingModulator::getWaveformText() const
{
    switch (mWaveform) {
    case kRingPulse: return "Pulse";
    case kRingSaw: return "Saw";
    case kRingSine2: return "Sine2";
    case kRingSine3: return "Sine3";
    default: return "Sine";
    }
}

void RingModulator::updateOscillatorFrequency(double hz)
{
    mOscillators[0].setFrequency(hz);
    mOscillators[1].setFrequency(2.0 * hz);
    mOscillators[2].setFrequency(4.0 * hz);
}

void RingModulator::clearFilters()
{
    mMemory = {};
}

double RingModulator::nextCarrier()
{
    PolyBLEP& base = mOscillators[0];
    base.setWaveform(PolyBLEP::SIN);
    const double s1 = base.get();
    const double s2 = mOscillators[1].getAndInc();
    const double s4 = mOscillators[2].getAndInc();
    double carrier = mWeights[kRingSine] * s1 + kSine2Gain * mWeights[kRingSine2] * (s1 - s2)
        + kSine3Gain * mWeights[kRingSine3] * (s2 - s1 + s4);
    if (mWeights[kRingPulse] > 0.0) {
        base.setWaveform(forms[0]);
        carrier += mWeights[kRingPulse] * base.get();
    }
    if (mWeights[kRingSaw] > 0.0) {
        base.setWaveform(forms[1]);
        carrier += mWeights[kRingSaw] * base.get();
    }
    base.inc();
    return carrier;
}

double RingModulator::filterSample(double x, FilterMemory& state) const
{
    for (int i = 0; i < kNumSections; ++i)
        x = section(mSections[i], x, state[i]);
    return x;
}

void RingModulator::process(double** inOut, int count)
{
    if (inOut == nullptr || inOut[0] == nullptr || inOut[1] == nullptr || count <= 0)
        return;
    mProcessingStarted = true;
    const double targetAmount = mFrequency == 0.0 ? 0.0 : mAmount;
    const double targetHz = getTargetFrequencyHz();
    const double fadeStep = mBypass ? -mFadeInc : mFadeInc;
    double* channels[2] = {inOut[0], inOut[1]};
    // Kept in registers: the channel stores could otherwise alias them.
    OnePoleSmoother amountGlide = mAmountGlide;
    double fade = mFade;

    for (int i = 0; i < count; ++i) {
        double amount = amountGlide.next(targetAmount);
        if (std::fabs(amount - targetAmount) < kSnap)
            amount = amountGlide.value = targetAmount;
        fade = std::clamp(fade + fadeStep, 0.0, 1.0);
        const double wet = amount * fade;

        if (wet == 0.0) {
            // Transparent: the oscillators stand still and the memory is
            // zeroed once, so the next sound starts clean.
            if (!mFiltersCleared) {
                clearFilters();
                mFiltersCleared = true;
            }
            continue;
        }
        mFiltersCleared = false;

        updateOscillatorFrequency(mCarrierGlide.next(targetHz));
        for (int k = 0; k < kNumRingWaveforms; ++k) {
            const double target = k == mWaveform ? 1.0 : 0.0;
            double& w = mWeights[k];
            w = mWeightGlide * (w - target) + target;
            if (std::fabs(w - target) < kSnap)
                w = target;
        }

        double decimated[2] = {0.0, 0.0};
        for (int tick = 0; tick < kOversampling; ++tick) {
            const double carrier = nextCarrier();
            for (int ch = 0; ch < 2; ++ch) {
                // Zero-stuffing loses a factor of 4 of the level; the input
                // makes it up.
                const double stuffed = tick == 0 ? kOversampling * channels[ch][i] : 0.0;
                const double u = filterSample(stuffed, mMemory[kInterpolateLeft + ch]);
                decimated[ch] = filterSample(u * carrier, mMemory[kDecimateLeft + ch]);
            }
        }
        for (int ch = 0; ch < 2; ++ch)
            channels[ch][i] = wet * decimated[ch] + (1.0 - wet) * channels[ch][i];
    }
    mAmountGlide = amountGlide;
    mFade = fade;
}

} // namespace Kraxwerke
