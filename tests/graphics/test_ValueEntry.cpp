/*
 * Checks typed value entry on the demo editor's caption and the tooltips of its controls. A click
 * opens an entry showing the parameter's current text; the scripted answer arrives at the next
 * tick, is read as a number, limited to the parameter's range and pushed to the plug-in, while
 * unusable input changes nothing. Tooltips follow the mouse, and the platform log shows when they
 * appear and disappear.
 */
#include "GraphicsTestUtil.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = HeadlessPlatform::CallKind;
const IMouseMod kLeft(true);

} // namespace

TEST(ValueEntry, CaptionEntryReadsANumberOrChangesNothing)
{
    gfx::DemoFixture f;
    ICaptionControl* caption = f.editor.caption;
    IParam* cutoff = f.plug.GetParam(demo::kCutoff);
    const IRECT r = caption->GetRECT();

    struct Row {
        const char* typed; // null: cancel
        std::optional<double> hz; // nothing: unchanged
    };
    // The range is 20 to 20000 Hz, so 1e9 becomes 20000. "5 Hz" is read as 5 and then raised to
    // 20, and leading spaces are skipped. NaN and the infinities are refused and not limited, and
    // an empty text must not count as 0.
    const std::vector<Row> rows = {
        {"2000", 2000.0}, {"1e9", 20000.0}, {"abc", std::nullopt}, {"", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {nullptr, std::nullopt},
        {"5 Hz", 20.0}, {"  700", 700.0},
    };
    for (const Row& row : rows) {
        // Start each row from 1000 Hz.
        f.plug.SetParameterFromGUI(demo::kCutoff, cutoff->GetNormalized(1000.0));
        // The control gets the same value as the parameter, since the entry's start text is
        // checked below. The changes and the log are cleared after this, so the counts cover only
        // what the row itself does.
        f.g.SetParameterFromPlug(demo::kCutoff, cutoff->GetNormalized(), true);
        f.plug.changes.clear();
        f.platform.clearLog();
        if (row.typed)
            f.platform.enterText(row.typed);
        else
            f.platform.cancelTextEntry();

        f.click(r.L + 3, r.T + 3);
        const auto entries = f.platform.calls(Kind::TextEntry);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].text, "1000.00") << "the display text without the label";
        EXPECT_EQ(entries[0].rect, r);
        // The answer is delivered here and not in the click, so the checks on the changes must
        // come after this tick.
        f.g.tick();

        const std::string name = row.typed ? row.typed : "(cancel)";
        if (row.hz) {
            ASSERT_EQ(f.plug.changes.size(), 1u) << name;
            EXPECT_EQ(f.plug.changes[0].paramIdx, demo::kCutoff);
            EXPECT_DOUBLE_EQ(f.plug.changes[0].normalized, cutoff->GetNormalized(*row.hz)) << name;
            EXPECT_DOUBLE_EQ(caption->GetValue(), cutoff->GetNormalized(*row.hz)) << name;
        } else {
            EXPECT_TRUE(f.plug.changes.empty()) << name;
            EXPECT_DOUBLE_EQ(cutoff->Value(), 1000.0) << name;
        }
        EXPECT_FALSE(f.g.TextEntryOpen());
    }
    EXPECT_TRUE(f.platform.unscripted().empty());
}

TEST(ValueEntry, RightClickAndDoubleClickOpenTheEntryTooAndANewEntryReplacesTheOld)
{
    gfx::DemoFixture f;
    const IRECT r = f.editor.caption->GetRECT();
    f.g.OnMouseDown(r.L + 3, r.T + 3, IMouseMod(false, true));
    f.g.OnMouseUp(r.L + 3, r.T + 3, IMouseMod(false, true));
    f.g.OnMouseDblClick(r.L + 3, r.T + 3, kLeft);
    f.g.OnMouseUp(r.L + 3, r.T + 3, kLeft);
    // The right click and the double click open one entry each. The second closes the first, which
    // gives two openings but a single end.
    EXPECT_EQ(f.platform.calls(Kind::TextEntry).size(), 2u);
    EXPECT_EQ(f.platform.calls(Kind::TextEntryEnd).size(), 1u) << "the first entry was closed";

    // Hiding the control closes its entry; a late answer changes nothing.
    f.editor.caption->Hide(true);
    EXPECT_FALSE(f.g.TextEntryOpen());
    // No entry is open any more, so this text has no control to go to and must be dropped.
    f.g.CommitTextEntry("3000");
    EXPECT_TRUE(f.plug.changes.empty());
}

