#pragma once

#include "IMidiMsg.h"
#include "MIDIReceiver.h"
#include "Note.h"
#include "OscFilterBank.h"
#include "TestMasterSynth.h"
#include "VoiceBuses.h"
#include "VoiceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// What the plug-in core pushes to the voices from the live record: the
// setter calls of a program load, in the units the core passes. A synced LFO's
// rate is replaced by the tempo's, and written back as the core does.
inline void pushRecordToVoices(TestMasterSynth& host, VoiceManager& voices)
{
    Kraxwerke::KXSynthProgram& p = host.program;
    Kraxwerke::KXSynthProgram::OscProgram* osc[3] = {&p.osc1params, &p.osc2params, &p.osc3params};
    for (int k = 0; k < 3; ++k) {
        const int n = k + 1;
        const int sync = static_cast<int>(std::floor(9.0 * osc[k]->lfoTempoSync + 0.5));
        if (sync != 0)
            osc[k]->lfoFreq = host.tempo * Kraxwerke::Note::getSyncFactor(sync) / 60.0 / 20.0;
        voices.setWaveform(n, osc[k]->waveform);
        voices.setFilterTypeL(n, osc[k]->filterTypeL);
        voices.setFilterTypeR(n, osc[k]->filterTypeR);
        voices.setLfoMode(n, osc[k]->lfoMode);
        voices.setLfoFrequency(n, osc[k]->lfoFreq);
    }
    const auto pitchRatio = [](double v) { return std::pow(2.0, 2.0 * v - 1.0); };
    const auto fineRatio = [](double t) {
        return t >= 0.5 ? 1.0 + (2.0 * t - 1.0) * Kraxwerke::Note::kFineTuneDelta
                        : 1.0 / (1.0 + (1.0 - 2.0 * t) * Kraxwerke::Note::kFineTuneDelta);
    };
    voices.setPitchFactor1(pitchRatio(p.osc1params.pitch));
    voices.setPitchFactor2(pitchRatio(p.osc2params.pitch));
    voices.setPitchFactor3(pitchRatio(p.osc3params.pitch));
    voices.setFineTune1(fineRatio(p.osc1params.freq));
    voices.setFineTune2(fineRatio(p.osc2params.freq));
    voices.setFineTune3(fineRatio(p.osc3params.freq));
    voices.setAttack(p.volumeEnv.attack);
    voices.setDecay(p.volumeEnv.decay);
    voices.setSustain(p.volumeEnv.sustain);
    voices.setRelease(p.volumeEnv.release);
    voices.setDuration(p.volumeEnv.duration);
    voices.setFilterAttack(p.filterEnv.attack);
    voices.setFilterDecay(p.filterEnv.decay);
    voices.setFilterSustain(p.filterEnv.sustain);
    voices.setFilterRelease(p.filterEnv.release);
    voices.setFilterDuration(p.filterEnv.duration);
    voices.setAdsrShape(p.adsrShape);
    voices.setUnisonVoices(p.unisonVoices);
    voices.setUnisonDetune(p.unisonDetune);
    voices.setFmAmount(3, p.fmAmount);
    host.program.transposeFactor = std::pow(2.0, (p.globalTranspose - 0.5) * 2.0);
    voices.updateCarrierFreq();
    host.pitchBend.setFromParameter(p.pitchBendRange);
    Kraxwerke::PitchEnvelope& pe = host.pitchEnvelope;
    pe.setBypass(p.pitchOnOff == 0.0);
    pe.setPitchAmount(p.pitchAmount);
    pe.setPitchDuration(p.pitchDuration);
    pe.setPitchPower(p.pitchPower);
    pe.setPitchDown(p.pitchDown);
}

// The factory kick: one sine on oscillator 1, mode 5 (46.25 Hz), a short
// decay and a falling pitch sweep.
inline void applyKickSettings(TestMasterSynth& host, VoiceManager& voices)
{
    Kraxwerke::KXSynthProgram& p = host.program;
    p.init();
    for (Kraxwerke::KXSynthProgram::OscProgram* o : {&p.osc1params, &p.osc2params, &p.osc3params}) {
        o->waveform = 0.0; // "Sine"
        o->startPhase = 0.5;
        o->filterBalance = 0.0;
        o->filterCutOff = 1.0;
        o->filterResonance = 0.0;
        o->lfoTempoSync = 5.0 / 9.0;
        o->lfoToVolume = o->lfoWaveWidth = o->lfoToFreq = o->lfoToFilter = o->lfoToPan = 0.0;
    }
    p.osc1params.onOff = 1.0;
    p.osc1params.volume = 0.7079457843841379;
    p.osc2params.onOff = 0.0;
    p.osc3params.onOff = 0.0;
    p.kickTransposeMode = Kraxwerke::Note::getNoteModeSel(Kraxwerke::kNoteModeKickFSharp1);
    for (Kraxwerke::KXSynthProgram::EnvelopeProgram* e : {&p.volumeEnv, &p.filterEnv}) {
        e->attack = 0.0;
        e->decay = 0.4;
        e->sustain = 0.0;
        e->release = 0.01;
        e->duration = 0.2;
    }
    p.adsrShape = 0.5;
    p.bassLayerClick = 0.05;
    p.bassLayerAmount = 0.0;
    p.pitchOnOff = 1.0;
    p.pitchAmount = 0.2;
    p.pitchDuration = 0.25;
    p.pitchPower = 0.75;
    p.pitchDown = 0.0;
    pushRecordToVoices(host, voices);
}

