/*
 * Lets tests work directly on the state a ZorbVexor holds, through static functions that take the
 * plug-in as their first argument. A test builds an object with make, brings it up with start, and
 * then reads or replaces members, drives single block stages, or swaps in its own controls.
 * Accessors that return a reference expose the live member, so a write through them changes the
 * plug-in at once, while those that return a plain number give a snapshot. Here only edit and
 * processDistoFx take the plug-in's mutex; with the other functions, any locking is up to the
 * caller.
 */
#pragma once

#include "IControls.h"
#include "IGraphics.h"
#include "UiControls.h"
#include "UiSelectorMenus.h"
#include "ZorbVexor.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

// Reaches the plug-in object's members and block stages for tests. Record
// fields are changed under the plug-in's mutex, as the parameter handlers do.
struct ZorbVexorTestAccess {
    // The unique_ptr takes ownership of the raw pointer from MakePlug, so the plug-in is destroyed
    // when the test drops it. References and data pointers taken through the other functions must
    // not be used after that.
    static std::unique_ptr<ZorbVexor> make() { return std::unique_ptr<ZorbVexor>(MakePlug(nullptr, nullptr, true)); }

    // The application's start-up order.
    static void start(ZorbVexor& plug, double rate, int blockSize)
    {
        // Block size and rate are both set before Reset, so Reset runs with the final values in
        // place, and activation comes last. Reordering these calls would test a start-up that the
        // application does not perform.
        plug.SetBlockSize(blockSize);
        plug.SetSampleRate(rate);
        plug.Reset();
        plug.OnActivate(true);
    }

    // The change is any callable, normally a lambda, that takes the program by reference. One that
    // takes it by value would alter a copy and leave the plug-in as it was.
    template <class F>
    static void edit(ZorbVexor& plug, F change)
    {
        // The lock lasts until the callable has returned or thrown. Because the mutex is
        // recursive, the callable may itself call plug-in code that locks it again on the same
        // thread.
        std::lock_guard<std::recursive_mutex> lock(plug.GetMutex());
        change(plug.mProgram);
    }

    // Hands out the same record as edit, but without the lock, which suits reads and
    // single-threaded set-up. Changes made while another thread uses the record belong in edit.
    static Kraxwerke::KXSynthProgram& program(ZorbVexor& p) { return p.mProgram; }
    // The deduced return type spares this header from naming the buffer types. The ampersand
    // matters: plain auto would return a copy, and a test writing to it would not reach the bus.
    static auto& mainBus(ZorbVexor& p) { return p.mMainBus; }
    static auto& effectBus(ZorbVexor& p) { return p.mEffectBus; }
    static auto& bassLayerBus(ZorbVexor& p) { return p.mBassLayerBus; }
    static auto& sideBusA(ZorbVexor& p) { return p.mSideBusA; }
    static auto& sideBusB(ZorbVexor& p) { return p.mSideBusB; }
    static auto& modulationFrames(ZorbVexor& p) { return p.mModulationFrames; }
    // The parameter is a reference to an array of exactly six ints, so an array of another length
    // does not compile. The returned 6 is the number of entries filled, for use as a loop bound.
    static int bufferSizes(ZorbVexor& p, int (&sizes)[6])
    {
        // The order is fixed: main, effect, bass layer, side A, side B, then modulation frames. A
        // test that names a buffer by its index depends on it.
        sizes[0] = p.mMainBus.size();
        sizes[1] = p.mEffectBus.size();
        sizes[2] = p.mBassLayerBus.size();
        sizes[3] = p.mSideBusA.size();
        sizes[4] = p.mSideBusB.size();
        sizes[5] = p.mModulationFrames.size();
        return 6;
    }

