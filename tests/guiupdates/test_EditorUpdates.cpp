// The editor after a parameter change: the captions that show a derived
// quantity, the curve displays and their focus, the greyed knobs, and the
// visible tab shown again.

#include "EditorFixture.h"
#include "IKxDistoPresetMenu.h"
#include "IKxDistortionCurveEditor.h"
#include "ParameterTags.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Kraxwerke;
using namespace Kraxwerke::Synth;
using editor::Access;

namespace {

using TextOf = ITextControl* (*)(ZorbVexor&);

ITextControl* effectText(ZorbVexor& p, int k)
{
    return dynamic_cast<ITextControl*>(Access::effectUnitControls(p)[static_cast<std::size_t>(k)]);
}

// Positions in Access::effectUnitControls and Access::distoTexts.
enum { kFxCutoff, kFxTransition, kFxBalance, kFxRing = 5, kFxEqBass = 7, kFxDumpExpand = 10 };
enum { kDistoInterp, kDistoBits, kDistoRate, kDistoGate, kDistoShape, kDistoMode };

ITextControl* oscBalance1(ZorbVexor& p) { return Access::oscFilterBalanceText(p, 0); }
ITextControl* volumeAmount(ZorbVexor& p) { return Access::volumeEnvValueTexts(p)[4]; }
ITextControl* volumeVelocity(ZorbVexor& p) { return Access::volumeEnvValueTexts(p)[3]; }
ITextControl* pitchBend(ZorbVexor& p) { return Access::pitchBendText(p); }
ITextControl* unison(ZorbVexor& p) { return Access::unisonVoicesText(p); }
ITextControl* eqBass(ZorbVexor& p) { return effectText(p, kFxEqBass); }
ITextControl* dumpExpand(ZorbVexor& p) { return effectText(p, kFxDumpExpand); }
ITextControl* interpolation(ZorbVexor& p) { return Access::distoTexts(p)[kDistoInterp]; }
ITextControl* shaperShape(ZorbVexor& p) { return Access::distoTexts(p)[kDistoShape]; }
ITextControl* shaperMode(ZorbVexor& p) { return Access::distoTexts(p)[kDistoMode]; }
ITextControl* bitDepth(ZorbVexor& p) { return Access::distoTexts(p)[kDistoBits]; }
ITextControl* sampleRate(ZorbVexor& p) { return Access::distoTexts(p)[kDistoRate]; }
ITextControl* gate(ZorbVexor& p) { return Access::distoTexts(p)[kDistoGate]; }
ITextControl* filterBalance(ZorbVexor& p) { return effectText(p, kFxBalance); }
ITextControl* cutoff(ZorbVexor& p) { return effectText(p, kFxCutoff); }
ITextControl* transition(ZorbVexor& p) { return effectText(p, kFxTransition); }
ITextControl* ringWaveform(ZorbVexor& p) { return effectText(p, kFxRing); }

// A normalised value, or a value in the parameter's own unit.
struct Setting {
    double value;
    bool plain = false;
    // The parameter keeps the value program 0 gave it.
    bool keep = false;
};

struct TextCase {
    int tag;
    Setting setting;
    TextOf text;
    const char* expected;
};

const TextCase kTextCases[] = {
    {kOscFilterType1, {0.25}, oscBalance1, "75.0% / 25.0%"},
    {kOscFilterType1, {0.5}, oscBalance1, "50.0% / 50.0%"},
    {kEnvAmount, {0.0}, volumeAmount, "-oo dB"},
    {kEnvAmount, {0.5}, volumeAmount, "-6.0dB"},
    {kEnvAmount, {1.0}, volumeAmount, "0.0dB"},
    {kEnvVelocity, {0.25}, volumeVelocity, "0.250"},
    {kPitchBendRange, {0.0, false, true}, pitchBend, "+/- 2"},
    {kUnisonVoices, {0.0}, unison, "1"},
    {kUnisonVoices, {1.0}, unison, "2"},
    {kBassAmount, {0.5}, eqBass, "0.0dB"},
    {kBassAmount, {0.25}, eqBass, "-12.0dB"},
    {kBassAmount, {0.52}, eqBass, "1.0dB"},
    {kDumpExpand, {0.5}, dumpExpand, "0.0% HP"},
    {kDumpExpand, {0.25}, dumpExpand, "50.0% LP"},
    {kDumpExpand, {1.0}, dumpExpand, "100.0% HP"},
    {kDistortionInterpMode, {0.0}, interpolation, "[no interpolation]"},
    {kDistortionInterpMode, {0.5}, interpolation, "[linear interpolation]"},
    {kDistortionInterpMode, {1.0}, interpolation, "[cosine interpolation]"},
    {kDynShaperType, {0.5}, shaperShape, "Triangle"},
    {kDynShaperMode, {1.0}, shaperMode, "Boost+Sat.Shaper"},
    {kQuantization, {1.0}, bitDepth, "64.0bit"},
    {kQuantization, {0.5}, bitDepth, "16.8bit"},
    {kQuantization, {0.0}, bitDepth, "1.0bit"},
    {kSampleRate, {1.0}, sampleRate, "44100Hz"},
    {kSampleRate, {0.0}, sampleRate, "86Hz"},
    {kGate, {0.0}, gate, "-oodB"},
    {kGate, {0.5}, gate, "-24.1dB"},
    {kFilterType, {0.25}, filterBalance, "75.0% / 25.0%"},
    {kFilterCutoff, {21000.0, true}, cutoff, "21000 Hz"},
    {kFilterCutoff, {0.5}, cutoff, "675 Hz"},
    {kFilterTransition, {0.0}, transition, "Slow"},
    {kFilterTransition, {0.5}, transition, "Medium"},
    {kFilterTransition, {1.0}, transition, "Fast"},
    {kRingModulationWaveForm, {0.25}, ringWaveform, "Pulse"},
    {kRingModulationWaveForm, {1.0}, ringWaveform, "Sine3"},
};

void change(ZorbVexor& plug, int tag, Setting s)
{
    const IParam& param = *plug.GetParam(tag);
    plug.SetParameterFromGUI(tag, s.keep ? param.GetNormalized() : s.plain ? param.GetNormalized(s.value) : s.value);
}

// Every caption the parameter updates rewrite.
std::vector<ITextControl*> keptCaptions(ZorbVexor& p)
{
    std::vector<ITextControl*> texts = {Access::unisonVoicesText(p), Access::pitchBendText(p)};
    for (int k = 0; k < 3; ++k)
        texts.push_back(Access::oscFilterBalanceText(p, k));
    for (const auto* list : {&Access::volumeEnvValueTexts(p), &Access::filterEnvValueTexts(p)})
        texts.insert(texts.end(), list->begin(), list->end());
    for (IControl* c : Access::effectUnitControls(p))
        if (auto* text = dynamic_cast<ITextControl*>(c))
            texts.push_back(text);
    for (ITextControl* text : Access::distoTexts(p))
        texts.push_back(text);
    return texts;
}

class EditorUpdates : public editor::EditorSuite {
protected:
    void SetUp() override
    {
        EditorSuite::SetUp();
        plug().RestorePreset(0);
        g().RenderAll();
    }
};

TEST_F(EditorUpdates, CaptionsShowTheDerivedQuantity)
{
    for (const TextCase& c : kTextCases) {
        plug().RestorePreset(0);
        change(plug(), c.tag, c.setting);
        ITextControl* text = c.text(plug());
        ASSERT_NE(text, nullptr) << "tag " << c.tag;
        EXPECT_EQ(text->GetText(), c.expected) << "tag " << c.tag << " at " << c.setting.value;
    }
}

TEST_F(EditorUpdates, ProgramZeroLeavesNoPlaceholder)
{
    // The builders' texts are stand-ins until the program the application
    // starts with runs through the updates.
    const std::vector<std::string> placeholders = {"cutoff", "voices", "filter balance text", "shaper mode",
                                                   "transition", "freq.", "ring form", "interpolation", "shape"};
    const std::vector<ITextControl*> texts = keptCaptions(plug());
    ASSERT_EQ(texts.size(), 2u + 3u + 10u + 8u + 6u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_NE(texts[i], nullptr) << "caption " << i;
        EXPECT_FALSE(texts[i]->GetText().empty()) << "caption " << i;
        for (const std::string& placeholder : placeholders)
            EXPECT_NE(texts[i]->GetText(), placeholder) << "caption " << i;
    }
}

TEST_F(EditorUpdates, KnobsGreyWhileOverridden)
{
    IControl* phaserRate = Access::effectUnitControls(plug())[6];
    IControl* limiterLevel = Access::effectUnitControls(plug())[11];
    ASSERT_NE(phaserRate, nullptr);
    ASSERT_NE(limiterLevel, nullptr);

    plug().SetParameterFromGUI(kPhaserTempoSync, 0.3);
    EXPECT_TRUE(phaserRate->IsGrayed());
    plug().SetParameterFromGUI(kPhaserTempoSync, 0.0);
    EXPECT_FALSE(phaserRate->IsGrayed());

    // The peaks reset with every limiter mode; the knob greys only while the
    // clipper's mode, the value rounded to a whole number, is 0.
    for (const auto& [mode, greyed] :
         {std::pair{0.0, true}, std::pair{1.0, false}, std::pair{0.25, true}, std::pair{0.75, false}}) {
        double loud[4] = {0.5, -0.5, 0.25, 0.5};
        Access::detectMaxLevels(plug(), loud, loud, 4);
        ASSERT_GT(plug().GetMaxSampleValue(), 0.0);
        g().RenderAll();
        plug().SetParameterFromGUI(kLimiterMode, mode);
        EXPECT_EQ(limiterLevel->IsGrayed(), greyed) << "mode " << mode;
        EXPECT_EQ(plug().GetMaxSampleValue(), 0.0) << "mode " << mode;
        EXPECT_TRUE(limiterLevel->IsDirty()) << "a greyed knob is drawn anew";
    }
}

TEST_F(EditorUpdates, WaveformChangeRefillsTheDisplay)
{
    IControl* display = Access::oscWaveformDisplay(plug(), 0);
    ASSERT_NE(display, nullptr);
    const double* shown = Access::oscWaveformGuiData(plug(), 0);
    const std::vector<double> before(shown, shown + ZorbVexor::kOscWaveformPoints);

    plug().SetParameterFromGUI(kOscWaveform1, 0.5);
    EXPECT_TRUE(display->IsDirty());
    EXPECT_TRUE(Access::oscWaveformMenu(plug(), 0)->IsDirty()) << "the closed menu names the waveform";

    const KXSynthProgram::OscProgram& r = Access::program(plug()).osc1params;
    std::array<double, ZorbVexor::kOscWaveformPoints> expected{};
    Access::waveforms(plug()).updateGUIData(r.waveform, r.startPhase - 0.5, expected.data(),
                                            ZorbVexor::kOscWaveformPoints);
    for (int i = 0; i < ZorbVexor::kOscWaveformPoints; ++i)
        ASSERT_EQ(shown[i], expected[static_cast<std::size_t>(i)]) << "point " << i;
    EXPECT_NE(std::vector<double>(shown, shown + ZorbVexor::kOscWaveformPoints), before)
        << "program 0's waveform and the middle one draw alike";
}

TEST_F(EditorUpdates, EnvelopeDisplaysFollowTheirSettings)
{
    IKxCurve* volume = Access::volumeEnvDisplay(plug());
    IKxCurve* filter = Access::filterEnvDisplay(plug());
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(filter, nullptr);
    const double* volumePoints = Access::volumeCurveGuiData(plug());

    // Half the amount halves every point of the volume curve.
    plug().SetParameterFromGUI(kEnvAmount, 1.0);
    const std::vector<double> full(volumePoints, volumePoints + ZorbVexor::kEnvelopeCurvePoints);
    plug().SetParameterFromGUI(kEnvAmount, 0.5);
    EXPECT_TRUE(volume->IsDirty());
    double peak = 0.0;
    for (int i = 0; i < ZorbVexor::kEnvelopeCurvePoints; ++i) {
        EXPECT_NEAR(volumePoints[i], 0.5 * full[static_cast<std::size_t>(i)], 1e-12) << "point " << i;
        peak = std::max(peak, std::abs(full[static_cast<std::size_t>(i)]));
    }
    EXPECT_GT(peak, 0.0);

    // The shape redraws both curves.
    g().RenderAll();
    plug().SetParameterFromGUI(kAdsrShape, 0.9);
    EXPECT_TRUE(volume->IsDirty());
    EXPECT_TRUE(filter->IsDirty());

    // The attack caption is the copy's attack in seconds.
    plug().SetParameterFromGUI(kEnvAttack, 0.5);
    const ADSR& copy = Access::volumeEnvelopeCopy(plug());
    char expected[64];
    std::snprintf(expected, sizeof expected, "%3.3f s", copy.getAttackLength() / copy.getSampleRate());
    EXPECT_EQ(Access::volumeEnvValueTexts(plug())[0]->GetText(), expected);
    EXPECT_NE(std::string(expected), "0.000 s");
}

TEST_F(EditorUpdates, DistortionDisplaysSwitchFocus)
{
    IKxDistortionCurveEditor* curve = Access::distoCurveEditor(plug());
    IKxDistortionCurveEditor* preview = Access::distoCurvePreview(plug());
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(preview, nullptr);

    plug().SetParameterFromGUI(kDynShaper, 0.7);
    EXPECT_EQ(curve->getFocus(), 1);
    EXPECT_EQ(preview->getFocus(), 1);
    EXPECT_TRUE(curve->IsDirty());
    EXPECT_TRUE(preview->IsDirty());

    plug().SetParameterFromGUI(kDistortion, 0.6);
    EXPECT_EQ(curve->getFocus(), 0);
    EXPECT_EQ(preview->getFocus(), 0);
}

TEST_F(EditorUpdates, DistortionTypePushesItsCurveIntoTheEditor)
{
    IKxDistortionCurveEditor* curve = Access::distoCurveEditor(plug());
    ASSERT_NE(curve, nullptr);
    const int entries = curve->getEntryCount();
    ASSERT_GE(entries, 2);
    const Distortion& engine = Access::distoFxUnit(plug()).getDisplayChain().getDistortion();
    constexpr int kLast = Distortion::kCurvePoints - 1;

    std::vector<std::vector<double>> shown;
    for (double type : {0.0, 0.5}) {
        g().RenderAll();
        plug().SetParameterFromGUI(kDistortionType, type);
        EXPECT_TRUE(Access::distoTypeMenu(plug())->IsDirty());
        // The editor holds the curve negated; each entry lies between the two
        // engine points around its place, the ends on the ends.
        std::vector<double> points;
        for (int i = 0; i < entries; ++i) {
            const double v = -curve->getPoint(i);
            const double p = static_cast<double>(kLast) * i / (entries - 1);
            const int k = std::min(static_cast<int>(p), kLast);
            const double a = engine.getLutValue(k);
            const double b = engine.getLutValue(std::min(k + 1, kLast));
            EXPECT_GE(v, std::min(a, b) - 1e-12) << "entry " << i;
            EXPECT_LE(v, std::max(a, b) + 1e-12) << "entry " << i;
            points.push_back(v);
        }
        EXPECT_DOUBLE_EQ(points.front(), engine.getLutValue(0));
        EXPECT_DOUBLE_EQ(points.back(), engine.getLutValue(kLast));
        shown.push_back(points);
    }
    EXPECT_NE(shown[0], shown[1]) << "two types, one curve";
}

TEST_F(EditorUpdates, ResetShowsTheStreamsRate)
{
    plug().SetParameterFromGUI(kSampleRate, 1.0);
    for (const auto& [rate, text] : {std::pair{48000.0, "48000Hz"}, std::pair{44100.0, "44100Hz"}}) {
        plug().SetSampleRate(rate);
        plug().SetBlockSize(32);
        plug().Reset();
        g().tick();
        EXPECT_EQ(sampleRate(plug())->GetText(), text);
    }
}

TEST_F(EditorUpdates, VolumeChangeResetsThePeakText)
{
    ASSERT_FALSE(plug().isPlaying());
    double loud[2] = {0.5, -0.5};
    Access::detectMaxLevels(plug(), loud, loud, 2);
    g().tick();
    ITextControl* peak = Access::maxLevelText(plug());
    ASSERT_NE(peak, nullptr);
    ASSERT_NE(peak->GetText(), IKxMaxLevelText::kSilentText);
    plug().SetParameterFromGUI(kVolume, 0.4);
    g().tick();
    EXPECT_EQ(peak->GetText(), "MAXIMUM AUDIO LEVEL: -oo dB");
}

TEST_F(EditorUpdates, UpdateGuiShowsTheStoredTab)
{
    const auto visibleList = [&]() {
        std::array<bool, 3> shown{};
        const std::vector<int>* lists[] = {&Access::plugTabControls(plug()), &Access::scopeTabControls(plug()),
                                           &Access::aboutTabControls(plug())};
        for (std::size_t k = 0; k < 3; ++k)
            shown[k] = !g().GetControl(lists[k]->front())->IsHidden();
        return shown;
    };
    PlugConfig& config = Access::config(plug());
    for (int tab : {0, 1, 2}) {
        // Another tab shows, then the stored one comes back.
        plug().onAboutTab();
        if (tab == 2)
            plug().onScopeTab();
        config.visibleTab.store(tab);
        plug().updateGUI();
        std::array<bool, 3> expected{};
        expected[static_cast<std::size_t>(tab)] = true;
        EXPECT_EQ(visibleList(), expected) << "tab " << tab;
    }
    for (double other : {7.0, std::numeric_limits<double>::quiet_NaN()}) {
        plug().onScopeTab();
        config.visibleTab.store(other);
        plug().updateGUI();
        EXPECT_EQ(visibleList(), (std::array<bool, 3>{false, true, false})) << "tab " << other;
    }
    plug().onPlugTab();
}

TEST_F(EditorUpdates, EveryTagChangesWithoutAnEditor)
{
    auto plug = Access::make();
    ASSERT_EQ(plug->GetGUI(), nullptr);
    plug->RestorePreset(0);
    for (int tag = 0; tag < ZorbVexor::kNumParams; ++tag)
        for (double v : {0.0, 0.37, 1.0})
            plug->SetParameterFromGUI(tag, v);
    // Nothing fills the editor's arrays.
    for (const double* points : {Access::volumeCurveGuiData(*plug), Access::filterCurveGuiData(*plug)})
        for (int i = 0; i < ZorbVexor::kEnvelopeCurvePoints; ++i)
            ASSERT_EQ(points[i], 0.0);
    for (int i = 0; i < ZorbVexor::kPitchCurvePoints; ++i)
        ASSERT_EQ(Access::pitchCurveGuiData(*plug)[i], 0.0);
    for (int i = 0; i < ZorbVexor::kOscWaveformPoints; ++i)
        ASSERT_EQ(Access::oscWaveformGuiData(*plug, 0)[i], 0.0);
}

// ---------------------------------------------------------------------------

struct Change {
    int tag;
    double value;
};

struct GreyingCase {
    const char* state;
    std::vector<Change> changes;
    std::array<bool, 3> greyed;
};

constexpr double kSynced = 5.0 / 9.0;

const GreyingCase kGreyingCases[] = {
    {"no link, no sync", {}, {false, false, false}},
    {"oscillator 1 synced", {{kOsc1LfoTempoSync, kSynced}}, {true, false, false}},
    {"oscillator 2 linked and synced",
     {{kOsc2LfoLinkAll, 1.0}, {kOsc2LfoTempoSync, kSynced}},
     {true, true, true}},
    {"then oscillator 2's sync off, oscillator 1 still synced",
     {{kOsc1LfoTempoSync, kSynced}, {kOsc2LfoLinkAll, 1.0}, {kOsc2LfoTempoSync, kSynced}, {kOsc2LfoTempoSync, 0.0}},
     {true, false, false}},
    {"oscillator 3 linked but not synced, oscillator 2 synced",
     {{kOsc3LfoLinkAll, 1.0}, {kOsc2LfoTempoSync, kSynced}},
     {false, true, false}},
};

class LfoKnobGreying : public editor::EditorSuite {
protected:
    // Program 0 syncs all three LFOs; each case starts with every link and
    // sync off.
    void freeAllLfos()
    {
        plug().RestorePreset(0);
        for (int tag : {kOsc1LfoLinkAll, kOsc2LfoLinkAll, kOsc3LfoLinkAll, kOsc1LfoTempoSync, kOsc2LfoTempoSync,
                        kOsc3LfoTempoSync})
            plug().SetParameterFromGUI(tag, 0.0);
    }
    static IControl* knob(int osc) { return Access::oscLfoFreqKnob(plug(), osc); }
};

TEST_F(LfoKnobGreying, RateKnobsGreyWhileASyncOverridesThem)
{
    for (const GreyingCase& c : kGreyingCases) {
        freeAllLfos();
        for (const Change& step : c.changes)
            plug().SetParameterFromGUI(step.tag, step.value);
        for (int osc = 0; osc < 3; ++osc) {
            ASSERT_NE(knob(osc), nullptr);
            EXPECT_EQ(knob(osc)->IsGrayed(), c.greyed[static_cast<std::size_t>(osc)])
                << c.state << ": oscillator " << osc + 1;
        }
    }
}

TEST_F(LfoKnobGreying, AProgramChangeRedrawsTheGreying)
{
    // Program 0's syncs grey all three knobs; a greyed knob is drawn anew.
    freeAllLfos();
    g().RenderAll();
    for (int osc = 0; osc < 3; ++osc)
        ASSERT_FALSE(knob(osc)->IsGrayed());
    plug().RestorePreset(0);
    for (int osc = 0; osc < 3; ++osc) {
        EXPECT_TRUE(knob(osc)->IsGrayed()) << "oscillator " << osc + 1;
        EXPECT_TRUE(knob(osc)->IsDirty()) << "oscillator " << osc + 1;
    }
}

} // namespace
