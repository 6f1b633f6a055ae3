/*
 * Plays notes on a fixed set of voices: key events start and release them, queued wheel events
 * bend them, and process mixes them into the output buses. On the exact path nextSample lets each
 * playing voice compute its sample at once. On the other path it only stores the bend factor, and
 * flushPending later computes each voice's stored samples in one run, either when the buffer is
 * full or at the start of process. That path also renders voices in groups, so that their filters
 * run together. The setters hand their values to the voices through forEachVoice.
 */
#include "VoiceManager.h"

#include "ChordProvider.h"
#include "FilterLanes.h"
#include "IMasterSynth.h"
#include "KXSynthProgram.h"
#include "PitchBend.h"

#include <algorithm>
#include <cmath>

using Kraxwerke::Note;

VoiceManager::VoiceManager()
{
    // Position 0 is a valid start of a run, so voices without one need a mark of their own.
    std::fill(std::begin(mPendingFrom), std::end(mPendingFrom), kNotPending);
    Kraxwerke::ChordProvider::GetInstance();
}

VoiceManager::~VoiceManager() = default;

// The reference points into the shared chord tables. A mode without a chord gets mEmpty.
const std::vector<int>& VoiceManager::getChordIntervals(int noteMode)
{
    const Kraxwerke::ChordProvider& chords = Kraxwerke::ChordProvider::GetInstance();
    switch (noteMode) {
    case Kraxwerke::kNoteModeMajorChord: return chords.mMajor;
    case Kraxwerke::kNoteModeMinorChord: return chords.mMinor;
    case Kraxwerke::kNoteModePowerChord: return chords.mPower;
    default: return chords.mEmpty;
    }
}

// Read from the program on each call, so the mode can change while keys are held; onNoteOff has to
// allow for that. Without an owner it is 0.
int VoiceManager::noteMode() const
{
    return mOwner ? Note::getNoteModeFromSel(mOwner->getSynthProgram().kickTransposeMode) : 0;
}

bool VoiceManager::isChord() const
{
    const int mode = noteMode();
    // A range test, so a mode numbered between the major and the power chord counts as a chord
    // too.
    return mode >= Kraxwerke::kNoteModeMajorChord && mode <= Kraxwerke::kNoteModePowerChord;
}

// Takes the first idle voice in array order. When all are playing the result is null and no
// sounding note is cut off.
Note* VoiceManager::findFreeNote()
{
    for (Note& v : mVoices)
        if (!v.isPlaying())
            return &v;
    return nullptr;
}

// Returns the frequency of the started note, or 0.0 if no voice was free. key is the note that
// sounds, triggerKey the one pressed: an interval of 4 on key 60 sounds 64 with trigger key 60.
double VoiceManager::startVoice(int key, int velocity, int offset, int triggerKey)
{
    Note* v = findFreeNote();
    if (!v)
        return 0.0;
    // Makes nextSample look for voices that have begun; otherwise this one would join only after
    // the next flush.
    mLookForStarts = true;
    v->setNote(key);
    v->setTriggerKey(triggerKey);
    v->keyOn(velocity);
    v->setOffset(offset);
    return v->getNoteFreq();
}

// The owner is told about the pressed key only, and also when no voice was free, then with
// frequency 0.0. Each chord note needs a voice of its own and is left out if there is none.
void VoiceManager::onNoteOn(int key, int velocity, int offset)
{
    const double freq = startVoice(key, velocity, offset, key);
    if (!mOwner)
        return;
    char name[16] = "";
    Note::getNoteString(key, name, sizeof name);
    mOwner->onNoteOn(freq, name);
    if (isChord())
        for (int interval : getChordIntervals(noteMode()))
            startVoice(key + interval, velocity, offset, key);
}

// Goes by the sounding note, whichever key triggered it.
void VoiceManager::releaseKey(int key)
{
    for (Note& v : mVoices)
        if (v.isPlaying() && v.getNote() == key)
            v.keyOff();
}

void VoiceManager::releaseTriggeredBy(int triggerKey)
{
    for (Note& v : mVoices)
        if (v.isPlaying() && v.getTriggerKey() == triggerKey)
            v.keyOff();
}

// The passes overlap: a voice still playing after its first keyOff can get another from
// releaseTriggeredBy.
void VoiceManager::onNoteOff(int key, int /*velocity*/)
{
    releaseKey(key);
    if (mOwner && isChord())
        for (int interval : getChordIntervals(noteMode()))
            releaseKey(key + interval);
    // The intervals above are those of the mode in force now; a chord
    // started in another mode would otherwise keep some of its notes.
    releaseTriggeredBy(key);
}

