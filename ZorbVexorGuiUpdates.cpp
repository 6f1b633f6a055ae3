// The editor's side of a parameter change: the value captions that show a
// derived quantity, the small curve displays, the greying of overridden
// knobs, and last the controls bound to the parameter. Everything here runs
// on the main thread under the plug-in's mutex, so it allocates nothing and
// never waits on the audio thread.

#include "ZorbVexor.h"

#include "AudioBlockMarker.h"
#include "CaptionText.h"
#include "DisplayPublish.h"
#include "IControls.h"
#include "IGraphics.h"
#include "IKxDistoPresetMenu.h"
#include "ParameterTags.h"
#include "UiSelectorMenus.h"
#include "ZorbVexorControls.h"

#include <algorithm>
#include <cassert>
#include <cmath>

using namespace Kraxwerke;
using namespace Kraxwerke::Synth;

namespace {

// Tags of one oscillator start at 22 (n - 1).
constexpr int kOscTags = kOsc2OnOff - kOsc1OnOff;

// The result counts from 0, as the display arrays do, while oscProgram() counts from 1, so callers
// add 1 for it. With 22 tags per oscillator, integer division turns tag 21 into 0 and tag 22 into
// 1. It only makes sense for oscillator tags, and it needs the first oscillator's tags to begin at
// 0.
int oscOfTag(int tag)
{
    return tag / kOscTags;
}

// The value texts of an envelope unit, in the builders' order.
enum EnvelopeText : int { kAttackText, kDecayText, kReleaseText, kVelocityText, kAmountText };

// From this dump/expand amount on the unit is a high pass.
constexpr double kDumpExpandHighPassFrom = 0.5;

// The null test lives here so that the actions can pass any stored control pointer without asking
// whether its control was built.
void setText(ITextControl* control, const CaptionText& text)
{
    if (control != nullptr)
        control->SetTextFromPlug(text.c_str());
}

void setText(ITextControl* control, const char* text)
{
    if (control != nullptr)
        control->SetTextFromPlug(text);
}

void redraw(IControl* control)
{
    if (control != nullptr)
        control->SetDirty(true);
}

void grayOut(IControl* control, bool gray)
{
    if (control != nullptr)
        control->GrayOut(gray);
}

// Both steps are needed: the focus selects what the display shows, and the redraw makes the change
// visible. A null display skips both.
void focusAndRedraw(IKxDistortionCurveEditor* display, int focus)
{
    if (display == nullptr)
        return;
    display->setFocus(focus);
    redraw(display);
}

// The gain must be above 0, as the logarithm of 0 is minus infinity; callers test for that first
// and write "-oo" themselves. A gain of 1.0 gives 0 dB, and 0.5 gives about -6.0 dB.
double decibels(double gain)
{
    return 20.0 * std::log10(gain);
}

// "75.0% / 25.0%" for b = 0.25: the share of the first side, then the second.
CaptionText balanceText(double b)
{
    CaptionText text;
    text.fixed((1.0 - b) * 100.0, 3, 1).text("% / ").fixed(b * 100.0, 3, 1).text("%");
    return text;
}

// The length is divided by the envelope's own sample rate, so the text is right whatever rate the
// copy runs at: 22050 samples at 44100 Hz are half a second.
CaptionText secondsText(const ADSR& envelope, double lengthInSamples)
{
    CaptionText text;
    text.fixed(lengthInSamples / envelope.getSampleRate(), 3, 3).text(" s");
    return text;
}

} // namespace

// The actions of the two handlers, one small function per row of their
// tables. A friend, so the rows reach the plug-in's members without each
// needing a declaration in the class.
struct ZorbVexorGuiUpdates {
    using Action = void (*)(ZorbVexor&, int tag);
    // Every row whose range holds the tag runs, in table order.
    struct Row {
        // Both ends are included, so a row for a single tag names it twice. A range relies on the
        // numeric order of the tags: a tag inserted between its ends joins the row without any
        // change here.
        int first;
        int last;
        Action action;
    };

    // ------------------------------------------------------ synthesis side