// Everything on: wavetable oscillators with unison, saturation, a start
// ramp, three LFOs on every target, ring modulation, FM, the sub-oscillator
// into FM, the click, the pitch sweep, the arpeggio and the costliest filter
// pair (Sallen-Key low-pass on both sides).
inline void applyAllOnSettings(TestMasterSynth& host, VoiceManager& voices)
{
    Kraxwerke::KXSynthProgram& p = host.program;
    p.init();
    const double sallenKey = Kraxwerke::OscFilterBank::getFilterTypeSel(Kraxwerke::Types::kOscFilterSallenKeyLP);
    for (Kraxwerke::KXSynthProgram::OscProgram* o : {&p.osc1params, &p.osc2params, &p.osc3params}) {
        o->onOff = 1.0;
        o->waveform = 7.0 / 42.0; // "Wave-Scape"
        o->startPhase = 0.3;
        o->volume = 0.5;
        o->saturation = 0.4;
        o->filterTypeL = sallenKey;
        o->filterTypeR = sallenKey;
        o->filterBalance = 0.5;
        o->filterCutOff = 0.7;
        o->filterResonance = 0.3;
        o->lfoFreq = 0.3;
        o->lfoToVolume = o->lfoToFreq = o->lfoToFilter = o->lfoToPan = o->lfoWaveWidth = 0.5;
    }
    p.unisonVoices = 1.0;
    p.unisonDetune = 0.3;
    p.fm.rmOsc2 = 0.5;
    p.fmAmount = 0.3;
    p.bassLayerAmount = 0.8;
    p.bassLayerToFm = 1.0;
    p.bassLayerClick = 0.3;
    p.pitchOnOff = 1.0;
    p.pitchAmount = 0.2;
    p.pitchDuration = 0.25;
    p.pitchPower = 0.75;
    p.kickTransposeMode = Kraxwerke::Note::getNoteModeSel(Kraxwerke::kNoteModeArpMajorUp);
    for (Kraxwerke::KXSynthProgram::EnvelopeProgram* e : {&p.volumeEnv, &p.filterEnv}) {
        e->attack = 0.01;
        e->decay = 0.3;
        e->sustain = 0.5;
        e->release = 0.25; // of a 1 s duration
        e->duration = 0.2;
    }
    pushRecordToVoices(host, voices);
}

// The engine as the plug-in core drives it: handlers bound, owner set, rate
// and block size in the core's reset order, MIDI bytes through the receiver,
// then per block advance + nextSample per sample, one process over cleared
// buses, and the end-of-block step.
class VoiceEngineRig : public VoiceBuses {
public:
    explicit VoiceEngineRig(double rate = 44100.0, int blockSize = 32) : voices(std::make_unique<VoiceManager>())
    {
        VoiceManager* vm = voices.get();
        midi.addNoteOnHandler(MIDIReceiver::NoteOnHandler(vm, &VoiceManager::onNoteOn));
        midi.addNoteOffHandler(MIDIReceiver::NoteOffHandler(vm, &VoiceManager::onNoteOff));
        midi.addPitchWheelHandler(MIDIReceiver::PitchWheelHandler(vm, &VoiceManager::onPitchWheel));
        midi.addControllerHandler(MIDIReceiver::ControllerHandler(vm, &VoiceManager::onControlChange));
        voices->setMasterSynth(&host);
        reset(rate, blockSize);
    }

    void reset(double rate, int blockSize)
    {
        sampleRate = rate;
        voices->setSampleRate(rate);
        host.pitchEnvelope.setSampleRate(rate);
        voices->setBlockSize(blockSize);
        resize(static_cast<std::size_t>(std::max(blockSize, 0)));
    }

    void send(uint8_t status, uint8_t data1, uint8_t data2)
    {
        const IMidiMsg msg(0, status, data1, data2);
        midi.onMessageReceived(&msg);
    }
    void noteOn(int key, int velocity = 127) { send(0x90, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)); }
    void noteOff(int key) { send(0x80, static_cast<uint8_t>(key), 0); }

    // Restarts the key of every ended voice among the first n. The receiver
    // still holds those keys, so a retrigger is an off and an on.
    void retriggerEndedVoices(int n)
    {
        for (int i = 0; i < n; ++i) {
            const Kraxwerke::Note& v = voices->getVoice(i);
            if (!v.isPlaying()) {
                noteOff(v.getNote());
                noteOn(v.getNote());
            }
        }
    }

    // One block of n samples (at most the block size the rig was reset to).
    void renderBlock(int n)
    {
        clear();
        for (int i = 0; i < n; ++i) {
            midi.advance();
            voices->nextSample();
        }
        double* out[2] = {left.data(), right.data()};
        voices->process(out, bass.data(), sideA.data(), sideB.data(), scope.data(), n);
        midi.endBlock(n);
    }

    TestMasterSynth host;
    MIDIReceiver midi;
    std::unique_ptr<VoiceManager> voices;
    double sampleRate = 44100.0;
};
