// Every parameter, changed once from factory program 0, updates exactly the
// kept controls its row names: no stale caption or display, and no redraw
// that nothing asked for.

#include "EditorFixture.h"
#include "IPlugInstanceInfo.h"
#include "KeptControls.h"
#include "ParameterTags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kraxwerke::Synth;
using walk::Access;

// The plug-in as the program builds it, which also notes every tag whose
// change handler runs, nested changes included.
class RecordingPlug : public ZorbVexor {
public:
    // instanceInfo() is evaluated as an argument of the base constructor, before this object's own
    // members exist, so it has to be static. For the same reason a handler that ZorbVexor's
    // constructor runs goes to ZorbVexor's own version, not to the override below, and cannot
    // touch mRan too early.
    RecordingPlug() : ZorbVexor(instanceInfo()) {}

    void OnParamChange(int paramIdx) override
    {
        // Off outside changeFromGui(), so the handlers that a preset restore or the resets in
        // prepare() run are not counted as part of a walk step.
        if (mRecording)
            mRan.insert(paramIdx);
        // The tag is noted before the base handler runs. A nested change made by that handler
        // comes back through this override while mRecording is still set, which is how its tag
        // joins the same set.
        ZorbVexor::OnParamChange(paramIdx);
    }

    // Sets the parameter as a control does; returns the tags that ran.
    std::set<int> changeFromGui(int tag, double normalised)
    {
        // The set starts empty for each change, and the caller gets a copy, so a later call does
        // not alter an earlier result. A tag whose handler runs twice within one change still
        // appears once.
        mRan.clear();
        mRecording = true;
        SetParameterFromGUI(tag, normalised);
        mRecording = false;
        return mRan;
    }

private:
    static IPlugInstanceInfo instanceInfo()
    {
        IPlugInstanceInfo info;
        info.mBundleID = ZorbVexor::kBundleID;
        return info;
    }

    bool mRecording = false;
    std::set<int> mRan;
};

// One row: the tags and the kept controls a change of any of them updates.
// A tag in no row, the reserved ones among them, updates nothing but the
// controls bound to it.
struct Row {
    // A tag may stand in several rows; expectedRow() merges them, so a row need not be complete
    // for its tags.
    std::vector<int> tags;
    // Compared as strings with the names from walk::ControlNames, so the spelling, including the
    // index or part in brackets, must match exactly.
    std::vector<const char*> controls;
};

// This list and the next are copied into kRows during initialisation, which follows the order of
// definition within a source file. Moving them below kRows would copy vectors that are not yet
// built.
const std::vector<int> kVolumeEnvTags{kEnvAttack, kEnvDecay, kEnvSustain, kEnvRelease, kEnvDuration, kEnvAmount};
const std::vector<int> kFilterEnvTags{kFilterAttack,  kFilterDecay,   kFilterSustain,
                                      kFilterRelease, kFilterDuration, kFilterEnvAmount};

