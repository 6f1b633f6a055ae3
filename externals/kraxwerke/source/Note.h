#pragma once

#include "ADSR.h"
#include "AudioProcessingUnit.h"
#include "FmModulator.h"
#include "OnePoleSmoother.h"
#include "KxRandom.h"
#include "LfoTypes.h"
#include "Modulator.h"
#include "MultiSampler.h"
#include "OscFilterUnit.h"
#include "PolyBLEP.h"
#include "WaveTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Kraxwerke {

class IMasterSynth;
class KXMidiParamSet;
class KXSynthProgram;
class WaveformProvider;

namespace Types {

// One frame of the scope's modulation block; the voices write the first
// three values (the LFOs of oscillators 1..3).
struct KxSignalSet {
    double values[5];
};

enum eNoizeType : int {
    kNoizeNone = 0,
    kNoizeWhite = 1,
    kNoizePink = 2,
};

} // namespace Types

// Stored in the program as mode / 14.
enum eNoteMode : int {
    kNoteModeStandard = 0,
    kNoteModeOctaveDown = 1,
    kNoteModeOctaveUp = 2,
    kNoteModeKickE1 = 3,
    kNoteModeKickF1 = 4,
    kNoteModeKickFSharp1 = 5,
    kNoteModeKickG1 = 6,
    kNoteModeKickGSharp1 = 7,
    kNoteModeKickA1 = 8,
    kNoteModeDrumBodyC2 = 9,
    kNoteModeMajorChord = 10,
    kNoteModeMinorChord = 11,
    kNoteModePowerChord = 12,
    kNoteModeArpMajorUp = 13,
    kNoteModeArpMinorUp = 14,
    kNumNoteModes = 15,
};

// Which of the engine's two renderings a voice runs; see Note::synthesize.
enum class VoicePath { kFast, kExact };

// The de-click ramp over a note's first 16 samples: i (31 - i) / 240.
extern const double gKxParabolicInterp16[16];

// Three leaky integrators of white draws at staggered rates, summed: close
// to a 1/f spectrum over the audible range at almost no cost.
class PinkNoise {
public:
    static constexpr double A[3] = {0.02109238, 0.07113478, 0.68873558};
    static constexpr double P[3] = {0.3190, 0.7756, 0.9613};

    // Draws from the owning voice's generator.
    double tick(KxRandom& random);

    double state[3] = {0.0, 0.0, 0.0};
};

// One voice: three oscillators with up to two unison copies each, their
// filter pairs and LFOs, a sine sub-oscillator for the bass-layer bus, an
// attack click, FM, ring modulation, an arpeggiator and two envelopes. Most
// settings are read from the owner's live record while rendering, so a
// change reaches a playing voice within one sample.
class Note : public AudioProcessingUnit {
public:
    static constexpr double kFineTuneDelta = 0.05946309435929531; // 2^(1/12) - 1
    static constexpr double kMaxVelocity = 127.0;
    static constexpr double kDefUnisonDetune = 0.125;
    static constexpr double kDefUnisonFadeIn = 0.2;
    static constexpr double kDefFmFadeIn = 0.2;
    static constexpr int kMaxUnison = 2;
    static constexpr int kNumOscs = 3;

    Note();
    ~Note() override;
    Note(const Note&) = delete;
    // Carries a note's identity and envelope state only, not its sound.
    Note& operator=(const Note& other);

    void init();
    void setMasterSynth(IMasterSynth* owner);
    void setSampleRate(double rate) override;
    // Main thread only: the one operation that allocates.
    void setBlockSize(int size);
    void resetBuffers();

    // Note set-up (audio thread).
    void setNote(int key);
    void keyOn(int velocity);
    void keyOff();
    void setOffset(int offset);
    int getOffset() const { return mStartOffset; }
    bool isPlaying() const { return !mVolumeEnv.isIdle() || !mFilterEnv.isIdle(); }
    int getState() const { return mVolumeEnv.getStage(); }
    int getNote() const { return mKey; }
    // The key whose note-on started this voice (a chord's root for its
    // other notes), so releasing that key releases the whole chord.
    void setTriggerKey(int key) { mTriggerKey = key; }
    int getTriggerKey() const { return mTriggerKey; }
    double getNoteFreq() const { return mNoteFreq; }
    double getCarrierFreq() const { return mCarrierFreq; }
    void updateCarrierFreq();

