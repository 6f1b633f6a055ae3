/*
 * Filters stereo blocks through a low, a band and a high shelf in series. Each amount setter turns
 * its value into a gain that the shelf glides to, and process runs the three designs on a copy in
 * mScratch before writeFadedBlock writes the block. The shelves keep their filter state between
 * blocks until reset clears it.
 */
#include "Equalizer.h"

#include "FilterDesignUnit.h"
#include "StereoPair.h"

namespace Kraxwerke {

Equalizer::Equalizer()
{
    init();
    setBlockSize(kInitialBlockSize);
}

void Equalizer::init()
{
    // The gains keep the designs' default until an amount is set.
    makeDesign(mLowShelf, mLowShelfParams, kTransitionSamples,
               {{Dsp::idFrequency, mBassFreq}, {Dsp::idOrder, kOrder}});
    makeDesign(mBandShelf, mBandShelfParams, kTransitionSamples,
               {{Dsp::idFrequency, mMidFreq}, {Dsp::idBandwidthHz, mMidBandWidth}, {Dsp::idOrder, kOrder}});
    makeDesign(mHighShelf, mHighShelfParams, kTransitionSamples,
               {{Dsp::idFrequency, mHighFreq}, {Dsp::idOrder, kOrder}});
}

// A non-finite amount is refused before anything is stored, so the band keeps its last amount and
// gain.
void Equalizer::setBassAmount(double amount) { setShelfAmount(mLowShelf, mLowShelfParams, mBassAmount, amount); }
void Equalizer::setMidAmount(double amount) { setShelfAmount(mBandShelf, mBandShelfParams, mMidAmount, amount); }
void Equalizer::setHighAmount(double amount) { setShelfAmount(mHighShelf, mHighShelfParams, mHighAmount, amount); }

double Equalizer::getBassGainDb() const { return shelfGainDb(mLowShelf, mBassAmount); }
double Equalizer::getMidGainDb() const { return shelfGainDb(mBandShelf, mMidAmount); }
double Equalizer::getHighGainDb() const { return shelfGainDb(mHighShelf, mHighAmount); }

void Equalizer::setSampleRate(double rate)
{
    // The check comes first so that a refused rate changes neither the base class nor one of the
    // shelves.
    if (!isUsableSampleRate(rate))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    setDesignParam(mLowShelf, mLowShelfParams, Dsp::idSampleRate, rate);
    setDesignParam(mBandShelf, mBandShelfParams, Dsp::idSampleRate, rate);
    setDesignParam(mHighShelf, mHighShelfParams, Dsp::idSampleRate, rate);
}

void Equalizer::setBlockSize(int n)
{
    growStereoBuffers(mScratch, n);
}

void Equalizer::reset()
{
    mLowShelf.reset();
    mBandShelf.reset();
    mHighShelf.reset();
}

// The choice survives a later init, because makeDesign carries the path over to the fresh design.
void Equalizer::setGlidePath(Dsp::GlidePath path)
{
    mLowShelf.setGlidePath(path);
    mBandShelf.setGlidePath(path);
    mHighShelf.setGlidePath(path);
}

void Equalizer::process(double** channels, int n)
{
    if (n <= 0 || !hasBothChannels(channels) || canSkipBlock() || n > int(mScratch[0].size()))
        return;
    // The shortcut writes the shelves' output with no dry share, so it is closed while the bypass
    // fade is moving.
    if (mSkipAtRest && !isFading() && restDesigns(channels, n, {&mLowShelf, &mBandShelf, &mHighShelf})) {
        ++mRestBlocks;
        return;
    }
    double* scratch[2] = {mScratch[0].data(), mScratch[1].data()};
    // Order matters for state as well as sound: each shelf's history belongs to the output of the
    // one before it, and the rest check above uses the same order.
    runDesigns(channels, scratch, n, {&mLowShelf, &mBandShelf, &mHighShelf});
    writeFadedBlock(channels, channels, scratch, n);
}

} // namespace Kraxwerke
