// The audio thread's contacts with the editor, each driven in turn through
// blocks of the plug-in with its editor: a block may mark controls dirty and
// leave atomic data, and nothing else. What a control shows changes only at
// the main thread's next tick. In builds with assertions, any control call
// made from inside a block aborts, which the death tests show one by one.

#include "AudioBlockMarker.h"
#include "EditorFixture.h"
#include "ParameterTags.h"
#include "PlugRun.h"
#include "TempDir.h"
#include "UiScope.h"
#include "WaveformProvider.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace editor;
using namespace Kraxwerke;

namespace {

constexpr int kBlock = 32;
constexpr int kBlocksPerContact = 40;

// What the main thread owns in a control: a block must leave all of it alone.
struct ControlState {
    std::string text;
    double value = 0.0;
    bool grayed = false;
    bool hidden = false;

    bool operator==(const ControlState&) const = default;
};

std::vector<ControlState> controlStates(IGraphics& g)
{
    std::vector<ControlState> states;
    for (int i = 0; i < g.NControls(); ++i) {
        const IControl& c = *g.GetControl(i);
        const auto* text = dynamic_cast<const ITextControl*>(&c);
        states.push_back({text ? text->GetText() : std::string(), c.GetValue(), c.IsGrayed(), c.IsHidden()});
    }
    return states;
}

class AudioThreadControlCalls : public EditorSuite {
protected:
    static void SetUpTestSuite()
    {
        EditorSuite::SetUpTestSuite();
        sPlug->OnActivate(true);
    }

    void SetUp() override
    {
        EditorSuite::SetUp();
        settle();
    }

    // Every control clean, and what they show remembered, just before blocks.
    void settle()
    {
        for (int i = 0; i < g().NControls(); ++i)
            g().GetControl(i)->SetClean();
        mBefore = controlStates(g());
    }

    void TearDown() override
    {
        PlugRun(plug(), kBlock).noteOff(mKey);
        // The main thread serves what the blocks left, drawing included.
        g().tick();
        g().RenderAll();
    }

    // The controls the audio thread may mark dirty, and nothing else.
    static std::set<const IControl*> blockMarkable()
    {
        const auto [eyeLeft, eyeRight] = Access::vuEyes(plug());
        std::set<const IControl*> markable = {Access::maxLevelText(plug()), Access::distoCurveEditor(plug()),
                                              Access::distoCurvePreview(plug()), Access::waveDrawer(plug()),
                                              eyeLeft, eyeRight};
        for (int k = 0; k < 3; ++k)
            markable.insert(Access::oscWaveformDisplay(plug(), k));
        return markable;
    }

    // Blocks with a note held, as the audio callback runs them; then what
    // they marked must be markable by a block, and no control may show
    // anything new before the next tick.
    void runBlocks(int key)
    {
        mKey = key;
        PlugRun run(plug(), kBlock);
        run.noteOn(key, 120);
        for (int b = 0; b < kBlocksPerContact; ++b) {
            run.block();
            ASSERT_TRUE(isCleanOutput(run.left.data(), run.right.data(), run.last)) << "block " << b;
        }
        const std::set<const IControl*> markable = blockMarkable();
        for (int i = 0; i < g().NControls(); ++i)
            EXPECT_TRUE(!g().GetControl(i)->IsDirty() || markable.count(g().GetControl(i)))
                << "a block marked control " << i << ", which no block may touch";
        const std::vector<ControlState> after = controlStates(g());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(after[i] == mBefore[i]) << "control " << i << " changed inside a block";
    }