    // Settings (main thread, under the owner's mutex).
    void setWaveform(int osc, double value);
    void setUnisonVoices(double value);
    uint16_t getUnisonVoices() const { return mUnisonVoices; }
    void setUnisonDetune(double detune);
    double getUnisonDetune() const { return mUnisonDetune; }
    void setUnisonFadeIn(double seconds) { mUnisonFadeIn = seconds; }
    double getUnisonFadeIn() const { return mUnisonFadeIn; }
    void setFmFadeIn(double seconds) { mFmFadeIn = seconds; }
    double getFmFadeIn() const { return mFmFadeIn; }
    void setPitchFactor(int osc, double ratio);
    void setFineTune(int osc, double ratio);
    void setLfoMode(int lfo, double value);
    void setLfoFrequency(int lfo, double value);
    void setFilterTypeL(int osc, double selector);
    void setFilterTypeR(int osc, double selector);
    void setFmAmount(int modulator, double amount);
    void setFmFrequency(double) {}

    void syncOscillators(double phase1, double phase2, double phase3);
    void computeTuneFactors();
    std::string getFilterUnitShortDescription(int osc) const;
    std::string getLeftFilterUnitDescription(int osc) const;
    std::string getRightFilterUnitDescription(int osc) const;

    // Rendering (audio thread). The fast path leaves out work whose result
    // is weighted by exactly 0; the exact path does every sample's work as
    // written and is the reference the fast one is held to.
    void synthesize(VoicePath path = VoicePath::kFast);
    // n samples of the fast path in one loop (synthesize is a run of one):
    // bend[i] is the owner's pitch-bend factor as the i-th sample reads it.
    // The owner defers a block's synthesis to this.
    void synthesizeRun(const double* bend, int n);
    static constexpr int kMaxRun = 256;
    // Sets the increments of every oscillator, as the exact path does.
    void updatePhase(double pitchFactor);
    // Without scope frames to fill, an LFO that modulates nothing only
    // advances its phase on the fast path.
    void process(double** outputs, double* bassLayer, double* sideA, double* sideB,
                 Types::KxSignalSet* scope, int frames, VoicePath path = VoicePath::kFast);
    // The fast process in steps, so that the owner can run the Sallen-Key
    // low-pass sides of several voices side by side (SallenKeyLanes.h):
    // beginBlock (false when the voice renders nothing), then per chunk of
    // at most kChunk samples prepareChunk (control values, filter inputs,
    // every other filter side; it hands the Sallen-Key sides to jobs and
    // returns their count, at most kMaxChunkJobs), the jobs run, and
    // finishChunk mixes; then endBlock. The work holds what passes between
    // the steps.
    static constexpr int kChunk = OscFilterUnit::kMaxBlock;
    static constexpr int kMaxChunkJobs = 2 * kNumOscs;
    struct BlockWork {
        Types::KxSignalSet* scope = nullptr;
        int frames = 0;
        // The voice's first sample in the block: its note's own sample in
        // the block it starts in, where its envelopes, glides, LFOs and
        // filters take their first step.
        int first = 0;
        bool lfoIdle[kNumOscs] = {};
        double lfoRaw[kNumOscs] = {};
        double volumeEnv[kChunk];
        double filterEnv[kChunk];
        double raws[kNumOscs][kChunk];
        double gain[kNumOscs][kChunk];
        double pans[kNumOscs][kChunk];
        double in[kNumOscs][kChunk];
        double cutoff[kNumOscs][kChunk];
        double filtered[kNumOscs][kChunk];
        OscFilterUnit::Chunk filters[kNumOscs];
    };
    bool beginBlock(BlockWork& work, Types::KxSignalSet* scope, int frames);
    int prepareChunk(BlockWork& work, int start, int frames, SallenKeyJob* jobs);
    void finishChunk(BlockWork& work, double** outputs, double* bassLayer, double* sideA, double* sideB, int start,
                     int frames);
    void endBlock(const BlockWork& work);
    void initSampleCounters();
    void synthesizeClick(int slot);

    // Kept for completeness; nothing in the engine calls it.
    void resetPhase() { mSubPhase = 0.0; }

    // The note name with the octave key / 12 ("C5" for 60). Keys outside
    // 0..127 leave the text as it is.
    static void getNoteString(int key, char* text, std::size_t size);
    // Tests only: off, a lone oscillator's run takes the general sample
    // loop, which its passes must match bit for bit.
    static void setLoneOscillatorPasses(bool on);
    static double getNoteModeSel(eNoteMode mode) { return static_cast<int>(mode) / 14.0; }
    // floor(14 v + 0.5) held to 0..14; NaN gives mode 0.
    static int getNoteModeFromSel(double value);
    static double getLfoModeSel(Types::eLfoSignalMode mode);
    static double getLfoTempoSyncSel(eLfoTempoSync index);
    // Cycles per beat of a tempo-sync index; 1 for off and unknown indices.
    static double getSyncFactor(int index);
    // "1.0x" for every index without a text of its own.
    static const char* getSyncString(int index);

