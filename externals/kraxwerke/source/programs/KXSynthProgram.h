#pragma once

#include <cstddef>
#include <type_traits>

namespace Kraxwerke {

// One program's sound as a plain block of 167 doubles. The voices read the
// live record at every sample, and records are copied whole, so it stays
// free of virtual operations and pointers. Field order is the stored order,
// not tag order: go through getParamField to reach a tag's field.
class KXSynthProgram {
public:
    // One oscillator: 22 doubles.
    struct OscProgram {
        // The voices' oscillators render with this fixed wave width.
        static constexpr double WaveWidth = 0.0;

        OscProgram() { init(); }
        void init();

        // The field of oscillator-relative tag k (0..21), or null.
        double* getParamField(int k);

        double onOff;
        double waveform;
        double startPhase;
        double pitch;
        double freq;
        double volume;
        double saturation;
        double pan;
        double filterBalance;
        double filterCutOff; // normalised, although its parameter runs in Hz
        double filterResonance;
        double filterTypeL;
        double filterTypeR;
        double lfoFreq;
        double lfoLinkAll;
        double lfoTempoSync;
        double lfoMode;
        double lfoToVolume;
        double lfoWaveWidth;
        double lfoToFreq;
        double lfoToFilter;
        double lfoToPan;
    };

    // The volume and the filter envelope share this shape.
    struct EnvelopeProgram {
        EnvelopeProgram() { init(); }
        void init();

        double attack;
        double decay;
        double sustain;
        double release;
        double duration;
        double velocity;
        double amount;
    };

    struct FmProgram {
        double rmOsc2;
    };

    struct DistortionProgram {
        DistortionProgram() { init(); }
        void init();

        double distortionOnOff;
        double distortion;
        double distortionType;
        double distortionMode;
        double distortionInterpMode;
    };

    struct DynamicShaperProgram {
        DynamicShaperProgram() { init(); }
        void init();

        double dynShaper;
        double dynShaperInvert;
        double dynShaperType;
        double dynShaperMode;
        double dynShaperPosNegBoth;
    };

    struct RingModProgram {
        double amount;
        double frequency;
        double waveform;
    };

    struct PhaserProgram {
        double depth;
        double feedback;
        double rate;
        double tempoSync;
    };

    static constexpr int kNumSpares = 21;

    KXSynthProgram() { init(); }

    // Every field back to its default, except the spare after dumpExpand,
    // which is left as it is.
    void init();

    // The field that stores tag 0..143, found by name; null for any other tag.
    double* getParamField(int tag);
    const double* getParamField(int tag) const;

    OscProgram osc1params;
    OscProgram osc2params;
    OscProgram osc3params;
    EnvelopeProgram volumeEnv;
    EnvelopeProgram filterEnv;
    double filterEnvToDistortion;
    double filterEnvToDynShaper;
    double adsrShape;
    double bassLayerAmount; // the parameter's own value, 0 to 1.259
    double bassLayerSolo;
    double bassLayerToFilter;
    double bassLayerToFm;
    double bassLayerClick;
    double pitchOnOff;
    double pitchAmount;
    double pitchDuration;
    double pitchPower;
    double pitchDown;
    double unisonVoices;
    double unisonDetune;
    FmProgram fm;
    double fmAmount;
    double globalTranspose;
    double kickTransposeMode;
    double pitchBendRange;
    double bassAmount;
    double midAmount;
    double highAmount;
    double dumpExpand;
    // Carries no meaning. Zeroed here so whole-record copies never carry
    // indeterminate memory.
    double spareAfterDumpExpand = 0.0;
    double quantization;
    double sampleRate;
    double gate;
    double filterOnOff;
    double filterInputDrive;
    double filterType;
    double filterCutoff; // in Hz, 20 to 21000
    double filterRezo;
    double filterMode1;
    double filterMode2;
    double filterTransition;
    DistortionProgram distortionProgram;
    DynamicShaperProgram dynamicShaperProgram;
    RingModProgram ringMod;
    PhaserProgram phaser;
    double modulationOnOff;
    double tempoDelayAmount;
    double tempoDelayFeedback;
    double tempoDelayDump;
    double tempoDelaySpread;
    double bypassFX;
    double outPan;
    double outSaturation;
    double dryWet;
    double limiterLevel;
    double limiterMode;
    double outVolume;
    double spare[kNumSpares];
    // Carrier frequency factor derived from globalTranspose; not a parameter.
    double transposeFactor;
};

static_assert(sizeof(KXSynthProgram) == 167 * sizeof(double));
static_assert(std::is_standard_layout_v<KXSynthProgram>);
static_assert(std::is_trivially_copyable_v<KXSynthProgram>);

// Carries the smoothed pitch-bend factor from the voice manager to the voices.
class KXMidiParamSet {
public:
    KXMidiParamSet() { init(); }
    void init();

    double pitchBendFactor;
    double spare[4]; // nothing reads these; they keep their defaults
};

static_assert(sizeof(KXMidiParamSet) == 5 * sizeof(double));

} // namespace Kraxwerke
