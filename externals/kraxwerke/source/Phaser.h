#pragma once

#include "AudioProcessingUnit.h"
#include "DspConstants.h"
#include "KXSample.h"
#include "OnePoleSmoother.h"

#include <array>

namespace Kraxwerke {

// Six first-order all-pass stages per channel with feedback, swept by a sine
// LFO between 440 and 1600 Hz; the phase-shifted signal is added to the dry
// one, scaled by a smoothed depth.
class Phaser : public AudioProcessingUnit {
public:
    static constexpr double kMaxPhaserRate = 20.0;
    static constexpr double kDefPhaserRate = 2.0;
    static constexpr double kDefPhaserFeedback = 0.5;
    static constexpr double kFeedbackFactor = 0.999;
    static constexpr int kNumStages = 6;

    Phaser();
    ~Phaser() override = default;

    void setSampleRate(double rate) override;
    // Break frequencies in Hz; the sweep runs between them.
    void setRange(double minHz, double maxHz);
    // Normalised 0..1 (1 is kMaxPhaserRate).
    void setRate(double x);
    void setFeedback(double x);
    void setDepth(double x);

    Types::KXSample process(Types::KXSample in);
    // Both channels in place.
    void process(double** inOut, int count);
    void process(float** inOut, int count);

    double getFeedback() const { return mFeedback; }
    double getRate() const { return mRate; }
    double getPhaseStep() const { return mPhaseStep; }
    double getLfoPhase() const { return mPhase; }
    double getSmoothedDepth() const { return mDepthGlide.value; }
    double getNormalisedMin() const { return mNormMin; }
    double getNormalisedMax() const { return mNormMax; }
    double getStageState(int channel, int stage) const { return mStages[channel * kNumStages + stage]; }
    double getFeedbackMemory(int channel) const { return mFeedbackMemory[channel]; }

private:
    // Per sample at every rate.
    static constexpr double kDepthSmoothing = kControlGlide;

    bool isIdle() const { return mDepth == 0.0 && mDepthGlide.value == 0.0; }
    double channel(double input, int ch, double k);
    template <typename Sample>
    void processBlock(Sample** inOut, int count);

    std::array<double, 2 * kNumStages> mStages{};
    double mMinHz = 440.0;
    double mMaxHz = 1600.0;
    double mNormMin = 0.0;
    double mNormMax = 0.0;
    double mRate = kDefPhaserRate / kMaxPhaserRate;
    double mFeedback = kDefPhaserFeedback * kFeedbackFactor;
    double mPhase = 0.0;
    double mPhaseStep = 0.0;
    double mDepth = 0.0;
    OnePoleSmoother mDepthGlide = OnePoleSmoother::withCoefficient(kDepthSmoothing, 0.0);
    std::array<double, 2> mFeedbackMemory{};
};

} // namespace Kraxwerke