    static Kraxwerke::OnePoleSmoother& bassLayerSmoother(ZorbVexor& p) { return p.mBassLayerSmoother; }
    static Kraxwerke::OnePoleSmoother& balanceSmoother(ZorbVexor& p) { return p.mBalanceSmoother; }
    static Kraxwerke::OnePoleSmoother& volumeSmoother(ZorbVexor& p) { return p.mVolumeSmoother; }
    static Kraxwerke::OnePoleSmoother& dryWetSmoother(ZorbVexor& p) { return p.mDryWetSmoother; }
    static Kraxwerke::OnePoleSmoother& bypassSmoother(ZorbVexor& p) { return p.mBypassSmoother; }
    static double bypassAmount(ZorbVexor& p) { return p.mBypassAmount; }
    // Writes the amount alone. The bypass smoother is a separate member and keeps its own state,
    // so a test that needs the two to agree has to set both.
    static void setBypassAmount(ZorbVexor& p, double v) { p.mBypassAmount = v; }

    static VoiceManager& voices(ZorbVexor& p) { return p.mVoiceManager; }
    static MIDIReceiver& midi(ZorbVexor& p) { return p.mMidiReceiver; }
    static Kraxwerke::WaveformProvider& waveforms(ZorbVexor& p) { return p.mWaveformProvider; }
    static Kraxwerke::PitchEnvelope& pitchEnvelope(ZorbVexor& p) { return p.mPitchEnvelope; }
    static Kraxwerke::FilterUnit& filterUnit(ZorbVexor& p) { return p.mFilterUnit; }
    static Kraxwerke::FilterUnit& bassLayerFilterUnit(ZorbVexor& p) { return p.mBassLayerFilterUnit; }
    static Kraxwerke::RingModulator& ringModulator(ZorbVexor& p) { return p.mRingModulator; }
    static Kraxwerke::Phaser& phaser(ZorbVexor& p) { return p.mPhaser; }
    static Kraxwerke::DistoFxUnit& distoFxUnit(ZorbVexor& p) { return p.mDistoFxUnit; }
    static Kraxwerke::Equalizer& equalizer(ZorbVexor& p) { return p.mEqualizer; }
    static Kraxwerke::DumpExpand& dumpExpand(ZorbVexor& p) { return p.mDumpExpand; }
    static Kraxwerke::DumpExpand& bassLayerDumpExpand(ZorbVexor& p) { return p.mBassLayerDumpExpand; }
    static Kraxwerke::TempoDelay& tempoDelay(ZorbVexor& p) { return p.mTempoDelay; }
    static Kraxwerke::EnvFollower& meterFollower(ZorbVexor& p) { return p.mMeterFollower; }
    static Kraxwerke::Saturator& outputSaturator(ZorbVexor& p) { return p.mOutputSaturator; }
    // Every unit that skips blocks at rest, on or off.
    static void setSkipAtRest(ZorbVexor& p, bool on)
    {
        // The list type is spelled out because the pointers have different types, from which a
        // braced list could not deduce one. Each converts to the common base pointer, so one loop
        // switches all nine. The list is kept by hand: a new unit with this switch has to be added
        // here, or tests that turn skipping off will miss it.
        for (Kraxwerke::AudioProcessingUnit* unit :
             std::initializer_list<Kraxwerke::AudioProcessingUnit*>{&p.mFilterUnit, &p.mBassLayerFilterUnit,
                                                                    &p.mFilterUnit.getInputDrive(),
                                                                    &p.mBassLayerFilterUnit.getInputDrive(),
                                                                    &p.mEqualizer, &p.mDumpExpand,
                                                                    &p.mBassLayerDumpExpand, &p.mTempoDelay,
                                                                    &p.mOutputSaturator})
            unit->setSkipAtRest(on);
        // The distortion unit is switched through the audio chain it holds, not through the unit
        // itself, which is why it stands outside the loop.
        p.mDistoFxUnit.getAudioChain().setSkipAtRest(on);
    }
    static Kraxwerke::ScopeFeed& scope(ZorbVexor& p) { return p.mScope; }
    static Kraxwerke::PlugConfig& config(ZorbVexor& p) { return p.mConfig; }
    static Kraxwerke::PeakMeter& peaks(ZorbVexor& p) { return p.mPeaks; }
    // An atomic cannot be copied, so a reference is the way to hand it out. Tests can store an
    // action as well as load the one that is waiting.
    static std::atomic<int>& pendingCurveAction(ZorbVexor& p) { return p.mPendingCurveAction; }
    static double storedTempo(ZorbVexor& p) { return p.mStoredTempo; }

