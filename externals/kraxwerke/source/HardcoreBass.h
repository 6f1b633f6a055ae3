#pragma once

#include "AudioProcessingUnit.h"
#include "DspDesigns.h"
#include "DspFilter.h"

#include <memory>
#include <vector>

namespace Kraxwerke {

// Bass enhancer: an old-bass high-pass path and a driven band-pass path mixed
// onto the input. Nothing sets the amounts, so by itself it passes audio
// through unchanged.
class HardcoreBass : public AudioProcessingUnit {
public:
    HardcoreBass();
    ~HardcoreBass() override;

    void setSampleRate(double rate) override;

    // Creates both designs afresh with their default settings.
    void init();
    // x in 0..1: 20..80 Hz.
    void setBassHPFrequency(double x);
    // x in 0..1: 100..200 Hz.
    void setBassCenterFrequency(double x);
    void setBlockSize(int n);
    void reset();

    double getOldBassAmountDb() const;
    double getBassAmountdB() const;
    double getHighPassFrequency() const { return mHighPassFrequency; }
    double getCenterFrequency() const { return mCenterFrequency; }
    int getBlockCapacity() const { return mBlockCapacity; }

    void process(double** block, int n);

protected:
    using HighPass = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::HighPass<2>, 2, Dsp::DirectFormI>;
    using BandPass = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::BandPass<2>, 2, Dsp::DirectFormI>;

    static constexpr int kTransitionSamples = 512;
    static constexpr double kDefaultHighPassFrequency = 50.0;
    static constexpr double kDefaultCenterFrequency = 150.0;
    static constexpr double kBandWidthHz = 200.0;

    std::unique_ptr<HighPass> mHighPass;
    std::unique_ptr<BandPass> mBandPass;
    double mCenterFrequency = kDefaultCenterFrequency;
    double mHighPassFrequency = kDefaultHighPassFrequency;
    Dsp::Params mHighPassParams;
    Dsp::Params mBandPassParams;
    int mBlockCapacity = 0;
    double mOldBassAmount = 0.0;
    double mBassAmount = 0.0;
    double mDrive = 0.0;
    std::vector<double> mHighPassed[2];
    std::vector<double> mBandPassed[2];
};

} // namespace Kraxwerke
