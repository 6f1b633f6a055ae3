/*
 * Declares an equaliser that borrows its shelf types, filter order, glide length and first block
 * size from Equalizer, so a change there changes this class too. Each band is a design, a
 * parameter copy and a stored amount that belong together. The constructor builds the designs and
 * buffers; after that the owner sets the rate and block size, moves the amounts and calls process.
 */
#pragma once

#include "Equalizer.h"

namespace Kraxwerke {

// Four-band variant with two band shelves; nothing in the plug-in builds it.
class Eq4Band : public AudioProcessingUnit {
public:
    static constexpr double kDefaultBassFreq = Equalizer::kDefaultBassFreq;
    static constexpr double kDefaultLoMiFreq = 350.0;
    static constexpr double kDefaultLoMiBandWidth = 300.0;
    static constexpr double kDefaultHiMiFreq = 1600.0;
    static constexpr double kDefaultHiMiBandWidth = 1000.0;
    static constexpr double kDefaultHighFreq = Equalizer::kDefaultHighFreq;
    static constexpr double kDefaultBassAmount = Equalizer::kDefaultBassAmount;
    static constexpr double kDefaultLoMiAmount = 0.5;
    static constexpr double kDefaultHiMiAmount = 0.5;
    static constexpr double kDefaultHighAmount = Equalizer::kDefaultHighAmount;
    // Amounts for whole-decibel boosts and cuts on the −24..+24 dB law.
    static constexpr double k1dBEqAmountBoost = 0.5208;
    static constexpr double k2dBEqAmountBoost = 0.5416;
    static constexpr double k3dBEqAmountBoost = 0.5625;
    // The law spans 48 dB around 0.5, so (0.4584 - 0.5) * 48 = -1.9968 dB here, while 0.4375 and
    // 0.375 give exactly -3 and -6.
    static constexpr double k2dBEqAmountCut = 0.4584;
    static constexpr double k3dBEqAmountCut = 0.4375;
    static constexpr double k6dBEqAmountCut = 0.375;

    Eq4Band();

    // Rebuilds the four designs and leaves the stored amounts alone. The constructor already calls
    // it.
    void init();
    void setBassAmount(double amount);
    void setLoMiAmount(double amount);
    void setHiMiAmount(double amount);
    void setHighAmount(double amount);
    double getBassGainDb() const;
    double getLoMiGainDb() const;
    double getHiMiGainDb() const;
    double getHighGainDb() const;
    void setSampleRate(double rate) override;
    // Sets the longest block process will accept; a smaller value later does not lower that limit.
    void setBlockSize(int n);
    void reset();
    void process(double** channels, int n);
    // The glides' reference path for tests; the plug-in keeps the fast one.
    void setGlidePath(Dsp::GlidePath path);

    const Equalizer::LowShelfDesign& getBassShelf() const { return mBassShelf; }
    const Equalizer::BandShelfDesign& getLoMiShelf() const { return mLoMiShelf; }
    const Equalizer::BandShelfDesign& getHiMiShelf() const { return mHiMiShelf; }
    const Equalizer::HighShelfDesign& getHighShelf() const { return mHighShelf; }

private:
    // The frequencies and widths are read only by init, so a new value here would reach a shelf
    // only through another init.
    double mBassFreq = kDefaultBassFreq;
    Equalizer::LowShelfDesign mBassShelf{Equalizer::kTransitionSamples};
    // Mirror of the design's own parameter set. Change it through makeDesign or setDesignParam, or
    // the two drift apart.
    Dsp::Params mBassParams;
    double mLoMiFreq = kDefaultLoMiFreq;
    double mLoMiBandWidth = kDefaultLoMiBandWidth;
    Equalizer::BandShelfDesign mLoMiShelf{Equalizer::kTransitionSamples};
    Dsp::Params mLoMiParams;
    double mHiMiFreq = kDefaultHiMiFreq;
    double mHiMiBandWidth = kDefaultHiMiBandWidth;
    Equalizer::BandShelfDesign mHiMiShelf{Equalizer::kTransitionSamples};
    Dsp::Params mHiMiParams;
    double mHighFreq = kDefaultHighFreq;
    Equalizer::HighShelfDesign mHighShelf{Equalizer::kTransitionSamples};
    Dsp::Params mHighParams;
    // Amounts are kept as given, without limits, and the gain getters derive their decibels from
    // them.
    double mBassAmount = kDefaultBassAmount;
    double mLoMiAmount = kDefaultLoMiAmount;
    double mHiMiAmount = kDefaultHiMiAmount;
    double mHighAmount = kDefaultHighAmount;
    std::vector<double> mScratch[2];
};

} // namespace Kraxwerke
