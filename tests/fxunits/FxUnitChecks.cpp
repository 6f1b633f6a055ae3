// The checks every effect unit's suite runs on its own controls.

#include "FxUnitsFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace fx {

namespace {

    // Compares the text, not the pointers, since equal literals need not share an address.
    bool is(const Expected& e, const char* cls)
    {
        return std::string(e.cls) == cls;
    }

    bool isCaption(const Expected& e)
    {
        return is(e, kCaption) || is(e, kKxCaption);
    }

    // Gives an empty list when the unit is not found. The checks therefore compare the size with
    // the number of rows before they index either one.
    std::vector<int> unitOf(IGraphics& g, ZorbVexor& plug, const Unit& unit)
    {
        return findUnit(g, Access::plugTabControls(plug), unit);
    }

    // The interaction a mouse-handling control gets; "" for none.
    std::string interact(IGraphics& g, IControl& c, const Expected& e)
    {
        const IRECT& r = c.GetRECT();
        if (is(e, kKnob)) {
            // A knob at its maximum cannot move further up, so it is dragged down instead;
            // otherwise the drag would change nothing and the check would fail for the wrong
            // reason.
            const bool atTop = c.GetValue() >= 1.0;
            dragAt(g, r.MW(), r.MH(), 0, atTop ? 12 : -12);
            return atTop ? "drag down" : "drag up";
        }
        if (is(e, kSwitch) || is(e, kStep)) {
            clickAt(g, r.MW(), r.MH());
            return "click";
        }
        if (is(e, kFader)) {
            auto& fader = dynamic_cast<IFaderControl&>(c);
            // The balance starts at one end, as its text 100.0% / 0.0% shows, so a click at three
            // quarters of the length is sure to move it.
            clickAt(g, r.L + fader.GetLength() * 3 / 4, r.MH());
            return "click at 3/4";
        }
        if (is(e, kFilterMenu)) {
            // The answer is queued before the click because the click is what opens the menu. Each
            // choice differs from the start model, RBJ-LP for filter 1 and CH-HP12 for filter 2,
            // so the parameter has to change.
            if (e.sets == Tags::kFilterMode1)
                answerMenu(g, {"RBJ", "RBJ BandStop"});
            else
                answerMenu(g, {"Chebyshev", "Chebyshev LowPass 24dB"});
            clickAt(g, r.MW(), r.MH());
            return "menu choice";
        }
        if (isCaption(e)) {
            const char* text = e.param == Tags::kPhaserTempoSync ? "0.7" : "0.25";
            enterValue(g, c, text);
            return std::string("entry ") + text;
        }
        // The caller asserts that the description is not empty, so a mouse-handling class without
        // a branch here fails instead of being passed over.
        return "";
    }

} // namespace

// Matches the unit's controls with its table row by row: class, binding, visibility, picture,
// rectangle and text style. It reads the present program and clipper to decide which knobs should
// be grey, so it does not depend on one preset.
void checkLayout(IGraphics& g, ZorbVexor& plug, const Unit& unit)
{
    SCOPED_TRACE(unit.name);
    const std::vector<int> indices = unitOf(g, plug, unit);
    ASSERT_EQ(indices.size(), unit.rows.size());
    // Consecutive in the synthesis list, in attach order.
    for (std::size_t k = 1; k < indices.size(); ++k)
        EXPECT_EQ(indices[k], indices[k - 1] + 1);
    const std::vector<ControlInfo> described = describeControls(g, indices);
    const IText& label = *Access::textStyles(plug)[0];
    // Only the knobs a setting overrides are greyed: the phaser rate while
    // synced, the limiter level while the clipper is off.
    const std::array<IControl*, 12> kept = Access::effectUnitControls(plug);
    // A null entry equals no control's address, so when neither setting applies, a grey control
    // anywhere in the unit is a failure.
    const IControl* overridden[] = {Access::program(plug).phaser.tempoSync > 0.0 ? kept[6] : nullptr,
                                    Access::clipper(plug).getMode() == 0 ? kept[11] : nullptr};
    for (std::size_t k = 0; k < indices.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "control " << k + 1);
        const Expected& e = unit.rows[k];
        const ControlInfo& d = described[k];
        const IControl& c = *g.GetControl(indices[k]);
        EXPECT_EQ(d.cls, e.cls);
        EXPECT_EQ(d.param, e.param);
        EXPECT_FALSE(d.hidden);
        EXPECT_EQ(d.grayed, &c == overridden[0] || &c == overridden[1]);
        const IBitmap* picture = controlImage(c);
        // Image 0 means the row names no picture. For the others the assertion comes first,
        // because expectedRect below takes the size from the picture.
        if (e.image != 0) {
            ASSERT_NE(picture, nullptr);
            // Switches and the sync button are bitmap controls too.
            EXPECT_TRUE(sameImage(*picture, loadEditorImage(g, e.image))) << "image " << e.image;
        }
        EXPECT_EQ(d.rect, expectedRect(g, e, picture));
        if (is(e, kText) || isCaption(e) || is(e, kFilterMenu)) {
            EXPECT_TRUE(sameStyle(c.GetIText(), label));
        }
        // The cast gives null for other classes, so the probe text is checked only where the
        // control can format a value.
        if (auto* caption = dynamic_cast<const IKxCaptionControl*>(&c)) {
            // Kind, unit and scale, through the text of one value.
            EXPECT_EQ(caption->textFor(0.25), e.probe);
        }
        if (auto* menu = dynamic_cast<const Kraxwerke::IKxFilterUnitMenu*>(&c)) {
            // Each menu must offer the list of the filter it sets; swapped lists would still look
            // right on screen.
            EXPECT_EQ(menu->getListType(),
                      e.sets == Tags::kFilterMode1 ? Kraxwerke::kFilterListFx1 : Kraxwerke::kFilterListFx2);
        }
    }
}

