// The ring modulator's sync button end to end: each click tunes the ring
// modulator to the next multiple of the last played note, and the rate knob
// and caption follow. Each case builds its own plug-in, since the factor
// lives in the button.

#include "FxUnitsFixture.h"
#include "PlugRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace fx;
using Item = HeadlessPlatform::MenuItemSnapshot;

namespace {

// Counts the parameter changes that pass the change entry.
class CountingPlug : public ZorbVexor {
public:
    // The base is built from editorInfo(), which sets just the bundle identifier and leaves the
    // remaining fields at their defaults.
    CountingPlug() : ZorbVexor(editorInfo()) { }
    void OnParamChange(int paramIdx) override
    {
        // Counted before forwarding, so the base class still handles the change and the plug-in
        // behaves as it would without the counter.
        ++changes;
        ZorbVexor::OnParamChange(paramIdx);
    }
    // Atomic, so a change arriving on another thread is counted without a race against the test
    // that reads it.
    std::atomic<int> changes{0};

private:
    static IPlugInstanceInfo editorInfo()
    {
        IPlugInstanceInfo info;
        info.mBundleID = ZorbVexor::kBundleID;
        return info;
    }
};

// The path of the first menu item whose text contains the name.
std::optional<std::vector<std::string>> findItem(const std::vector<Item>& menu, const std::string& name)
{
    // Searches depth first in menu order and stops at the first match. A leaf returns a path of
    // one text, and each enclosing submenu puts its own text in front on the way out, so an item X
    // in submenu S gives {S, X}. The match is a substring, so a name that is part of two items
    // finds the earlier one.
    for (const Item& item : menu) {
        if (item.submenu) {
            if (auto inner = findItem(item.items, name)) {
                inner->insert(inner->begin(), item.text);
                return inner;
            }
        } else if (item.text.find(name) != std::string::npos) {
            return std::vector<std::string>{item.text};
        }
    }
    return std::nullopt;
}

// SetUp starts the plug-in, draws the editor once and then looks up the unit's controls, so the
// helpers below can address a control by its place in kModFx. The places are indices into mUnit,
// which in turn holds control indices in the editor.
class RingSyncClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPlug = std::make_unique<CountingPlug>();
        startAsTheProgramDoes(*mPlug);
        g().RenderAll();
        mUnit = findUnit(g(), Access::plugTabControls(*mPlug), kModFx);
        // control() indexes mUnit with at(), so an incomplete lookup has to stop the test here and
        // not as an exception further on.
        ASSERT_EQ(mUnit.size(), kModFx.rows.size());
    }

    IGraphics& g() { return *Access::graphics(*mPlug); }
    IControl& control(int place) { return *g().GetControl(mUnit.at(static_cast<std::size_t>(place))); }
    // The cast to a reference throws if another class of control sits at this place, so a changed
    // layout cannot go unnoticed.
    IKxSyncButton& button() { return dynamic_cast<IKxSyncButton&>(control(kSyncButton)); }

    // The note mode chosen as a user chooses it, in the note-mode menu.
    ::testing::AssertionResult chooseNoteMode(const std::string& name)
    {
        IControl* menu = nullptr;
        for (const ControlInfo& c : describeControls(g()))
            if (c.cls == "Kraxwerke::IKxNoteModePresetMenu")
                menu = g().GetControl(c.index);
        if (menu == nullptr)
            return ::testing::AssertionFailure() << "no note-mode menu";
        HeadlessPlatform& platform = g().GetHeadlessPlatform();
        // The log is emptied first, so the menus found below come from this click. The menu is
        // dismissed this time because the click serves only to read its items.
        platform.clearLog();
        platform.dismissMenu();
        clickControl(g(), *menu);
        const auto shown = platform.calls(HeadlessPlatform::CallKind::Menu);
        if (shown.empty())
            return ::testing::AssertionFailure() << "the note-mode menu did not open";
        const auto path = findItem(shown.back().menu, name);
        if (!path)
            return ::testing::AssertionFailure() << "no item " << name;
        // The menu is opened twice: the first click supplied the texts, and this answer, built
        // from them, is what the second click picks.
        answerMenu(g(), *path);
        clickControl(g(), *menu);
        return ::testing::AssertionSuccess();
    }

    void playNote(int key)
    {
        // One block has to run after the note-on for the engine to take the note, and the tick
        // then lets the editor catch up. No note-off is sent here.
        PlugRun run(*mPlug, 32);
        run.noteOn(key);
        run.block();
        g().tick();
    }

    // Seven clicks, each checked against its expected value of tag 127.
    void clickSeven(const double (&expected)[7], const char* const (&captions)[7])
    {
        // The factor read before each click is the one that click applies. It doubles up to 32 and
        // then wraps to 1, so the seventh click must repeat the result of the first.
        const double factors[] = {1, 2, 4, 8, 16, 32, 1};
        IControl& sync = control(kSyncButton);
        const IRECT& r = sync.GetRECT();
        // Reset here, so changes made while starting, choosing the note mode or playing are not
        // counted. The check after the loop then shows that none of the seven clicks went through
        // OnParamChange.
        mPlug->changes = 0;
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(testing::Message() << "click " << k + 1);
            EXPECT_EQ(button().factor(), factors[k]);
            g().OnMouseDown(r.MW(), r.MH(), leftButton());
            // The button shows its second frame while held and returns to the first on release.
            EXPECT_EQ(controlFrame(sync), 2);
            g().OnMouseUp(r.MW(), r.MH(), leftButton());
            EXPECT_EQ(controlFrame(sync), 1);
            g().RenderAll();

            const double v = mPlug->GetParam(Tags::kRingModulationFrequency)->Value();
            // Parameter values are fractions of 4000 Hz, so both sides are scaled and the
            // tolerance is in hertz.
            EXPECT_NEAR(v * 4000.0, expected[k] * 4000.0, 1e-9);
            // The parameter, the program and the knob must hold the identical number, hence exact
            // comparison and no tolerance.
            EXPECT_EQ(Access::program(*mPlug).ringMod.frequency, v);
            EXPECT_EQ(control(kRingRateKnob).GetValue(), v);
            EXPECT_EQ(controlText(control(kRingRateCaption)), captions[k]);
        }
        EXPECT_EQ(mPlug->changes.load(), 0);
    }

    // Held by pointer so that SetUp can build it. The references from g() and control() are valid
    // only while it lives.
    std::unique_ptr<CountingPlug> mPlug;
    std::vector<int> mUnit;
};