TEST(GraphicsTooltips, ParameterNamesReplaceBuilderTextsOfBoundControls)
{
    gfx::DemoFixture f;
    EXPECT_EQ(f.editor.knob->GetTooltip(), "Drive: drag up or down");
    EXPECT_EQ(f.editor.greyed->GetTooltip(), "Greyed: takes no mouse");
    f.g.AssignParamNameToolTips();
    // The parameter's name replaces the whole text, including the hint after the colon.
    EXPECT_EQ(f.editor.knob->GetTooltip(), "Drive");
    EXPECT_EQ(f.editor.caption->GetTooltip(), "Cutoff");
    EXPECT_EQ(f.editor.fader->GetTooltip(), "Level");
    EXPECT_EQ(f.editor.greyed->GetTooltip(), "Greyed: takes no mouse") << "unbound: kept";
    EXPECT_EQ(f.editor.knobText->GetTooltip(), "The knob's name");
}

TEST(GraphicsTooltips, HoverShowsLeavingHides)
{
    gfx::DemoFixture f;
    f.g.EnableTooltips(true);
    EXPECT_TRUE(f.g.HandlesMouseOver());
    const IRECT knob = f.editor.knob->GetRECT();
    f.g.OnMouseOver(knob.L + 5, knob.T + 5, IMouseMod());
    // Moving within the same control must not show the tooltip again, so this call leaves no entry
    // in the list below.
    f.g.OnMouseOver(knob.L + 6, knob.T + 5, IMouseMod());
    f.g.OnMouseOver(5, 5, IMouseMod()); // over the background only
    f.g.OnMouseOver(knob.L + 5, knob.T + 5, IMouseMod());
    f.g.OnMouseOut();

    std::vector<std::string> seen;
    for (const auto& call : f.platform.log())
        if (call.kind == HeadlessPlatform::CallKind::TooltipShow)
            seen.push_back("show " + call.text);
        else if (call.kind == HeadlessPlatform::CallKind::TooltipHide)
            seen.push_back("hide");
    EXPECT_EQ(seen, (std::vector<std::string>{"show Drive: drag up or down", "hide", "show Drive: drag up or down",
                                              "hide"}));
    EXPECT_EQ(f.platform.calls(HeadlessPlatform::CallKind::TooltipShow)[0].rect, knob);
}

TEST(GraphicsTooltips, TooltipRewrittenWhileDrawingIsShownAfterTheNextTick)
{
    gfx::DemoFixture f;
    f.g.EnableTooltips(true);
    demo::DemoMenu* menu = f.editor.menu;
    const IRECT r = menu->GetRECT();
    f.g.OnMouseOver(r.L + 5, r.T + 5, IMouseMod());
    const std::string first = menu->GetTooltip();
    // Marks the menu for drawing, so the next tick draws it and changes its tooltip although the
    // mouse hasn't moved. The platform must then get the new text, or the old one would stay on
    // screen.
    menu->SetDirty(false);
    f.g.tick();
    const std::string second = menu->GetTooltip();
    ASSERT_NE(first, second) << "the menu writes a new text at every draw";
    const auto shown = f.platform.calls(HeadlessPlatform::CallKind::TooltipShow);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, first);
    EXPECT_EQ(shown[1].text, second);
    // Nothing is marked for drawing now, so the menu keeps its text and no third tooltip may be
    // shown.
    f.g.tick();
    EXPECT_EQ(f.platform.calls(HeadlessPlatform::CallKind::TooltipShow).size(), 2u) << "not drawn, not changed";
}
