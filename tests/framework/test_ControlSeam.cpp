/*
 * Controls, the graphics they are attached to and the plug-in pass values in two directions, and
 * these tests pin down which of them runs the plug-in's change handler. A value from the plug-in
 * reaches a bound control and marks it dirty but is not sent back, while SetDirty(true) pushes a
 * bound control's value into its parameter. The fixture attaches graphics to a test plug-in, whose
 * list of changes shows whether a push took place.
 */
#include "AudioBlockMarker.h"
#include "FrameworkTestPlug.h"
#include "IGraphics.h"

#include <gtest/gtest.h>

namespace {

struct ControlSeam : ::testing::Test {
    ControlSeam()
    {
        graphics = new IGraphics(&plug);
        plug.AttachGraphics(graphics);
        // A range other than 0..1, so that a plain value and its normalised form differ.
        plug.GetParam(120)->InitDouble("Cutoff", 21000.0, 20.0, 21000.0, 21000.0 / 127.0, "Hz", "", 5.0);
    }
    FrameworkTestPlug plug;
    IGraphics* graphics;
};

} // namespace

TEST_F(ControlSeam, AttachedControlsAreOwnedAndIndexed)
{
    EXPECT_EQ(plug.GetGUI(), graphics);
    EXPECT_EQ(graphics->AttachControl(new IControl(&plug)), 0);
    EXPECT_EQ(graphics->AttachControl(new ITextControl(&plug)), 1);
    EXPECT_NE(graphics->GetControl(1), nullptr);
    EXPECT_EQ(graphics->GetControl(2), nullptr);
    EXPECT_EQ(graphics->GetControl(-1), nullptr);
}

TEST_F(ControlSeam, DirtyWithPushFeedsOnlyBoundControls)
{
    auto* unbound = new IControl(&plug);
    auto* bound = new IControl(&plug, 5);
    graphics->AttachControl(unbound);
    graphics->AttachControl(bound);

    // With no parameter bound, the push has nowhere to go, yet the control must still be redrawn.
    unbound->SetDirty(true);
    EXPECT_TRUE(unbound->IsDirty());
    EXPECT_TRUE(plug.changes.empty());

    bound->SetValueFromPlug(0.75);
    EXPECT_TRUE(bound->IsDirty());
    EXPECT_TRUE(plug.changes.empty()) << "a value from the plug-in is not fed back";
    bound->SetClean();
    bound->SetDirty(true);
    EXPECT_EQ(plug.changes, std::vector<int>{5});
    EXPECT_DOUBLE_EQ(plug.GetParam(5)->Value(), 0.75);
}

TEST_F(ControlSeam, PlainValuesAreNormalisedThroughTheParameter)
{
    auto* bound = new IControl(&plug, 120);
    auto* other = new IControl(&plug, 121);
    graphics->AttachControl(bound);
    graphics->AttachControl(other);
    // The false marks 21000 as a plain value; as the parameter's maximum it normalises to 1.0.
    graphics->SetParameterFromPlug(120, 21000.0, false);
    EXPECT_DOUBLE_EQ(bound->GetValue(), 1.0);
    EXPECT_TRUE(bound->IsDirty());
    EXPECT_FALSE(other->IsDirty());
    EXPECT_TRUE(plug.changes.empty());
}

TEST_F(ControlSeam, RestoredPresetRedrawsBoundControls)
{
    auto* bound = new IControl(&plug, 7);
    graphics->AttachControl(bound);
    // Set directly, so the control is not told. The test plug-in's state holds no parameters, so
    // 0.4 can reach the control only through the refresh after the restore.
    plug.GetParam(7)->Set(0.4);
    ByteChunk chunk = chunkHolding(1);
    ASSERT_TRUE(plug.MakePresetFromChunk("p", &chunk));
    ASSERT_TRUE(plug.RestorePreset(0));
    EXPECT_DOUBLE_EQ(bound->GetValue(), 0.4);
    EXPECT_TRUE(bound->IsDirty());
}

TEST_F(ControlSeam, TextAndFlags)
{
    auto* text = new ITextControl(&plug);
    graphics->AttachControl(text);
    text->SetTextFromPlug("200 %");
    EXPECT_EQ(text->GetText(), "200 %");
    EXPECT_TRUE(text->IsDirty());
    text->GrayOut(true);
    text->Hide(true);
    EXPECT_TRUE(text->IsGrayed());
    EXPECT_TRUE(text->IsHidden());
}

TEST_F(ControlSeam, TickRunsTheTimerHookOnce)
{
    graphics->tick();
    EXPECT_EQ(plug.ticks, 1);
}

TEST_F(ControlSeam, BlocksMayMarkUnboundControlsDirty)
{
    auto* unbound = new IControl(&plug);
    graphics->AttachControl(unbound);
    // Stays in force until the test ends, so SetDirty runs as if inside an audio block.
    AudioBlockMarker insideBlock;
    EXPECT_TRUE(AudioBlockMarker::isInsideBlock());
    unbound->SetDirty(true);
    EXPECT_TRUE(unbound->IsDirty());
}

// A knob greyed by a program change must look greyed at the next tick, and
// greying must not feed the knob's old value back into its parameter.
TEST_F(ControlSeam, GreyingMarksABoundControlWithoutAPush)
{
    auto* bound = new IControl(&plug, 5);
    graphics->AttachControl(bound);
    plug.GetParam(5)->Set(0.25);
    // The control shows another value than its parameter holds.
    bound->SetValueFromPlug(0.75);
    bound->SetClean();

    // Greying and ungreying both change the look, so both must mark the control. A push would
    // leave 0.75 in the parameter instead of 0.25.
    for (bool gray : {true, false}) {
        bound->GrayOut(gray);
        EXPECT_TRUE(bound->TakeDirty());
        EXPECT_TRUE(plug.changes.empty());
        EXPECT_DOUBLE_EQ(plug.GetParam(5)->Value(), 0.25);
    }
}