// Expects the start preset to be in force already: it renders but restores nothing.
void checkValuesAfterStart(IGraphics& g, ZorbVexor& plug, const Unit& unit)
{
    SCOPED_TRACE(unit.name);
    const std::vector<int> indices = unitOf(g, plug, unit);
    ASSERT_EQ(indices.size(), unit.rows.size());
    // Texts and frames are brought up to date by rendering, so reading them earlier could give old
    // values.
    g.RenderAll();
    for (std::size_t k = 0; k < indices.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "control " << k + 1);
        const Expected& e = unit.rows[k];
        const IControl& c = *g.GetControl(indices[k]);
        EXPECT_EQ(controlText(c), e.text);
        if (e.frame != 0) {
            const IBitmap* picture = controlImage(c);
            ASSERT_NE(picture, nullptr);
            // A negative frame stands for the last one, so the table need not know how many frames
            // a picture has.
            EXPECT_EQ(controlFrame(c), e.frame > 0 ? e.frame : picture->N);
        }
    }
}

// Gives each mouse-handling control one gesture from the same start state, then checks that
// exactly the intended parameters changed and that the captions followed. Restoring the preset in
// each pass keeps one control's change from affecting the next.
void checkInteractions(IGraphics& g, ZorbVexor& plug, const Unit& unit, int& interactions)
{
    SCOPED_TRACE(unit.name);
    const std::vector<int> indices = unitOf(g, plug, unit);
    ASSERT_EQ(indices.size(), unit.rows.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        IControl& c = *g.GetControl(indices[k]);
        const Expected& e = unit.rows[k];
        // The sync button is left out because interact has no gesture for it and would return an
        // empty description.
        if (!c.HandlesMouse() || is(e, kSync))
            continue;
        // With the limiter on and the phaser unsynced (program 0's), no knob
        // here would be greyed.
        plug.RestorePreset(0);
        plug.SetParameterFromGUI(Tags::kLimiterMode, 1.0);
        g.RenderAll();
        std::vector<std::string> textsBefore;
        for (int idx : indices)
            textsBefore.push_back(controlText(*g.GetControl(idx)));

        // Taken after the restore and the limiter setting, so that neither counts as a change.
        const ParamValues before = paramValues(plug);
        const std::string how = interact(g, c, e);
        SCOPED_TRACE(testing::Message() << "control " << k + 1 << ", " << how);
        ASSERT_FALSE(how.empty());
        ++interactions;
        // The whole list is compared, so a gesture that also moves an unrelated parameter fails.
        // Changing the phaser's sync moves its rate as well, hence the two tags.
        std::vector<int> expected = {e.sets};
        if (e.sets == Tags::kPhaserTempoSync)
            expected = {Tags::kPhaserRate, Tags::kPhaserTempoSync};
        EXPECT_EQ(changedParams(before, paramValues(plug)), expected);
        // An answer left over would be given to a later control's menu or entry and confuse its
        // result.
        EXPECT_EQ(g.GetHeadlessPlatform().pendingAnswers(), 0);

        // Every caption of the tag shows the new value at the next render.
        g.RenderAll();
        for (std::size_t m = 0; m < indices.size(); ++m) {
            const Expected& shower = unit.rows[m];
            // Captions are found by tag, so turning a knob also tests the caption beside it.
            // Readings that are plain texts are not bound to a tag and are not covered here.
            if (isCaption(shower) && shower.param == e.sets) {
                EXPECT_NE(controlText(*g.GetControl(indices[m])), textsBefore[m])
                    << "control " << m + 1 << " still shows the old value";
            }
        }
    }
}

void checkMouseReachesEveryControl(IGraphics& g, ZorbVexor& plug, const Unit& unit)
{
    SCOPED_TRACE(unit.name);
    const std::vector<int> indices = unitOf(g, plug, unit);
    ASSERT_EQ(indices.size(), unit.rows.size());
    for (int idx : indices) {
        const IControl* c = g.GetControl(idx);
        if (!c->HandlesMouse())
            continue;
        const IRECT& r = c->GetRECT();
        // The middle of the control must lead back to the control itself; another one lying over
        // it would be found instead.
        EXPECT_EQ(g.GetMouseControlIdx(r.MW(), r.MH()), idx) << idx;
    }
}

void checkTooltips(IGraphics& g, ZorbVexor& plug, const Unit& unit)
{
    SCOPED_TRACE(unit.name);
    const std::vector<ControlInfo> described = describeControls(g, unitOf(g, plug, unit));
    ASSERT_EQ(described.size(), unit.rows.size());
    for (std::size_t k = 0; k < described.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "control " << k + 1);
        const Expected& e = unit.rows[k];
        const ControlInfo& d = described[k];
        // Bound controls show their parameter's host name and filter menus a sentence of their
        // own. For the rest the string stays empty, so an unexpected tooltip fails.
        std::string expected;
        if (d.param >= 0)
            expected = plug.GetParam(d.param)->GetNameForHost();
        else if (is(e, kFilterMenu))
            expected = std::string("Choose the model for Filter ") + (e.sets == Tags::kFilterMode1 ? "1" : "2") +
                " in the Filter FX unit.";
        EXPECT_EQ(d.tooltip, expected);
    }
}

} // namespace fx
