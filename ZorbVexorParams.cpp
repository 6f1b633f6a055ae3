/*
 * Carries a parameter change into the stored program, the sound units and the editor. A change
 * enters under the mutex and passes through a synth step and an effects step, each ignoring tags
 * outside its own range; the editor is told last. Both steps store the value in mProgram before
 * calling a setter, because the link and tempo sync handlers read the program. Setters are picked
 * by tag, through tables or a switch. The link and sync handlers set further parameters, so one
 * change can lead to nested ones.
 */
#include "ZorbVexor.h"

#include "ParamLaws.h"
#include "ParameterTags.h"

#include <iterator>
#include <mutex>

using namespace Kraxwerke;
using namespace Kraxwerke::Synth;

namespace {

constexpr int kLastSynthTag = kFmAmount;
constexpr int kFirstFxTag = kBassAmount;
constexpr int kLastFxTag = kLimiterLevel;

// Each oscillator's tags start at 22 (n - 1); k is the tag within them.
constexpr int kOscTags = kOsc2OnOff - kOsc1OnOff;
// With 22 tags for each of three oscillators this is 66, so tags 0 to 65 belong to the
// oscillators.
constexpr int kFirstOscTagAfter = kOscTags * ZorbVexor::kNumOscillators;
// Oscillator 1 starts at tag 0, so its tags double as the offsets within any oscillator's block.
enum OscParam : int {
    kOscWaveform = kOscWaveform1,
    kOscFineTune = kOscFreq1,
    kOscPitch = kOscPitch1,
    kOscCutoff = kOscFilterCutoff1,
    kOscFilterTypeL = kOscFilterType1Left,
    kOscFilterTypeR = kOscFilterType1Right,
    kOscLfoFreq = kOscModFrequency1,
    kOscLfoLink = kOsc1LfoLinkAll,
    kOscLfoSync = kOsc1LfoTempoSync,
    kOscLfoMode = kOsc1LfoMode,
};

// Undoes the split made in OnSynthParamChange. osc counts from 1: oscTag(3, 4) is 22 * 2 + 4 = 48.
int oscTag(int osc, int k)
{
    return kOscTags * (osc - 1) + k;
}

// A link switch counts from 0.5 on for the link copy, above 0 for the switch.
constexpr double kLinkMasterThreshold = 0.5;

// The five shaped stages of an envelope in tag order: the voices' setters of
// the volume and the filter envelope, and the editor copy's setter.
struct EnvelopeStage {
    void (VoiceManager::*volume)(double);
    void (VoiceManager::*filter)(double);
    void (ADSR::*copy)(double);
};
// The row order must match the tags that follow kEnvAttack and kFilterAttack, since the row is
// found by subtracting that first tag.
constexpr EnvelopeStage kEnvelopeStages[] = {
    {&VoiceManager::setAttack, &VoiceManager::setFilterAttack, &ADSR::setAttack},
    {&VoiceManager::setDecay, &VoiceManager::setFilterDecay, &ADSR::setDecay},
    {&VoiceManager::setSustain, &VoiceManager::setFilterSustain, &ADSR::setSustain},
    {&VoiceManager::setRelease, &VoiceManager::setFilterRelease, &ADSR::setRelease},
    {&VoiceManager::setDuration, &VoiceManager::setFilterDuration, &ADSR::setDuration},
};
constexpr int kNumEnvelopeStages = static_cast<int>(std::size(kEnvelopeStages));

// Each oscillator's tuning setters.
struct OscTuning {
    void (VoiceManager::*fineTune)(double);
    void (VoiceManager::*pitch)(double);
};
constexpr OscTuning kOscTuning[ZorbVexor::kNumOscillators] = {
    {&VoiceManager::setFineTune1, &VoiceManager::setPitchFactor1},
    {&VoiceManager::setFineTune2, &VoiceManager::setPitchFactor2},
    {&VoiceManager::setFineTune3, &VoiceManager::setPitchFactor3},
};

// Effect settings that go to one unit's setter as they are.
template <class Unit>
struct UnitSetter {
    int tag;
    void (Unit::*set)(double);
};
constexpr UnitSetter<Equalizer> kEqualizerSetters[] = {
    {kBassAmount, &Equalizer::setBassAmount},
    {kMidAmount, &Equalizer::setMidAmount},
    {kHighAmount, &Equalizer::setHighAmount},
};
constexpr UnitSetter<RingModulator> kRingModulatorSetters[] = {
    {kRingModulationAmount, &RingModulator::setAmount},
    {kRingModulationFrequency, &RingModulator::setFrequency},
    {kRingModulationWaveForm, &RingModulator::setWaveform},
};
constexpr UnitSetter<Phaser> kPhaserSetters[] = {
    {kPhaserDepth, &Phaser::setDepth},
    {kPhaserFeedback, &Phaser::setFeedback},
    {kPhaserRate, &Phaser::setRate},
};
// Each followed by the current tempo, so the delay time follows it.
constexpr UnitSetter<TempoDelay> kTempoDelaySetters[] = {
    {kTempoDelayAmount, &TempoDelay::setAmount},
    {kTempoDelayFeedback, &TempoDelay::setFeedback},
    {kTempoDelayDump, &TempoDelay::setDump},
    {kTempoDelaySpread, &TempoDelay::setStereoFx},
};
// Set on the chain's filter unit, then on the bass layer's.
constexpr UnitSetter<FilterUnit> kFilterUnitSetters[] = {
    {kFilterType, &FilterUnit::setFilterMix},
    {kFilterCutoff, &FilterUnit::setCutoff},
    {kFilterResonance, &FilterUnit::setRezo},
    {kFilterMode1, &FilterUnit::setFilterType1},
    {kFilterMode2, &FilterUnit::setFilterType2},
    {kFilterTransition, &FilterUnit::setFilterTransition},
};

// Runs the setter of the row for tag, if there is one.
template <class Unit, std::size_t N>
bool applySetter(const UnitSetter<Unit> (&rows)[N], int tag, double v, Unit& unit)
{
    // A false result lets the caller try the next table or its switch, so a tag missing from every
    // table is not an error here.
    for (const UnitSetter<Unit>& row : rows)
        if (row.tag == tag) {
            (unit.*row.set)(v);
            return true;
        }
    return false;
}

// The upper bound matters: tag 66 + kOscCutoff leaves the same remainder but is no oscillator tag.
bool isOscCutoffTag(int tag)
{
    return tag < kFirstOscTagAfter && tag % kOscTags == kOscCutoff;
}

} // namespace

