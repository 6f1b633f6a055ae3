#pragma once

#include "DistoFxUnit.h"
#include "DumpExpand.h"
#include "Equalizer.h"
#include "FilterUnit.h"
#include "FilterUti.h"
#include "ParameterTags.h"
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
        double filterOn = 1.0;
        double filterDrive = 0.5;
        double filterMix = 0.5;
        double filterCutoffHz = 2000.0;
        double filterRezo = 0.5;
        // One library design and one state-variable section.
        double filterType1 = Kraxwerke::FilterUti::getFilterModeSel(Kraxwerke::Types::kFilterChebyshevLowPass24);
        double filterType2 = Kraxwerke::FilterUti::getFilterModeSel(Kraxwerke::Types::kFilterStateVariableHighPass12);
        double filterTransition = 1.0;
        double ringAmount = 1.0;
        // The stored selector: index / largest index.
        double ringWaveform = double(Kraxwerke::RingModulator::kRingSine3) /
                              double(Kraxwerke::RingModulator::kNumRingWaveforms - 1);
        double phaserDepth = 1.0;
        double phaserFeedback = 1.0;
        double phaserRate = 1.0;
        // The distortion unit on, with every stage acting.
        double distortionOn = 1.0;
        double distortionAmount = 0.8;
        double distortionType = 20.0 / 42.0;
        double distortionMode = 0.5;
        double shaperAmount = 0.8;
        double shaperMode = 1.0 / 3.0;
        double bitCrash = 0.4;
        double rateReduction = 0.7;
        double gateLevel = 0.3;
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
        distortionUnit.init();
        filterUnit.init(distortionUnit.getDataProvider());
        saturator.setDryWetThreshold(0.25);
        saturator.init(distortionUnit.getDataProvider());
    }

    // The core's Reset calls for these units, in its order.
    void reset(double rate, int blockSize, double tempo)
    {
        mTempo = tempo;
        ringModulator.setSampleRate(rate);
        phaser.setSampleRate(rate);
        distortionUnit.setSampleRate(rate);
        distortionUnit.setBlockSize(blockSize);
        filterUnit.setSampleRate(rate);
        filterUnit.setBlockSize(blockSize);
        filterUnit.reset();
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
        filterUnit.setBypass(s.filterOn == 0.0);
        filterUnit.getInputDrive().setAmount(s.filterDrive);
        filterUnit.setFilterMix(s.filterMix);
        filterUnit.setCutoffHz(s.filterCutoffHz);
        filterUnit.setRezo(s.filterRezo);
        filterUnit.setFilterType1(s.filterType1);
        filterUnit.setFilterType2(s.filterType2);
        filterUnit.setFilterTransition(s.filterTransition);
        ringModulator.setAmount(s.ringAmount);
        ringModulator.setWaveform(s.ringWaveform);
        phaser.setDepth(s.phaserDepth);
        phaser.setFeedback(s.phaserFeedback);
        phaser.setRate(s.phaserRate);
        namespace Tag = Kraxwerke::Synth;
        const struct {
            int tag;
            double value;
        } distortion[] = {
            {Tag::kDistortionOnOff, s.distortionOn}, {Tag::kDistortion, s.distortionAmount},
            {Tag::kDistortionType, s.distortionType}, {Tag::kDistortionLoudness, s.distortionMode},
            {Tag::kDynShaper, s.shaperAmount},        {Tag::kDynShaperMode, s.shaperMode},
            {Tag::kQuantization, s.bitCrash},         {Tag::kSampleRate, s.rateReduction},
            {Tag::kGate, s.gateLevel},
        };
        for (const auto& p : distortion)
            distortionUnit.setParameter(p.tag, p.value);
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
        filterUnit.process(channels, n);
        ringModulator.process(channels, n);
        phaser.process(channels, n);
        // No voices here, so no envelope side buses.
        distortionUnit.getAudioChain().process(channels[0], channels[1], nullptr, nullptr, n);
        equalizer.process(channels, n);
        dumpExpand.process(channels, n);
        saturator.process(channels, n);
        tempoDelay.process(channels, n);
    }

    // In chain order. The distortion unit's audio chain is its stage; it also
    // owns the curve catalogue, so it is built before the units that read it.
    Kraxwerke::DistoFxUnit distortionUnit;
    Kraxwerke::FilterUnit filterUnit;
    Kraxwerke::RingModulator ringModulator;
    Kraxwerke::Phaser phaser;
    Kraxwerke::Equalizer equalizer;
    Kraxwerke::DumpExpand dumpExpand;
    Kraxwerke::Saturator saturator{Kraxwerke::Types::kOutputSaturation};
    Kraxwerke::TempoDelay tempoDelay;

private:
    double mTempo = Kraxwerke::TempoDelay::kDelayTempo;
};