    std::vector<ControlState> mBefore;
    int mKey = 0;
};

TEST_F(AudioThreadControlCalls, PendingUserWaveformMarksTheThreeDisplays)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("user.raw");
    std::vector<double> cycle(4096);
    for (std::size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = i < cycle.size() / 2 ? 0.75 : -0.75;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(cycle.data(), sizeof(double), cycle.size(), f);
    std::fclose(f);

    plug().SetParameterFromGUI(Synth::kOscWaveform1, WaveformProvider::getWaveformSel(Types::kWaveUser1));
    settle();
    const double* display = Access::oscWaveformGuiData(plug(), 0);
    const std::vector<double> shownBefore(display, display + ZorbVexor::kOscWaveformPoints);
    plug().LoadWaveform(path);
    ASSERT_TRUE(Access::waveforms(plug()).isWaveformPending());

    runBlocks(48);
    EXPECT_FALSE(Access::waveforms(plug()).isWaveformPending()) << "a block took the waveform over";
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Access::oscWaveformDisplay(plug(), k)->IsDirty()) << "oscillator " << k + 1;
    // Oscillator 1's display shows the cycle just loaded, from its start phase.
    const double* shown = Access::oscWaveformGuiData(plug(), 0);
    std::vector<double> expected(ZorbVexor::kOscWaveformPoints);
    const auto& osc1 = Access::program(plug()).osc1params;
    Access::waveforms(plug()).updateGUIData(osc1.waveform, osc1.startPhase - 0.5, expected.data(),
                                            ZorbVexor::kOscWaveformPoints);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shown));
    EXPECT_FALSE(std::equal(shownBefore.begin(), shownBefore.end(), shown)) << "the display changed";
    plug().RestorePreset(0);
}

TEST_F(AudioThreadControlCalls, DrawnCurveIsTakenAtTheEndOfABlock)
{
    auto* editor = Access::distoCurveEditor(plug());
    ASSERT_NE(editor, nullptr);
    const IRECT& area = editor->getCurveArea();
    const int x = area.L + area.W() / 4;
    // A stroke near the top of the area: the drawn points lie near -1.
    const IMouseMod left(true);
    g().OnMouseDown(x, area.T + 2, left);
    g().OnMouseDrag(x + 6, area.T + 2, left);
    g().OnMouseUp(x + 6, area.T + 2, left);
    ASSERT_TRUE(editor->isChanged());
    const double engineBefore = Access::distoFxUnit(plug()).getAudioChain().getDistortion().getLutValue(128);
    settle();

    runBlocks(50);
    EXPECT_FALSE(editor->isChanged()) << "a block took the drawn curve";
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(Access::distoCurvePreview(plug())->IsDirty());
    const double engineAfter = Access::distoFxUnit(plug()).getAudioChain().getDistortion().getLutValue(128);
    EXPECT_NE(engineAfter, engineBefore) << "the engine's curve follows the stroke";
    plug().distoCurveAction(Types::kDistoCurveReset);
    PlugRun(plug(), kBlock).block();
}

TEST_F(AudioThreadControlCalls, PendingCurveActionPushesPointsFocusAndArrays)
{
    auto* editor = Access::distoCurveEditor(plug());
    ASSERT_NE(editor, nullptr);
    editor->setFocus(1);
    plug().distoCurveAction(Types::kDistoCurveQuantize);
    ASSERT_EQ(Access::pendingCurveAction(plug()).load(), Types::kDistoCurveQuantize) << "playing: left to a block";
    const double pointBefore = editor->getPoint(editor->getEntryCount() / 3);

    runBlocks(52);
    EXPECT_EQ(Access::pendingCurveAction(plug()).load(), Types::kDistoCurveNone);
    EXPECT_NE(editor->getPoint(editor->getEntryCount() / 3), pointBefore) << "the quantised curve's points";
    EXPECT_EQ(editor->getFocus(), 0);
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(Access::distoCurvePreview(plug())->IsDirty());
    plug().distoCurveAction(Types::kDistoCurveReset);
    PlugRun(plug(), kBlock).block();
}

