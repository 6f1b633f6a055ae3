#pragma once

#include "AudioProcessingUnit.h"
#include "DspCascade.h"
#include "OnePoleSmoother.h"
#include "PolyBLEP.h"

#include <array>

namespace Kraxwerke {

// Multiplies the signal by a carrier of five blended shapes. The product is
// formed at four times the rate between two elliptic low-passes, so the sum
// sidebands of high carriers are removed instead of folding back.
//
// Unlike the other units it moves its fade itself, by a step scaled to the
// rate, so a fade lasts 11.3 ms at every rate and a reversal does not jump.
class RingModulator : public AudioProcessingUnit {
public:
    static constexpr double kMaxRingRate = 4000.0;
    static constexpr int kOversampling = 4;
    static constexpr int kNumSections = 6;

    enum eRingWaveform : int {
        kRingSine = 0,
        kRingPulse = 1,
        kRingSaw = 2,
        kRingSine2 = 3,
        kRingSine3 = 4,
        kNumRingWaveforms = 5,
    };

    // The two state values of one transposed direct form II section.
    struct SectionState {
        double s1 = 0.0;
        double s2 = 0.0;
    };
    using FilterMemory = std::array<SectionState, kNumSections>;

    RingModulator();
    ~RingModulator() override = default;

    void init();

    void setSampleRate(double rate) override;
    // Stores the flag only: process() moves the fade from wherever it is.
    void setBypass(bool bypass) override;

    // Normalised 0..1 (1 is the maximum frequency).
    void setFrequency(double x);
    void setMaxFrequency(double hz);
    void setAmount(double x);
    // The selector as stored: index / 4.
    void setWaveform(double x);

    double getFrequency() const { return mFrequency; }
    double getAmount() const { return mAmount; }
    double getMaxFrequency() const { return mMaxFrequency; }
    double getWaveform() const { return mWaveform * 0.25; }
    double getTargetFrequencyHz() const;
    const char* getWaveformText() const;

    void updateOscillatorFrequency(double hz);
    void clearFilters();
    // One carrier value of the oversampled rate; advances every oscillator once.
    double nextCarrier();
    // One sample through the six anti-alias sections with the given state.
    double filterSample(double x, FilterMemory& state) const;

    // Both channels in place.
    void process(double** inOut, int count);

    double getCarrierFrequencyHz() const { return mCarrierGlide.value; }
    double getSmoothedAmount() const { return mAmountGlide.value; }
    const std::array<double, kNumRingWaveforms>& getWeights() const { return mWeights; }
    double getOwnFadeStep() const { return mFadeInc; }
    bool hasStartedProcessing() const { return mProcessingStarted; }
    const Dsp::Biquad& getSection(int i) const { return mSections[i]; }
    const PolyBLEP& getOscillator(int i) const { return mOscillators[i]; }

private:
    // Square and sawtooth, blended onto oscillator 1's sine.
    static constexpr PolyBLEP::Waveform forms[2] = {PolyBLEP::SQR, PolyBLEP::SAW};

    enum eFilterSlot : int {
        kInterpolateLeft = 0,
        kInterpolateRight = 1,
        kDecimateLeft = 2,
        kDecimateRight = 3,
        kNumFilterSlots = 4,
    };

    double mMaxFrequency = kMaxRingRate;
    double mFrequency = 0.1;
    double mAmount = 0.0;
    int mWaveform = kRingSine;
    // Both glides take their coefficients from the rate.
    OnePoleSmoother mAmountGlide{.a = 0.99, .oneMinusA = 0.01};
    OnePoleSmoother mCarrierGlide{.a = 0.99, .oneMinusA = 0.01, .value = 400.0}; // Hz
    std::array<double, kNumRingWaveforms> mWeights{1.0, 0.0, 0.0, 0.0, 0.0};
    // 0 until the rate is known: the weights jump.
    double mWeightGlide = 0.0;
    double mFadeInc = kFadeInc;
    bool mFiltersCleared = true;
    bool mProcessingStarted = false;
    std::array<Dsp::Biquad, kNumSections> mSections{};
    std::array<FilterMemory, kNumFilterSlots> mMemory{};
    std::array<PolyBLEP, 3> mOscillators;
};

} // namespace Kraxwerke