const std::vector<Row> kRows = {
    // The synthesis side.
    {{kOscWaveform1, kOscPhase1}, {"OscWaveformDisplays[0]"}},
    {{kOscWaveform2, kOscPhase2}, {"OscWaveformDisplays[1]"}},
    {{kOscWaveform3, kOscPhase3}, {"OscWaveformDisplays[2]"}},
    {{kOscFilterType1}, {"OscFilterBalanceTexts[0]"}},
    {{kOscFilterType2}, {"OscFilterBalanceTexts[1]"}},
    {{kOscFilterType3}, {"OscFilterBalanceTexts[2]"}},
    {{kOscFilterType1Left}, {"OscFilterMenusLeft[0]"}},
    {{kOscFilterType1Right}, {"OscFilterMenusRight[0]"}},
    {{kOscFilterType2Left}, {"OscFilterMenusLeft[1]"}},
    {{kOscFilterType2Right}, {"OscFilterMenusRight[1]"}},
    {{kOscFilterType3Left}, {"OscFilterMenusLeft[2]"}},
    {{kOscFilterType3Right}, {"OscFilterMenusRight[2]"}},
    {{kOsc1LfoLinkAll, kOsc1LfoTempoSync, kOsc2LfoLinkAll, kOsc2LfoTempoSync, kOsc3LfoLinkAll, kOsc3LfoTempoSync},
     {"OscLfoFreqKnobs[0]", "OscLfoFreqKnobs[1]", "OscLfoFreqKnobs[2]"}},
    {kVolumeEnvTags,
     {"VolumeEnvValueTexts[attack]", "VolumeEnvValueTexts[decay]", "VolumeEnvValueTexts[release]",
      "VolumeEnvValueTexts[amount]", "VolumeEnvDisplay"}},
    {{kEnvVelocity}, {"VolumeEnvValueTexts[velocity]"}},
    {kFilterEnvTags,
     {"FilterEnvValueTexts[attack]", "FilterEnvValueTexts[decay]", "FilterEnvValueTexts[release]",
      "FilterEnvValueTexts[amount]", "FilterEnvDisplay"}},
    {{kFilterEnvVelocity}, {"FilterEnvValueTexts[velocity]"}},
    {{kAdsrShape}, {"VolumeEnvDisplay", "FilterEnvDisplay"}},
    {{kPitchBendRange}, {"PitchBendText"}},
    {{kPitchOnOff, kPitchAmount, kPitchDuration, kPitchPower, kPitchDown}, {"PitchEnvDisplay"}},
    {{kUnisonVoices}, {"UnisonVoicesText"}},
    // The effect side.
    {{kBassAmount}, {"EqBassText"}},
    {{kMidAmount}, {"EqMidText"}},
    {{kHighAmount}, {"EqHighText"}},
    {{kDumpExpand}, {"DumpExpandFreqText"}},
    {{kDistortion}, {"DistoCurveEditor", "DistoCurvePreview"}},
    {{kDistortionType}, {"DistoCurveEditor", "DistoCurvePreview"}},
    {{kDistortionLoudness, kDistortionInterpMode}, {"DistoInterpText", "DistoCurveEditor", "DistoCurvePreview"}},
    {{kDynShaperType}, {"DynShaperShapeText", "DynShaperModeText", "DistoCurveEditor", "DistoCurvePreview"}},
    {{kDynShaperMode}, {"DynShaperModeText", "DistoCurveEditor", "DistoCurvePreview"}},
    {{kDynShaper, kDynShaperInvert, kDynShaperPosNegBoth}, {"DistoCurveEditor", "DistoCurvePreview"}},
    {{kQuantization}, {"BitCrushText"}},
    {{kSampleRate}, {"SampleRateText"}},
    {{kGate}, {"GateText"}},
    {{kFilterType}, {"FilterBalanceText"}},
    {{kFilterCutoff}, {"FilterCutoffText"}},
    {{kFilterMode1}, {"FilterTypeMenu1"}},
    {{kFilterMode2}, {"FilterTypeMenu2"}},
    {{kFilterTransition}, {"FilterTransitionText"}},
    {{kRingModulationWaveForm}, {"RingWaveformText"}},
    {{kPhaserTempoSync}, {"PhaserRateKnob"}},
    {{kLimiterMode}, {"LimiterLevelKnob", "MaxLevelText"}},
    {{kVolume}, {"MaxLevelText"}},
    // Menus that show a parameter without being bound to it.
    {{kOscWaveform1}, {"OscWaveformMenus[0]"}},
    {{kOscWaveform2}, {"OscWaveformMenus[1]"}},
    {{kOscWaveform3}, {"OscWaveformMenus[2]"}},
    {{kOsc1LfoMode}, {"OscLfoSignalMenus[0]"}},
    {{kOsc2LfoMode}, {"OscLfoSignalMenus[1]"}},
    {{kOsc3LfoMode}, {"OscLfoSignalMenus[2]"}},
    {{kNoteTransposeMode}, {"NoteModeMenu"}},
    {{kDistortionType}, {"DistoTypeMenu"}},
};