    // Block stages.
    static void mixBassLayer(ZorbVexor& p, double** out, int n) { p.mixBassLayer(out, n); }
    static void processDistoFx(ZorbVexor& p, double** mainBus, int n)
    {
        // Holds the mutex for the whole stage. The two other block stages here, mixBassLayer and
        // detectMaxLevels, are called without it.
        std::lock_guard<std::recursive_mutex> lock(p.GetMutex());
        p.ProcessDistoFx(mainBus, n);
    }
    static void detectMaxLevels(ZorbVexor& p, double* left, double* right, int n) { p.detectMaxLevels(left, right, n); }

    // Stand-in controls attached by tests.
    static void setPlayButton(ZorbVexor& p, IKxPlayButton* c) { p.mPlayButton = c; }
    // Just the pointer is stored, and nothing is attached to the graphics here. The control must
    // therefore outlive each use the plug-in makes of it.
    static void setMaxLevelText(ZorbVexor& p, ITextControl* c) { p.mMaxLevelText = c; }
    static void setZoomText(ZorbVexor& p, ITextControl* c) { p.mZoomText = c; }
    static void setPresetMenu(ZorbVexor& p, Kraxwerke::IKxPresetMenu* c) { p.mPresetMenu = c; }
    static Kraxwerke::IKxPresetMenu* presetMenu(ZorbVexor& p) { return p.mPresetMenu; }
    static IKxPlayButton* playButton(ZorbVexor& p) { return p.mPlayButton; }
    static ITextControl* hostInfoText(ZorbVexor& p) { return p.mHostInfoText; }
    static ITextControl* maxLevelText(ZorbVexor& p) { return p.mMaxLevelText; }
    // The last tooltip step of the editor build, again.
    static void initTooltips(ZorbVexor& p) { p.initTooltips(); }
    static void setWaveDrawer(ZorbVexor& p, Kraxwerke::IKxWaveDrawer* c) { p.mWaveDrawer = c; }
    static void setVuEyes(ZorbVexor& p, IControl* left, IControl* right)
    {
        p.mVuEyeLeft = left;
        p.mVuEyeRight = right;
    }
    // The index goes straight into the array with no range check, and it counts from 0. Oscillator
    // numbers passed to Note::setWaveform count from 1, so oscillator 1 there corresponds to k = 0
    // here.
    static void setOscWaveformDisplay(ZorbVexor& p, int k, IControl* c) { p.mOscWaveformDisplays[k] = c; }
    static const double* oscWaveformGuiData(ZorbVexor& p, int k) { return p.mOscWaveformGuiData[k].data(); }
    // Points to the same storage as oscWaveformGuiData, but writable, so a test can plant values
    // and see whether the plug-in overwrites them.
    static double* oscWaveformGuiArray(ZorbVexor& p, int k) { return p.mOscWaveformGuiData[k].data(); }
    static void setDistoCurveControls(ZorbVexor& p, Kraxwerke::IKxDistortionCurveEditor* editor,
                                      Kraxwerke::IKxDistortionCurveEditor* preview)
    {
        p.mDistoCurveEditor = editor;
        p.mDistoCurvePreview = preview;
    }
    static const double* distoCurveGuiData(ZorbVexor& p) { return p.mDistoCurveGuiData.data(); }
    static const double* distoPreviewGuiData(ZorbVexor& p) { return p.mDistoPreviewGuiData.data(); }
    // The four arrays the curve controls draw, writable.
    static double* distoCurveGuiArray(ZorbVexor& p) { return p.mDistoCurveGuiData.data(); }
    static double* distoPreviewGuiArray(ZorbVexor& p) { return p.mDistoPreviewGuiData.data(); }
    static double* dynShaperCurveGuiArray(ZorbVexor& p) { return p.mDynShaperCurveGuiData.data(); }
    static double* dynShaperPreviewGuiArray(ZorbVexor& p) { return p.mDynShaperPreviewGuiData.data(); }
    // The distortion unit's kept controls.
    static Kraxwerke::IKxDistortionCurveEditor* distoCurveEditor(ZorbVexor& p) { return p.mDistoCurveEditor; }
    static Kraxwerke::IKxDistortionCurveEditor* distoCurvePreview(ZorbVexor& p) { return p.mDistoCurvePreview; }
    static Kraxwerke::IKxDistoPresetMenu* distoTypeMenu(ZorbVexor& p) { return p.mDistoTypeMenu; }
    // Interpolation, bit crusher, sample rate, gate, shaper shape, shaper mode.
    static std::array<ITextControl*, 6> distoTexts(ZorbVexor& p)
    {
        // The result is a new array of pointers. Replacing an entry leaves the plug-in's member
        // alone, but calls through an entry reach the real control.
        return {p.mDistoInterpText, p.mBitCrushText, p.mSampleRateText,
                p.mGateText, p.mDynShaperShapeText, p.mDynShaperModeText};
    }

