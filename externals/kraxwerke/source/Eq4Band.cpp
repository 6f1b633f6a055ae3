/*
 * Runs stereo blocks through four shelves in series, from bass to high, each with its own gain.
 * The amount setters and setSampleRate change a design and its parameter copy together, and
 * process then filters with whatever the designs hold. Filtering happens in mScratch, so
 * setBlockSize must have covered the block length before process is called.
 */
#include "Eq4Band.h"

#include "FilterDesignUnit.h"
#include "StereoPair.h"

namespace Kraxwerke {

Eq4Band::Eq4Band()
{
    init();
    setBlockSize(Equalizer::kInitialBlockSize);
}

void Eq4Band::init()
{
    constexpr int kOrder = Equalizer::kOrder;
    constexpr int kTransition = Equalizer::kTransitionSamples;
    // Gain and sample rate are not in these lists, so both start from the designs' defaults until
    // an amount setter or setSampleRate stores another value.
    makeDesign(mBassShelf, mBassParams, kTransition, {{Dsp::idFrequency, mBassFreq}, {Dsp::idOrder, kOrder}});
    makeDesign(mLoMiShelf, mLoMiParams, kTransition,
               {{Dsp::idFrequency, mLoMiFreq}, {Dsp::idBandwidthHz, mLoMiBandWidth}, {Dsp::idOrder, kOrder}});
    makeDesign(mHiMiShelf, mHiMiParams, kTransition,
               {{Dsp::idFrequency, mHiMiFreq}, {Dsp::idBandwidthHz, mHiMiBandWidth}, {Dsp::idOrder, kOrder}});
    makeDesign(mHighShelf, mHighParams, kTransition, {{Dsp::idFrequency, mHighFreq}, {Dsp::idOrder, kOrder}});
}

void Eq4Band::setBassAmount(double amount) { setShelfAmount(mBassShelf, mBassParams, mBassAmount, amount); }
void Eq4Band::setLoMiAmount(double amount) { setShelfAmount(mLoMiShelf, mLoMiParams, mLoMiAmount, amount); }
void Eq4Band::setHiMiAmount(double amount) { setShelfAmount(mHiMiShelf, mHiMiParams, mHiMiAmount, amount); }
void Eq4Band::setHighAmount(double amount) { setShelfAmount(mHighShelf, mHighParams, mHighAmount, amount); }

// Worked out from the stored amount, so during a glide this is the gain being approached.
double Eq4Band::getBassGainDb() const { return shelfGainDb(mBassShelf, mBassAmount); }
double Eq4Band::getLoMiGainDb() const { return shelfGainDb(mLoMiShelf, mLoMiAmount); }
double Eq4Band::getHiMiGainDb() const { return shelfGainDb(mHiMiShelf, mHiMiAmount); }
double Eq4Band::getHighGainDb() const { return shelfGainDb(mHighShelf, mHighAmount); }

void Eq4Band::setSampleRate(double rate)
{
    if (!isUsableSampleRate(rate))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    setDesignParam(mBassShelf, mBassParams, Dsp::idSampleRate, rate);
    setDesignParam(mLoMiShelf, mLoMiParams, Dsp::idSampleRate, rate);
    setDesignParam(mHiMiShelf, mHiMiParams, Dsp::idSampleRate, rate);
    setDesignParam(mHighShelf, mHighParams, Dsp::idSampleRate, rate);
}

void Eq4Band::setBlockSize(int n)
{
    growStereoBuffers(mScratch, n);
}

void Eq4Band::reset()
{
    mBassShelf.reset();
    mLoMiShelf.reset();
    mHiMiShelf.reset();
    mHighShelf.reset();
}

void Eq4Band::setGlidePath(Dsp::GlidePath path)
{
    mBassShelf.setGlidePath(path);
    mLoMiShelf.setGlidePath(path);
    mHiMiShelf.setGlidePath(path);
    mHighShelf.setGlidePath(path);
}

void Eq4Band::process(double** channels, int n)
{
    // runDesigns copies n samples into mScratch without a check of its own, so a longer block is
    // turned away here and stays as it came.
    if (n <= 0 || !hasBothChannels(channels) || canSkipBlock() || n > int(mScratch[0].size()))
        return;
    // If one of the shelves is not at rest, the block is still unwritten, and the full run below
    // starts from the original input.
    if (mSkipAtRest && !isFading() && restDesigns(channels, n, {&mBassShelf, &mLoMiShelf, &mHiMiShelf, &mHighShelf})) {
        ++mRestBlocks;
        return;
    }
    double* scratch[2] = {mScratch[0].data(), mScratch[1].data()};
    runDesigns(channels, scratch, n, {&mBassShelf, &mLoMiShelf, &mHiMiShelf, &mHighShelf});
    // The block can serve as both dry signal and output because the shelves worked on the copy in
    // mScratch.
    writeFadedBlock(channels, channels, scratch, n);
}

} // namespace Kraxwerke
