#pragma once

#include "ADSR.h"
#include "BlockBuffer.h"
#include "DistoFxUnit.h"
#include "DumpExpand.h"
#include "EnvFollower.h"
#include "Equalizer.h"
#include "FilterUnit.h"
#include "IControl.h"
#include "IDistoCurveEditor.h"
#include "IDistoDataProvider.h"
#include "IDistoFileController.h"
#include "IFilterDataProvider.h"
#include "IKxDistortionCurveEditor.h"
#include "ILfoSignalDataProvider.h"
#include "IMasterSynth.h"
#include "IOscWaveformDataProvider.h"
#include "IPlugPresetProvider.h"
#include "IPlugStandalone.h"
#include "IScopeController.h"
#include "ITabController.h"
#include "KXSynthProgram.h"
#include "KxArrowAction.h"
#include "KxSync.h"
#include "MIDIReceiver.h"
#include "Note.h"
#include "OnePoleSmoother.h"
#include "PeakMeter.h"
#include "Phaser.h"
#include "PitchBend.h"
#include "PitchEnvelope.h"
#include "PlayedNoteMailbox.h"
#include "PlugConfig.h"
#include "PresetFile.h"
#include "PresetMenuGroup.h"
#include "RingModulator.h"
#include "Saturator.h"
#include "ScopeFeed.h"
#include "SoftClipper.h"
#include "TempoDelay.h"
#include "VersionInfo.h"
#include "VoiceManager.h"
#include "WaveformProvider.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

class IGraphics;
class IKnobMultiControl;
class IKxCurve;
class IKxFreezeButton;
class IKxPlayButton;

namespace Kraxwerke {
class IKxDistoPresetMenu;
class IKxFilterUnitMenu;
class IKxNoteModePresetMenu;
class IKxLfoSignalTypePresetMenu;
class IKxPresetMenu;
class IKxTabButton;
class IKxWaveDrawer;
class IKxWaveformPresetMenu;
class SynthProgram;
} // namespace Kraxwerke