    // Read access for tests and the owner's displays.
    const ADSR& getVolumeEnvelope() const { return mVolumeEnv; }
    const ADSR& getFilterEnvelope() const { return mFilterEnv; }
    ADSR& volumeEnvelope() { return mVolumeEnv; }
    ADSR& filterEnvelope() { return mFilterEnv; }
    const Modulator& getLfo(int index) const { return mLfo[index]; }
    const FmModulator& getFmModulator(int index) const { return mFm[index]; }
    const PolyBLEP& getPolyBlep(int osc, int copy) const { return mPolyBlep[osc * kMaxUnison + copy]; }
    const WaveTableOsc& getWaveTableOsc(int index) const { return mWaveTableOsc[index]; }
    double getDetuneOffset(int copy) const { return mDetuneOffset[copy]; }
    double getPhaseOffset(int copy) const { return mPhaseOffset[copy]; }
    double getUnisonGain(int copy) const { return mUnisonGain[copy]; }
    bool usesPolyBlep(int osc) const { return mUsesPolyBlep[osc]; }
    bool isPulse(int osc) const { return mPulse[osc]; }
    double getBaseWidth(int osc) const { return mBaseWidth[osc]; }
    Types::eNoizeType getNoiseKind(int osc) const { return mNoiseKind[osc]; }
    double getWidthSmootherCoef() const { return mWidthSmooth[0].glide.a; }
    double getRingSmootherCoef() const { return mRingSmooth.glide.a; }
    int getBlockCapacity() const { return mCapacity; }
    const double* getBuffer(int index) const { return mBuffers[index].data(); }
    double getArpFactor() const { return mArpSmoothed.value; }
    int getArpStepLength() const { return mArpStepLength; }
    double getVolumeEnvValue() const { return mVolumeEnvValue; }
    double getVelocityFactor() const { return mVelocityFactor; }
    uint32_t getSamplesSinceStart() const { return mSamplesSinceStart; }
    double getSubPhase() const { return mSubPhase; }
    KxRandom& random() { return mRandom; }

private:
    // The 5 ms glides that take their first target at once.
    struct StartedSmoother {
        OnePoleSmoother glide;
        bool started = false;
        double next(double target);
        // Whether every next(target) from now on gives the target.
        bool holds(double target) const
        {
            return !started || glide.value == target || std::fabs(glide.value - target) < 1e-8;
        }
    };

    // The width LFOs' buffers hold their values at the block's first slots,
    // as the fast synthesis looked ahead to them.
    enum eBuffer {
        kBufOsc1 = 0,
        kBufOsc2 = 1,
        kBufOsc3 = 2,
        kBufSub = 3,
        kBufClick = 4,
        kBufWidthLfo1 = 5,
        kNumBuffers = kBufWidthLfo1 + kNumOscs
    };

    // The exact path's sample, literally as written: every oscillator's
    // increments set per sample, the library's functions.
    void synthesizeExact();
    // t: seconds since the note started, as of this sample.
    void updatePhaseExact(double pitchFactor, double t, double bend);
    void writeClick(int slot, double t);
    template <bool kFast>
    void processOn(double** outputs, double* bassLayer, double* sideA, double* sideB, Types::KxSignalSet* scope,
                   int frames);
    template <bool kFast>
    bool beginBlockOn(BlockWork& work, Types::KxSignalSet* scope, int frames);
    template <bool kFast>
    int prepareChunkOn(BlockWork& work, int start, int frames, SallenKeyJob* jobs);
    template <bool kFast>
    void finishChunkOn(BlockWork& work, double** outputs, double* bassLayer, double* sideA, double* sideB, int start,
                       int frames);
    // Oscillator osc's increments from the factors of the last updatePhase,
    // of its PolyBLEP copies and its wavetable copies.
    void setIncrements(int osc);
    double synthesizeOsc(int slot, int osc, bool usesPolyBlep, Types::eNoizeType noise);
    double oscWidth(int ahead, int osc);
    // The width LFO's value `ahead` of the voice's samples into the block
    // (0 when it modulates nothing), and the law that turns a value of it
    // into the width it asks for (fixed for a block).
    template <bool kFast>
    double widthLfoValue(int ahead, int osc) const;
    struct WidthLaw {
        double depth = 0.0;
        double base = 1.0;
        double upper = 1.0;
        double of(double lfoValue) const;
    };
    WidthLaw widthLaw(int osc) const;