// With no note to follow, the click leaves the frequency at 0 and changes no parameter, yet the
// button still advances its factor from 1 to 2.
TEST_F(RingSyncClicks, BeforeAnyNote)
{
    const ParamValues before = paramValues(*mPlug);
    clickControl(g(), control(kSyncButton));
    g().RenderAll();
    EXPECT_EQ(mPlug->GetParam(Tags::kRingModulationFrequency)->Value(), 0.0);
    EXPECT_EQ(controlText(control(kRingRateCaption)), " 0.0Hz");
    EXPECT_EQ(changedParams(before, paramValues(*mPlug)), std::vector<int>{});
    EXPECT_EQ(button().factor(), 2.0);
}

TEST_F(RingSyncClicks, FixedKick)
{
    ASSERT_TRUE(chooseNoteMode("G1 Kick (49.0Hz fixed)"));
    playNote(60);
    // 49 Hz times 1, 2, 4, 8, 16, 32 and 1 again. The highest, 1568 Hz, stays below the 4000 Hz
    // limit, so no value here is clipped.
    const double hz[] = {49, 98, 196, 392, 784, 1568, 49};
    double expected[7];
    for (int k = 0; k < 7; ++k)
        expected[k] = hz[k] / 4000.0;
    clickSeven(expected, {"49.0Hz", "98.0Hz", "196.0Hz", "392.0Hz", "784.0Hz", "1568.0Hz", "49.0Hz"});
}

TEST_F(RingSyncClicks, StandardMidiIsLimited)
{
    ASSERT_TRUE(chooseNoteMode("Standard MIDI"));
    // Key 69 sounds at 880 Hz in this engine.
    playNote(69);
    // 880 / 4000 = 0.22, and factors 2 and 4 give 0.44 and 0.88. Factor 8 would need 7040 Hz, so
    // it and the two after it stop at 1.0. The factor keeps advancing while the value is limited,
    // which is why the last click is back at 880 Hz.
    clickSeven({0.22, 0.44, 0.88, 1.0, 1.0, 1.0, 0.22},
               {"880.0Hz", "1760.0Hz", "3520.0Hz", "4000.0Hz", "4000.0Hz", "4000.0Hz", "880.0Hz"});
}

} // namespace