// The synthesizer as one object: the program record, the voice engine, the
// effect chain, the output stage, the meters and scope, and the editor's data.
// The audio thread runs blocks under the plug-in's recursive mutex; the main
// thread changes parameters and state under the same mutex, and reads and
// writes files without it, so that no block waits on the disk.
class ZorbVexor : public IPlugStandalone,
                  public Kraxwerke::ITabController,
                  public Kraxwerke::IFilterDataProvider,
                  public Kraxwerke::IPlugPresetProvider,
                  public Kraxwerke::IDistoCurveEditor,
                  public Kraxwerke::IDistoDataProvider,
                  public Kraxwerke::IDistoFileController,
                  public Kraxwerke::IScopeController,
                  public Kraxwerke::IOscWaveformDataProvider,
                  public Kraxwerke::ILfoSignalDataProvider,
                  public Kraxwerke::IMasterSynth {
public:
    static constexpr int kNumParams = 157;
    static constexpr int kNumPrograms = 128;
    static constexpr const char* kBundleID = "com.KraxWerke.standalone.ZorbVexor";
    static constexpr int kEditorWidth = 1260;
    static constexpr int kEditorHeight = 835;
    static constexpr const char* kEffectName = "ZorbVexor 1.9";
    static constexpr const char* kMakerName = "KraxWerke";
    static constexpr int kVersion = 0x10900;

    // The block's output limit, +10 dB.
    static constexpr double kOutputLimit = Kraxwerke::PeakMeter::kOutputLimit;
    // From this smoothed bypass amount on the effect chain is skipped.
    static constexpr double kChainSkipThreshold = 0.9999999777;
    static constexpr int kNumOscillators = 3;
    static constexpr int kOscWaveformPoints = 107;
    static constexpr int kDumpExpandPoints = 30;
    static constexpr int kPitchCurvePoints = 199;
    static constexpr int kEnvelopeCurvePoints = 142;
    static constexpr int kDistoCurvePoints = 128;
    static constexpr int kDistoPreviewPoints = 120;
    // Reserved parameters 152..156 carry the numbers 8..12 in their names.
    static constexpr int kFirstReservedParam = 144;
    static constexpr int kFirstNamedReservedParam = 152;

    explicit ZorbVexor(IPlugInstanceInfo instanceInfo);
    ~ZorbVexor() override;

    // Framework hooks.
    void Reset() override;
    void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
    void OnParamChange(int paramIdx) override;
    void OnActivate(bool active) override;
    void ProcessMidiMsg(IMidiMsg* msg) override;
    // The state chunk (ZorbVexorState.cpp).
    bool SerializeState(ByteChunk* chunk) override;
    int UnserializeState(ByteChunk* chunk, int startPos) override;
    bool CompareState(const unsigned char* incomingState, int startPos) override;
    void OnHostIdentified() override;
    void OnGUITimerTick() override;
    double GetTempo() override { return IPlugStandalone::GetTempo(); }

    // The effect chain over one block of the main bus; the result is left in
    // the effect bus.
    virtual void ProcessDistoFx(double** mainBus, int nFrames);

    // ITabController.
    void onPlugTab() override;
    void onScopeTab() override;
    void onAboutTab() override;
    void onTestTab() override;

    // IPlugPresetProvider.
    std::string GetCurrentPresetString() override;

    // IDistoCurveEditor (ZorbVexorCurve.cpp).
    void distoCurveAction(Kraxwerke::Types::eDistoCurveAction action) override;
    std::string GetLastSelectedDistoCurveFile() override;
    void ImportDistoCurve(const std::string& path) override;
    void ImportDistoCurveFromWAVE(const std::string& path) override;
    void ExportDistoCurve(const std::string& path) override;
    void ExportDistoCurveToWave(const std::string& path) override;
    void ExportDistoCurveToCode(const std::string& path) override;
    void updateDistoCurveValuesFromGUI() override;
    bool isPlaying() override { return mPlaying.load(std::memory_order_relaxed); }

    // IDistoDataProvider.
    int getDistortionType() override;

    // IDistoFileController (ZorbVexorFiles.cpp).
    std::string GetLastSelectedProgramFile() override;
    bool SaveProgAsKX(const std::string& path) override;
    void LoadProgFromKX(const std::string& path) override;
    bool SaveProgAsFXP(const std::string& path) override;
    bool LoadProgFromFXP(const std::string& path) override;

    // IScopeController.
    void setFreeze(bool freeze) override;
    void zoomScope(bool in, double amount) override;
    Kraxwerke::eKxScopeDrawMode getDrawMode() override;
    void setDrawMode(Kraxwerke::eKxScopeDrawMode mode) override;
    bool doDrawInputSignal() override;
    bool doDrawOutputSignal() override;
    void setDrawInputSignal(double value) override;
    void setDrawOutputSignal(double value) override;
    // The scope display, once the scope tab is built; the scope buttons
    // reach it through this.
    Kraxwerke::IKxWaveDrawer* getWaveDrawer() const { return mWaveDrawer; }

    // IFilterDataProvider, IOscWaveformDataProvider, ILfoSignalDataProvider
    // (ZorbVexorSelectors.cpp): what the selector menus show and check. They
    // read the live record and the filter effect unit without the mutex;
    // only handlers on this same thread write them.
    std::string getFilterTypeText(Kraxwerke::DropDownListFilterTypes list) const override;
    std::string getFilterShortText(Kraxwerke::DropDownListFilterTypes list) const override;
    Kraxwerke::Types::eFilterType getFxFilterType(Kraxwerke::DropDownListFilterTypes list) const override;
    Kraxwerke::Types::eOscFilterType getOscFilterType(Kraxwerke::DropDownListFilterTypes list) const override;
    std::string getWaveformText(Kraxwerke::DropDownListWaveformTypes list) const override;
    std::string getWaveformShortText(Kraxwerke::DropDownListWaveformTypes list) const override;
    Kraxwerke::Types::eWaveform getOscWaveform(Kraxwerke::DropDownListWaveformTypes list) const override;
    std::string getLfoSignalTypeText(Kraxwerke::DropDownListLfoSignalTypes list) const override;
    std::string getLfoSignalTypeShortText(Kraxwerke::DropDownListLfoSignalTypes list) const override;
    Kraxwerke::Types::eLfoSignalMode getLfoSignalMode(Kraxwerke::DropDownListLfoSignalTypes list) const override;

    // IMasterSynth.
    void onNoteOn(double freq, const char* name) override;
    const Kraxwerke::PitchBend& getPitchBend() override { return mPitchBend; }
    const Kraxwerke::PitchEnvelope& getPitchEnvelope() override { return mPitchEnvelope; }
    const Kraxwerke::KXSynthProgram& getSynthProgram() override { return mProgram; }
    Kraxwerke::KXMidiParamSet& getMidiParamSet() override { return mMidiParamSet; }
    Kraxwerke::WaveformProvider& getWaveformProvider() override { return mWaveformProvider; }

    // Parameter changes. OnParamChange runs the four handlers under the
    // mutex; InternalParamChange runs them for a caller that holds it.
    void InternalParamChange(int paramIdx);
    void OnSynthParamChange(int paramIdx);
    void OnFxParamChange(int paramIdx);
    void notifySynthGuiChange(int paramIdx);
    void notifyFxGuiChange(int paramIdx);
    // Greys each LFO rate knob that a tempo sync overrides.
    void updateLfoFreqKnobs();
    // Shows the stored visible tab again.
    void updateGUI();
    // Brings a tag's record field in line with its parameter; the handlers'
    // first step.
    void storeParamValue(int paramIdx);
    // Whether an oscillator's LFO is both linked and tempo-synced.
    bool isLfoLinkActive() const;

    // The envelope copy arrows: the attack, decay, sustain, release and
    // duration of one ADSR envelope become the other's, parameter by
    // parameter. Any other action does nothing.
    void onArrowAction(eKxArrowAction action);

    // Sync buttons and tempo.
    void onSyncAction(Kraxwerke::eKxSync kind, double ratio);
    void onTempoChanged();
    void onTempoSyncAction();

    // "Standalone Plugin Host: <host> (<system> <word size>)".
    std::string getTechHostOsInfoString() const;

    // The play button's step of the block: a pending request becomes MIDI.
    void ProcessVirtualKeyboard();
    // Runs a curve action on both distortion chains.
    void applyDistoCurveAction(Kraxwerke::Types::eDistoCurveAction action);

    // Restores the current preset slot, dropping every edit since it was
    // filled.
    void RestoreProgram();

    // The preset reader past the file read: every header and size test in
    // order, then the state is applied; false with nothing changed.
    bool LoadProgFromFXPBuffer(ByteChunk& file);
    // A time-stamped copy of the file beside it before it is overwritten;
    // the copy's path, or "" when none was made. The second forms take the
    // time instead of the current one.
    std::string createFileBackup(const std::string& path);
    std::string createFileBackup(const std::string& path, std::time_t time);
    std::string getFileTimeStampStr();
    std::string getFileTimeStampStr(std::time_t time);
    // User waveforms in oscillator 1's selection.
    bool CanLoadWaveform();
    void LoadWaveform(const std::string& path);

    // The engine's curve to the curve editor and the displays.
    void updateDistoCurveDisplay();
    // The displays only; focus 0 first when asked.
    void updateDistoCurveValues(bool resetFocus);
    // Both chains take their user curve.
    void applyUserDistoCurve();

    // Scope and meters.
    void initVisBuffer() { mScope.initVisBuffer(); }
    void ResetMaxLevels();
    double GetMaxSampleValue() const { return mPeaks.getMaxSampleValue(); }
    // The idle hook of the VU controls: lets both levels fall while the about
    // tab is shown.
    void updateVuMeters();

private:
    friend struct ZorbVexorTestAccess;
    friend struct ZorbVexorGuiUpdates;

    void init();
    void initReservedData();
    // Fills the 128 factory preset slots from the factory programs and leaves
    // program 0 in the live record.
    void createPresetChunks(std::vector<Kraxwerke::PresetMenuGroup>& groups,
                            std::vector<Kraxwerke::SynthProgram>& programs);
    // The configuration part of a state chunk, from the live record.
    void putConfigPart(ByteChunk* chunk);
    // Every record field takes its parameter's value before the handlers
    // run, so that none of them reads the previous program's link or sync
    // settings from the record.
    void storeParamsInRecord();
    PresetFile::Identity presetIdentity() const;
    // The display chain's curve and test sine into the two display arrays.
    void updateDistoCurveGuiData();
    // The distortion unit's rate caption from the display chain.
    void updateSampleRateText();
    using PathCheck = bool (*)(const std::string&);
    using CurveReader = std::optional<std::vector<double>> (*)(const std::string&);
    using CurveExport = bool (*)(const Kraxwerke::Distortion::CurveCopy&, const std::string&);
    void importDistoCurveFile(const std::string& path, PathCheck check, CurveReader read);
    void exportDistoCurveFile(const std::string& path, PathCheck check, CurveExport exporter);

    // The editor (ZorbVexorEditor.cpp): built once, inside the constructor.
    void buildEditor(const std::vector<Kraxwerke::PresetMenuGroup>& presetGroups,
                     const std::vector<Kraxwerke::SynthProgram>& programs);
    // Attaches the control and records its index in the tab's list; a null
    // list keeps the control visible on every tab. Every builder attaches
    // through this.
    int attachToTab(IControl* control, std::vector<int>* tabList);
    IBitmap loadEditorImage(int id);
    // Stores the tab, shows its list and hides the others, and lights only
    // the tab's button. Without an editor only the tab is stored.
    void showTab(Kraxwerke::PlugTabs tab);
    // The builders, in build order; each group's bodies live in the source
    // file named beside it.
    void initTabControls(); // ZorbVexorEditor.cpp
    // ZorbVexorEnvUnits.cpp, ZorbVexorOscUnits.cpp
    void initPitchEnvUnit();
    void initOsc1Unit();
    void initOsc2Unit();
    void initOsc3Unit();
    // The row of oscillator osc (0..2), which the three above build.
    void initOscUnit(int osc);
    void initVolumeEnvUnit();
    void initFilterEnvUnit();
    // The volume unit, or with filter the filter unit, which the two above build.
    void initAdsrUnit(bool filter);
    // ZorbVexorVoiceUnits.cpp
    void initUnisonUnit();
    void initFmModulationUnit();
    void initAmModulationUnit();
    void initGlobalTransposeUnit();
    void initSubOscUnit();
    void initPitchBendUnit();
    // The FM or the ring-modulation unit, which the two above build.
    void initModulationKnobUnit(int x, int tag, int imageId, const char* label, int labelTop, int labelBottom);
    // ZorbVexorFxUnits.cpp, ZorbVexorDistoUnit.cpp, ZorbVexorOutputUnits.cpp
    void initFilterUnit();
    void initModFxUnit();
    void initDistoUnit();
    void initEqUnit();
    void initTempoDelayUnit();
    void initOutputUnit();
    // ZorbVexorPresetUnit.cpp; the lists are the factory preset step's.
    void initPresetUnit(const std::vector<Kraxwerke::PresetMenuGroup>& presetGroups,
                        const std::vector<Kraxwerke::SynthProgram>& programs);
    void initDisplayUnit();
    // ZorbVexorTabsUnits.cpp
    void initAboutTab();
    void initScopeTab();
    // ZorbVexorPresetUnit.cpp; runs after the editor is attached.
    void initTooltips();

    // Stages of one block of at most the buffer size.
    void processBlock(double** outputs, int nFrames);
    void serveLoadedWaveform();
    void runVoices(int nFrames);
    void limitSideBuses(int nFrames);
    void processBassLayerFilter(int nFrames);
    void mixBassLayer(double** outputs, int nFrames);
    void crossfadeBypass(double** outputs, int nFrames);
    void applyVolumeAndBalance(double** outputs, int nFrames);
    void detectMaxLevels(double* left, double* right, int nFrames);
    void feedDisplays(double** outputs, int nFrames);
    void vuMeterStep(const double* left, const double* right, int nFrames);
    void scopeStep(const double* left, const double* right, int nFrames);
    void markDirty(IControl* control);

    // The live record's field of a tag 0..143.
    double selectorField(int tag) const;

    // The derived actions of the parameter handlers.
    void applyOscParam(int osc, int k, double v);
    int lfoLinkMaster() const;
    void copyLinkedLfoRate(int osc);
    void switchLfoLinkExclusive(int osc);
    void applyLfoTempoSync(int osc);
    void applyPhaserTempoSync();
    Kraxwerke::KXSynthProgram::OscProgram& oscProgram(int osc);
    const Kraxwerke::KXSynthProgram::OscProgram& oscProgram(int osc) const;

    // Members in construction order.
    Kraxwerke::KXSynthProgram mProgram;
    Kraxwerke::KXMidiParamSet mMidiParamSet;

    BlockBuffer<double, 2> mMainBus;
    BlockBuffer<double, 2> mEffectBus;
    // The voices write the bass layer into the left channel; the right one is
    // the bass-layer filter's working copy.
    BlockBuffer<double, 2> mBassLayerBus;
    BlockBuffer<double, 1> mSideBusA;
    BlockBuffer<double, 1> mSideBusB;
    BlockBuffer<Kraxwerke::Types::KxSignalSet, 1> mModulationFrames;

    // Set by the editor build; the framework owns it.
    IGraphics* mGraphics = nullptr;

    MIDIReceiver mMidiReceiver;
    VoiceManager mVoiceManager;

    Kraxwerke::OnePoleSmoother mBassLayerSmoother = kConstructionSmoother;
    Kraxwerke::OnePoleSmoother mBalanceSmoother = kConstructionSmoother;
    Kraxwerke::OnePoleSmoother mVolumeSmoother = kConstructionSmoother;
    Kraxwerke::OnePoleSmoother mDryWetSmoother = kConstructionSmoother;
    Kraxwerke::OnePoleSmoother mBypassSmoother = kConstructionSmoother;
    // Left by the last crossfade; the next block's chain reads it.
    double mBypassAmount = 0.0;

    Kraxwerke::WaveformProvider mWaveformProvider;
    Kraxwerke::PitchEnvelope mPitchEnvelope;
    Kraxwerke::PitchBend mPitchBend;

    Kraxwerke::FilterUnit mFilterUnit;
    Kraxwerke::FilterUnit mBassLayerFilterUnit;
    Kraxwerke::RingModulator mRingModulator;
    Kraxwerke::Phaser mPhaser;
    Kraxwerke::DistoFxUnit mDistoFxUnit;
    Kraxwerke::Equalizer mEqualizer;
    Kraxwerke::DumpExpand mDumpExpand;
    Kraxwerke::DumpExpand mBassLayerDumpExpand;
    Kraxwerke::TempoDelay mTempoDelay;

    Kraxwerke::EnvFollower mMeterFollower;

    Kraxwerke::Saturator mOutputSaturator{Kraxwerke::Types::kOutputSaturation};
    Kraxwerke::SoftClipper mClipper;
    Kraxwerke::VersionInfo mVersionInfo;

    Kraxwerke::ADSR mVolumeEnvelopeCopy{"Volume_Envelope"};
    Kraxwerke::ADSR mFilterEnvelopeCopy{"Filter Envelope"};

    // Editor data. The graphics object owns the controls; these point to them.
    // The tab lists hold control indices in attach order.
    std::vector<int> mPlugTabControls;
    std::vector<int> mScopeTabControls;
    std::vector<int> mAboutTabControls;
    Kraxwerke::IKxTabButton* mPlugTabButton = nullptr;
    Kraxwerke::IKxTabButton* mScopeTabButton = nullptr;
    Kraxwerke::IKxTabButton* mAboutTabButton = nullptr;
    // The text styles every builder hands to its controls.
    IText labelStyle;
    IText zoomTextStyle;
    IText leftLabelStyle;
    IText rightLabelStyle;
    IText noteModeStyle;
    IText lfoMenuStyle;
    IKxPlayButton* mPlayButton = nullptr;
    Kraxwerke::IKxPresetMenu* mPresetMenu = nullptr;
    ITextControl* mMaxLevelText = nullptr;
    ITextControl* mHostInfoText = nullptr;
    std::array<IControl*, kNumOscillators> mOscWaveformDisplays{};
    std::array<ITextControl*, kNumOscillators> mOscFilterBalanceTexts{};
    std::array<IKnobMultiControl*, kNumOscillators> mOscLfoFreqKnobs{};
    std::array<Kraxwerke::IKxFilterUnitMenu*, kNumOscillators> mOscFilterMenusLeft{};
    std::array<Kraxwerke::IKxFilterUnitMenu*, kNumOscillators> mOscFilterMenusRight{};
    std::array<Kraxwerke::IKxWaveformPresetMenu*, kNumOscillators> mOscWaveformMenus{};
    std::array<Kraxwerke::IKxLfoSignalTypePresetMenu*, kNumOscillators> mOscLfoSignalMenus{};
    Kraxwerke::IKxDistortionCurveEditor* mDistoCurveEditor = nullptr;
    Kraxwerke::IKxDistortionCurveEditor* mDistoCurvePreview = nullptr;
    Kraxwerke::IKxDistoPresetMenu* mDistoTypeMenu = nullptr;
    ITextControl* mDistoInterpText = nullptr;
    ITextControl* mBitCrushText = nullptr;
    ITextControl* mSampleRateText = nullptr;
    ITextControl* mGateText = nullptr;
    ITextControl* mDynShaperShapeText = nullptr;
    ITextControl* mDynShaperModeText = nullptr;
    IControl* mVuEyeLeft = nullptr;
    IControl* mVuEyeRight = nullptr;
    Kraxwerke::IKxWaveDrawer* mWaveDrawer = nullptr;
    IKxFreezeButton* mFreezeButton = nullptr;
    ITextControl* mZoomText = nullptr;
    // The envelope units' curves and the texts the parameter updates rewrite;
    // value texts in the order attack, decay, release, velocity, amount.
    IKxCurve* mPitchEnvDisplay = nullptr;
    IKxCurve* mVolumeEnvDisplay = nullptr;
    IKxCurve* mFilterEnvDisplay = nullptr;
    std::array<ITextControl*, 5> mVolumeEnvValueTexts{};
    std::array<ITextControl*, 5> mFilterEnvValueTexts{};
    ITextControl* mUnisonVoicesText = nullptr;
    ITextControl* mPitchBendText = nullptr;
    Kraxwerke::IKxNoteModePresetMenu* mNoteModeMenu = nullptr;
    // The effect units' controls that the parameter updates rewrite or grey.
    ITextControl* mFilterCutoffText = nullptr;
    ITextControl* mFilterTransitionText = nullptr;
    ITextControl* mFilterBalanceText = nullptr;
    Kraxwerke::IKxFilterUnitMenu* mFilterTypeMenu1 = nullptr;
    Kraxwerke::IKxFilterUnitMenu* mFilterTypeMenu2 = nullptr;
    ITextControl* mRingWaveformText = nullptr;
    IKnobMultiControl* mPhaserRateKnob = nullptr;
    ITextControl* mEqBassText = nullptr;
    ITextControl* mEqMidText = nullptr;
    ITextControl* mEqHighText = nullptr;
    ITextControl* mDumpExpandFreqText = nullptr;
    IKnobMultiControl* mLimiterLevelKnob = nullptr;
    // Null until the transpose unit is built.
    ITextControl* playedNoteText = nullptr;
    // Values the audio thread leaves for the main thread: the last played
    // note's frequency times the transpose factor, and its text.
    std::atomic<double> mLastNoteFrequency{0.0};
    PlayedNoteMailbox mPlayedNoteMailbox;
    std::array<std::array<double, kOscWaveformPoints>, kNumOscillators> mOscWaveformGuiData{};
    // Written by the block, published point by point for the editor.
    std::array<double, kOscWaveformPoints> mWaveformScratch{};
    std::array<double, kDumpExpandPoints> mDumpExpandGuiData{};
    std::array<double, kPitchCurvePoints> mPitchCurveGuiData{};
    std::array<double, kEnvelopeCurvePoints> mVolumeCurveGuiData{};
    std::array<double, kEnvelopeCurvePoints> mFilterCurveGuiData{};
    // The distortion curve and its test sine as the editor shows them,
    // written into the scratch arrays, then published point by point.
    std::array<double, kDistoCurvePoints> mDistoCurveGuiData{};
    std::array<double, kDistoPreviewPoints> mDistoPreviewGuiData{};
    // The dynamic shaper's curve and test sine, drawn dim beside them.
    std::array<double, kDistoCurvePoints> mDynShaperCurveGuiData{};
    std::array<double, kDistoPreviewPoints> mDynShaperPreviewGuiData{};
    std::array<double, kDistoCurvePoints> mDistoCurveScratch{};
    std::array<double, kDistoPreviewPoints> mDistoPreviewScratch{};

    Kraxwerke::ScopeFeed mScope;
    Kraxwerke::PlugConfig mConfig{1, 9, 0, 5985};
    // The peaks and their reset flag.
    Kraxwerke::PeakMeter mPeaks;
    std::atomic<int> mPendingCurveAction{Kraxwerke::Types::kDistoCurveNone};
    std::atomic<bool> mPlaying{false};
    // Set by Reset, taken by the redraw tick.
    std::atomic<bool> mStreamTextsStale{false};
    double mStoredTempo = kStandaloneTempo;

    static constexpr Kraxwerke::OnePoleSmoother kConstructionSmoother{0.99, 1.0 - 0.99, 0.0};
};

// Builds the plug-in object; the caller owns it. Headless skips the editor.
ZorbVexor* MakePlug(void* midiOutput, uint16_t* midiOutChannel, bool headless = false);
// A graphics object for the plug-in with the plug-in's bundle identifier; the
// caller owns it. A frame rate of 0 means the default.
IGraphics* MakeGraphics(IPlugStandalone* plug, int width, int height, int fps);
