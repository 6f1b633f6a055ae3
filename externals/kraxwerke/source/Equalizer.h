#pragma once

#include "AudioProcessingUnit.h"
#include "Dsp.h"

#include <vector>

namespace Kraxwerke {

// Three-band equaliser of the effect chain: a low shelf, a band shelf and a
// high shelf, each set by an amount whose 0.5 is 0 dB; gains glide.
class Equalizer : public AudioProcessingUnit {
public:
    using LowShelfDesign = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowShelf<2>, 2, Dsp::DirectFormI>;
    using BandShelfDesign = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::BandShelf<2>, 2, Dsp::DirectFormI>;
    using HighShelfDesign = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::HighShelf<2>, 2, Dsp::DirectFormI>;

    static constexpr double kDefaultBassFreq = 150.0;
    static constexpr double kDefaultMidFreq = 800.0;
    static constexpr double kDefaultMidBandWidth = 700.0;
    static constexpr double kDefaultHighFreq = 4000.0;
    static constexpr double kDefaultBassAmount = 0.5;
    static constexpr double kDefaultMidAmount = 0.5;
    static constexpr double kDefaultHighAmount = 0.5;
    // Small boosts of the kick programs' bass band: +0.96, +2.016, +2.52 dB.
    static constexpr double k1dBEqAmount = 0.52;
    static constexpr double k2dBEqAmount = 0.542;
    static constexpr double k2_5dBEqAmount = 0.5525;

    static constexpr int kOrder = 2;
    static constexpr int kTransitionSamples = 512;
    static constexpr int kInitialBlockSize = 1024;

    Equalizer();

    void init();
    // Amounts are not limited: 1.5 is +48 dB.
    void setBassAmount(double amount);
    void setMidAmount(double amount);
    void setHighAmount(double amount);
    double getBassGainDb() const;
    double getMidGainDb() const;
    double getHighGainDb() const;
    void setSampleRate(double rate) override;
    void setBlockSize(int n);
    void reset();
    void process(double** channels, int n);
    // The glides' reference path for tests; the plug-in keeps the fast one.
    void setGlidePath(Dsp::GlidePath path);

    const LowShelfDesign& getLowShelf() const { return mLowShelf; }
    const BandShelfDesign& getBandShelf() const { return mBandShelf; }
    const HighShelfDesign& getHighShelf() const { return mHighShelf; }

private:
    double mBassFreq = kDefaultBassFreq;
    LowShelfDesign mLowShelf{kTransitionSamples};
    Dsp::Params mLowShelfParams;
    double mMidFreq = kDefaultMidFreq;
    double mMidBandWidth = kDefaultMidBandWidth;
    BandShelfDesign mBandShelf{kTransitionSamples};
    Dsp::Params mBandShelfParams;
    double mHighFreq = kDefaultHighFreq;
    HighShelfDesign mHighShelf{kTransitionSamples};
    Dsp::Params mHighShelfParams;
    double mBassAmount = kDefaultBassAmount;
    double mMidAmount = kDefaultMidAmount;
    double mHighAmount = kDefaultHighAmount;
    std::vector<double> mScratch[2];
};

} // namespace Kraxwerke