    // Pitch and fine-tune ratios.
    double mPitchRatio[kNumOscs];
    double mFineTuneRatio[kNumOscs];
    // Unison.
    double mUnisonFadeIn = 0.0;
    double mFmFadeIn = 0.0;
    uint16_t mUnisonVoices = 1;
    double mUnisonDetune = 0.0;
    double mDetuneOffset[kMaxUnison] = {};
    double mPhaseOffset[kMaxUnison] = {};
    double mUnisonGain[kMaxUnison] = {};
    // The factors of the last updatePhase, so the fast path can set an
    // oscillator's increments only once it sounds again.
    double mIncPitch = 1.0;
    double mIncDetune[kMaxUnison] = {1.0, 1.0};
    double mIncLfo[kNumOscs] = {1.0, 1.0, 1.0};
    // Set where the fast path left increments unset: of an oscillator that
    // was off, or of the generator a waveform change brings into use.
    bool mIncStale[kNumOscs] = {};
    // Sub-oscillator phase and the envelopes.
    double mSubPhase = 0.0;
    ADSR mVolumeEnv;
    ADSR mFilterEnv;
    // Note and counters. The write position is also the read position of
    // process, which leaves it at 0 for the next block.
    int32_t mKey = -1;
    int32_t mTriggerKey = -1;
    int mStartOffset = 0;
    uint32_t mSamplesSinceStart = 0;
    int mRampPos = 0;
    int mWritePos = 0;
    // Levels and frequencies.
    double mVolumeEnvValue = 0.0;
    double mVelocityFactor = 1.0;
    double mCarrierFreq = 0.0;
    double mNoteFreq = 0.0;
    double mNormFreq = 0.0;
    // Block buffers: oscillators 1..3, sub-oscillator, click.
    int32_t mCapacity = 0;
    std::vector<double> mBuffers[kNumBuffers];
    OscFilterUnit mFilterUnit[kNumOscs];
    Modulator mLfo[kNumOscs];
    // How many of the voice's first samples in the block have their
    // width-LFO value in its buffer: the fast block pass steps the LFO with
    // those values instead of computing them again. 0 once the LFO has
    // moved on.
    int mLfoAhead[kNumOscs] = {};
    // Whenever an LFO moves or changes its rate or shape.
    void forgetLfoLookAhead() { std::fill(std::begin(mLfoAhead), std::end(mLfoAhead), 0); }
    FmModulator mFm[5];
    StartedSmoother mRingSmooth;
    // The owner and what the voice reads of it.
    IMasterSynth* mOwner = nullptr;
    const KXSynthProgram* mProgram = nullptr;
    KXMidiParamSet* mMidiParams = nullptr;
    WaveformProvider* mWaveformProvider = nullptr;
    // Volume, pan and saturation of oscillators 1..3, gliding by 0.9777 per
    // sample. Volume and saturation fade in from 0 at a voice's first note
    // (a de-click); the pan starts at its target the first time it runs, so
    // a first note does not sweep in from hard left.
    OnePoleSmoother mVolumeSmooth[kNumOscs];
    OnePoleSmoother mPanSmooth[kNumOscs];
    OnePoleSmoother mSatSmooth[kNumOscs];
    bool mPanStarted[kNumOscs] = {};
    // Oscillator k copy u at index k * 2 + u; wavetable 6 is the
    // sub-oscillator's.
    PolyBLEP mPolyBlep[kNumOscs * kMaxUnison];
    WaveTableOsc mWaveTableOsc[kNumOscs * kMaxUnison + 1];
    PinkNoise mPinkNoise[kNumOscs];
    int mSubWaveform = 0;
    bool mUsesPolyBlep[kNumOscs] = {true, true, true};
    bool mPulse[kNumOscs] = {};
    double mBaseWidth[kNumOscs] = {0.5, 0.5, 0.5};
    StartedSmoother mWidthSmooth[kNumOscs];
    Types::eNoizeType mNoiseKind[kNumOscs] = {Types::kNoizeNone, Types::kNoizeNone, Types::kNoizeNone};
    // Click samplers: the first plays; the second is filled and kept unplayed.
    MultiSampler mClickSampler;
    MultiSampler mClickSampler2;
    // Arpeggiator.
    double mArpMajorUp[3];
    double mArpMinorUp[3];
    double mArpMajorDown[3];
    double mArpMinorDown[3];
    const double* mArpTable = mArpMajorUp;
    int mArpMode = kNoteModeArpMajorUp;
    int mArpIndex = 0;
    int mArpStepLength = 1;
    int64_t mArpNextStep = 0;
    int64_t mArpCount = 0;
    double mArpFactor = 1.0;
    OnePoleSmoother mArpSmoothed{.a = 0.442305198, .oneMinusA = 0.557694802, .value = 1.0};
    double mBeatFraction = 0.0625;
    const double* mRamp = gKxParabolicInterp16;
    // Each voice draws its noise from its own generator.
    KxRandom mRandom;
};

} // namespace Kraxwerke
