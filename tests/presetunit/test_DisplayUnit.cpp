/*
 * Checks the strip of a background picture, two text lines and a reset button along the bottom of
 * the editor. The fixture works on an editor shared through static accessors, so the set-up stops
 * the stream and clears the peak first. Tests then change the plug-in's state, call tick() to
 * carry it into the text controls, and read the text back. Control positions are compared with
 * rectangles built from the loaded pictures.
 */
#include "EditorRig.h"
#include "PlugRun.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using Access = ZorbVexorTestAccess;

namespace {

class DisplayUnit : public editor::EditorSuite {
protected:
    void SetUp() override
    {
        // A peak or running stream left by an earlier test would otherwise show in the level text.
        plug().OnActivate(false);
        plug().ResetMaxLevels();
        EditorSuite::SetUp();
    }

    static IGraphics& graphics() { return g(); }
    static ITextControl& hostText() { return *Access::hostInfoText(plug()); }
    static ITextControl& levelText() { return *Access::maxLevelText(plug()); }
    // The strip's controls in attach order: picture, host text, level text,
    // reset button.
    static IControl* strip(int k) { return g().GetControl(presetunit::indexOf(g(), &hostText()) - 1 + k); }
};

std::string levelTextOf(double level)
{
    char text[64];
    // The decibel value passes through float, so the digits carry single-precision rounding. A
    // level of 0.5 gives " -6.021 dB", padded to seven characters. The level must be above zero,
    // as log10(0) is minus infinity.
    std::snprintf(text, sizeof(text), "MAXIMUM AUDIO LEVEL: %7.3f dB",
                  static_cast<double>(static_cast<float>(20.0 * std::log10(level))));
    return text;
}

} // namespace

TEST_F(DisplayUnit, FourControlsCentredOnTheEditor)
{
    const IBitmap info = loadEditorImage(graphics(), 2013);
    const IBitmap reset = loadEditorImage(graphics(), 1030);
    // With a picture 860 wide, X is 630 - 430 = 200. A button 48 wide puts the level text at 200 +
    // 536 + 48 + 25 = 809.
    const int X = 630 - info.W / 2;
    const int Wr = reset.W;
    const IRECT measured[] = {
        IRECT(X, 746, X + info.W, 746 + info.FrameHeight()),
        IRECT(X + 15, 761, X + 495, 777),
        IRECT(X + 536 + Wr + 25, 761, X + 536 + Wr + 245, 777),
        IRECT(X + 536, 758, X + 536 + Wr, 758 + reset.FrameHeight()),
    };
    const bool literalSizes = info.W == 860 && Wr == 48;
    EXPECT_TRUE(literalSizes) << "the generated pictures changed size";
    const IRECT literal[] = {IRECT(200, 746, 1060, 786), IRECT(215, 761, 695, 777), IRECT(809, 761, 1029, 777),
                             IRECT(736, 758, 784, 778)};

    // The first cast also accepts derived classes, so the second rules out a switch.
    EXPECT_TRUE(dynamic_cast<IBitmapControl*>(strip(0)) && !dynamic_cast<ISwitchControl*>(strip(0)));
    EXPECT_TRUE(dynamic_cast<IKxHostInfoText*>(strip(1)));
    EXPECT_TRUE(dynamic_cast<IKxMaxLevelText*>(strip(2)));
    EXPECT_TRUE(dynamic_cast<IKxResetButton*>(strip(3)));
    EXPECT_EQ(strip(3)->GetTooltip(), "Reset the recorded peak signal levels.");
    const std::vector<int>& list = Access::plugTabControls(plug());
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(strip(k)->GetRECT(), measured[k]);
        if (literalSizes) {
            EXPECT_EQ(strip(k)->GetRECT(), literal[k]);
        }
        EXPECT_NE(std::find(list.begin(), list.end(), presetunit::indexOf(g(), strip(k))), list.end());
    }
}

TEST_F(DisplayUnit, HostTextAfterTheShellsStartOrder)
{
    plug().SetBlockSize(256);
    plug().SetSampleRate(48000);
    plug().Reset();
    graphics().tick();
    EXPECT_EQ(hostText().GetText(), "HOST SAMPLE RATE: 48000.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 256 samples");
}

TEST_F(DisplayUnit, LevelTextShowsThePeakAndItsReset)
{
    Access::start(plug(), 44100.0, 256);
    PlugRun run(plug(), 256);
    run.noteOn(36);
    run.seconds(0.3);
    graphics().tick();
    const double level = plug().GetMaxSampleValue();
    ASSERT_GT(level, 0.0);
    EXPECT_EQ(levelText().GetText(), levelTextOf(level));

    // With the stream stopped no block follows the reset, and the text waits
    // for nothing else to be redrawn.
    plug().OnActivate(false);
    // This tick uses up the last level change, so a later redraw can come only from the reset.
    graphics().tick();
    ASSERT_FALSE(levelText().IsDirty());
    presetunit::click(g(), *strip(3), IMouseMod(true));
    EXPECT_EQ(plug().GetMaxSampleValue(), 0.0);
    graphics().tick();
    EXPECT_EQ(levelText().GetText(), "MAXIMUM AUDIO LEVEL: -oo dB");
    // The new text is shorter than the old one; pixels left over from the old would differ from a
    // fresh drawing.
    EXPECT_TRUE(presetunit::areaAsDrawnFromScratch(g(), levelText().GetDrawBounds().Union(levelText().GetRECT())));
}

TEST_F(DisplayUnit, WidestTextsFitTheirBoxes)
{
    const struct {
        ITextControl& control;
        const char* text;
    } cases[] = {
        {hostText(), "HOST SAMPLE RATE: 192000.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 8192 samples"},
        {levelText(), "MAXIMUM AUDIO LEVEL:  10.000 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IRECT box = c.control.GetRECT();
        const IRECT drawn = graphics().MeasureIText(c.control.GetIText(), c.text, box);
        // The measure pads the ink by a pixel or two on each side.
        EXPECT_LE(drawn.W(), box.W()) << drawn.L << ".." << drawn.R;
        // Width alone would pass a text shifted past the right edge.
        EXPECT_LE(drawn.R, box.R);
    }
}