    static void oscWaveform(ZorbVexor& p, int tag)
    {
        const int osc = oscOfTag(tag);
        const KXSynthProgram::OscProgram& r = p.oscProgram(osc + 1);
        // The stored phase has its zero in the middle of its range: 0.5 draws the waveform
        // unshifted, and 0.25 passes -0.25. The points go to the scratch array first and are
        // published to the display's own array once the curve is complete, before the redraw is
        // requested.
        p.mWaveformProvider.updateGUIData(r.waveform, r.startPhase - 0.5, p.mWaveformScratch.data(),
                                          ZorbVexor::kOscWaveformPoints);
        publishDisplayPoints(p.mOscWaveformGuiData[static_cast<std::size_t>(osc)], p.mWaveformScratch);
        redraw(p.mOscWaveformDisplays[static_cast<std::size_t>(osc)]);
    }

    static void oscFilterBalance(ZorbVexor& p, int tag)
    {
        const int osc = oscOfTag(tag);
        setText(p.mOscFilterBalanceTexts[static_cast<std::size_t>(osc)],
                balanceText(p.oscProgram(osc + 1).filterBalance));
    }

    static void oscFilterMenu(ZorbVexor& p, int tag)
    {
        const auto osc = static_cast<std::size_t>(oscOfTag(tag));
        // The remainder maps the tag back to oscillator 1's numbering. Oscillator 2's left filter
        // tag lies 22 above oscillator 1's and leaves the same remainder, so one comparison serves
        // all three. Anything else in the row's range is taken as the right filter.
        const bool left = tag % kOscTags == kOscFilterType1Left;
        redraw(left ? p.mOscFilterMenusLeft[osc] : p.mOscFilterMenusRight[osc]);
    }

    // The tag is ignored because all the rate knobs are worked out together: the link state is
    // common to the three oscillators, so a change made on one can grey the knobs of the others.
    static void lfoFreqKnobs(ZorbVexor& p, int) { p.updateLfoFreqKnobs(); }

    // Fills four of the five texts; the velocity text is left to volumeVelocity() and
    // filterVelocity(), since velocity changes neither the times nor the level. An amount of 0 or
    // less has no decibel value and shows "-oo dB", while 0.1 shows -20 dB.
    static void envelopeTexts(const ADSR& copy, double amount, const std::array<ITextControl*, 5>& texts)
    {
        setText(texts[kAttackText], secondsText(copy, copy.getAttackLength()));
        setText(texts[kDecayText], secondsText(copy, copy.getDecayLength()));
        setText(texts[kReleaseText], secondsText(copy, copy.getReleaseLength()));
        CaptionText level;
        if (amount > 0.0)
            level.fixed(decibels(amount), 3, 1).text("dB");
        else
            level.text("-oo dB");
        setText(texts[kAmountText], level);
    }

    // The amount comes from the program and the stage lengths from the envelope copy. Both must be
    // up to date before this runs, or the curve and its captions show the earlier setting.
    static void volumeCurve(ZorbVexor& p)
    {
        p.mVolumeEnvelopeCopy.getGuiData(p.mVolumeCurveGuiData.data(), ZorbVexor::kEnvelopeCurvePoints,
                                         p.mProgram.volumeEnv.amount);
        redraw(p.mVolumeEnvDisplay);
    }

    static void filterCurve(ZorbVexor& p)
    {
        p.mFilterEnvelopeCopy.getGuiData(p.mFilterCurveGuiData.data(), ZorbVexor::kEnvelopeCurvePoints,
                                         p.mProgram.filterEnv.amount);
        redraw(p.mFilterEnvDisplay);
    }

    // Times, level and curve are refreshed together, whichever of the stage or amount tags
    // changed. That costs a few extra texts but saves a separate action for each stage.
    static void volumeEnvelope(ZorbVexor& p, int)
    {
        envelopeTexts(p.mVolumeEnvelopeCopy, p.mProgram.volumeEnv.amount, p.mVolumeEnvValueTexts);
        volumeCurve(p);
    }

    static void filterEnvelope(ZorbVexor& p, int)
    {
        envelopeTexts(p.mFilterEnvelopeCopy, p.mProgram.filterEnv.amount, p.mFilterEnvValueTexts);
        filterCurve(p);
    }