void ZorbVexor::OnParamChange(int paramIdx)
{
    // The mutex is recursive, so a nested change that returns here on the same thread can lock it
    // again instead of deadlocking.
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    InternalParamChange(paramIdx);
}

void ZorbVexor::InternalParamChange(int paramIdx)
{
    OnSynthParamChange(paramIdx);
    OnFxParamChange(paramIdx);
    // Told only after both steps, so the editor's handlers find the program and the units already
    // updated.
    notifySynthGuiChange(paramIdx);
    notifyFxGuiChange(paramIdx);
}

void ZorbVexor::storeParamValue(int paramIdx)
{
    // A tag without a field in the program is left unstored.
    double* field = mProgram.getParamField(paramIdx);
    const IParam* param = GetParam(paramIdx);
    if (field == nullptr || param == nullptr)
        return;
    // The oscillator cutoffs run in Hz but the voices read them normalised.
    *field = isOscCutoffTag(paramIdx) ? param->GetNormalized() : param->Value();
}

// osc must be 1 to 3, as the index is not checked. Callers get it from loops over the oscillators
// or from a tag already known to be below 66.
KXSynthProgram::OscProgram& ZorbVexor::oscProgram(int osc)
{
    KXSynthProgram::OscProgram* oscs[kNumOscillators] = {&mProgram.osc1params, &mProgram.osc2params,
                                                         &mProgram.osc3params};
    return *oscs[osc - 1];
}

const KXSynthProgram::OscProgram& ZorbVexor::oscProgram(int osc) const
{
    return const_cast<ZorbVexor*>(this)->oscProgram(osc);
}

