// The action buttons: sync, reset, restore curve, restore program, envelope
// copy, play and web link.

#include "ParameterTags.h"
#include "PlugRun.h"
#include "ProductControlsFixture.h"
#include "RecordingHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace pc;
namespace Tags = Kraxwerke::Synth;

namespace {

// Pressed and released at its top-left corner.
template <class Control> void press(IGraphics& g, Control* c, const IMouseMod& mod = kLeft)
{
    // Press and release are separate so that a test can look at the button while it is held down.
    g.OnMouseDown(c->GetRECT().L + 5, c->GetRECT().T + 5, mod);
}
template <class Control> void release(IGraphics& g, Control* c, const IMouseMod& mod = kLeft)
{
    g.OnMouseUp(c->GetRECT().L + 5, c->GetRECT().T + 5, mod);
}

} // namespace

// -------------------------------------------------------------------- sync

class SyncButton : public PlugSuite { };

TEST_F(SyncButton, TheFactorDoublesUpTo32)
{
    const IBitmap picture = load("buttons/fm_button_48x40.png", 2);
    auto* button = attach(new IKxSyncButton(&plug(), 100, 700, Kraxwerke::kKxSyncLfo1, &picture));
    // Each entry is the factor before a click. After 32 it starts again at 1, so the seventh click
    // finds 1 and the eighth 2.
    const double factors[] = {1, 2, 4, 8, 16, 32, 1, 2};
    for (double factor : factors) {
        EXPECT_EQ(button->factor(), factor);
        press(g(), button);
        EXPECT_EQ(button->GetValue(), 1.0);
        release(g(), button);
        EXPECT_EQ(button->GetValue(), 0.0);
    }
}

TEST_F(SyncButton, RunsTheSyncActionOfItsKind)
{
    const IBitmap picture = load("buttons/fm_button_48x40.png", 2);
    auto* lfo2 = attach(new IKxSyncButton(&plug(), 160, 700, Kraxwerke::kKxSyncLfo2, &picture));
    auto* ring = attach(new IKxSyncButton(&plug(), 220, 700, Kraxwerke::kKxSyncRingModNote, &picture));
    plug().SetParameterFromGUI(Tags::kOsc2LfoTempoSync, 0.5);
    // Set to a value other than the expected 0.1, so that the result can come only from the
    // button's action.
    plug().SetParameterFromGUI(Tags::kOscModFrequency2, 0.7);
    click(g(), lfo2->GetRECT().L + 5, 705);
    EXPECT_NEAR(param(Tags::kOscModFrequency2), 0.1, 1e-12);

    // The ring modulation button is tested the same way, from 0.5 down to 0.
    plug().SetParameterFromGUI(Tags::kRingModulationFrequency, 0.5);
    click(g(), ring->GetRECT().L + 5, 705);
    EXPECT_EQ(param(Tags::kRingModulationFrequency), 0.0);
}

// ----------------------------------------------------------------- actions

class ActionButtons : public PlugSuite {
protected:
    // A function and not a static member, because the pictures are loaded through the editor,
    // which exists only once the suite has been set up.
    static IBitmap picture() { return load("buttons/reset_on_off_48x40.png", 2); }
};

TEST_F(ActionButtons, ResetZeroesTheMaximumLevel)
{
    const IBitmap p = picture();
    auto* reset = attach(new IKxResetButton(&plug(), 100, 760, -1, &p));
    // The channels differ, so the maximum of 0.5 has to come from the louder left one.
    std::vector<double> left(8, 0.5), right(8, 0.25);
    Access::detectMaxLevels(plug(), left.data(), right.data(), 8);
    ASSERT_EQ(plug().GetMaxSampleValue(), 0.5);
    press(g(), reset);
    EXPECT_EQ(reset->GetValue(), 1.0);
    // The level is zero while the button is still held: the reset belongs to the press and not to
    // the release.
    EXPECT_EQ(plug().GetMaxSampleValue(), 0.0);
    release(g(), reset);
    EXPECT_EQ(reset->GetValue(), 0.0);
}

TEST_F(ActionButtons, RestoreCurveUndoesACurveAction)
{
    const IBitmap p = picture();
    auto* restore = attach(new IKxRestoreCurveButton(&plug(), 160, 760, -1, &p));
    // Returns a copy, as the pointer leads to the plug-in's own table, which the actions below
    // change. Comparing pointers into it would compare the table with itself.
    const auto curve = [] {
        const double* d = Access::distoCurveGuiData(plug());
        return std::vector<double>(d, d + ZorbVexor::kDistoCurvePoints);
    };
    plug().updateDistoCurveValues(false);
    const std::vector<double> table = curve();
    plug().distoCurveAction(Kraxwerke::Types::kDistoCurveAddNoise);
    // The noise has to have changed at least one point, or the restore would prove nothing.
    ASSERT_NE(curve(), table);
    click(g(), restore->GetRECT().L + 5, 765);
    EXPECT_EQ(curve(), table);
}