    static void volumeVelocity(ZorbVexor& p, int)
    {
        setText(p.mVolumeEnvValueTexts[kVelocityText], CaptionText().fixed(p.mProgram.volumeEnv.velocity, 3, 3));
    }

    static void filterVelocity(ZorbVexor& p, int)
    {
        setText(p.mFilterEnvValueTexts[kVelocityText], CaptionText().fixed(p.mProgram.filterEnv.velocity, 3, 3));
    }

    // One shape parameter serves both envelopes, so both curves are computed again. The captions
    // are left alone, as this action changes no time or level text.
    static void envelopeShape(ZorbVexor& p, int)
    {
        volumeCurve(p);
        filterCurve(p);
    }

    static void pitchBendRange(ZorbVexor& p, int)
    {
        setText(p.mPitchBendText, CaptionText().text("+/- ").fixed(p.mPitchBend.range, 1, 0));
    }

    static void pitchEnvelope(ZorbVexor& p, int)
    {
        p.mPitchEnvelope.updateGUIData(p.mPitchCurveGuiData.data(), ZorbVexor::kPitchCurvePoints);
        redraw(p.mPitchEnvDisplay);
    }

    // The number is asked of the voice manager, not of the parameter, so the caption tells what
    // the engine uses. The manager must therefore have received the new setting before the handler
    // is called.
    static void unisonVoices(ZorbVexor& p, int)
    {
        setText(p.mUnisonVoicesText, CaptionText().integer(p.mVoiceManager.getUnisonVoices()));
    }

    // Menus bound to no parameter show one in their closed text; nothing
    // else marks them when it changes.
    static void waveformMenu(ZorbVexor& p, int tag)
    {
        redraw(p.mOscWaveformMenus[static_cast<std::size_t>(oscOfTag(tag))]);
    }

    static void lfoSignalMenu(ZorbVexor& p, int tag)
    {
        redraw(p.mOscLfoSignalMenus[static_cast<std::size_t>(oscOfTag(tag))]);
    }

    static void noteModeMenu(ZorbVexor& p, int) { redraw(p.mNoteModeMenu); }

    // A tag may match several rows. kOscWaveform1 first recomputes the curve through the range
    // that ends at kOscPhase1 and, further down, redraws the menu; kOscPhase1 matches the first of
    // these alone. A tag that matches no row is no error: it has no derived display, and just its
    // bound controls are updated.
    static constexpr Row kSynthRows[] = {
        {kOscWaveform1, kOscPhase1, oscWaveform},
        {kOscWaveform2, kOscPhase2, oscWaveform},
        {kOscWaveform3, kOscPhase3, oscWaveform},
        {kOscFilterType1, kOscFilterType1, oscFilterBalance},
        {kOscFilterType2, kOscFilterType2, oscFilterBalance},
        {kOscFilterType3, kOscFilterType3, oscFilterBalance},
        {kOscFilterType1Left, kOscFilterType1Right, oscFilterMenu},
        {kOscFilterType2Left, kOscFilterType2Right, oscFilterMenu},
        {kOscFilterType3Left, kOscFilterType3Right, oscFilterMenu},
        {kOsc1LfoLinkAll, kOsc1LfoTempoSync, lfoFreqKnobs},
        {kOsc2LfoLinkAll, kOsc2LfoTempoSync, lfoFreqKnobs},
        {kOsc3LfoLinkAll, kOsc3LfoTempoSync, lfoFreqKnobs},
        {kEnvAttack, kEnvDuration, volumeEnvelope},
        {kEnvAmount, kEnvAmount, volumeEnvelope},
        {kEnvVelocity, kEnvVelocity, volumeVelocity},
        {kFilterAttack, kFilterDuration, filterEnvelope},
        {kFilterEnvAmount, kFilterEnvAmount, filterEnvelope},
        {kFilterEnvVelocity, kFilterEnvVelocity, filterVelocity},
        {kAdsrShape, kAdsrShape, envelopeShape},
        {kPitchBendRange, kPitchBendRange, pitchBendRange},
        {kPitchOnOff, kPitchDown, pitchEnvelope},
        {kUnisonVoices, kUnisonVoices, unisonVoices},
        {kOscWaveform1, kOscWaveform1, waveformMenu},
        {kOscWaveform2, kOscWaveform2, waveformMenu},
        {kOscWaveform3, kOscWaveform3, waveformMenu},
        {kOsc1LfoMode, kOsc1LfoMode, lfoSignalMenu},
        {kOsc2LfoMode, kOsc2LfoMode, lfoSignalMenu},
        {kOsc3LfoMode, kOsc3LfoMode, lfoSignalMenu},
        {kNoteTransposeMode, kNoteTransposeMode, noteModeMenu},
    };