// Switching a tempo sync on sets the synced rate through a nested change.
const std::map<int, int> kNestedChanges = {
    {kOsc1LfoTempoSync, kOscModFrequency1},
    {kOsc2LfoTempoSync, kOscModFrequency2},
    {kOsc3LfoTempoSync, kOscModFrequency3},
    {kPhaserTempoSync, kPhaserRate},
};

// prepare() sets these to zero before each step and the walk asserts it. A tempo sync tag
// therefore starts from off, and its step is the switch to on that kNestedChanges describes.
const int kLinksAndSyncs[] = {kOsc1LfoLinkAll, kOsc1LfoTempoSync, kOsc2LfoLinkAll, kOsc2LfoTempoSync,
                              kOsc3LfoLinkAll, kOsc3LfoTempoSync, kPhaserTempoSync};

// Written into every caption and display array before a change, so that a
// rewrite shows even when it writes what was there.
constexpr const char* kCaptionSentinel = "\x1b";
constexpr double kArraySentinel = -1234.5;

// Both tests share one plug-in, built once for the suite, so state carries over from one step to
// the next. The walk relies on prepare() to bring back a known start before each tag.
class EditorUpdateWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sPlug = new RecordingPlug;
        // The start comes before the first use of g(), which dereferences the graphics pointer it
        // gets from the plug-in without a check.
        editor::startAsTheProgramDoes(*sPlug);
        g().RenderAll();
    }
    static void TearDownTestSuite()
    {
        delete sPlug;
        sPlug = nullptr;
    }

    static RecordingPlug& plug() { return *sPlug; }
    static IGraphics& g() { return *Access::graphics(*sPlug); }

    // Program 0 with every link and sync off, all captions and arrays
    // overwritten and every flag clean.
    static void prepare(const std::vector<walk::KeptControl>& kept)
    {
        // The order of the steps matters. The preset comes first because it may switch links and
        // syncs on, the sentinels go in after the last handler has run so that none overwrites
        // them, and the flags are cleaned last so that writing the sentinels leaves no control
        // dirty.
        plug().RestorePreset(0);
        for (int tag : kLinksAndSyncs)
            if (plug().GetParam(tag)->GetNormalized() != 0.0)
                plug().SetParameterFromGUI(tag, 0.0);
        for (const walk::KeptControl& k : kept) {
            // The cast is unchecked: a kept control with updatedCaption set must really be an
            // ITextControl or derive from it.
            if (k.updatedCaption)
                static_cast<ITextControl*>(k.control)->SetTextFromPlug(kCaptionSentinel);
            for (const walk::PointArray& a : k.arrays)
                std::fill(a.data, a.data + a.size, kArraySentinel);
        }
        // Covers all controls, not just the kept ones, because the walk later inspects the dirty
        // flag of each control in the editor.
        for (int i = 0; i < g().NControls(); ++i)
            g().GetControl(i)->SetClean();
    }

    static inline RecordingPlug* sPlug = nullptr;
};

// Merges the controls of all rows that list the tag. For kDistortionType two rows match, giving
// DistoCurveEditor, DistoCurvePreview and DistoTypeMenu. A tag without a row gives an empty set,
// which makes any update of an unbound control an error.
std::set<std::string> expectedRow(int tag)
{
    std::set<std::string> row;
    for (const Row& r : kRows)
        if (std::find(r.tags.begin(), r.tags.end(), tag) != r.tags.end())
            row.insert(r.controls.begin(), r.controls.end());
    return row;
}