TEST_F(ActionButtons, RestoreProgramDropsTheEdits)
{
    const IBitmap p = picture();
    auto* restore = attach(new IKxRestorePresetButton(&plug(), 220, 760, -1, &p));
    // A preset other than the first, so the index check at the end would notice a fall back to 0.
    ASSERT_TRUE(plug().RestorePreset(3));
    const double saved = param(Tags::kOscVolume1);
    plug().SetParameterFromGUI(Tags::kOscVolume1, saved > 0.5 ? 0.1 : 0.9);
    click(g(), restore->GetRECT().L + 5, 765);
    EXPECT_EQ(param(Tags::kOscVolume1), saved);
    EXPECT_EQ(plug().GetCurrentPresetIdx(), 3);
}

TEST_F(ActionButtons, ArrowsCopyOneEnvelopeOntoTheOther)
{
    const IBitmap right = load("buttons/arrow_right_48x40.png", 2);
    const IBitmap left = load("buttons/arrow_left_48x40.png", 2);
    auto* toFilter = attach(new IKxArrowActionButton(&plug(), 350, 505, -1, &right, kKxArrowVolumeToFilter));
    auto* toVolume = attach(new IKxArrowActionButton(&plug(), 350, 527, -1, &left, kKxArrowFilterToVolume));
    // An action other than the two above; a click on this button must copy nothing.
    auto* unknown = attach(new IKxArrowActionButton(&plug(), 350, 560, -1, &left, static_cast<eKxArrowAction>(5)));
    // The two lists match by position, attack with attack and so on, since the tests compare them
    // element by element. Keep their order the same.
    const int volumeTags[] = {Tags::kEnvAttack, Tags::kEnvDecay, Tags::kEnvSustain, Tags::kEnvRelease,
                              Tags::kEnvDuration};
    const int filterTags[] = {Tags::kFilterAttack, Tags::kFilterDecay, Tags::kFilterSustain, Tags::kFilterRelease,
                              Tags::kFilterDuration};
    // Gives the five parameters different values, so a copy that mixes them up is noticed: from
    // 0.3 they become 0.3, 0.4, 0.5, 0.6 and 0.7.
    const auto setAll = [](const int* tags, double first) {
        for (int i = 0; i < 5; ++i)
            plug().SetParameterFromGUI(tags[i], first + 0.1 * i);
    };
    const auto values = [](const int* tags) {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i)
            v.push_back(param(tags[i]));
        return v;
    };
    setAll(volumeTags, 0.3);
    setAll(filterTags, 0.1);
    // These two belong to the filter envelope alone and have no partner in the volume list, so the
    // copy has to leave them as they are.
    plug().SetParameterFromGUI(Tags::kFilterEnvVelocity, 0.42);
    plug().SetParameterFromGUI(Tags::kFilterEnvAmount, 0.24);

    click(g(), 355, 510);
    EXPECT_EQ(param(Tags::kFilterAttack), 0.3);
    EXPECT_EQ(values(filterTags), values(volumeTags));
    // The copy has to reach the synthesizer's program too, and not just the plug-in's parameter.
    EXPECT_EQ(*Access::program(plug()).getParamField(Tags::kFilterDecay), param(Tags::kEnvDecay));
    EXPECT_EQ(param(Tags::kFilterEnvVelocity), 0.42);
    EXPECT_EQ(param(Tags::kFilterEnvAmount), 0.24);

    // The last copy left both envelopes equal, so the filter gets new values before the other
    // direction is tried.
    setAll(filterTags, 0.15);
    click(g(), 355, 532);
    EXPECT_EQ(param(Tags::kEnvAttack), 0.15);
    EXPECT_EQ(values(volumeTags), values(filterTags));

    // Volume now starts at 0.2 and filter at 0.15, so a copy in either direction would show.
    setAll(volumeTags, 0.2);
    const std::vector<double> volume = values(volumeTags), filter = values(filterTags);
    click(g(), 355, 565);
    EXPECT_EQ(values(volumeTags), volume);
    EXPECT_EQ(values(filterTags), filter);
    EXPECT_EQ(toFilter->GetValue(), 0.0);
    EXPECT_EQ(toVolume->GetValue(), 0.0);
    EXPECT_EQ(unknown->GetValue(), 0.0);
}

TEST_F(ActionButtons, WithoutAPlugInOnlyThePressedFrameShows)
{
    const IBitmap p = picture();
    auto* orphan = attach(new IKxArrowActionButton(nullptr, 420, 760, -1, &p, kKxArrowVolumeToFilter));
    // Attack is 0.6 on one side and 0.05 on the other. Had the button copied anything, the
    // filter's 0.05 would be gone.
    plug().SetParameterFromGUI(Tags::kEnvAttack, 0.6);
    plug().SetParameterFromGUI(Tags::kFilterAttack, 0.05);
    press(g(), orphan);
    EXPECT_EQ(orphan->GetValue(), 1.0);
    // The pressed frame has to be drawn, so the control asks for a redraw even without a plug-in.
    EXPECT_TRUE(orphan->IsDirty());
    release(g(), orphan);
    EXPECT_EQ(orphan->GetValue(), 0.0);
    EXPECT_EQ(param(Tags::kFilterAttack), 0.05);
}