    // Parameter handlers, sync actions and the played note.
    static void setPlayedNoteText(ZorbVexor& p, ITextControl* c) { p.playedNoteText = c; }
    static void setHostInfoText(ZorbVexor& p, ITextControl* c) { p.mHostInfoText = c; }
    static double lastNoteFrequency(ZorbVexor& p) { return p.mLastNoteFrequency.load(); }
    static Kraxwerke::PitchBend& pitchBend(ZorbVexor& p) { return p.mPitchBend; }
    static Kraxwerke::ADSR& volumeEnvelopeCopy(ZorbVexor& p) { return p.mVolumeEnvelopeCopy; }
    static Kraxwerke::ADSR& filterEnvelopeCopy(ZorbVexor& p) { return p.mFilterEnvelopeCopy; }
    static Kraxwerke::SoftClipper& clipper(ZorbVexor& p) { return p.mClipper; }
    static const Kraxwerke::VersionInfo& versionInfo(ZorbVexor& p) { return p.mVersionInfo; }

    // The editor.
    static IGraphics* graphics(ZorbVexor& p) { return p.mGraphics; }
    // The three tab lists come back as live vectors, so the address of one can be passed to
    // attachToTab as its tabList, and the effect of that call can then be read from the same
    // vector.
    static std::vector<int>& plugTabControls(ZorbVexor& p) { return p.mPlugTabControls; }
    static std::vector<int>& scopeTabControls(ZorbVexor& p) { return p.mScopeTabControls; }
    static std::vector<int>& aboutTabControls(ZorbVexor& p) { return p.mAboutTabControls; }
    static Kraxwerke::IKxTabButton* plugTabButton(ZorbVexor& p) { return p.mPlugTabButton; }
    static Kraxwerke::IKxTabButton* scopeTabButton(ZorbVexor& p) { return p.mScopeTabButton; }
    static Kraxwerke::IKxTabButton* aboutTabButton(ZorbVexor& p) { return p.mAboutTabButton; }
    static Kraxwerke::IKxWaveDrawer* waveDrawer(ZorbVexor& p) { return p.mWaveDrawer; }
    static IKxFreezeButton* freezeButton(ZorbVexor& p) { return p.mFreezeButton; }
    static ITextControl* zoomText(ZorbVexor& p) { return p.mZoomText; }
    static std::pair<IControl*, IControl*> vuEyes(ZorbVexor& p) { return {p.mVuEyeLeft, p.mVuEyeRight}; }
    static int attachToTab(ZorbVexor& p, IControl* control, std::vector<int>* tabList)
    {
        return p.attachToTab(control, tabList);
    }
    // The oscillator rows' kept controls.
    static IControl* oscWaveformDisplay(ZorbVexor& p, int k) { return p.mOscWaveformDisplays[k]; }
    static ITextControl* oscFilterBalanceText(ZorbVexor& p, int k) { return p.mOscFilterBalanceTexts[k]; }
    static IKnobMultiControl* oscLfoFreqKnob(ZorbVexor& p, int k) { return p.mOscLfoFreqKnobs[k]; }
    static Kraxwerke::IKxFilterUnitMenu* oscFilterMenuLeft(ZorbVexor& p, int k) { return p.mOscFilterMenusLeft[k]; }
    static Kraxwerke::IKxFilterUnitMenu* oscFilterMenuRight(ZorbVexor& p, int k) { return p.mOscFilterMenusRight[k]; }
    static Kraxwerke::IKxWaveformPresetMenu* oscWaveformMenu(ZorbVexor& p, int k) { return p.mOscWaveformMenus[k]; }
    static Kraxwerke::IKxLfoSignalTypePresetMenu* oscLfoSignalMenu(ZorbVexor& p, int k)
    {
        return p.mOscLfoSignalMenus[k];
    }
    // The envelope and voice units' kept controls.
    static IKxCurve* pitchEnvDisplay(ZorbVexor& p) { return p.mPitchEnvDisplay; }
    static IKxCurve* volumeEnvDisplay(ZorbVexor& p) { return p.mVolumeEnvDisplay; }
    static IKxCurve* filterEnvDisplay(ZorbVexor& p) { return p.mFilterEnvDisplay; }
    // Unlike distoTexts, this refers to the plug-in's own array, so a reference kept by a test
    // also shows pointers that are assigned later.
    static const std::array<ITextControl*, 5>& volumeEnvValueTexts(ZorbVexor& p) { return p.mVolumeEnvValueTexts; }
    static const std::array<ITextControl*, 5>& filterEnvValueTexts(ZorbVexor& p) { return p.mFilterEnvValueTexts; }
    static ITextControl* unisonVoicesText(ZorbVexor& p) { return p.mUnisonVoicesText; }
    static ITextControl* pitchBendText(ZorbVexor& p) { return p.mPitchBendText; }
    static ITextControl* playedNoteText(ZorbVexor& p) { return p.playedNoteText; }
    static Kraxwerke::IKxNoteModePresetMenu* noteModeMenu(ZorbVexor& p) { return p.mNoteModeMenu; }
    static double* pitchCurveGuiData(ZorbVexor& p) { return p.mPitchCurveGuiData.data(); }
    static double* volumeCurveGuiData(ZorbVexor& p) { return p.mVolumeCurveGuiData.data(); }
    static double* filterCurveGuiData(ZorbVexor& p) { return p.mFilterCurveGuiData.data(); }
    // The effect units' kept controls, in one list: the filter unit's cutoff,
    // transition and balance texts and its two menus, the ring waveform text,
    // the phaser rate knob, the three equaliser texts, the dump/expand text
    // and the limiter level knob.
    static std::array<IControl*, 12> effectUnitControls(ZorbVexor& p)
    {
        // Controls of several classes are converted to the base pointer so that they fit one
        // array, and a test that needs the derived class has to cast back. Positions count from 0:
        // entry 5 is the ring waveform text and entry 11 the limiter level knob. Dropping an entry
        // would still compile, shifting the later ones forward and leaving a null at the end.
        return {p.mFilterCutoffText, p.mFilterTransitionText, p.mFilterBalanceText, p.mFilterTypeMenu1,
                p.mFilterTypeMenu2,  p.mRingWaveformText,     p.mPhaserRateKnob,    p.mEqBassText,
                p.mEqMidText,        p.mEqHighText,           p.mDumpExpandFreqText, p.mLimiterLevelKnob};
    }
    // Label, zoom text, left label, right label, note mode and LFO menu.
    static std::array<const IText*, 6> textStyles(ZorbVexor& p)
    {
        // These are addresses of the plug-in's own style members, so they show the current styles
        // and stay valid only as long as the plug-in does.
        return {&p.labelStyle, &p.zoomTextStyle, &p.leftLabelStyle,
                &p.rightLabelStyle, &p.noteModeStyle, &p.lfoMenuStyle};
    }
};
