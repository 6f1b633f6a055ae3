#include "ZorbVexor.h"

#include "DspConstants.h"
#include "ParamDefs.h"
#include "SynthProgram.h"
#include "ZorbVexorControls.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

using namespace Kraxwerke;

namespace {

// One-pole coefficient of the effect-bypass smoother; bass layer, balance
// and volume glide with the control glide.
constexpr double kBypassSmoothing = 0.988;
// The VU meters rise fast and fall slowly.
constexpr double kMeterAttackSeconds = 0.01;
constexpr double kMeterReleaseSeconds = 0.5;

constexpr double kReservedStep = 0.001;
constexpr const char* kReservedNameFormat = "Reserved Parameter %2.2d";
constexpr const char* kReservedGroup = "Reserved Group";

} // namespace

ZorbVexor* MakePlug(void* midiOutput, uint16_t* midiOutChannel, bool headless)
{
    // Lives until the program ends; serialises concurrent construction.
    static std::recursive_mutex makeMutex;
    std::lock_guard<std::recursive_mutex> lock(makeMutex);
    IPlugInstanceInfo info;
    info.mBundleID = ZorbVexor::kBundleID;
    info.mMidiOutput = midiOutput;
    info.mMidiOutChan = midiOutChannel;
    info.mHeadless = headless;
    return new ZorbVexor(info);
}

ZorbVexor::ZorbVexor(IPlugInstanceInfo instanceInfo)
    : IPlugStandalone(instanceInfo, kNumParams, "0-1 0-2", kNumPrograms, kEffectName, "", kMakerName, kVersion,
                      MakeFourCC("zv19"), MakeFourCC("KrWe"), 0, true, true, true, 0)
{
    initVisBuffer();
    init();

    // The factory presets; factory program 0 stays in the live record, so
    // that the parameters' defaults are its values. The lists are kept for
    // the editor's preset unit until construction ends.
    std::vector<PresetMenuGroup> presetGroups;
    std::vector<SynthProgram> programs;
    createPresetChunks(presetGroups, programs);

    applyParamDefs(*this, mProgram);
    if (!instanceInfo.mHeadless)
        buildEditor(presetGroups, programs);

    mMidiReceiver.addNoteOnHandler(MIDIReceiver::NoteOnHandler(&mVoiceManager, &VoiceManager::onNoteOn));
    mMidiReceiver.addNoteOffHandler(MIDIReceiver::NoteOffHandler(&mVoiceManager, &VoiceManager::onNoteOff));
    mMidiReceiver.addPitchWheelHandler(
        MIDIReceiver::PitchWheelHandler(&mVoiceManager, &VoiceManager::onPitchWheel));
    mMidiReceiver.addControllerHandler(
        MIDIReceiver::ControllerHandler(&mVoiceManager, &VoiceManager::onControlChange));
}

ZorbVexor::~ZorbVexor()
{
    mMainBus.release();
    mEffectBus.release();
    mBassLayerBus.release();
    mSideBusA.release();
    mSideBusB.release();
    mModulationFrames.release();
}

void ZorbVexor::init()
{
    mPendingCurveAction.store(Types::kDistoCurveNone, std::memory_order_relaxed);
    mVoiceManager.setMasterSynth(this);
    mWaveformProvider.makeWaveforms();
    mWaveformProvider.genTables();
    mProgram.init();
    mDistoFxUnit.init();
    mFilterUnit.init(mDistoFxUnit.getDataProvider());
    mBassLayerFilterUnit.init(mDistoFxUnit.getDataProvider());
    // The threshold first: init leaves the output saturator's own.
    mOutputSaturator.setDryWetThreshold(Saturator::kFastDryWetThreshold);
    mOutputSaturator.init(mDistoFxUnit.getDataProvider());
    mBassLayerSmoother.setCoefficient(kControlGlide);
    mBalanceSmoother.setCoefficient(kControlGlide);
    mVolumeSmoother.setCoefficient(kControlGlide);
    mBypassSmoother.setCoefficient(kBypassSmoothing);
    mDumpExpandGuiData.fill(0.0);
    mMeterFollower.setTimes(kMeterAttackSeconds, kMeterReleaseSeconds);
    initReservedData();
}

void ZorbVexor::initReservedData()
{
    for (int idx = kFirstNamedReservedParam; idx < kNumParams; ++idx) {
        char name[32];
        std::snprintf(name, sizeof(name), kReservedNameFormat, idx - kFirstReservedParam);
        GetParam(idx)->InitDouble(name, 0.0, 0.0, 1.0, kReservedStep, "", kReservedGroup, 1.0);
    }
}

void ZorbVexor::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    const double rate = GetSampleRate();
    const int n = GetBlockSize();

    initVisBuffer();

    mMainBus.growTo(n);
    mEffectBus.growTo(n);
    mBassLayerBus.growTo(n);
    mSideBusA.growTo(n);
    mSideBusB.growTo(n);
    mModulationFrames.growTo(n);

    mVoiceManager.setSampleRate(rate);
    mPitchEnvelope.setSampleRate(rate);
    mVoiceManager.setBlockSize(n);

    mRingModulator.setSampleRate(rate);
    mPhaser.setSampleRate(rate);
    mDistoFxUnit.setSampleRate(rate);
    mDistoFxUnit.setBlockSize(n);

    mFilterUnit.setSampleRate(rate);
    mFilterUnit.setBlockSize(n);
    mFilterUnit.reset();
    mBassLayerFilterUnit.setSampleRate(rate);
    mBassLayerFilterUnit.setBlockSize(n);
    mBassLayerFilterUnit.reset();
    mEqualizer.setSampleRate(rate);
    mEqualizer.setBlockSize(n);
    mEqualizer.reset();
    mDumpExpand.setSampleRate(rate);
    mDumpExpand.setBlockSize(n);
    mDumpExpand.reset();
    mBassLayerDumpExpand.setSampleRate(rate);
    mBassLayerDumpExpand.setBlockSize(n);
    mBassLayerDumpExpand.reset();

    mTempoDelay.setSampleRate(rate);
    mTempoDelay.setBlockSize(n);
    mTempoDelay.reset();
    mTempoDelay.setTempo(GetTempo());

    mMeterFollower.setSampleRate(rate);
    mOutputSaturator.setBlockSize(n);

    // The editor's texts are the main thread's: a restart may run on another
    // thread, so the next redraw tick shows the new rate and block size.
    mStreamTextsStale.store(true, std::memory_order_release);
}

void ZorbVexor::OnActivate(bool active)
{
    // Returns only after a running block has ended.
    { std::lock_guard<std::recursive_mutex> lock(GetMutex()); }
    mPlaying.store(active, std::memory_order_relaxed);
    if (active)
        onTempoChanged();
}

void ZorbVexor::ProcessMidiMsg(IMidiMsg* msg)
{
    mMidiReceiver.onMessageReceived(msg);
}