// Puts the event into the first free slot, with the offset as a countdown in calls of nextSample.
// When every slot is taken the event is dropped.
void VoiceManager::onPitchWheel(int offset, double value)
{
    for (WheelEvent& e : mWheel) {
        if (e.free) {
            e.free = false;
            e.delay = offset;
            e.kind = kPitchWheelEvent;
            e.value = value;
            ++mWheelBusy;
            return;
        }
    }
}

void VoiceManager::onControlChange(int, int, double) {}

// Advances everything by one sample: due wheel events first, then the voices or the pending
// buffer, and last the bend factor for the next call.
void VoiceManager::nextSample()
{
    // The busy count spares the scan when nothing waits and ends it after the last event.
    for (int i = 0; i < kNumWheelSlots && mWheelBusy > 0; ++i) {
        WheelEvent& e = mWheel[i];
        if (e.free)
            continue;
        // A delay of 3 is counted down in three calls and the event applied in the fourth.
        if (e.delay > 0) {
            --e.delay;
            continue;
        }
        // With a range of 2, a wheel value of 0.5 gives kSemitone to the power 1, and 0 gives 1.0,
        // no bend. Without an owner the event is used up without effect.
        if (mOwner && e.kind == kPitchWheelEvent)
            mBendTarget = std::pow(kSemitone, e.value * mOwner->getPitchBend().range);
        e = WheelEvent{};
        --mWheelBusy;
    }
    if (mPath == Kraxwerke::VoicePath::kExact) {
        for (Note& v : mVoices)
            if (v.isPlaying())
                v.synthesize(mPath);
    } else {
        // A full buffer must be emptied before the write below. Doing it ahead of the search for
        // starts also lets the playing voices register again at position 0.
        if (mPending == kMaxPending)
            flushPending();
        if (mLookForStarts) {
            // A voice found playing when 40 samples are pending starts its run at 40; voices
            // already registered keep their earlier start.
            for (int i = 0; i < kNumVoices; ++i)
                if (mPendingFrom[i] == kNotPending && mVoices[i].isPlaying())
                    mPendingFrom[i] = static_cast<int16_t>(mPending);
            mLookForStarts = false;
        }
        // This is the factor left by the previous call; the step for this call follows below,
        // after the voices or the buffer have had theirs.
        mPendingBend[mPending++] = mMidiParams ? mMidiParams->pitchBendFactor : 1.0;
    }
    const double bend = mBend.nextFlushed(mBendTarget);
    if (mMidiParams)
        mMidiParams->pitchBendFactor = bend;
}

// Lets each registered voice compute its pending samples in one run. With 64 pending and a start
// at 40, the voice gets the 24 factors from position 40 on.
void VoiceManager::flushPending()
{
    if (mPending == 0)
        return;
    for (int i = 0; i < kNumVoices; ++i) {
        if (mPendingFrom[i] == kNotPending)
            continue;
        mVoices[i].synthesizeRun(mPendingBend + mPendingFrom[i], mPending - mPendingFrom[i]);
        mPendingFrom[i] = kNotPending;
    }
    mPending = 0;
    // All registrations were just cleared, so voices that play on have to be found again at the
    // next sample.
    mLookForStarts = true;
}

// The flush comes first, since the samples still pending belong to the block about to be mixed.
// The list of playing voices is made after it and holds for the whole block.
void VoiceManager::process(double** outputs, double* bassLayer, double* sideA, double* sideB,
                           Kraxwerke::Types::KxSignalSet* scope, int frames)
{
    flushPending();
    // Every voice writes whole scope frames, so the last one to play is the
    // one the scope shows; only it is given the frames.
    int playing[kNumVoices];
    int count = 0;
    for (int i = 0; i < kNumVoices; ++i)
        if (mVoices[i].isPlaying())
            playing[count++] = i;
    const int last = count > 0 ? playing[count - 1] : -1;
    if (mPath == Kraxwerke::VoicePath::kExact) {
        for (int k = 0; k < count; ++k) {
            const int i = playing[k];
            mVoices[i].process(outputs, bassLayer, sideA, sideB, i == last ? scope : nullptr, frames, mPath);
        }
        return;
    }
    // Each voice adds to the buses in the same order as one by one.
    for (int first = 0; first < count; first += kGroupVoices)
        processGroup(playing + first, std::min(kGroupVoices, count - first), last, outputs, bassLayer, sideA,
                     sideB, scope, frames);
}

