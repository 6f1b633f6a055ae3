#pragma once

#include "DistortionDataProvider.h"
#include "DumpExpand.h"
#include "Equalizer.h"
#include "Phaser.h"
#include "RingModulator.h"
#include "Saturator.h"
#include "TempoDelay.h"

// The plug-in core's effect chain for tests and benchmarks: one of each
// chain unit, in the core's order, constructed, reset and driven as the core
// does. The dry/wet mix and the balance after the chain are the core's.
class EffectChainRig {
public:
    // The settings the core would pass on, as parameter values.
    struct Settings {
        double ringAmount = 1.0;
        // The stored selector: index / largest index.
        double ringWaveform = double(Kraxwerke::RingModulator::kRingSine3) /
                              double(Kraxwerke::RingModulator::kNumRingWaveforms - 1);
        double phaserDepth = 1.0;
        double phaserFeedback = 1.0;
        double phaserRate = 1.0;
        double eqBass = 1.0;
        double eqMid = 0.0;
        double eqHigh = 1.5;
        double dumpExpand = 0.25;
        double delayAmount = 1.0;
        double delayFeedback = 1.0;
        double delaySpread = 1.0;
        double saturatorAmount = 1.0;
    };

    // The core's construction and initialisation of these units.
    EffectChainRig()
    {
        // The filter effect unit's init with the catalogue joins here.
        saturator.setDryWetThreshold(0.25);
        saturator.init(mCatalogue);
    }

    // The core's Reset calls for these units, in its order.
    void reset(double rate, int blockSize, double tempo)
    {
        mTempo = tempo;
        ringModulator.setSampleRate(rate);
        phaser.setSampleRate(rate);
        // The distortion unit's audio chain (setSampleRate, setBlockSize) and
        // the filter effect unit (setSampleRate, setBlockSize, reset) join
        // here once they are built.
        equalizer.setSampleRate(rate);
        equalizer.setBlockSize(blockSize);
        equalizer.reset();
        dumpExpand.setSampleRate(rate);
        dumpExpand.setBlockSize(blockSize);
        dumpExpand.reset();
        tempoDelay.setSampleRate(rate);
        tempoDelay.setBlockSize(blockSize);
        tempoDelay.reset();
        tempoDelay.setTempo(tempo);
        saturator.setBlockSize(blockSize);
    }

    // The setter calls of the core's effect parameter handler.
    void apply(const Settings& s)
    {
        ringModulator.setAmount(s.ringAmount);
        ringModulator.setWaveform(s.ringWaveform);
        phaser.setDepth(s.phaserDepth);
        phaser.setFeedback(s.phaserFeedback);
        phaser.setRate(s.phaserRate);
        equalizer.setBassAmount(s.eqBass);
        equalizer.setMidAmount(s.eqMid);
        equalizer.setHighAmount(s.eqHigh);
        dumpExpand.setDumpExpand(s.dumpExpand);
        tempoDelay.setAmount(s.delayAmount);
        tempoDelay.setTempo(mTempo);
        tempoDelay.setFeedback(s.delayFeedback);
        tempoDelay.setTempo(mTempo);
        tempoDelay.setStereoFx(s.delaySpread);
        tempoDelay.setTempo(mTempo);
        saturator.setAmount(s.saturatorAmount);
    }

    // One block through the chain, in place.
    void process(double** channels, int n)
    {
        tempoDelay.setTempo(mTempo);
        // The filter effect unit runs first, once it is built.
        ringModulator.process(channels, n);
        phaser.process(channels, n);
        // The distortion unit's audio chain runs here, once it is built.
        equalizer.process(channels, n);
        dumpExpand.process(channels, n);
        saturator.process(channels, n);
        tempoDelay.process(channels, n);
    }

    // In chain order. The filter effect unit comes first and the distortion
    // unit after the phaser once they are built.
    Kraxwerke::RingModulator ringModulator;
    Kraxwerke::Phaser phaser;
    Kraxwerke::Equalizer equalizer;
    Kraxwerke::DumpExpand dumpExpand;
    Kraxwerke::Saturator saturator{Kraxwerke::Types::kOutputSaturation};
    Kraxwerke::TempoDelay tempoDelay;

private:
    // The distortion unit owns the curve catalogue in the core; until it is
    // built the rig keeps its own.
    Kraxwerke::DistortionDataProvider mCatalogue;
    double mTempo = Kraxwerke::TempoDelay::kDelayTempo;
};