// -------------------------------------------------------------------- play

class PlayButton : public PlugSuite {
protected:
    // The receiver keeps its handlers as long as the suite's plug-in lives.
    static inline RecordingHandler sRecorder;
};

TEST_F(PlayButton, ClicksLeaveRequestsForNote48)
{
    const IBitmap p = load("buttons/play_on_off_48x40.png", 2);
    auto* play = attach(new IKxPlayButton(&plug(), 500, 760, -1, &p));
    const struct {
        IMouseMod mod;
        int kind;
    } rows[] = {{kLeft, IKxPlayButton::kRequestRetrigger}, {kRight, IKxPlayButton::kRequestNoteOff}};
    // A left click asks for a retrigger and a right click for a note off, both for the same note.
    // take() is called in each round, so the second one reads its own request and not the first
    // one's.
    for (const auto& row : rows) {
        press(g(), play, row.mod);
        EXPECT_EQ(play->GetValue(), 1.0);
        release(g(), play, row.mod);
        EXPECT_EQ(play->GetValue(), 0.0);
        const IKxPlayButton::Request r = play->take();
        EXPECT_EQ(r.note, 48);
        EXPECT_EQ(r.kind, row.kind);
    }
}

TEST_F(PlayButton, TheNextBlockPlaysTheNote)
{
    const IBitmap p = load("buttons/play_on_off_48x40.png", 2);
    auto* play = attach(new IKxPlayButton(&plug(), 560, 760, -1, &p));
    // The plug-in looks for requests at the button it is told about, so the one attached here has
    // to be named before the blocks run.
    Access::setPlayButton(plug(), play);
    RecordingHandler& rec = sRecorder;
    Access::midi(plug()).addNoteOnHandler(MIDIReceiver::NoteOnHandler(&rec, &RecordingHandler::onNoteOn));
    plug().OnActivate(true);
    PlugRun run(plug(), kBlock);
    // A block before the click shows that the plug-in is silent without a request, so the later
    // sound comes from the button.
    run.block();
    EXPECT_EQ(run.blockPeak(), 0.0);
    click(g(), 565, 765);
    // The note starts in the block after the click: the click leaves the request, and the block
    // takes it and sends note 48 with velocity 127.
    run.block();
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].a, 48);
    EXPECT_EQ(rec.events[0].b, 127);
    // 0.05 seconds are 2205 samples at 44.1 kHz, more than eight blocks, which gives the note time
    // to become audible.
    EXPECT_GT(run.seconds(0.05), 1e-3);
    // The plug-in is shared by the suite, so it is deactivated and the pointer to this test's
    // button is taken back.
    plug().OnActivate(false);
    Access::setPlayButton(plug(), nullptr);
}

// --------------------------------------------------------------------- url

class UrlButton : public PlugSuite { };

TEST_F(UrlButton, TheSecondAddressOnlyWhenTheFirstFails)
{
    const IBitmap p = load("buttons/fm_button_48x40.png", 2);
    const struct {
        const char* first;
        const char* second;
        std::vector<bool> answers;
        std::vector<std::string> calls;
    } rows[] = {
        {"http://a", "http://b", {true}, {"http://a"}},
        {"http://a", "http://b", {false}, {"http://a", "http://b"}},
        {"", "http://b", {}, {"http://b"}},
        {"", "", {}, {}},
    };
    int x = 100;
    for (const auto& row : rows) {
        auto* button = attach(new IKxUrlButton(&plug(), x, 640, -1, &p, row.first, row.second));
        // Attached buttons stay in the editor, so each row gets a place of its own and its click
        // meets only its own button.
        x += 60;
        // Drops the calls of the row before, so the comparison below sees this row's alone.
        platform().clearLog();
        for (bool answer : row.answers)
            platform().answerURL(answer);
        // Clears the mark left by earlier drawing requests, so that a dirty button after the press
        // is due to the press.
        button->SetClean();
        press(g(), button);
        EXPECT_TRUE(button->IsDirty()) << row.first;
        EXPECT_EQ(button->GetValue(), 1.0);
        release(g(), button);
        EXPECT_EQ(button->GetValue(), 0.0);
        std::vector<std::string> calls;
        for (const auto& call : platform().calls(HeadlessPlatform::CallKind::URL)) {
            calls.push_back(call.text);
            EXPECT_EQ(call.title, "");
        }
        EXPECT_EQ(calls, row.calls) << row.first << " " << row.second;
        // An answer left over would mean that an address was not tried, and it would also spoil
        // the next row.
        EXPECT_EQ(platform().pendingAnswers(), 0);
    }
    // The title is the last argument and may be left out, as in the rows above. Given here, it has
    // to arrive with the call.
    auto* titled = attach(new IKxUrlButton(&plug(), x, 640, -1, &p, "http://c", "", "Maker"));
    platform().clearLog();
    click(g(), titled->GetRECT().L + 5, 645);
    const auto calls = platform().calls(HeadlessPlatform::CallKind::URL);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Maker");
}