TEST_F(EditorUpdateWalk, EveryRowNamesKeptControlsTheEditorBuilt)
{
    const walk::ControlNames names(plug(), g());
    std::set<std::string> built;
    for (const walk::KeptControl& k : names.kept()) {
        EXPECT_NE(k.control, nullptr) << k.name;
        built.insert(k.name);
    }
    for (const Row& r : kRows)
        for (const char* c : r.controls)
            EXPECT_TRUE(built.count(c)) << c;
}

TEST_F(EditorUpdateWalk, EveryTagUpdatesExactlyItsRow)
{
    const walk::ControlNames names(plug(), g());
    const std::vector<walk::KeptControl>& kept = names.kept();

    for (int tag = 0; tag < ZorbVexor::kNumParams; ++tag) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        prepare(kept);
        // A failure here ends the whole test, not just this tag, since the following steps would
        // start from the wrong state as well.
        for (int t : kLinksAndSyncs)
            ASSERT_EQ(plug().GetParam(t)->GetNormalized(), 0.0) << "link or sync " << t << " still on";

        const double before = plug().GetParam(tag)->GetNormalized();
        // Taken after prepare(), so the recorded captions and arrays hold the sentinels and a
        // handler that writes back the old text still counts as an update.
        const std::vector<walk::ControlState> was = walk::recordControls(g(), kept);
        const std::set<int> ran = plug().changeFromGui(tag, walk::walkValue(before));
        const std::vector<walk::ControlState> is = walk::recordControls(g(), kept);

        // Without a real change of value, an empty set of updates would prove nothing.
        EXPECT_NE(plug().GetParam(tag)->GetNormalized(), before) << "the walk's value changed nothing";
        // The sets must be equal, so an unexpected handler fails as much as a missing one. For
        // kPhaserTempoSync the expected set is that tag and kPhaserRate.
        std::set<int> expectedRan{tag};
        if (const auto nested = kNestedChanges.find(tag); nested != kNestedChanges.end())
            expectedRan.insert(nested->second);
        EXPECT_EQ(ran, expectedRan);

        std::set<std::string> updated;
        for (int i = 0; i < g().NControls(); ++i) {
            const IControl& c = *g().GetControl(i);
            // Tested against all tags that ran, not just the walked one, so a knob bound to a rate
            // set by a nested change counts as bound too.
            const bool bound = ran.count(c.ParamIdx()) != 0;
            if (bound) {
                EXPECT_NEAR(c.GetValue(), plug().GetParam(c.ParamIdx())->GetNormalized(), 1e-12) << names[i];
            }
            const walk::ControlState& from = was[static_cast<std::size_t>(i)];
            const walk::ControlState& to = is[static_cast<std::size_t>(i)];
            // Rows leave out the controls that are merely bound to a changed tag, so the
            // comparison is told which ones are bound.
            if (walk::changed(from, to, bound))
                updated.insert(names[i]);
            // Reads as an implication: if the drawn data changed, the control must be dirty, or
            // the next redraw would leave the old picture in place.
            EXPECT_TRUE(!walk::drawnDataChanged(from, to) || to.dirty) << names[i] << " changed but stays as drawn";
        }
        const std::set<std::string> expected = expectedRow(tag);

        std::set<std::string> extra, missing;
        // Both differences are needed to report each direction of a mismatch, and std::set
        // supplies the sorted ranges the algorithm requires. With updated {A, B} and expected {B,
        // C}, extra is {A} and missing is {C}.
        std::set_difference(updated.begin(), updated.end(), expected.begin(), expected.end(),
                            std::inserter(extra, extra.end()));
        std::set_difference(expected.begin(), expected.end(), updated.begin(), updated.end(),
                            std::inserter(missing, missing.end()));
        EXPECT_TRUE(extra.empty() && missing.empty())
            << "updated: " << walk::joined(updated) << "\n  not in the row: " << walk::joined(extra)
            << "\n  missing from the update: " << walk::joined(missing);
    }
    // Leave the editor as the program shows it.
    plug().RestorePreset(0);
}

} // namespace
