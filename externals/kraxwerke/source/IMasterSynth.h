#pragma once

namespace Kraxwerke {

class KXMidiParamSet;
class KXSynthProgram;
class PitchBend;
class PitchEnvelope;
class WaveformProvider;

// What the voice engine needs of the object that owns it. The voice manager
// and the voices reach their owner only through this.
class IMasterSynth {
public:
    virtual ~IMasterSynth() = default;

    // A note-on reached the voice manager: the started voice's frequency in
    // Hz (0 when no voice was free) and the note's name. Called on the audio
    // thread, so it must neither block nor allocate.
    virtual void onNoteOn(double freq, const char* name) = 0;

    // Beats per minute.
    virtual double GetTempo() = 0;

    virtual const PitchBend& getPitchBend() = 0;

    // The one pitch sweep all voices share; they read it while rendering.
    virtual const PitchEnvelope& getPitchEnvelope() = 0;

    // The live record; the engine only reads it.
    virtual const KXSynthProgram& getSynthProgram() = 0;

    // The voice manager writes the smoothed pitch-bend factor here.
    virtual KXMidiParamSet& getMidiParamSet() = 0;

    // The one waveform catalogue; the voices play its table sets.
    virtual WaveformProvider& getWaveformProvider() = 0;
};

} // namespace Kraxwerke