    // --------------------------------------------------------- effect side

    static void eqGain(ZorbVexor& p, int tag)
    {
        struct Band {
            double (Equalizer::*gainDb)() const;
            ITextControl* ZorbVexor::*text;
        };
        // The order of the bands must follow the order of the tags from kBassAmount to
        // kHighAmount, because the tag's distance from kBassAmount is the index. The row's range
        // keeps that index within the table as long as the three tags are consecutive.
        static constexpr Band kBands[] = {
            {&Equalizer::getBassGainDb, &ZorbVexor::mEqBassText},
            {&Equalizer::getMidGainDb, &ZorbVexor::mEqMidText},
            {&Equalizer::getHighGainDb, &ZorbVexor::mEqHighText},
        };
        const Band& band = kBands[tag - kBassAmount];
        setText(p.*band.text, CaptionText().fixed((p.mEqualizer.*band.gainDb)(), 3, 1).text("dB"));
    }

    static void dumpExpand(ZorbVexor& p, int)
    {
        // Both halves are scaled to run from 0% in the middle to 100% at the end. With a = 0.75
        // the text is "50.0% HP", with a = 0.25 it is "50.0% LP", and the middle itself, 0.5,
        // counts as high pass and reads "0.0% HP". The side is decided by the unit's clamped
        // value, the number by the program's.
        const double a = p.mProgram.dumpExpand;
        CaptionText text;
        if (std::clamp(p.mDumpExpand.getDumpExpand(), 0.0, 1.0) >= kDumpExpandHighPassFrom)
            text.fixed((a - 0.5) * 200.0, 1, 1).text("% HP");
        else
            text.fixed((1.0 - 2.0 * a) * 100.0, 1, 1).text("% LP");
        setText(p.mDumpExpandFreqText, text);
    }

    // The text, the editor and the preview are treated as one group: when one is absent, the
    // actions that ask here leave all of them untouched.
    static bool hasDistoDisplays(const ZorbVexor& p)
    {
        return p.mDistoInterpText != nullptr && p.mDistoCurveEditor != nullptr && p.mDistoCurvePreview != nullptr;
    }

    static void distortionCurve(ZorbVexor& p, int) { p.updateDistoCurveValues(true); }

    static void distortionType(ZorbVexor& p, int)
    {
        if (hasDistoDisplays(p))
            p.updateDistoCurveDisplay();
    }

    static void distortionInterpolation(ZorbVexor& p, int tag)
    {
        if (!hasDistoDisplays(p))
            return;
        // The name is read from the display chain, so that chain must already hold the new mode.
        // The curve follows because its points depend on the settings in this row's range.
        setText(p.mDistoInterpText, p.mDistoFxUnit.getDisplayChain().getDistortion().getInterpolationName());
        distortionCurve(p, tag);
    }

    static void shaperCurve(ZorbVexor& p, int)
    {
        // A single call fills the points of the large editor and of the small preview, so the two
        // show the same state. Both displays are then given focus 1, which brings the shaper's
        // curve to the front even if the distortion's was showing.
        p.mDistoFxUnit.updateDynShaperGuiData(p.mDynShaperCurveGuiData.data(), ZorbVexor::kDistoCurvePoints,
                                              p.mDynShaperPreviewGuiData.data(), ZorbVexor::kDistoPreviewPoints);
        focusAndRedraw(p.mDistoCurveEditor, 1);
        focusAndRedraw(p.mDistoCurvePreview, 1);
    }

    static void shaperMode(ZorbVexor& p, int tag)
    {
        setText(p.mDynShaperModeText, p.mDistoFxUnit.getDisplayChain().getDynShaper().getModeText());
        shaperCurve(p, tag);
    }