// Takes its voices through the block in step: for each chunk all prepare their filter jobs, the
// jobs run together, then all finish. voices holds indices into mVoices, and count must not exceed
// kGroupVoices, the size of the work arrays.
void VoiceManager::processGroup(const int* voices, int count, int scopeVoice, double** outputs, double* bassLayer,
                                double* sideA, double* sideB, Kraxwerke::Types::KxSignalSet* scope, int frames)
{
    bool renders[kGroupVoices] = {};
    int frameCount = 0;
    for (int g = 0; g < count; ++g) {
        Kraxwerke::Note::BlockWork& work = mGroupWork[g];
        // A voice that answers false sits out: it gets no chunks and no endBlock. The others may
        // differ in length, so the longest sets the number of chunks.
        renders[g] = mVoices[voices[g]].beginBlock(work, voices[g] == scopeVoice ? scope : nullptr, frames);
        if (renders[g])
            frameCount = std::max(frameCount, work.frames);
    }
    // A voice whose note started inside the block joins at its first
    // sample; the chunks keep the block's grid, so every sample still takes
    // the voices in order.
    for (int start = 0; start < frameCount; start += Kraxwerke::Note::kChunk) {
        int from[kGroupVoices] = {};
        int chunk[kGroupVoices] = {};
        int jobs = 0;
        for (int g = 0; g < count; ++g) {
            const Kraxwerke::Note::BlockWork& work = mGroupWork[g];
            // With chunks of 32 and a first sample of 40, the chunk at 0 gets length 32 - 40 = -8
            // and is skipped, while the one at 32 runs from 40 for 24 samples.
            from[g] = std::max(start, work.first);
            chunk[g] = renders[g] ? std::min(start + Kraxwerke::Note::kChunk, work.frames) - from[g] : 0;
            // Each call returns how many jobs it added, so the jobs of all voices lie together
            // without gaps.
            if (chunk[g] > 0)
                jobs += mVoices[voices[g]].prepareChunk(mGroupWork[g], from[g], chunk[g], mGroupJobs + jobs);
        }
        // Must run between the two loops: finishing a chunk relies on its filter jobs being done.
        Kraxwerke::FilterLanes::run(mGroupJobs, jobs);
        for (int g = 0; g < count; ++g)
            if (chunk[g] > 0)
                mVoices[voices[g]].finishChunk(mGroupWork[g], outputs, bassLayer, sideA, sideB, from[g], chunk[g]);
    }
    for (int g = 0; g < count; ++g)
        if (renders[g])
            mVoices[voices[g]].endBlock(mGroupWork[g]);
}

// The parameter set is the owner's, so the owner must stay alive until another one, or null, is
// set here. Null detaches both pointers and is passed on to the voices.
void VoiceManager::setMasterSynth(Kraxwerke::IMasterSynth* owner)
{
    mOwner = owner;
    mMidiParams = owner ? &owner->getMidiParamSet() : nullptr;
    forEachVoice([owner](Note& v) { v.setMasterSynth(owner); });
}

void VoiceManager::setSampleRate(double rate)
{
    forEachVoice([rate](Note& v) { v.setSampleRate(rate); });
}

// Wheel events still waiting are dropped, not carried over to the new block size.
void VoiceManager::setBlockSize(int size)
{
    resetMidiEvents();
    forEachVoice([size](Note& v) { v.setBlockSize(size); });
}

// Clears the slots and their count together, as nextSample relies on the two agreeing. The bend
// target already reached stays in force.
void VoiceManager::resetMidiEvents()
{
    for (WheelEvent& e : mWheel)
        e = WheelEvent{};
    mWheelBusy = 0;
}

// Like the setters that follow, this does not ask whether a voice is playing, so an idle voice has
// the current settings when findFreeNote picks it.
void VoiceManager::setWaveform(int osc, double value)
{
    forEachVoice([=](Note& v) { v.setWaveform(osc, value); });
}

void VoiceManager::setLfoMode(int lfo, double value)
{
    forEachVoice([=](Note& v) { v.setLfoMode(lfo, value); });
}

void VoiceManager::setLfoFrequency(int lfo, double value)
{
    forEachVoice([=](Note& v) { v.setLfoFrequency(lfo, value); });
}

void VoiceManager::setAttack(double value)
{
    forEachVoice([=](Note& v) { v.volumeEnvelope().setAttack(value); });
}

void VoiceManager::setDecay(double value)
{
    forEachVoice([=](Note& v) { v.volumeEnvelope().setDecay(value); });
}

void VoiceManager::setSustain(double value)
{
    forEachVoice([=](Note& v) { v.volumeEnvelope().setSustain(value); });
}

void VoiceManager::setRelease(double value)
{
    forEachVoice([=](Note& v) { v.volumeEnvelope().setRelease(value); });
}

void VoiceManager::setDuration(double value)
{
    forEachVoice([=](Note& v) { v.volumeEnvelope().setDuration(value); });
}

