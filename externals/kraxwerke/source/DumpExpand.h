#pragma once

#include "AudioProcessingUnit.h"
#include "Dsp.h"

#include <vector>

namespace Kraxwerke {

// One knob from dumped (a low-pass closing to 20 Hz) through neutral (both
// filters wide open) to expanded (a high-pass rising to 21000 Hz): a
// Chebyshev low-pass and high-pass in series whose cutoffs glide.
class DumpExpand : public AudioProcessingUnit {
public:
    using LowPassDesign = Dsp::SmoothedFilterDesign<Dsp::ChebyshevI::Design::LowPass<4>, 2, Dsp::DirectFormI>;
    using HighPassDesign = Dsp::SmoothedFilterDesign<Dsp::ChebyshevI::Design::HighPass<4>, 2, Dsp::DirectFormI>;

    static constexpr int kTransitionSamples = 512;
    static constexpr int kOrder = 2;
    static constexpr double kNeutralAmount = 0.5;
    static constexpr double kMinCutoffHz = 20.0;
    static constexpr double kMaxCutoffHz = 21000.0;
    // Up to this rate the cutoffs are held to kMinCutoffHz..kMaxCutoffHz.
    static constexpr double kLimitedRateHz = 44100.0;
    static constexpr int kInitialBlockSize = 1024;

    DumpExpand();

    void init();
    void setDumpExpand(double amount);
    double getDumpExpand() const { return mAmount; }
    void setSampleRate(double rate) override;
    void setBlockSize(int n);
    void reset();
    void process(double** channels, int n);
    // The glides' reference path for tests; the plug-in keeps the fast one.
    void setGlidePath(Dsp::GlidePath path);

    // The cutoff of the filter the knob is moving: the high-pass from the
    // neutral point on, else the low-pass.
    double getDumpExpandFreq() const;
    // Magnitude of that filter at a frequency given as a fraction of the rate.
    double getDumpExpandFreqResponse(double frequency) const;
    // n points of that magnitude on a square-law frequency axis; returns the
    // amount.
    double updateGUIData(double* points, int n) const;

    double getLowPassCutoff() const;
    double getHighPassCutoff() const;

    const LowPassDesign& getLowPass() const { return mLowPass; }
    const HighPassDesign& getHighPass() const { return mHighPass; }

private:
    LowPassDesign mLowPass{kTransitionSamples};
    Dsp::Params mLowPassParams;
    HighPassDesign mHighPass{kTransitionSamples};
    Dsp::Params mHighPassParams;
    double mAmount = kNeutralAmount;
    std::vector<double> mDry[2];
    std::vector<double> mWet[2];

    void setCutoff(Dsp::Filter& design, Dsp::Params& params, double control);
    const Dsp::Filter& activeFilter() const;
};

} // namespace Kraxwerke