void ZorbVexor::OnSynthParamChange(int paramIdx)
{
    if (paramIdx < 0 || paramIdx > kLastSynthTag)
        return;
    // Must come before the dispatch: the link and sync handlers take their switches from the
    // program, not from v.
    storeParamValue(paramIdx);
    const double v = GetParam(paramIdx)->Value();

    if (paramIdx < kFirstOscTagAfter) {
        // Tag 47 gives oscillator 47 / 22 + 1 = 3 and k = 47 % 22 = 3.
        applyOscParam(paramIdx / kOscTags + 1, paramIdx % kOscTags, v);
        return;
    }
    if (paramIdx >= kEnvAttack && paramIdx < kEnvAttack + kNumEnvelopeStages) {
        // The voices take v and the editor's copy takes the field just stored. Both hold the same
        // number, as only oscillator cutoffs are stored normalised. The field pointer is used
        // unchecked, so these tags need a field in the program.
        const EnvelopeStage& stage = kEnvelopeStages[paramIdx - kEnvAttack];
        (mVoiceManager.*stage.volume)(v);
        (mVolumeEnvelopeCopy.*stage.copy)(*mProgram.getParamField(paramIdx));
        return;
    }
    if (paramIdx >= kFilterAttack && paramIdx < kFilterAttack + kNumEnvelopeStages) {
        const EnvelopeStage& stage = kEnvelopeStages[paramIdx - kFilterAttack];
        (mVoiceManager.*stage.filter)(v);
        (mFilterEnvelopeCopy.*stage.copy)(*mProgram.getParamField(paramIdx));
        return;
    }
    switch (paramIdx) {
    // One shape serves both envelopes, so both editor copies follow it.
    case kAdsrShape:
        mVoiceManager.setAdsrShape(v);
        mVolumeEnvelopeCopy.setShape(v);
        mFilterEnvelopeCopy.setShape(v);
        break;
    case kGlobalTranspose:
        // updateCarrierFreq takes no argument, so the new factor is put in the program before the
        // call.
        mProgram.transposeFactor = ParamLaws::pitchFactor(v);
        mVoiceManager.updateCarrierFreq();
        break;
    case kPitchBendRange:
        mPitchBend.setFromParameter(v);
        break;
    case kPitchOnOff:
        // The switch is the inverse of the bypass: exactly 0 bypasses, any other value lets the
        // envelope work.
        mPitchEnvelope.setBypass(v == 0.0);
        break;
    case kPitchAmount:
        mPitchEnvelope.setPitchAmount(v);
        break;
    case kPitchDuration:
        mPitchEnvelope.setPitchDuration(v);
        break;
    case kPitchPower:
        mPitchEnvelope.setPitchPower(v);
        break;
    case kPitchDown:
        mPitchEnvelope.setPitchDown(v);
        break;
    case kUnisonVoices:
        mVoiceManager.setUnisonVoices(v);
        break;
    case kUnisonDetune:
        mVoiceManager.setUnisonDetune(v);
        break;
    case kFmAmount:
        // The third modulator is the carrier that updateCarrierFreq retunes.
        mVoiceManager.setFmAmount(3, v);
        break;
    default:
        break; // the voices or the block read the field themselves
    }
}

void ZorbVexor::applyOscParam(int osc, int k, double v)
{
    switch (k) {
    case kOscWaveform:
        mVoiceManager.setWaveform(osc, v);
        break;
    case kOscFineTune:
        (mVoiceManager.*kOscTuning[osc - 1].fineTune)(ParamLaws::fineTuneFactor(v));
        break;
    case kOscPitch:
        (mVoiceManager.*kOscTuning[osc - 1].pitch)(ParamLaws::pitchFactor(v));
        break;
    case kOscFilterTypeL:
        mVoiceManager.setFilterTypeL(osc, v);
        break;
    case kOscFilterTypeR:
        mVoiceManager.setFilterTypeR(osc, v);
        break;
    // The oscillator's own LFO is set first, then the rate goes to the others if this one leads
    // the link.
    case kOscLfoFreq:
        mVoiceManager.setLfoFrequency(osc, v);
        copyLinkedLfoRate(osc);
        break;
    case kOscLfoLink:
        switchLfoLinkExclusive(osc);
        break;
    case kOscLfoSync:
        applyLfoTempoSync(osc);
        break;
    case kOscLfoMode:
        mVoiceManager.setLfoMode(osc, v);
        break;
    default:
        break; // the voices read the field themselves
    }
}

// Returns the oscillator whose LFO rate the others follow, or 0 for none. Link values 0, 1, 0 give
// 2; 1, 0, 1 give 0, and so do 0.4, 0, 0, because 0.4 is below the threshold.
int ZorbVexor::lfoLinkMaster() const
{
    int master = 0;
    for (int osc = 1; osc <= kNumOscillators; ++osc)
        if (oscProgram(osc).lfoLinkAll >= kLinkMasterThreshold) {
            if (master != 0)
                return 0; // more than one linked: none leads
            master = osc;
        }
    return master;
}

void ZorbVexor::copyLinkedLfoRate(int osc)
{
    // This test also ends the nesting. When oscillator 1 leads and sets the rate of 2, the nested
    // change calls copyLinkedLfoRate(2), which stops here because the master is still 1.
    if (lfoLinkMaster() != osc)
        return;
    const double rate = GetParam(oscTag(osc, kOscLfoFreq))->Value();
    for (int other = 1; other <= kNumOscillators; ++other)
        if (other != osc)
            SetParameterFromGUI(oscTag(other, kOscLfoFreq), rate);
}

// Keeps at most one link on by switching the others off when one comes on. It copies no rate; that
// happens when the leading oscillator's rate changes.
void ZorbVexor::switchLfoLinkExclusive(int osc)
{
    // Switching a link off ends here, so all links may be off. It also stops the nested changes
    // below from clearing the link just switched on.
    if (!(oscProgram(osc).lfoLinkAll > 0.0))
        return;
    for (int other = 1; other <= kNumOscillators; ++other) {
        if (other == osc || !(oscProgram(other).lfoLinkAll > 0.0))
            continue;
        // Cleared before the parameter is set, so anything the nested change reads already finds
        // this link off.
        oscProgram(other).lfoLinkAll = 0.0;
        SetParameterFromGUI(oscTag(other, kOscLfoLink), 0.0);
    }
}