// From here to setFilterDuration the values go to the filter envelope, which is set apart from the
// volume envelope.
void VoiceManager::setFilterAttack(double value)
{
    forEachVoice([=](Note& v) { v.filterEnvelope().setAttack(value); });
}

void VoiceManager::setFilterDecay(double value)
{
    forEachVoice([=](Note& v) { v.filterEnvelope().setDecay(value); });
}

void VoiceManager::setFilterSustain(double value)
{
    forEachVoice([=](Note& v) { v.filterEnvelope().setSustain(value); });
}

void VoiceManager::setFilterRelease(double value)
{
    forEachVoice([=](Note& v) { v.filterEnvelope().setRelease(value); });
}

void VoiceManager::setFilterDuration(double value)
{
    forEachVoice([=](Note& v) { v.filterEnvelope().setDuration(value); });
}

void VoiceManager::setAdsrShape(double value)
{
    // One shape serves both envelopes, unlike the times and levels above.
    forEachVoice([=](Note& v) {
        v.volumeEnvelope().setShape(value);
        v.filterEnvelope().setShape(value);
    });
}

void VoiceManager::setUnisonVoices(double value)
{
    forEachVoice([=](Note& v) { v.setUnisonVoices(value); });
}

void VoiceManager::setUnisonDetune(double value)
{
    forEachVoice([=](Note& v) { v.setUnisonDetune(value); });
}

// The index is passed on as 1, 2 or 3: the numbering here starts at one, not zero.
void VoiceManager::setPitchFactor1(double ratio)
{
    forEachVoice([=](Note& v) { v.setPitchFactor(1, ratio); });
}

void VoiceManager::setPitchFactor2(double ratio)
{
    forEachVoice([=](Note& v) { v.setPitchFactor(2, ratio); });
}

void VoiceManager::setPitchFactor3(double ratio)
{
    forEachVoice([=](Note& v) { v.setPitchFactor(3, ratio); });
}

void VoiceManager::setFineTune1(double ratio)
{
    forEachVoice([=](Note& v) { v.setFineTune(1, ratio); });
}

void VoiceManager::setFineTune2(double ratio)
{
    forEachVoice([=](Note& v) { v.setFineTune(2, ratio); });
}

void VoiceManager::setFineTune3(double ratio)
{
    forEachVoice([=](Note& v) { v.setFineTune(3, ratio); });
}

void VoiceManager::setUnisonFadeIn(double seconds)
{
    forEachVoice([=](Note& v) { v.setUnisonFadeIn(seconds); });
}

void VoiceManager::setFmFadeIn(double seconds)
{
    forEachVoice([=](Note& v) { v.setFmFadeIn(seconds); });
}

void VoiceManager::setFmAmount(int modulator, double amount)
{
    forEachVoice([=](Note& v) { v.setFmAmount(modulator, amount); });
}

void VoiceManager::setFilterTypeL(int osc, double selector)
{
    forEachVoice([=](Note& v) { v.setFilterTypeL(osc, selector); });
}

void VoiceManager::setFilterTypeR(int osc, double selector)
{
    forEachVoice([=](Note& v) { v.setFilterTypeR(osc, selector); });
}

void VoiceManager::updateCarrierFreq()
{
    forEachVoice([](Note& v) { v.updateCarrierFreq(); });
}

// Voice 0 answers for all, here and in the descriptions below, because the setters treat the
// voices alike.
int VoiceManager::getUnisonVoices() const
{
    return mVoices[0].getUnisonVoices();
}

std::string VoiceManager::getFilterUnitShortDescription(int osc) const
{
    return mVoices[0].getFilterUnitShortDescription(osc);
}

std::string VoiceManager::getLeftFilterUnitDescription(int osc) const
{
    return mVoices[0].getLeftFilterUnitDescription(osc);
}

std::string VoiceManager::getRightFilterUnitDescription(int osc) const
{
    return mVoices[0].getRightFilterUnitDescription(osc);
}

// Starts a single note: no chord is added and the owner is not told, whatever the note mode.
void VoiceManager::triggerNoteStart(int key, int velocity, int offset)
{
    startVoice(key, velocity, offset, key);
}

// Releases by sounding note alone, so other notes of a chord begun with this key play on.
void VoiceManager::triggerNoteStop(int key, int /*velocity*/)
{
    releaseKey(key);
}

// Counts voices, not keys: a chord of three notes adds three.
int VoiceManager::getPlayingCount() const
{
    int n = 0;
    for (const Note& v : mVoices)
        n += v.isPlaying() ? 1 : 0;
    return n;
}