    // The shaper actions form a chain: a new type updates the shape text, then the mode text, then
    // the curve; a new mode starts at the second step, and the remaining shaper tags go straight
    // to the curve. A dependent display added at one step is thus refreshed by the steps before
    // it.
    static void shaperType(ZorbVexor& p, int tag)
    {
        setText(p.mDynShaperShapeText, p.mDistoFxUnit.getDisplayChain().getDynShaper().getShaperText());
        shaperMode(p, tag);
    }

    static void bitDepth(ZorbVexor& p, int)
    {
        const double bits = p.mDistoFxUnit.getDisplayChain().getBitCrasher().getBitDepth();
        setText(p.mBitCrushText, CaptionText().fixed(bits, 2, 1).text("bit"));
    }

    static void sampleRate(ZorbVexor& p, int)
    {
        // The rate shown is the one the converter really produces, not the knob's position. It can
        // change without the parameter moving, which is why updateSampleRateText() calls this
        // action too.
        const int rate = p.mDistoFxUnit.getDisplayChain().getSmpRateConverter().getConvertedSampleRate();
        setText(p.mSampleRateText, CaptionText().integer(rate).text("Hz"));
    }

    static void gate(ZorbVexor& p, int)
    {
        // This is a linear level taken from the gate itself; 0.01 reads -40 dB. The program's
        // value is tested as well, so a gate turned off shows "-oo" whatever level the unit
        // reports.
        const double level = p.mDistoFxUnit.getDisplayChain().getNoiseGate().getThreshold();
        CaptionText text;
        // A tiny gate's fourth power can round to 0, which has no decibels.
        if (p.mProgram.gate > 0.0 && level > 0.0)
            text.fixed(decibels(level), 3, 1).text("dB");
        else
            text.text("-oodB");
        setText(p.mGateText, text);
    }

    static void filterBalance(ZorbVexor& p, int)
    {
        // Despite its name, filterType holds a balance between the two filters: 0 reads "100.0% /
        // 0.0%" and 1 reads "0.0% / 100.0%".
        setText(p.mFilterBalanceText, balanceText(p.mProgram.filterType));
    }

    static void filterCutoff(ZorbVexor& p, int tag)
    {
        // Unlike the other actions, this one reads the parameter itself, whose value is already in
        // hertz. The tag must therefore be that of an existing parameter.
        setText(p.mFilterCutoffText, CaptionText().integer(p.GetParam(tag)->Value()).text(" Hz"));
    }

    static void filterMenu(ZorbVexor& p, int tag)
    {
        redraw(tag == kFilterMode1 ? p.mFilterTypeMenu1 : p.mFilterTypeMenu2);
    }

    static void filterTransition(ZorbVexor& p, int)
    {
        setText(p.mFilterTransitionText, p.mFilterUnit.getFilterTransitionText());
    }

    static void ringWaveform(ZorbVexor& p, int) { setText(p.mRingWaveformText, p.mRingModulator.getWaveformText()); }

    static void phaserSync(ZorbVexor& p, int) { grayOut(p.mPhaserRateKnob, p.mProgram.phaser.tempoSync > 0.0); }

    // In mode 0 the level knob is greyed. The peaks are reset because those held so far were
    // measured with the earlier mode and would otherwise stay in the maximum level text.
    static void limiterMode(ZorbVexor& p, int)
    {
        grayOut(p.mLimiterLevelKnob, p.mClipper.getMode() == 0);
        p.ResetMaxLevels();
    }

    static void volume(ZorbVexor& p, int) { p.ResetMaxLevels(); }

    static void distortionTypeMenu(ZorbVexor& p, int) { redraw(p.mDistoTypeMenu); }