TEST_F(AudioThreadControlCalls, RisingPeaksMarkTheLevelTextWhichTheTickRewrites)
{
    auto* text = Access::maxLevelText(plug());
    ASSERT_NE(text, nullptr);
    // Playing: the reset is handed to the next block.
    plug().ResetMaxLevels();
    const std::string before = text->GetText();

    runBlocks(36);
    const double peak = plug().GetMaxSampleValue();
    EXPECT_GT(peak, 0.0);
    EXPECT_TRUE(text->IsDirty());
    EXPECT_EQ(text->GetText(), before) << "the text is written by the main thread only";
    g().tick();
    EXPECT_EQ(text->GetText(), IKxMaxLevelText::textFor(peak));
}

TEST_F(AudioThreadControlCalls, PlayedNoteWaitsInTheMailboxForTheTick)
{
    ITextControl* text = Access::playedNoteText(plug());
    ASSERT_NE(text, nullptr);
    const std::string before = text->GetText();

    runBlocks(81);
    EXPECT_EQ(text->GetText(), before) << "the block only posts the note";
    g().tick();
    EXPECT_NE(text->GetText(), before);
    EXPECT_NE(text->GetText().find("Hz ["), std::string::npos) << text->GetText();
}

TEST_F(AudioThreadControlCalls, EachVisibleTabGetsOnlyDirtyMarks)
{
    const auto [eyeLeft, eyeRight] = Access::vuEyes(plug());
    const IControl* drawer = Access::waveDrawer(plug());
    struct Row {
        const char* name;
        void (ZorbVexor::*show)();
        bool eyes;
        bool scope;
    };
    const Row rows[] = {{"synthesis", &ZorbVexor::onPlugTab, false, false},
                        {"scope", &ZorbVexor::onScopeTab, false, true},
                        {"about", &ZorbVexor::onAboutTab, true, false}};
    int key = 60;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        (plug().*row.show)();
        g().RenderAll();
        settle();
        runBlocks(key++);
        EXPECT_EQ(eyeLeft->IsDirty(), row.eyes);
        EXPECT_EQ(eyeRight->IsDirty(), row.eyes);
        EXPECT_EQ(drawer->IsDirty(), row.scope);
        PlugRun(plug(), kBlock).noteOff(mKey);
        g().tick();
    }
}

// Every operation that belongs to the main thread, called from inside a
// block: each must stop the program at its own assertion.
TEST_F(AudioThreadControlCalls, ControlCallsInsideABlockAbort)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out in this build";
#else
    ITextControl* text = Access::unisonVoicesText(plug());
    IControl* knob = Access::oscLfoFreqKnob(plug(), 0);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(knob, nullptr);
    struct Row {
        const char* pattern;
        std::function<void()> call;
    };
    const Row rows[] = {
        {"SetTextFromPlug.*isInsideBlock", [&] { text->SetTextFromPlug("7"); }},
        {"GrayOut.*isInsideBlock", [&] { knob->GrayOut(true); }},
        {"Hide.*isInsideBlock", [&] { knob->Hide(true); }},
        {"SetValueFromPlug.*isInsideBlock", [&] { knob->SetValueFromPlug(0.5); }},
        {"IGraphics::SetParameterFromPlug.*isInsideBlock", [&] { g().SetParameterFromPlug(13, 0.5, true); }},
        {"drawControl.*isInsideBlock", [&] { fullRender(g()); }},
        {"IGraphics::tick.*isInsideBlock", [&] { g().tick(); }},
        {"showTab.*isInsideBlock", [&] { plug().onAboutTab(); }},
        {"showTab.*isInsideBlock", [&] { plug().onScopeTab(); }},
        {"showTab.*isInsideBlock", [&] { plug().onPlugTab(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_DEATH(
            {
                AudioBlockMarker insideBlock;
                row.call();
            },
            row.pattern);
        // Outside a block the same call is allowed.
        row.call();
    }
    plug().onPlugTab();
    knob->Hide(false);
    knob->GrayOut(false);
#endif
}

} // namespace
