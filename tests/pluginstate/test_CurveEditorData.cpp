// The points of the curve editor and their cubic reading.

#include "IKxDistortionCurveEditor.h"

#include <gtest/gtest.h>

#include <limits>

using Kraxwerke::IKxDistortionCurveEditor;

TEST(CurveEditorData, StartsAsTheNegatedStraightLine)
{
    for (const int entries : {128, 120}) {
        const IKxDistortionCurveEditor editor(nullptr, entries);
        ASSERT_EQ(editor.getEntryCount(), entries);
        EXPECT_EQ(editor.getPoint(0), 1.0);
        EXPECT_EQ(editor.getPoint(entries / 2), 0.0);
        // The step is 2 / entries, so the line stops one step short of -1: with 128 entries the
        // last point is 1 - 254/128 = -0.984375.
        EXPECT_EQ(editor.getPoint(entries - 1), 1.0 - 2.0 * (entries - 1) / entries);
        EXPECT_EQ(editor.getFocus(), 0);
        EXPECT_FALSE(editor.isChanged());
    }
}

TEST(CurveEditorData, CubicReading)
{
    IKxDistortionCurveEditor editor(nullptr, 128);
    const double first = editor.getPoint(0);
    const double last = editor.getPoint(127);
    // Position 10.25 lies between points 10 (0.84375) and 11, one step of -0.015625 apart: 0.84375
    // - 0.34375 * 0.015625 = 0.83837890625. Halfway the cubic meets the line again. Positions past
    // either end take the end point, and NaN takes the first one.
    const struct {
        double x, expected;
    } rows[] = {
        // A quarter cell on a line is 0.34375 of the step, not 0.25.
        {10.25 / 128, 0.83837890625},
        {10.5 / 128, 1.0 - 2.0 * 10.5 / 128},
        {10.0 / 128, editor.getPoint(10)},
        {1.0, last},
        {0.0, first},
        {-0.5, first},
        {1.5, last},
        {std::numeric_limits<double>::quiet_NaN(), first},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(editor.getCurveValue(row.x), row.expected) << row.x;

    editor.setCurveValue(0, -3.0);
    EXPECT_EQ(editor.getPoint(0), -3.0) << "stored as given";
    EXPECT_EQ(editor.getCurveValue(0.0), -1.0) << "read limited";
    // Position 5/128 falls exactly on point 5, so no neighbour mixes in and the stored 3.0 comes
    // back limited to 1.0.
    editor.setCurveValue(5, 3.0);
    EXPECT_EQ(editor.getCurveValue(5.0 / 128), 1.0);
}

TEST(CurveEditorData, PointsOutsideTheEntriesAreIgnored)
{
    IKxDistortionCurveEditor editor(nullptr, 128);
    // 128 is one past the last index. The loop below reads every point, so a write that strayed
    // into a neighbour would show too.
    editor.setCurveValue(128, 0.25);
    editor.setCurveValue(-1, 0.25);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(editor.getPoint(i), 1.0 - 2.0 * i / 128) << i;
}

TEST(CurveEditorData, ChangedFlagIsTakenOnce)
{
    IKxDistortionCurveEditor editor(nullptr, 120);
    EXPECT_FALSE(editor.takeChanged());
    editor.markChanged();
    // isChanged() only looks. takeChanged() also clears the flag, which is why its second call
    // returns false.
    EXPECT_TRUE(editor.isChanged());
    EXPECT_TRUE(editor.takeChanged());
    EXPECT_FALSE(editor.takeChanged());
    editor.setFocus(1);
    EXPECT_EQ(editor.getFocus(), 1);
}