    static constexpr Row kFxRows[] = {
        {kBassAmount, kHighAmount, eqGain},
        {kDumpExpand, kDumpExpand, dumpExpand},
        {kDistortion, kDistortion, distortionCurve},
        {kDistortionType, kDistortionType, distortionType},
        {kDistortionLoudness, kDistortionInterpMode, distortionInterpolation},
        {kDynShaperType, kDynShaperType, shaperType},
        {kDynShaperMode, kDynShaperMode, shaperMode},
        {kDynShaper, kDynShaperInvert, shaperCurve},
        {kDynShaperPosNegBoth, kDynShaperPosNegBoth, shaperCurve},
        {kQuantization, kQuantization, bitDepth},
        {kSampleRate, kSampleRate, sampleRate},
        {kGate, kGate, gate},
        {kFilterType, kFilterType, filterBalance},
        {kFilterCutoff, kFilterCutoff, filterCutoff},
        {kFilterMode1, kFilterMode2, filterMenu},
        {kFilterTransition, kFilterTransition, filterTransition},
        {kRingModulationWaveForm, kRingModulationWaveForm, ringWaveform},
        {kPhaserTempoSync, kPhaserTempoSync, phaserSync},
        {kLimiterMode, kLimiterMode, limiterMode},
        {kVolume, kVolume, volume},
        {kDistortionType, kDistortionType, distortionTypeMenu},
    };

    // The search does not stop at the first match, since tables rely on several rows running for
    // one tag. The row count is deduced from the array, so adding a row needs no other change.
    template <std::size_t N>
    static void run(const Row (&rows)[N], ZorbVexor& p, int tag)
    {
        for (const Row& row : rows)
            if (tag >= row.first && tag <= row.last)
                row.action(p, tag);
    }

    // Every control bound to the parameter shows its value; the final step
    // of both handlers.
    static void showOnControls(ZorbVexor& p, int tag)
    {
        // A tag without a parameter is passed over. The final false says that the value is the
        // parameter's plain value, not one normalised to 0..1. The callers have already checked
        // that the graphics object exists.
        const IParam* param = p.GetParam(tag);
        if (param != nullptr)
            p.GetGUI()->SetParameterFromPlug(tag, param->Value(), false);
    }
};

// Derived displays come first and bound controls last. The tag has to go to the handler whose
// table lists it: with the wrong one the bound controls still follow, but captions, curves and
// menus keep their old state without any error.
void ZorbVexor::notifySynthGuiChange(int paramIdx)
{
    assert(!AudioBlockMarker::isInsideBlock() && "the audio thread only marks controls dirty");
    if (GetGUI() == nullptr)
        return;
    ZorbVexorGuiUpdates::run(ZorbVexorGuiUpdates::kSynthRows, *this, paramIdx);
    ZorbVexorGuiUpdates::showOnControls(*this, paramIdx);
}

void ZorbVexor::notifyFxGuiChange(int paramIdx)
{
    assert(!AudioBlockMarker::isInsideBlock() && "the audio thread only marks controls dirty");
    if (GetGUI() == nullptr)
        return;
    ZorbVexorGuiUpdates::run(ZorbVexorGuiUpdates::kFxRows, *this, paramIdx);
    ZorbVexorGuiUpdates::showOnControls(*this, paramIdx);
}

void ZorbVexor::updateLfoFreqKnobs()
{
    assert(!AudioBlockMarker::isInsideBlock() && "the audio thread only marks controls dirty");
    // The link state is read once and applies to all; the tempo sync is each oscillator's own.
    // With the link inactive and just oscillator 2 synced, its knob alone is greyed.
    const bool linkedSync = isLfoLinkActive();
    for (int osc = 1; osc <= kNumOscillators; ++osc)
        grayOut(mOscLfoFreqKnobs[static_cast<std::size_t>(osc - 1)],
                linkedSync || oscProgram(osc).lfoTempoSync > 0.0);
}

// Refreshes the visible tab and no other, so a hidden tab may hold old displays until its own
// handler runs. An unknown tab index does nothing.
void ZorbVexor::updateGUI()
{
    assert(!AudioBlockMarker::isInsideBlock() && "the audio thread only marks controls dirty");
    switch (mConfig.visibleTabIndex()) {
    case kPlugTab:
        onPlugTab();
        break;
    case kScopeTab:
        onScopeTab();
        break;
    case kAboutTab:
        onAboutTab();
        break;
    default:
        break;
    }
}

void ZorbVexor::updateSampleRateText()
{
    // The action is called directly, not through the handler, because the parameter has not
    // changed and its knob needs no update; the caption alone depends on the stream's rate.
    if (GetGUI() != nullptr)
        ZorbVexorGuiUpdates::sampleRate(*this, kSampleRate);
}