// Works from the tempo at the time of the call, so a later tempo change needs another call to
// reach the rate.
void ZorbVexor::applyLfoTempoSync(int osc)
{
    const int index = ParamLaws::tempoSyncIndex(oscProgram(osc).lfoTempoSync);
    // The last synced rate stays in place when sync is switched off; no earlier rate is restored.
    if (index == 0)
        return; // the LFO runs free
    const double rate = ParamLaws::tempoSyncedRate(GetTempo(), index, ParamLaws::kMaxLfoRateHz);
    // The parameter limits the rate to its scale; the nested change stores
    // the limited value.
    oscProgram(osc).lfoFreq = rate;
    // Goes through the ordinary rate change, which sets the voices and, if this oscillator leads
    // the link, passes the synced rate to the others.
    SetParameterFromGUI(oscTag(osc, kOscLfoFreq), rate);
}

void ZorbVexor::applyPhaserTempoSync()
{
    const int index = ParamLaws::tempoSyncIndex(mProgram.phaser.tempoSync);
    if (index == 0)
        return; // the phaser keeps its own rate
    const double rate = ParamLaws::tempoSyncedRate(GetTempo(), index, Phaser::kMaxPhaserRate);
    mProgram.phaser.rate = rate;
    // No phaser setter is called here; the nested kPhaserRate change reaches it through
    // kPhaserSetters.
    SetParameterFromGUI(kPhaserRate, rate);
}

// Link and sync must be on in the same oscillator. A link on oscillator 1 with sync on oscillator
// 2 gives false. Any value above 0 counts, unlike in lfoLinkMaster.
bool ZorbVexor::isLfoLinkActive() const
{
    for (int osc = 1; osc <= kNumOscillators; ++osc)
        if (oscProgram(osc).lfoLinkAll > 0.0 && oscProgram(osc).lfoTempoSync > 0.0)
            return true;
    return false;
}

void ZorbVexor::OnFxParamChange(int paramIdx)
{
    if (paramIdx < kFirstFxTag || paramIdx > kLastFxTag)
        return;
    storeParamValue(paramIdx);
    const double v = GetParam(paramIdx)->Value();

    // The search stops at the first table that holds the tag, so at most one of these three units
    // is set.
    if (applySetter(kEqualizerSetters, paramIdx, v, mEqualizer) ||
        applySetter(kRingModulatorSetters, paramIdx, v, mRingModulator) ||
        applySetter(kPhaserSetters, paramIdx, v, mPhaser))
        return;
    if (applySetter(kTempoDelaySetters, paramIdx, v, mTempoDelay)) {
        mTempoDelay.setTempo(GetTempo());
        return;
    }
    // The display chain first, then the audio chain.
    if (mDistoFxUnit.setParameter(paramIdx, v))
        return;
    if (applySetter(kFilterUnitSetters, paramIdx, v, mFilterUnit)) {
        // The same table was just matched, so the row is found again and both filter units stay in
        // step.
        applySetter(kFilterUnitSetters, paramIdx, v, mBassLayerFilterUnit);
        return;
    }
    switch (paramIdx) {
    case kDumpExpand:
        mDumpExpand.setDumpExpand(v);
        mBassLayerDumpExpand.setDumpExpand(v);
        break;
    case kFilterOnOff:
        mFilterUnit.setBypass(v == 0.0);
        mBassLayerFilterUnit.setBypass(v == 0.0);
        break;
    case kFilterInputDrive:
        mFilterUnit.getInputDrive().setAmount(v);
        mBassLayerFilterUnit.getInputDrive().setAmount(v);
        break;
    // One switch governs the ring modulator and the phaser together.
    case kModulationOnOff:
        mRingModulator.setBypass(v == 0.0);
        mPhaser.setBypass(v == 0.0);
        break;
    case kPhaserTempoSync:
        applyPhaserTempoSync();
        break;
    // Adding 0.5 before flooring rounds to the nearest mode: 1.6 becomes 2.1 and then 2.
    case kLimiterMode:
        // Automatic make-up is never on here, so the mode is all there is.
        mClipper.setMode(ParamLaws::flooredIndex(v + 0.5));
        break;
    case kSaturation:
        mOutputSaturator.setAmount(v);
        break;
    case kLimiterLevel:
        mClipper.setThreshold(v);
        break;
    default:
        break; // the block reads the field itself
    }
}
