#pragma once

#include "DspConstants.h"
#include "Note.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kraxwerke {
class IMasterSynth;
class KXMidiParamSet;
}

// Owns the 64 voices and is the only way to reach them: starts and releases
// them from the MIDI handlers, plays chords, smooths the pitch wheel, passes
// parameter changes to every voice and drives them per sample and per block.
class VoiceManager {
public:
    static constexpr int kNumVoices = 64;
    static constexpr int kNumWheelSlots = 8;
    static constexpr int kPitchWheelEvent = 14;
    static constexpr double kBendSmoothA = Kraxwerke::kControlGlide;
    static constexpr double kSemitone = 1.0594630943592953;

    VoiceManager();
    ~VoiceManager();
    VoiceManager(const VoiceManager&) = delete;
    VoiceManager& operator=(const VoiceManager&) = delete;

    // MIDI handlers (audio thread).
    void onNoteOn(int key, int velocity, int offset);
    void onNoteOff(int key, int velocity);
    void onPitchWheel(int offset, double value);
    void onControlChange(int offset, int number, double value);

    // Driving (audio thread).
    void nextSample();
    void process(double** outputs, double* bassLayer, double* sideA, double* sideB,
                 Kraxwerke::Types::KxSignalSet* scope, int frames);

    // Set-up and settings (main thread, under the owner's mutex).
    void setMasterSynth(Kraxwerke::IMasterSynth* owner);
    void setSampleRate(double rate);
    void setBlockSize(int size);
    void setWaveform(int osc, double value);
    void setLfoMode(int lfo, double value);
    void setLfoFrequency(int lfo, double value);
    void setAttack(double value);
    void setDecay(double value);
    void setSustain(double value);
    void setRelease(double value);
    void setDuration(double value);
    void setFilterAttack(double value);
    void setFilterDecay(double value);
    void setFilterSustain(double value);
    void setFilterRelease(double value);
    void setFilterDuration(double value);
    void setAdsrShape(double value);
    void setUnisonVoices(double value);
    void setUnisonDetune(double value);
    void setPitchFactor1(double ratio);
    void setPitchFactor2(double ratio);
    void setPitchFactor3(double ratio);
    void setFineTune1(double ratio);
    void setFineTune2(double ratio);
    void setFineTune3(double ratio);
    void setUnisonFadeIn(double seconds);
    void setFmFadeIn(double seconds);
    void setFmAmount(int modulator, double amount);
    void setFilterTypeL(int osc, double selector);
    void setFilterTypeR(int osc, double selector);
    void updateCarrierFreq();

    // Queries: voice 0 speaks for all.
    int getUnisonVoices() const;
    std::string getFilterUnitShortDescription(int osc) const;
    std::string getLeftFilterUnitDescription(int osc) const;
    std::string getRightFilterUnitDescription(int osc) const;

    void resetMidiEvents();
    Kraxwerke::Note* findFreeNote();
    bool isChord() const;
    // Kept for completeness; nothing in the engine calls them.
    void triggerNoteStart(int key, int velocity, int offset);
    void triggerNoteStop(int key, int velocity);

    static const std::vector<int>& getChordIntervals(int noteMode);

    // A voice as the samples so far made it: the synthesis deferred to the
    // block pass is done first (also for a const look, which can find any
    // only inside a block, under the owner's mutex).
    Kraxwerke::Note& getVoice(int index)
    {
        flushPending();
        return mVoices[index];
    }
    const Kraxwerke::Note& getVoice(int index) const
    {
        const_cast<VoiceManager*>(this)->flushPending();
        return mVoices[index];
    }
    double getBendTarget() const { return mBendTarget; }
    double getBend() const { return mBend.value; }
    int getPlayingCount() const;

    // The exact rendering, for the tests and tools that hold the fast one
    // against it; the plug-in never switches.
    void setPath(Kraxwerke::VoicePath path)
    {
        flushPending();
        mPath = path;
    }

private:
    struct WheelEvent {
        bool free = true;
        int32_t delay = 0;
        int32_t kind = 0;
        double value = 0.0;
    };

    // Starts the first idle voice on `key` for the note-on of `triggerKey`;
    // its frequency, or 0 when none was idle.
    double startVoice(int key, int velocity, int offset, int triggerKey);
    void releaseKey(int key);
    void releaseTriggeredBy(int triggerKey);
    int noteMode() const;
    // Settings reach the voices after the samples already asked for.
    template <typename F>
    void forEachVoice(F f)
    {
        flushPending();
        for (Kraxwerke::Note& v : mVoices)
            f(v);
    }

    // On the fast path nextSample only notes what each sample's synthesis
    // reads from outside the voice (the bend as it stood, and from which
    // sample on a voice plays); each voice then synthesizes its pending
    // samples in one run, before anything reads or changes it. Voices start
    // only when idle and keyOff moves nothing the synthesis reads, so a
    // voice's pending samples are one stretch up to now.
    static constexpr int kMaxPending = 256;
    static constexpr int16_t kNotPending = -1;
    void flushPending();
    // The fast path's voices in groups: each voice's chunk is prepared, the
    // group's Sallen-Key low-pass sides run side by side, each voice mixes.
    static constexpr int kGroupVoices = Kraxwerke::kLanes;
    void processGroup(const int* voices, int count, int scopeVoice, double** outputs, double* bassLayer,
                      double* sideA, double* sideB, Kraxwerke::Types::KxSignalSet* scope, int frames);

    // An array member: built in index order, destroyed in reverse.
    Kraxwerke::Note mVoices[kNumVoices];
    Kraxwerke::Note::BlockWork mGroupWork[kGroupVoices];
    Kraxwerke::SallenKeyJob mGroupJobs[kGroupVoices * Kraxwerke::Note::kMaxChunkJobs];
    Kraxwerke::IMasterSynth* mOwner = nullptr;
    Kraxwerke::KXMidiParamSet* mMidiParams = nullptr;
    WheelEvent mWheel[kNumWheelSlots];
    int mWheelBusy = 0;
    double mBendTarget = 1.0;
    Kraxwerke::OnePoleSmoother mBend{.a = kBendSmoothA, .oneMinusA = 1.0 - kBendSmoothA, .value = 1.0};
    Kraxwerke::VoicePath mPath = Kraxwerke::VoicePath::kFast;
    double mPendingBend[kMaxPending] = {};
    int mPending = 0;
    // The first pending sample of each voice, or kNotPending.
    int16_t mPendingFrom[kNumVoices];
    // Whether an idle voice may have started since the last look.
    bool mLookForStarts = true;
};
