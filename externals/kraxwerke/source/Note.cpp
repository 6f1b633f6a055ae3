#include "Note.h"

#include "ClickSamples.h"
#include "DspConstants.h"
#include "IMasterSynth.h"
#include "KXSynthProgram.h"
#include "LookUp.h"
#include "NumberText.h"
#include "OneOscMix.h"
#include "PitchEnvelope.h"
#include "WaveformProvider.h"
#include "WaveformTypes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <type_traits>

namespace Kraxwerke {

namespace {

struct SyncEntry {
    double factor;
    const char* text;
};

constexpr SyncEntry kSyncTable[kNumLfoTempoSyncs] = {
    {1.0, "off"},   {0.0625, "1/16x"}, {0.125, "1/8x"}, {0.25, "1/4x"}, {0.5, "1/2x"},
    {1.0, "1.0x"},  {2.0, "2.0x"},     {4.0, "4.0x"},   {8.0, "8.0x"},  {16.0, "16.0x"},
};

// p - floor(p), without the rounding while p stays in its cycle; a -0
// stays -0 (only -0 + -0 gives -0, so a phase chain that starts off it
// never meets one).
double cycleFrac(double p)
{
    return p >= 0.0 && p < 1.0 ? p : p - std::floor(p);
}

// cycleFrac with -0 turned into +0, as the subtraction does.
double floorFrac(double p)
{
    return cycleFrac(p) + 0.0;
}

bool isSyncIndex(int index)
{
    return index >= 0 && index < kNumLfoTempoSyncs;
}

constexpr double kSmoothing = kControlGlide;
constexpr double kWidthSeconds = 0.005;
constexpr double kMaxWidthRate = 768000.0;
constexpr double kRingDefaultRate = 44100.0;
constexpr double kFmDepth = 0.7135571323115437;
constexpr double kMinSaturation = 0.1287001287001287; // 1 / 7.77
constexpr double kSaturationGain = 7.77;
constexpr double kGoldenFraction = 0.6180339887498948;

// Fixed kick frequencies of note modes 3..9.
constexpr double kFixedFreq[7] = {41.2034, 43.65, 46.25, 49.0, 51.91, 55.0, 65.4};

std::array<const KXSynthProgram::OscProgram*, Note::kNumOscs> oscPrograms(const KXSynthProgram& p)
{
    return {&p.osc1params, &p.osc2params, &p.osc3params};
}

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

std::atomic<bool> gLoneOscillatorPasses{true};

// Clock and a process-wide counter: voices built in the same tick still get
// different seeds, so simultaneous noise voices never sum coherently.
unsigned voiceSeed()
{
    static std::atomic<uint32_t> counter{0};
    const uint64_t ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint32_t n = counter.fetch_add(1, std::memory_order_relaxed);
    uint64_t h = ticks ^ (static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<unsigned>(h);
}

// int(x) for step lengths, without the undefined conversion of values that
// do not fit.
int toSampleCount(double x)
{
    if (!(x > 0.0))
        return 0;
    if (x >= 2147483647.0)
        return 2147483647;
    return static_cast<int>(x);
}

double widthCoef(double rate)
{
    if (!std::isfinite(rate))
        rate = 44100.0;
    if (rate < 1.0)
        return 0.0;
    return std::exp(-1.0 / (kWidthSeconds * std::min(rate, kMaxWidthRate)));
}

double ringCoef(double rate)
{
    if (!std::isfinite(rate) || !(rate > 0.0))
        rate = kRingDefaultRate;
    return std::exp(-1.0 / (kWidthSeconds * rate));
}

constexpr std::array<double, 16> makeRamp()
{
    std::array<double, 16> r{};
    for (int i = 0; i < 16; ++i)
        r[static_cast<std::size_t>(i)] = i * (31.0 - i) / 240.0;
    return r;
}

constexpr std::array<double, 16> kRamp = makeRamp();

} // namespace

const double gKxParabolicInterp16[16] = {kRamp[0],  kRamp[1],  kRamp[2],  kRamp[3], kRamp[4],  kRamp[5],
                                          kRamp[6],  kRamp[7],  kRamp[8],  kRamp[9], kRamp[10], kRamp[11],
                                          kRamp[12], kRamp[13], kRamp[14], kRamp[15]};

double PinkNoise::tick(KxRandom& random)
{
    const double offset = A[0] + A[1] + A[2];
    for (int k = 0; k < 3; ++k) {
        const double r = random.next();
        state[k] = P[k] * (state[k] - r) + r;
    }
    return (A[0] * state[0] + A[1] * state[1] + A[2] * state[2]) * 2.0 / KxRandom::kMax - offset;
}

double Note::StartedSmoother::next(double target)
{
    // Settled: the usual case, and the same as the snap below.
    if (started && glide.value == target)
        return target;
    if (!started || std::fabs(glide.value - target) < 1e-8) {
        started = true;
        return glide.value = target;
    }
    return glide.nextFlushed(target);
}

Note::Note()
    : mVolumeEnv("Volume Envelope"),
      mFilterEnv("Filter Envelope"),
      mPolyBlep{PolyBLEP(44100.0, PolyBLEP::SIN, 440.0), PolyBLEP(44100.0, PolyBLEP::SIN, 440.0),
                PolyBLEP(44100.0, PolyBLEP::SIN, 440.0), PolyBLEP(44100.0, PolyBLEP::SIN, 440.0),
                PolyBLEP(44100.0, PolyBLEP::SIN, 440.0), PolyBLEP(44100.0, PolyBLEP::SIN, 440.0)},
      mRandom(voiceSeed())
{
    const double third = std::pow(2.0, 4.0 / 12.0);
    const double minorThird = std::pow(2.0, 3.0 / 12.0);
    const double fifth = std::pow(2.0, 7.0 / 12.0);
    const double majorUp[3] = {1.0, third, fifth};
    const double minorUp[3] = {1.0, minorThird, fifth};
    for (int i = 0; i < 3; ++i) {
        mArpMajorUp[i] = majorUp[i];
        mArpMinorUp[i] = minorUp[i];
        mArpMajorDown[i] = majorUp[2 - i];
        mArpMinorDown[i] = minorUp[2 - i];
    }
    init();
}

Note::~Note() = default;

Note& Note::operator=(const Note& other)
{
    if (this != &other) {
        mVolumeEnv = other.mVolumeEnv;
        mFilterEnv = other.mFilterEnv;
        mKey = other.mKey;
        mVelocityFactor = other.mVelocityFactor;
        mSamplesSinceStart = other.mSamplesSinceStart;
    }
    return *this;
}

void Note::init()
{
    mRamp = gKxParabolicInterp16;
    for (OscFilterUnit& unit : mFilterUnit)
        unit.init();
    for (int k = 0; k < kNumOscs; ++k) {
        for (OnePoleSmoother* g : {&mVolumeSmooth[k], &mPanSmooth[k], &mSatSmooth[k]})
            g->setCoefficient(kSmoothing);
        mPanStarted[k] = false;
        mPitchRatio[k] = 1.0;
        mFineTuneRatio[k] = 1.0;
    }
    mUnisonFadeIn = 0.0;
    mFmFadeIn = 0.0;
    mOwner = nullptr;
    mProgram = nullptr;
    mMidiParams = nullptr;
    mWaveformProvider = nullptr;
    computeTuneFactors();
    for (Modulator& lfo : mLfo) {
        lfo.setAmount(1.0);
        lfo.setMaxFrequency(20.0);
        lfo.reset();
    }
    forgetLfoLookAhead();
    for (FmModulator& fm : mFm)
        fm.reset();
    mVolumeEnvValue = 0.0;
    mVelocityFactor = 1.0;
    for (ADSR* env : {&mVolumeEnv, &mFilterEnv}) {
        env->setStage(ADSR::kStageIdle);
        env->setOutput(0.0);
    }
    for (PolyBLEP& osc : mPolyBlep)
        osc.setWaveform(PolyBLEP::SAW);
    mSubWaveform = 0;
    // Filled once: a second init must not append a second set.
    if (mClickSampler.getSamplerCount() == 1)
        addClickSampleSet(mClickSampler, 1);
    if (mClickSampler2.getSamplerCount() == 1)
        addClickSampleSet(mClickSampler2, 2);
    initSampleCounters();
    mRampPos = 0;
    mWritePos = 0;
    mArpIndex = 0;
    mArpNextStep = 0;
    mArpCount = 0;
}

void Note::setMasterSynth(IMasterSynth* owner)
{
    mOwner = owner;
    mProgram = owner ? &owner->getSynthProgram() : nullptr;
    mMidiParams = owner ? &owner->getMidiParamSet() : nullptr;
    mWaveformProvider = owner ? &owner->getWaveformProvider() : nullptr;
}

void Note::setSampleRate(double rate)
{
    AudioProcessingUnit::setSampleRate(rate);
    mVolumeEnv.setSampleRate(rate);
    mFilterEnv.setSampleRate(rate);
    for (Modulator& lfo : mLfo)
        lfo.setSampleRate(rate);
    for (int i = 1; i < 5; ++i)
        mFm[i].setSampleRate(rate);
    for (OscFilterUnit& unit : mFilterUnit) {
        unit.setSampleRate(rate);
        unit.reset();
    }
    forgetLfoLookAhead();
    for (PolyBLEP& osc : mPolyBlep)
        osc.setSampleRate(rate);
    for (WaveTableOsc& osc : mWaveTableOsc)
        osc.setSampleRate(rate);
    const double a = widthCoef(rate);
    for (StartedSmoother& s : mWidthSmooth)
        s.glide.setCoefficient(a);
    mRingSmooth.glide.setCoefficient(ringCoef(rate));
    mClickSampler.setSampleRate(rate);
    mClickSampler2.setSampleRate(rate);
}

void Note::setBlockSize(int size)
{
    if (size <= mCapacity)
        return;
    mCapacity = size;
    for (std::vector<double>& buffer : mBuffers)
        if (buffer.size() < static_cast<std::size_t>(size))
            buffer = std::vector<double>(static_cast<std::size_t>(size));
    resetBuffers();
}

void Note::resetBuffers()
{
    for (std::vector<double>& buffer : mBuffers)
        std::fill(buffer.begin(), buffer.end(), 0.0);
}

int Note::getNoteModeFromSel(double value)
{
    const double m = std::floor(value * 14.0 + 0.5);
    if (!(m >= 0.0))
        return 0;
    return m > 14.0 ? 14 : static_cast<int>(m);
}

void Note::setNote(int key)
{
    if (!mVolumeEnv.isIdle() || !mFilterEnv.isIdle() || !mProgram || !mOwner)
        return;
    mKey = key;
    const int mode = getNoteModeFromSel(mProgram->kickTransposeMode);
    if (mode >= kNoteModeKickE1 && mode <= kNoteModeDrumBodyC2) {
        mNoteFreq = kFixedFreq[mode - kNoteModeKickE1];
    } else {
        mNoteFreq = 880.0 * std::pow(2.0, (key - 69) / 12.0);
        if (mode == kNoteModeOctaveDown)
            mNoteFreq *= 0.5;
        else if (mode == kNoteModeOctaveUp)
            mNoteFreq *= 2.0;
    }
    mNormFreq = mNoteFreq / mSampleRate;
    mCarrierFreq = mNoteFreq * mProgram->transposeFactor;
    mFm[2].setFrequencyHz(mCarrierFreq);
    syncOscillators(mProgram->osc1params.startPhase - 0.5, mProgram->osc2params.startPhase - 0.5,
                    mProgram->osc3params.startPhase - 0.5);
    WaveTableOsc& sub = mWaveTableOsc[kNumOscs * kMaxUnison];
    sub.sync(0.0);
    sub.mPhaseInc = mCarrierFreq / sub.getSampleRate();

    mArpIndex = 0;
    mArpNextStep = 0;
    mArpCount = 0;
    mArpFactor = 1.0;
    mBeatFraction = 0.0625;
    mArpTable = mode == kNoteModeArpMinorUp ? mArpMinorUp : mArpMajorUp;
    mArpMode = mode;
    mArpStepLength = toSampleCount(60.0 / mOwner->GetTempo() * mBeatFraction * mSampleRate);
    mArpNextStep = mArpStepLength;
}

void Note::keyOn(int velocity)
{
    mRingSmooth.started = false;
    for (StartedSmoother& s : mWidthSmooth)
        s.started = false;
    for (ADSR* env : {&mVolumeEnv, &mFilterEnv}) {
        env->setStage(ADSR::kStageAttack);
        env->setOutput(0.0);
    }
    mRampPos = 0;
    mWritePos = 0;
    initSampleCounters();
    mSubPhase = 0.0;
    resetBuffers();
    if (mProgram)
        updatePhase(1.0);
    for (Modulator& lfo : mLfo)
        lfo.reset();
    forgetLfoLookAhead();
    for (FmModulator& fm : mFm)
        fm.reset();
    for (OscFilterUnit& unit : mFilterUnit)
        unit.reset();
    mVelocityFactor = velocity / kMaxVelocity;
}

void Note::keyOff()
{
    for (ADSR* env : {&mVolumeEnv, &mFilterEnv})
        if (!env->isIdle())
            env->setStage(ADSR::kStageRelease);
}

void Note::setOffset(int offset)
{
    if (offset >= 0)
        mStartOffset = offset;
}

void Note::initSampleCounters()
{
    mSamplesSinceStart = 0;
    mStartOffset = 0;
}

void Note::updateCarrierFreq()
{
    if (!mProgram)
        return;
    mCarrierFreq = mNoteFreq * mProgram->transposeFactor;
    mFm[2].setFrequencyHz(mCarrierFreq);
}

void Note::setWaveform(int osc, double value)
{
    double w = std::floor(42.0 * value + 0.5);
    w = w >= 0.0 ? std::min(w, 42.0) : 0.0; // NaN lands on 0 too
    const int index = static_cast<int>(w);
    if (osc == 1001) {
        mSubWaveform = 0;
        if (mWaveformProvider)
            mWaveTableOsc[kNumOscs * kMaxUnison].mWaveTable = &mWaveformProvider->getWaveTable(mSubWaveform);
        return;
    }
    if (osc < 1 || osc > kNumOscs)
        return;
    const int k = osc - 1;
    const Waveforms::PolyBlepShape* shape = Waveforms::findPolyBlepShape(index);
    const double width = shape ? shape->pulseWidth : 0.5;
    for (int u = 0; u < kMaxUnison; ++u) {
        PolyBLEP& blep = mPolyBlep[k * kMaxUnison + u];
        blep.setPulseWidth(width);
        blep.setWaveform(shape ? shape->shape : PolyBLEP::SIN);
        blep.setOffset(shape ? shape->offset : 0.0);
        if (mWaveformProvider)
            mWaveTableOsc[k * kMaxUnison + u].mWaveTable = &mWaveformProvider->getWaveTable(index);
    }
    // The fast path keeps only the increments of the generator in use.
    if (mUsesPolyBlep[k] != (shape != nullptr))
        mIncStale[k] = true;
    mUsesPolyBlep[k] = shape != nullptr;
    mPulse[k] = shape != nullptr && shape->shape == PolyBLEP::RECT;
    mBaseWidth[k] = width;
    mNoiseKind[k] = index == Types::kWavePinkNoize    ? Types::kNoizePink
                  : index == Types::kWaveWhiteNoize ? Types::kNoizeWhite
                                                     : Types::kNoizeNone;
}

void Note::setUnisonVoices(double value)
{
    const double n = std::floor(value + 0.5) + 1.0;
    mUnisonVoices = static_cast<uint16_t>(n >= 2.0 ? 2 : 1);
    computeTuneFactors();
}

void Note::setUnisonDetune(double detune)
{
    mUnisonDetune = detune;
    computeTuneFactors();
}

void Note::setPitchFactor(int osc, double ratio)
{
    if (osc >= 1 && osc <= kNumOscs)
        mPitchRatio[osc - 1] = ratio;
}

void Note::setFineTune(int osc, double ratio)
{
    if (osc >= 1 && osc <= kNumOscs)
        mFineTuneRatio[osc - 1] = ratio;
}

void Note::setLfoMode(int lfo, double value)
{
    if (lfo >= 1 && lfo <= kNumOscs) {
        mLfo[lfo - 1].setLfoMode(value);
        forgetLfoLookAhead();
    }
}

void Note::setLfoFrequency(int lfo, double value)
{
    if (lfo >= 1 && lfo <= kNumOscs) {
        mLfo[lfo - 1].setFrequency(value);
        forgetLfoLookAhead();
    }
}

void Note::setFilterTypeL(int osc, double selector)
{
    if (osc >= 1 && osc <= kNumOscs)
        mFilterUnit[osc - 1].setFilterType1(selector);
}

void Note::setFilterTypeR(int osc, double selector)
{
    if (osc >= 1 && osc <= kNumOscs)
        mFilterUnit[osc - 1].setFilterType2(selector);
}

void Note::setFmAmount(int modulator, double amount)
{
    if (modulator >= 1 && modulator <= 5)
        mFm[modulator - 1].setAmount(amount);
}

void Note::syncOscillators(double phase1, double phase2, double phase3)
{
    const double phases[kNumOscs] = {phase1, phase2, phase3};
    for (int u = 0; u < mUnisonVoices; ++u) {
        for (int k = 0; k < kNumOscs; ++k) {
            const int i = k * kMaxUnison + u;
            const double p = mPhaseOffset[u] + phases[k];
            mPolyBlep[i].sync(p);
            mPolyBlep[i].setFrequency(mCarrierFreq);
            mWaveTableOsc[i].sync(p);
            mWaveTableOsc[i].mPhaseInc = mCarrierFreq / mWaveTableOsc[i].getSampleRate();
        }
    }
}

void Note::computeTuneFactors()
{
    const int n = mUnisonVoices;
    for (int i = 0; i < kMaxUnison; ++i) {
        mDetuneOffset[i] = 0.0;
        mPhaseOffset[i] = 0.0;
        mUnisonGain[i] = 0.0;
    }
    if (n < 2) {
        mUnisonGain[0] = 1.0;
        return;
    }
    // Odd counts keep copy 0 in the centre; the pairs spread quadratically.
    const int first = n % 2;
    const int pairs = n / 2;
    double s = first;
    for (int k = 1; k <= pairs; ++k) {
        const double ratio = static_cast<double>(k) / pairs;
        const double d = ratio * ratio;
        const int lo = first + 2 * k - 2;
        const int hi = lo + 1;
        mDetuneOffset[lo] = -d;
        mDetuneOffset[hi] = d;
        for (int i : {lo, hi})
            mPhaseOffset[i] = std::fmod(i * kGoldenFraction + 0.5, 1.0);
        s += 2.0 * (1.0 - 0.35 * d) * (1.0 - 0.35 * d);
    }
    const double norm = s > 0.0 ? 1.0 / std::sqrt(s) : 1.0;
    for (int i = 0; i < n; ++i)
        mUnisonGain[i] = (1.0 - 0.35 * std::fabs(mDetuneOffset[i])) * norm;
}

std::string Note::getFilterUnitShortDescription(int osc) const
{
    const OscFilterUnit& unit = mFilterUnit[(osc >= 1 && osc <= kNumOscs) ? osc - 1 : 0];
    return unit.getLeftFilterTypeText() + "/" + unit.getRightFilterTypeText();
}

std::string Note::getLeftFilterUnitDescription(int osc) const
{
    return mFilterUnit[(osc >= 1 && osc <= kNumOscs) ? osc - 1 : 0].getLeftFilterTypeText();
}

std::string Note::getRightFilterUnitDescription(int osc) const
{
    return mFilterUnit[(osc >= 1 && osc <= kNumOscs) ? osc - 1 : 0].getRightFilterTypeText();
}

template <bool kFast>
double Note::widthLfoValue(int ahead, int osc) const
{
    const Modulator& lfo = mLfo[osc];
    if (!(oscPrograms(*mProgram)[static_cast<std::size_t>(osc)]->lfoWaveWidth > 0.0 && lfo.isRunning()))
        return 0.0;
    // The LFO steps in process, after the synthesis, from the voice's first
    // sample in the block: its value at this sample lies `ahead` steps on.
    return lfo.valueAhead<MathOps<kFast>>(ahead);
}

Note::WidthLaw Note::widthLaw(int osc) const
{
    WidthLaw law;
    law.upper = mPulse[osc] ? 0.95 : 1.0;
    law.base = mPulse[osc] ? mBaseWidth[osc] : 1.0;
    constexpr double kFixed = KXSynthProgram::OscProgram::WaveWidth;
    if (kFixed > 0.0 && std::isfinite(kFixed))
        law.base = std::clamp(std::min(kFixed, 1.0), 0.05, law.upper);
    law.depth = std::clamp(finiteOrZero(oscPrograms(*mProgram)[static_cast<std::size_t>(osc)]->lfoWaveWidth), 0.0, 1.0);
    return law;
}

double Note::WidthLaw::of(double lfoValue) const
{
    const double w = depth * std::clamp(finiteOrZero(lfoValue), -1.0, 1.0) + base;
    return std::isfinite(w) ? std::clamp(w, 0.05, upper) : base;
}

double Note::oscWidth(int ahead, int osc)
{
    return mWidthSmooth[osc].next(widthLaw(osc).of(widthLfoValue<false>(ahead, osc)));
}

double Note::synthesizeOsc(int slot, int osc, bool usesPolyBlep, Types::eNoizeType noise)
{
    double out;
    if (noise == Types::kNoizePink) {
        out = mPinkNoise[osc].tick(mRandom);
    } else if (noise == Types::kNoizeWhite) {
        out = mRandom.next() * 2.0 / KxRandom::kMax - 1.0;
    } else {
        const double w = oscWidth(mWritePos, osc);
        out = 0.0;
        for (int u = 0; u < mUnisonVoices; ++u) {
            const int i = osc * kMaxUnison + u;
            double sample;
            if (usesPolyBlep) {
                if (mPulse[osc]) {
                    mPolyBlep[i].setPulseWidth(w);
                    sample = mPolyBlep[i].getAndInc();
                } else {
                    sample = mPolyBlep[i].getAndInc(w);
                }
            } else {
                sample = mWaveTableOsc[i].getAndInc(w);
            }
            out += mUnisonGain[u] * sample;
        }
    }
    if (slot >= 0 && slot < mCapacity)
        mBuffers[osc][static_cast<std::size_t>(slot)] = out;
    return out;
}

void Note::synthesizeClick(int slot)
{
    writeClick(slot, mSamplesSinceStart / mSampleRate);
}

void Note::writeClick(int slot, double t)
{
    if (slot < 0 || slot >= mCapacity || !mProgram)
        return;
    double click = 0.0;
    if (mProgram->bassLayerClick > 0.0) {
        mClickSampler.setPosition(mProgram->bassLayerClick);
        click = mClickSampler.getSample(t);
    }
    mBuffers[kBufClick][static_cast<std::size_t>(slot)] = click;
}

void Note::synthesize(VoicePath path)
{
    if (path == VoicePath::kExact) {
        synthesizeExact();
        return;
    }
    const double bend = mMidiParams ? mMidiParams->pitchBendFactor : 1.0;
    synthesizeRun(&bend, 1);
}

void Note::synthesizeExact()
{
    int slot = mWritePos + mStartOffset;
    if (slot < 0)
        slot = 0;
    if (mBypass || !mProgram || !mOwner)
        return;
    const KXSynthProgram& prog = *mProgram;
    // Past the capacity nothing is stored, but the voice still runs on.
    const bool inBlock = slot < mCapacity;
    const double t = mSamplesSinceStart / mSampleRate;
    const std::size_t s = static_cast<std::size_t>(slot);

    double ring = prog.fm.rmOsc2;
    if (!(ring > 0.0) || std::isinf(ring))
        ring = 0.0;
    else if (ring > 1.0)
        ring = 1.0;
    const double m = mRingSmooth.next(ring);

    const bool osc2Active = prog.osc2params.volume > 0.0 && prog.osc2params.onOff > 0.5;
    const bool osc3Active = prog.osc3params.volume > 0.0 && prog.osc3params.onOff > 0.5;
    const bool osc1Active = (osc2Active && m > 0.0) || (prog.osc1params.volume > 0.0 && prog.osc1params.onOff > 0.5);


    // A slot that is not generated is cleared, so process never re-reads the
    // previous block's output.
    double osc1 = 0.0;
    if (osc1Active)
        osc1 = synthesizeOsc(slot, 0, mUsesPolyBlep[0], mNoiseKind[0]);
    else if (inBlock)
        mBuffers[kBufOsc1][s] = 0.0;
    if (osc2Active) {
        const double osc2 = synthesizeOsc(slot, 1, mUsesPolyBlep[1], mNoiseKind[1]);
        if (m != 0.0 && inBlock)
            mBuffers[kBufOsc2][s] = osc2 * osc1 * m + (1.0 - m) * osc2;
    } else if (inBlock) {
        mBuffers[kBufOsc2][s] = 0.0;
    }
    if (osc3Active)
        synthesizeOsc(slot, 2, mUsesPolyBlep[2], mNoiseKind[2]);
    else if (inBlock)
        mBuffers[kBufOsc3][s] = 0.0;

    if (inBlock) {
        double sub = 0.0;
        if (prog.bassLayerAmount > 0.0)
            sub = mSubWaveform == 0 ? LibraryMathOps::sinTurns(mSubPhase) : mWaveTableOsc[kNumOscs * kMaxUnison].getAndInc();
        mBuffers[kBufSub][s] = sub;
        writeClick(slot, t);
    }

    const double x = mOwner->getPitchEnvelope().getPitchFactor(t);
    updatePhaseExact(x, t, mMidiParams ? mMidiParams->pitchBendFactor : 1.0);

    ++mSamplesSinceStart;
    if (++mWritePos >= mCapacity)
        mWritePos = 0;
}

namespace {

// How an oscillator makes its samples; fixed for a block with the waveform.
enum class Generator : uint8_t { kPink, kWhite, kPulse, kPolyBlep, kTable };

// 1 / (1 - v d) below 0, 1 + v d above: the frequency factor of a detune or
// LFO value v.
double tuneFactor(double v)
{
    return v < 0.0 ? 1.0 / (1.0 - v) : 1.0 + v;
}

// A chunk of an oscillator whose LFO is idle (its value and its smoothed
// value are 0) and whose glides hold: no sample waits on another, and with
// the arrays known apart the loops take several samples at a time, with the
// bits of the general loop.
struct HeldOsc {
    double volume;
    double saturation;
    double pan;
    double filterCutOff;
    double lfoToFilter;
    double lfoToVolume;
};

template <bool kFast>
void heldChunk(const HeldOsc& o, const double* __restrict source, const double* __restrict ramp,
               const double* __restrict filterEnv, double* __restrict raws, double* __restrict pans,
               double* __restrict gain, double* __restrict cutoff, double* __restrict in, int m)
{
    constexpr double raw = 0.0;
    constexpr double lfoSmoothed = 0.0;
    for (int i = 0; i < m; ++i) {
        raws[i] = raw;
        pans[i] = o.pan;
    }
    if (ramp)
        for (int i = 0; i < m; ++i)
            gain[i] = o.volume * ramp[i];
    else
        for (int i = 0; i < m; ++i)
            gain[i] = o.volume * 1.0;
    for (int i = 0; i < m; ++i) {
        const double f = filterEnv[i];
        cutoff[i] = std::clamp(o.filterCutOff * f + o.lfoToFilter * raw * o.filterCutOff * f, 0.0, 1.0);
    }
    if (o.saturation > 0.0) {
        for (int i = 0; i < m; ++i) {
            const double x = std::clamp(MathOps<kFast>::atan(source[i]) / kQuarterPi
                                            * std::max(o.saturation, kMinSaturation) * kSaturationGain,
                                        -1.0, 1.0);
            in[i] = x + o.lfoToVolume * lfoSmoothed * x;
        }
    } else {
        for (int i = 0; i < m; ++i)
            in[i] = source[i] + o.lfoToVolume * lfoSmoothed * source[i];
    }
}

} // namespace

void Note::synthesizeRun(const double* bend, int n)
{
    if (n <= 0 || mBypass || !mProgram || !mOwner)
        return;
    // A run is as good as its parts, one after another.
    if (n > kMaxRun) {
        for (int from = 0; from < n; from += kMaxRun)
            synthesizeRun(bend + from, std::min(kMaxRun, n - from));
        return;
    }
    // The record cannot change inside a block (it is written under the
    // plug-in's mutex, which the audio block holds), nor can anything else
    // read here but the voice's own state, so it is read once per run.
    // Every sample does the exact sample's work in the same order (the ring
    // takes oscillator 1's sample, FM and sub feed the next increments),
    // less what nothing hears: increments of noise or of an oscillator that
    // is off.
    const KXSynthProgram& prog = *mProgram;
    const auto params = oscPrograms(prog);
    const PitchEnvelope& pitchEnvelope = mOwner->getPitchEnvelope();
    const int unison = mUnisonVoices;

    double ringTarget = prog.fm.rmOsc2;
    if (!(ringTarget > 0.0) || std::isinf(ringTarget))
        ringTarget = 0.0;
    else if (ringTarget > 1.0)
        ringTarget = 1.0;
    const bool osc1On = prog.osc1params.volume > 0.0 && prog.osc1params.onOff > 0.5;
    const bool osc2On = prog.osc2params.volume > 0.0 && prog.osc2params.onOff > 0.5;
    const bool osc3On = prog.osc3params.volume > 0.0 && prog.osc3params.onOff > 0.5;

    Generator generator[kNumOscs];
    bool noise[kNumOscs];
    bool widthMoves[kNumOscs];
    WidthLaw widthLaws[kNumOscs];
    double* widthLfoKept[kNumOscs];
    double widthFixed[kNumOscs];
    // The increment factors as the last sample left them; after this run's
    // first update the LFO factor is the one below (the LFOs step in
    // process, so their current value holds for the block).
    double incLfo[kNumOscs];
    double lfoFactor[kNumOscs];
    double incBase[kNumOscs];
    for (int k = 0; k < kNumOscs; ++k) {
        const KXSynthProgram::OscProgram& p = *params[static_cast<std::size_t>(k)];
        generator[k] = mNoiseKind[k] == Types::kNoizePink    ? Generator::kPink
                     : mNoiseKind[k] == Types::kNoizeWhite ? Generator::kWhite
                     : !mUsesPolyBlep[k]                   ? Generator::kTable
                     : mPulse[k]                           ? Generator::kPulse
                                                           : Generator::kPolyBlep;
        noise[k] = mNoiseKind[k] != Types::kNoizeNone;
        widthMoves[k] = p.lfoWaveWidth > 0.0 && mLfo[k].isRunning();
        widthLaws[k] = widthLaw(k);
        widthFixed[k] = widthLaws[k].of(0.0);
        // A look-ahead differs from the stepped value by the rounding of
        // the phase only; for the shapes with edges that could put a sample
        // on the other side of one, so those are stepped as they are.
        const Modulator::eModulatorWaveform shape = mLfo[k].getShape();
        const bool smoothShape = shape == Modulator::kModSine || shape == Modulator::kModTriangle;
        widthLfoKept[k] = widthMoves[k] && smoothShape ? mBuffers[kBufWidthLfo1 + k].data() : nullptr;
        lfoFactor[k] = p.lfoToFreq == 0.0 ? 1.0 : tuneFactor(mLfo[k].getCurrentValue() * p.lfoToFreq * kFineTuneDelta);
        incLfo[k] = mIncLfo[k];
        incBase[k] = mCarrierFreq * mPitchRatio[k] * mFineTuneRatio[k] * lfoFactor[k];
    }
    double incPitch = mIncPitch;
    static_assert(kMaxUnison == 2, "the detune factors below are written out for two copies");
    double incDetune[kMaxUnison] = {mIncDetune[0], mIncDetune[1]};
    // The detune factors once the unison fade-in is over.
    double detuneSteady[kMaxUnison] = {1.0, 1.0};
    for (int c = 0; c < unison; ++c)
        detuneSteady[c] = tuneFactor(1.0 * mUnisonDetune * kFineTuneDelta * mDetuneOffset[c]);

    const double transpose = prog.transposeFactor;
    const bool subToFm = prog.bassLayerToFm != 0.0;
    const bool subOn = prog.bassLayerAmount > 0.0;
    WaveTableOsc& subTable = mWaveTableOsc[kNumOscs * kMaxUnison];
    // The sub's wavetable plays only for a waveform other than the sine;
    // otherwise its increment is set once, at the end.
    const bool subTablePlays = mSubWaveform != 0;
    const bool clickOn = prog.bassLayerClick > 0.0;
    if (clickOn)
        mClickSampler.setPosition(prog.bassLayerClick);
    const bool arpOn = mArpMode >= kNoteModeArpMajorUp;
    double subPhase = mSubPhase;
    double subFactor = 1.0;
    double* const osc1Buffer = mBuffers[kBufOsc1].data();
    double* const osc2Buffer = mBuffers[kBufOsc2].data();
    double* const osc3Buffer = mBuffers[kBufOsc3].data();
    double* const subBuffer = mBuffers[kBufSub].data();
    double* const clickBuffer = mBuffers[kBufClick].data();
    double* const oscBuffer[kNumOscs] = {osc1Buffer, osc2Buffer, osc3Buffer};
    bool active[kNumOscs] = {};
    bool stale[kNumOscs] = {mIncStale[0], mIncStale[1], mIncStale[2]};
    // A glide that holds its target gives it on every sample of the run
    // (after a first call that may snap to it), and a modulator that does
    // not run gives 0 (each step only sets its smoothed value to 0): they
    // are read once.
    const bool ringSettled = mRingSmooth.holds(ringTarget);
    if (ringSettled)
        mRingSmooth.next(ringTarget);
    bool widthSettled[kNumOscs];
    for (int k = 0; k < kNumOscs; ++k) {
        widthSettled[k] = !widthMoves[k] && mWidthSmooth[k].holds(widthFixed[k]);
        if (widthSettled[k])
            mWidthSmooth[k].next(widthFixed[k]);
    }
    FmModulator& fm = mFm[2];
    const bool fmRuns = fm.isRunning();
    if (!fmRuns)
        fm.step<MathOps<true>>();

    // A plain sine at a held full width whose samples nothing reads inside
    // the run (the ring does not take them) is made after the run, four
    // sines at a time, with the same bits: the run keeps each sample's
    // increment, the one in force when the sample is read.
    const bool ringSilent = !osc2On || (ringSettled && ringTarget == 0.0);
    bool sineLater[kNumOscs] = {};
    double dtNow[kNumOscs][kMaxUnison] = {};
    // The frequencies behind the increments once the run sets them: their
    // quotients by the rate come after the run, several at once, and off
    // the chain each sample waits on. The first sinesFromDt[k] samples
    // read the increment the run began with.
    double freqNow[kNumOscs][kMaxUnison] = {};
    bool freqSet[kNumOscs] = {};
    int sinesFromDt[kNumOscs] = {};
    double freqRead[kNumOscs][kMaxUnison][kMaxRun];
    int keptSlots[kNumOscs][kMaxRun];
    for (int k = 0; k < kNumOscs; ++k) {
        bool later = ringSilent && generator[k] == Generator::kPolyBlep && widthSettled[k]
                  && !WidthWindow::applies(widthFixed[k]);
        for (int c = 0; later && c < unison; ++c)
            later = mPolyBlep[k * kMaxUnison + c].getWaveform() == PolyBLEP::SIN;
        sineLater[k] = later;
        for (int c = 0; later && c < unison; ++c)
            dtNow[k][c] = mPolyBlep[k * kMaxUnison + c].getdt();
    }
    int sinesKept[kNumOscs] = {};

    // The width LFOs' values over the run, all at once: the LFOs step in
    // process, so where each stands now fixes them, and a run of them
    // costs far less than one at a time.
    double widthAhead[kNumOscs][kMaxRun];
    bool readsAhead[kNumOscs];
    bool looksAhead = false;
    for (int k = 0; k < kNumOscs; ++k) {
        readsAhead[k] = widthMoves[k] && !noise[k] && !sineLater[k];
        looksAhead = looksAhead || readsAhead[k];
    }
    if (looksAhead) {
        int aheads[kMaxRun];
        int writePos = mWritePos;
        for (int r = 0; r < n; ++r) {
            aheads[r] = writePos;
            if (++writePos >= mCapacity)
                writePos = 0;
        }
        for (int k = 0; k < kNumOscs; ++k)
            if (readsAhead[k])
                mLfo[k].valuesAhead(aheads, widthAhead[k], n);
    }

    // Copy c's detune factor after a sample at time t: fading in, then
    // steady.
    const auto detuneAt = [&](double t, int c) {
        if (mUnisonFadeIn > 0.0 && t < mUnisonFadeIn) {
            const double fade = (t / mUnisonFadeIn) * (t / mUnisonFadeIn);
            return tuneFactor(fade * mUnisonDetune * kFineTuneDelta * mDetuneOffset[c]);
        }
        return detuneSteady[c];
    };

    // The increments of osc k's generator in use, from the factors now.
    const auto setIncrementsFrom = [&](int k, double base) {
        freqSet[k] = freqSet[k] || sineLater[k];
        for (int c = 0; c < unison; ++c) {
            const double f = base * incPitch * incDetune[c];
            const int idx = k * kMaxUnison + c;
            if (sineLater[k])
                freqNow[k][c] = f;
            else if (generator[k] == Generator::kTable)
                mWaveTableOsc[idx].mPhaseInc = f / mWaveTableOsc[idx].getSampleRate();
            else
                mPolyBlep[idx].setFrequency(f);
        }
    };
    // Inline, as generate: both sample loops call them for every sample,
    // and a call per oscillator and sample costs more than the copies.
    const auto keepSine = [&](int k, int slot) __attribute__((always_inline)) {
        const int i = sinesKept[k]++;
        if (!freqSet[k])
            ++sinesFromDt[k];
        for (int c = 0; c < unison; ++c)
            freqRead[k][c][i] = freqNow[k][c];
        keptSlots[k][i] = slot;
        return 0.0;
    };
    const auto generate = [&](int k, int r, int slot, bool inBlock) __attribute__((always_inline)) {
        if (sineLater[k])
            return keepSine(k, slot);
        double out;
        switch (generator[k]) {
        case Generator::kPink:
            out = mPinkNoise[k].tick(mRandom);
            break;
        case Generator::kWhite:
            out = mRandom.next() * 2.0 / KxRandom::kMax - 1.0;
            break;
        default: {
            double target = widthFixed[k];
            if (widthMoves[k]) {
                const int ahead = mWritePos;
                const double v = widthAhead[k][r];
                if (ahead == mLfoAhead[k] && widthLfoKept[k] && inBlock) {
                    widthLfoKept[k][ahead] = v;
                    ++mLfoAhead[k];
                }
                target = widthLaws[k].of(v);
            }
            const double w = widthSettled[k] ? target : mWidthSmooth[k].next(target);
            out = 0.0;
            for (int u = 0; u < unison; ++u) {
                const int i = k * kMaxUnison + u;
                double sample;
                if (generator[k] == Generator::kTable) {
                    sample = mWaveTableOsc[i].getAndInc(w);
                } else if (generator[k] == Generator::kPulse) {
                    mPolyBlep[i].setPulseWidth(w);
                    sample = mPolyBlep[i].getAndInc();
                } else {
                    sample = mPolyBlep[i].getAndIncApprox(w);
                }
                out += mUnisonGain[u] * sample;
            }
        }
        }
        if (slot < mCapacity)
            oscBuffer[k][static_cast<std::size_t>(slot)] = out;
        return out;
    };

    // The usual kick or bass: oscillator 1 alone, with no ring, FM or
    // arpeggio. Nothing of its control values waits on a sample, so the run
    // goes in passes, each a short loop: the pitch and the sub's phase of
    // every sample first, then the oscillator, then the sub and the click.
    // Each sample gets the same values through the same operations as in
    // the general loop below; oscillators 2 and 3 are off, so their
    // increments go stale.
    const bool simple = !osc2On && !osc3On && ringSettled && !fmRuns && !arpOn
                     && gLoneOscillatorPasses.load(std::memory_order_relaxed);
    const auto runSimple = [&]() __attribute__((always_inline)) {
        int slots[kMaxRun];
        double times[kMaxRun];
        double pitch[kMaxRun];
        double subPhases[kMaxRun];
        double detunes[kMaxUnison][kMaxRun];
        int writePos = mWritePos;
        for (int r = 0; r < n; ++r) {
            slots[r] = std::max(writePos + mStartOffset, 0);
            if (++writePos >= mCapacity)
                writePos = 0;
        }
        // The sample count as a double is exact, and so is adding r to it
        // until the count wraps; then it goes one by one.
        const uint32_t since = mSamplesSinceStart;
        if (since <= UINT32_MAX - static_cast<uint32_t>(n)) {
            const double first = since;
            for (int r = 0; r < n; ++r)
                times[r] = (first + r) / mSampleRate;
        } else {
            for (int r = 0; r < n; ++r)
                times[r] = static_cast<uint32_t>(since + static_cast<uint32_t>(r)) / mSampleRate;
        }
        // With no FM, (1 + depth * 0) * b is b, and b is what the sub's
        // phase takes either way.
        for (int r = 0; r < n; ++r) {
            const double x = pitchEnvelope.getPitchFactor(times[r]);
            const double arp = 1.0;
            pitch[r] = arp * x * transpose * bend[r];
        }
        // Once the phase is not -0 the chain needs no floorFrac (its + 0.0
        // would double the chain); the first sample reads the phase as it
        // stands.
        subPhases[0] = subPhase;
        subPhase = subPhase + 0.0;
        for (int r = 0; r < n; ++r) {
            if (r > 0)
                subPhases[r] = subPhase;
            subPhase = cycleFrac(subPhase + mNormFreq * pitch[r]);
        }
        subFactor = pitch[n - 1];
        // The detune factors each sample leaves.
        for (int c = 0; c < unison; ++c)
            for (int r = 0; r < n; ++r)
                detunes[c][r] = detuneAt(times[r], c);

        const bool plays = osc1On && !noise[0];
        if (plays && stale[0]) {
            setIncrementsFrom(0, mCarrierFreq * mPitchRatio[0] * mFineTuneRatio[0] * incLfo[0]);
            stale[0] = false;
        }
        if (plays && sineLater[0]) {
            // Each sample reads the frequency the one before it set; the
            // first, the one in force (or its increment, if none is set).
            if (!freqSet[0])
                sinesFromDt[0] = 1;
            for (int c = 0; c < unison; ++c) {
                double* read = freqRead[0][c];
                read[0] = freqNow[0][c];
                for (int r = 1; r < n; ++r)
                    read[r] = incBase[0] * pitch[r - 1] * detunes[c][r - 1];
                freqNow[0][c] = incBase[0] * pitch[n - 1] * detunes[c][n - 1];
            }
            freqSet[0] = true;
            std::copy(slots, slots + n, keptSlots[0]);
            sinesKept[0] = n;
            mWritePos = writePos;
        }
        for (int r = 0; r < n && !(plays && sineLater[0]); ++r) {
            const int slot = slots[r];
            if (osc1On)
                generate(0, r, slot, slot < mCapacity);
            else if (slot < mCapacity)
                osc1Buffer[slot] = 0.0;
            incPitch = pitch[r];
            for (int c = 0; c < unison; ++c)
                incDetune[c] = detunes[c][r];
            if (plays)
                setIncrementsFrom(0, incBase[0]);
            if (++mWritePos >= mCapacity)
                mWritePos = 0;
        }
        incPitch = pitch[n - 1];
        for (int c = 0; c < unison; ++c)
            incDetune[c] = detunes[c][n - 1];
        for (int k = 0; k < kNumOscs; ++k) {
            incLfo[k] = lfoFactor[k];
            stale[k] = k > 0 || !plays;
        }
        mSamplesSinceStart += static_cast<uint32_t>(n);

        for (int r = 0; r < n; ++r) {
            const int slot = slots[r];
            if (slot < mCapacity) {
                osc2Buffer[slot] = 0.0;
                osc3Buffer[slot] = 0.0;
                double sub = 0.0;
                if (subOn)
                    sub = subTablePlays ? subTable.getAndInc() : MathOps<true>::sinTurns(subPhases[r]);
                subBuffer[slot] = sub;
                clickBuffer[slot] = clickOn ? mClickSampler.getSample(times[r]) : 0.0;
            }
            if (subTablePlays)
                subTable.mPhaseInc = pitch[r] * mCarrierFreq / subTable.getSampleRate();
        }
    };
    // Both loops inline: out of line, every local of the run would be read
    // through the closure (a held chord's run cost 15 % more).
    const auto runSamples = [&]() __attribute__((always_inline)) {
        for (int r = 0; r < n; ++r) {
            const int slot = std::max(mWritePos + mStartOffset, 0);
            const bool inBlock = slot < mCapacity;
            const double t = mSamplesSinceStart / mSampleRate;
            const std::size_t s = static_cast<std::size_t>(slot);

            const double m = ringSettled ? ringTarget : mRingSmooth.next(ringTarget);
            active[0] = (osc2On && m > 0.0) || osc1On;
            active[1] = osc2On;
            active[2] = osc3On;
            // Noise needs no increments; like an oscillator that is off it gets
            // them when it plays a waveform again.
            for (int k = 0; k < kNumOscs; ++k) {
                if (active[k] && stale[k] && !noise[k]) {
                    const double base = mCarrierFreq * mPitchRatio[k] * mFineTuneRatio[k] * incLfo[k];
                    setIncrementsFrom(k, base);
                    stale[k] = false;
                }
            }

            double osc1 = 0.0;
            if (active[0])
                osc1 = sineLater[0] ? keepSine(0, slot) : generate(0, r, slot, inBlock);
            else if (inBlock)
                osc1Buffer[s] = 0.0;
            if (osc2On) {
                const double osc2 = generate(1, r, slot, inBlock);
                if (m != 0.0 && inBlock)
                    osc2Buffer[s] = osc2 * osc1 * m + (1.0 - m) * osc2;
            } else if (inBlock) {
                osc2Buffer[s] = 0.0;
            }
            if (osc3On)
                generate(2, r, slot, inBlock);
            else if (inBlock)
                osc3Buffer[s] = 0.0;

            if (inBlock) {
                double sub = 0.0;
                if (subOn)
                    sub = subTablePlays ? subTable.getAndInc() : MathOps<true>::sinTurns(subPhase);
                subBuffer[s] = sub;
                clickBuffer[s] = clickOn ? mClickSampler.getSample(t) : 0.0;
            }

            // The control values of the next sample, as updatePhaseOn<true>.
            const double x = pitchEnvelope.getPitchFactor(t);
            double depth = kFmDepth;
            if (mFmFadeIn > 0.0 && t < mFmFadeIn)
                depth *= (t / mFmFadeIn) * (t / mFmFadeIn);
            const double u = fmRuns ? fm.step<MathOps<true>>() : 0.0;
            double arp = 1.0;
            if (arpOn) {
                if (mArpCount++ > mArpNextStep) {
                    mArpNextStep += mArpStepLength;
                    mArpIndex = (mArpIndex + 1) % 3;
                    mArpFactor = mArpTable[mArpIndex];
                }
                arp = mArpSmoothed.nextFlushed(mArpFactor);
            }
            const double b = arp * x * transpose * bend[r];
            const double g = (1.0 + depth * u) * b;
            subPhase = floorFrac(subPhase + mNormFreq * (subToFm ? g : x * transpose * bend[r]));
            subFactor = subToFm ? g : b;
            if (subTablePlays)
                subTable.mPhaseInc = subFactor * mCarrierFreq / subTable.getSampleRate();

            for (int c = 0; c < unison; ++c)
                incDetune[c] = detuneAt(t, c);
            incPitch = g;
            for (int k = 0; k < kNumOscs; ++k) {
                incLfo[k] = lfoFactor[k];
                if (!active[k] || noise[k]) {
                    stale[k] = true;
                    continue;
                }
                setIncrementsFrom(k, incBase[k]);
                stale[k] = false;
            }

            ++mSamplesSinceStart;
            if (++mWritePos >= mCapacity)
                mWritePos = 0;
        }
    };
    if (simple)
        runSimple();
    else
        runSamples();

    for (int k = 0; k < kNumOscs; ++k) {
        const int kept = sinesKept[k];
        if (kept == 0)
            continue;
        double sum[kMaxRun];
        double sines[kMaxRun];
        std::fill(sum, sum + kept, 0.0);
        for (int c = 0; c < unison; ++c) {
            PolyBLEP& blep = mPolyBlep[k * kMaxUnison + c];
            const double rate = blep.getSampleRate();
            double dt[kMaxRun];
            const int fromDt = sinesFromDt[k];
            std::fill(dt, dt + fromDt, dtNow[k][c]);
            for (int i = fromDt; i < kept; ++i)
                dt[i] = freqRead[k][c][i] / rate;
            blep.getAndIncSineApprox(dt, sines, kept);
            blep.setdt(freqSet[k] ? freqNow[k][c] / rate : dtNow[k][c]);
            for (int i = 0; i < kept; ++i)
                sum[i] += mUnisonGain[c] * sines[i];
        }
        for (int i = 0; i < kept; ++i)
            if (keptSlots[k][i] < mCapacity)
                oscBuffer[k][static_cast<std::size_t>(keptSlots[k][i])] = sum[i];
    }

    mSubPhase = subPhase;
    subTable.mPhaseInc = subFactor * mCarrierFreq / subTable.getSampleRate();
    mIncPitch = incPitch;
    for (int c = 0; c < kMaxUnison; ++c)
        mIncDetune[c] = incDetune[c];
    for (int k = 0; k < kNumOscs; ++k) {
        mIncLfo[k] = incLfo[k];
        mIncStale[k] = stale[k];
    }
}

void Note::updatePhase(double pitchFactor)
{
    updatePhaseExact(pitchFactor, mSamplesSinceStart / mSampleRate,
                         mMidiParams ? mMidiParams->pitchBendFactor : 1.0);
}

void Note::setIncrements(int k)
{
    for (int c = 0; c < mUnisonVoices; ++c) {
        const double f = mCarrierFreq * mPitchRatio[k] * mFineTuneRatio[k] * mIncLfo[k] * mIncPitch * mIncDetune[c];
        const int idx = k * kMaxUnison + c;
        mPolyBlep[idx].setFrequency(f);
        mWaveTableOsc[idx].mPhaseInc = f / mWaveTableOsc[idx].getSampleRate();
    }
}

void Note::updatePhaseExact(double pitchFactor, double t, double bend)
{
    if (!mProgram)
        return;
    const KXSynthProgram& prog = *mProgram;
    const KXSynthProgram::OscProgram* params[kNumOscs] = {&prog.osc1params, &prog.osc2params, &prog.osc3params};

    double lfoFactor[kNumOscs];
    for (int k = 0; k < kNumOscs; ++k) {
        const double v = mLfo[k].getCurrentValue() * params[k]->lfoToFreq;
        lfoFactor[k] = v < 0.0 ? 1.0 / (1.0 - v * kFineTuneDelta) : 1.0 + v * kFineTuneDelta;
    }

    double depth = kFmDepth;
    if (mFmFadeIn > 0.0 && t < mFmFadeIn)
        depth *= (t / mFmFadeIn) * (t / mFmFadeIn);
    const double u = mFm[2].step<LibraryMathOps>();

    double arp = 1.0;
    if (mArpMode >= kNoteModeArpMajorUp) {
        if (mArpCount++ > mArpNextStep) {
            mArpNextStep += mArpStepLength;
            mArpIndex = (mArpIndex + 1) % 3;
            mArpFactor = mArpTable[mArpIndex];
        }
        arp = mArpSmoothed.nextFlushed(mArpFactor);
    }

    double fade = 1.0;
    if (mUnisonFadeIn > 0.0 && t < mUnisonFadeIn)
        fade = (t / mUnisonFadeIn) * (t / mUnisonFadeIn);

    const double transpose = prog.transposeFactor;
    const double b = arp * pitchFactor * transpose * bend;
    const double g = (1.0 + depth * u) * b;

    const bool subToFm = prog.bassLayerToFm != 0.0;
    const double subInc = mNormFreq * (subToFm ? g : pitchFactor * transpose * bend);
    mSubPhase = floorFrac(mSubPhase + subInc);
    WaveTableOsc& sub = mWaveTableOsc[kNumOscs * kMaxUnison];
    sub.mPhaseInc = (subToFm ? g : b) * mCarrierFreq / sub.getSampleRate();

    for (int c = 0; c < mUnisonVoices; ++c) {
        const double i = fade * mUnisonDetune * kFineTuneDelta * mDetuneOffset[c];
        mIncDetune[c] = i < 0.0 ? 1.0 / (1.0 - i) : 1.0 + i;
    }
    mIncPitch = g;
    for (int k = 0; k < kNumOscs; ++k) {
        mIncLfo[k] = lfoFactor[k];
        setIncrements(k);
        mIncStale[k] = false;
    }
}

void Note::process(double** outputs, double* bassLayer, double* sideA, double* sideB, Types::KxSignalSet* scope,
                   int frames, VoicePath path)
{
    if (path == VoicePath::kExact)
        processOn<false>(outputs, bassLayer, sideA, sideB, scope, frames);
    else
        processOn<true>(outputs, bassLayer, sideA, sideB, scope, frames);
}

template <bool kFast>
void Note::processOn(double** outputs, double* bassLayer, double* sideA, double* sideB, Types::KxSignalSet* scope,
                     int frames)
{
    BlockWork work;
    if (!beginBlockOn<kFast>(work, scope, frames))
        return;
    // The record cannot change inside a block (it is written under the
    // plug-in's mutex, which the audio block holds), so the block runs in
    // chunks of passes: the control values of every sample first, then each
    // oscillator's filter over the chunk, then the mix. Every value goes
    // through the same arithmetic in the same order as sample by sample.
    // The chunks keep the block's grid, as the owner's groups do.
    for (int start = work.first; start < work.frames;) {
        const int end = std::min((start / kChunk + 1) * kChunk, work.frames);
        prepareChunkOn<kFast>(work, start, end - start, nullptr);
        finishChunkOn<kFast>(work, outputs, bassLayer, sideA, sideB, start, end - start);
        start = end;
    }
    endBlock(work);
}

bool Note::beginBlock(BlockWork& work, Types::KxSignalSet* scope, int frames)
{
    return beginBlockOn<true>(work, scope, frames);
}

int Note::prepareChunk(BlockWork& work, int start, int frames, SallenKeyJob* jobs)
{
    return prepareChunkOn<true>(work, start, frames, jobs);
}

void Note::finishChunk(BlockWork& work, double** outputs, double* bassLayer, double* sideA, double* sideB, int start,
                       int frames)
{
    finishChunkOn<true>(work, outputs, bassLayer, sideA, sideB, start, frames);
}

template <bool kFast>
bool Note::beginBlockOn(BlockWork& work, Types::KxSignalSet* scope, int frames)
{
    if (!mProgram)
        return false;
    work.scope = scope;
    work.frames = std::min(frames, static_cast<int>(mCapacity));
    // A note started inside the block sounds from its own sample on (its
    // synthesis wrote its first sample there); before it the voice adds
    // nothing.
    work.first = std::clamp(mStartOffset, 0, std::max(work.frames, 0));
    if (mStartOffset > 0)
        mStartOffset = 0;
    mWritePos = 0;
    const KXSynthProgram& prog = *mProgram;
    const auto params = oscPrograms(prog);
    // An LFO whose every depth is 0 (the record cannot change inside a
    // block) only advances, after the block; its value stays 0 here, and
    // every use multiplies it by one of those depths.
    for (int k = 0; k < kNumOscs; ++k) {
        const KXSynthProgram::OscProgram& p = *params[k];
        work.lfoIdle[k] = kFast && !scope && p.lfoToVolume == 0.0 && p.lfoToFreq == 0.0 && p.lfoToFilter == 0.0
                       && p.lfoToPan == 0.0 && p.lfoWaveWidth == 0.0;
        work.lfoRaw[k] = 0.0;
    }
    return true;
}

template <bool kFast>
int Note::prepareChunkOn(BlockWork& work, int start, int m, SallenKeyJob* jobs)
{
    const KXSynthProgram& prog = *mProgram;
    const auto params = oscPrograms(prog);
    double* volumeEnv = work.volumeEnv;
    double* filterEnv = work.filterEnv;
    double ramp[kChunk];
    const double volumeAmount = prog.volumeEnv.amount;
    const double volumeVelocity = prog.volumeEnv.velocity;
    const double filterAmount = prog.filterEnv.amount;
    const double filterVelocity = prog.filterEnv.velocity;
    const double velocityFactor = mVelocityFactor;
    ADSR::Cursor volumeCursor = mVolumeEnv.cursor();
    ADSR::Cursor filterCursor = mFilterEnv.cursor();
    int rampPos = mRampPos;
    for (int i = 0; i < m; ++i)
        ramp[i] = rampPos < 16 ? mRamp[rampPos++] : 1.0;
    // The steps wait on each other; their scaling, after them, does not.
    for (int i = 0; i < m; ++i) {
        volumeEnv[i] = volumeCursor.output;
        filterEnv[i] = filterCursor.output;
        mVolumeEnv.step(volumeCursor);
        if (volumeCursor.stage == ADSR::kStageIdle) {
            if (filterCursor.stage != ADSR::kStageIdle) {
                filterCursor.stage = ADSR::kStageRelease;
                mFilterEnv.step(filterCursor);
            }
        } else {
            mFilterEnv.step(filterCursor);
        }
    }
    for (int i = 0; i < m; ++i) {
        volumeEnv[i] = volumeEnv[i] * volumeAmount * volumeVelocity * velocityFactor;
        filterEnv[i] = filterEnv[i] * filterAmount * velocityFactor * filterVelocity;
    }
    mVolumeEnv.setCursor(volumeCursor);
    mFilterEnv.setCursor(filterCursor);
    mRampPos = rampPos;
    if (m > 0)
        mVolumeEnvValue = volumeEnv[m - 1];

    int deferred = 0;
    for (int k = 0; k < kNumOscs; ++k) {
        const KXSynthProgram::OscProgram& p = *params[k];
        double* raws = work.raws[k];
        if (!(p.onOff > 0.5)) {
            for (int i = 0; i < m; ++i)
                raws[i] = work.lfoRaw[k];
            continue;
        }
        const bool lfoIdle = work.lfoIdle[k];
        Modulator& lfo = mLfo[k];
        double* in = work.in[k];
        double* cutoff = work.cutoff[k];
        double* pans = work.pans[k];
        double* gain = work.gain[k];
        const double* source = mBuffers[k].data() + start;
        // The record and the glides in locals: the stores below could alias
        // them, which would reload every one of them per sample.
        const double volumeTarget = p.volume;
        const double saturationTarget = p.saturation;
        const double panCentre = p.pan;
        const double lfoToPan = p.lfoToPan;
        const double lfoToFilter = p.lfoToFilter;
        const double lfoToVolume = p.lfoToVolume;
        const double filterCutOff = p.filterCutOff;
        const bool ramped = p.startPhase != 0.5;
        OnePoleSmoother volumeGlide = mVolumeSmooth[k];
        OnePoleSmoother saturationGlide = mSatSmooth[k];
        OnePoleSmoother panGlide = mPanSmooth[k];
        // The values the synthesis looked ahead to (fast path only).
        const double* kept = mBuffers[kBufWidthLfo1 + k].data();
        const int keptCount = kFast && !lfoIdle ? mLfoAhead[k] : 0;
        // With the LFO idle and every glide settled (a step leaves each as
        // it is, bit for bit) the glides are constants. An idle LFO's value
        // is 0, so the pan target is the centre plus a zero of either sign.
        const bool held = lfoIdle && mPanStarted[k] && volumeGlide.isSettledFlushed(volumeTarget)
                       && saturationGlide.isSettledFlushed(saturationTarget)
                       && panGlide.isSettledFlushed(panCentre + 0.0) && panGlide.isSettledFlushed(panCentre - 0.0);
        if (held) {
            const HeldOsc o{volumeGlide.value, saturationGlide.value, panGlide.value,
                            filterCutOff,      lfoToFilter,           lfoToVolume};
            heldChunk<kFast>(o, source, ramped ? ramp : nullptr, filterEnv, raws, pans, gain, cutoff, in, m);
        }
        for (int i = 0; i < m && !held; ++i) {
            const int ahead = start - work.first + i;
            const double raw = lfoIdle           ? 0.0
                             : ahead < keptCount ? lfo.advance(kept[ahead])
                                                 : lfo.step<MathOps<kFast>>();
            raws[i] = raw;
            const double lfoSmoothed = lfoIdle ? 0.0 : lfo.getSmoothedValue();
            const double volume = volumeGlide.nextFlushed(volumeTarget);
            const double saturation = saturationGlide.nextFlushed(saturationTarget);
            const double panTarget = panCentre + lfoToPan * raw * 0.5;
            if (!mPanStarted[k]) {
                mPanStarted[k] = true;
                panGlide.value = panTarget;
            }
            pans[i] = panGlide.nextFlushed(panTarget);
            gain[i] = volume * (ramped ? ramp[i] : 1.0);
            double x = source[i];
            if (saturation > 0.0)
                x = std::clamp(MathOps<kFast>::atan(x) / kQuarterPi * std::max(saturation, kMinSaturation) * kSaturationGain,
                               -1.0, 1.0);
            const double f = filterEnv[i];
            cutoff[i] = std::clamp(filterCutOff * f + lfoToFilter * raw * filterCutOff * f, 0.0, 1.0);
            in[i] = x + lfoToVolume * lfoSmoothed * x;
        }
        mVolumeSmooth[k] = volumeGlide;
        mSatSmooth[k] = saturationGlide;
        mPanSmooth[k] = panGlide;
        if (m > 0)
            work.lfoRaw[k] = raws[m - 1];
        OscFilterUnit& unit = mFilterUnit[k];
        unit.setFilterMix(p.filterBalance);
        if constexpr (kFast)
            deferred += unit.beginChunk(work.filters[k], in, cutoff, p.filterResonance, m, jobs ? jobs + deferred : nullptr);
        else
            unit.processBlock<false>(in, cutoff, p.filterResonance, work.filtered[k], m);
    }
    return deferred;
}

template <bool kFast>
void Note::finishChunkOn(BlockWork& work, double** outputs, double* bassLayer, double* sideA, double* sideB,
                         int start, int m)
{
    const KXSynthProgram& prog = *mProgram;
    const auto params = oscPrograms(prog);
    // The oscillators that sound, in order: the sums below add them in the
    // same order as a loop over all three would.
    int sounding[kNumOscs];
    int count = 0;
    for (int k = 0; k < kNumOscs; ++k) {
        if (!(params[static_cast<std::size_t>(k)]->onOff > 0.5))
            continue;
        sounding[count++] = k;
        if constexpr (kFast)
            OscFilterUnit::finishChunk(work.filters[k], work.filtered[k]);
    }
    const double velocityFactor = mVelocityFactor;
    const double* click = mBuffers[kBufClick].data() + start;
    const double* sub = mBuffers[kBufSub].data() + start;
    double* const outLeft = outputs[0] + start;
    double* const outRight = outputs[1] + start;
    double* const bass = bassLayer + start;
    const bool one = count == 1 && outLeft != outRight && outLeft != bass && outRight != bass;
    if (one) {
        const int k = sounding[0];
        const OneOscMix mix{work.gain[k], work.filtered[k], work.pans[k], work.volumeEnv, click, sub,
                            velocityFactor, mBuffers[k].data() + start, outLeft, outRight, bass};
        mixOneOsc(mix, m);
    }
    for (int i = 0; i < m && !one; ++i) {
        double left = 0.0;
        double right = 0.0;
        for (int j = 0; j < count; ++j) {
            const int k = sounding[j];
            const double y = work.gain[k][i] * work.filtered[k][i];
            mBuffers[k][static_cast<std::size_t>(start + i)] = y;
            const double pan = work.pans[k][i];
            if (pan >= 0.5) {
                right += y;
                left += (1.0 - 2.0 * (pan - 0.5)) * y;
            } else {
                right += 2.0 * pan * y;
                left += y;
            }
        }
        const double v = work.volumeEnv[i];
        const double g = v * velocityFactor;
        outLeft[i] += click[i] * g + left * g;
        outRight[i] += right * g + click[i] * g;
        bass[i] += sub[i] * g;
    }
    if (work.scope) {
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < kNumOscs; ++k)
                work.scope[start + i].values[k] = work.raws[k][i];
    }
    if (sideA)
        for (int i = 0; i < m; ++i)
            sideA[start + i] += work.volumeEnv[i];
    if (sideB)
        for (int i = 0; i < m; ++i)
            sideB[start + i] += work.filterEnv[i];
}

void Note::endBlock(const BlockWork& work)
{
    mWritePos = 0;
    forgetLfoLookAhead();
    const KXSynthProgram& prog = *mProgram;
    const auto params = oscPrograms(prog);
    for (int k = 0; k < kNumOscs; ++k)
        if (work.lfoIdle[k] && params[k]->onOff > 0.5)
            mLfo[k].skip<MathOps<true>>(work.frames - work.first);
}

void Note::setLoneOscillatorPasses(bool on)
{
    gLoneOscillatorPasses.store(on, std::memory_order_relaxed);
}

void Note::getNoteString(int key, char* text, std::size_t size)
{
    if (key < 0 || key > 127 || !text || size == 0)
        return;
    const char* name = kNoteNames[key % 12];
    std::size_t n = 0;
    for (; name[n] != '\0' && n + 1 < size; ++n)
        text[n] = name[n];
    text[n] = '\0';
    if (n + 1 < size)
        NumberText::formatFixed(text + n, size - n, key / 12, 0);
}

double Note::getLfoModeSel(Types::eLfoSignalMode mode)
{
    return static_cast<int>(mode) * 0.25;
}

double Note::getLfoTempoSyncSel(eLfoTempoSync index)
{
    return static_cast<int>(index) / 9.0;
}

double Note::getSyncFactor(int index)
{
    return isSyncIndex(index) ? kSyncTable[index].factor : 1.0;
}

const char* Note::getSyncString(int index)
{
    return isSyncIndex(index) ? kSyncTable[index].text : "1.0x";
}

} // namespace Kraxwerke
