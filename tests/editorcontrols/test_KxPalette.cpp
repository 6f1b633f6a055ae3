// The palette and the framework's stock colours, against the values the
// editor's pictures were designed with.

#include "UiControls.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kraxwerke;

namespace {

// One table row: the constant under test beside the literal it must equal. The name is printed on
// failure, and the first test also searches it for "OVERLAY", so a row has to be named after its
// constant.
struct Named {
    const char* name;
    IColor color;
    IColor want; // alpha, red, green, blue
};

// Built at compile time, so no static initialiser decides what a file sees.
constexpr IColor kConstantHighlight = COLOR_KX_HIGHLIGHT;
// Compiles only if the header's colour is itself usable in a constant expression; a palette entry
// filled in at run time would break the build here rather than fail a test.
static_assert(kConstantHighlight.A == 100);

} // namespace

TEST(KxPalette, ColoursHaveTheirDesignedValues)
{
    // Adding a colour here also means updating the totals checked after the loop, since each row
    // counts as overlay, opaque or neither.
    const Named palette[] = {
        {"COLOR_KX_CYAN", COLOR_KX_CYAN, {255, 127, 255, 255}},
        {"COLOR_KX_GREEN", COLOR_KX_GREEN, {255, 127, 255, 127}},
        {"COLOR_KX_SPRINGGREEN", COLOR_KX_SPRINGGREEN, {255, 127, 255, 0}},
        {"COLOR_KX_LIME", COLOR_KX_LIME, {255, 0, 255, 0}},
        {"COLOR_KX_WF", COLOR_KX_WF, {255, 160, 255, 255}},
        {"COLOR_KX_YELLOW", COLOR_KX_YELLOW, {255, 255, 255, 0}},
        {"COLOR_KX_ORANGE", COLOR_KX_ORANGE, {255, 255, 127, 0}},
        {"COLOR_KX_RED", COLOR_KX_RED, {255, 255, 0, 0}},
        {"COLOR_KX_DARK_RED", COLOR_KX_DARK_RED, {255, 127, 0, 0}},
        {"COLOR_KX_GRAY", COLOR_KX_GRAY, {255, 127, 127, 127}},
        {"COLOR_KX_DARK_GRAY", COLOR_KX_DARK_GRAY, {255, 63, 63, 63}},
        {"COLOR_KX_WHITE", COLOR_KX_WHITE, {255, 255, 250, 250}},
        {"COLOR_KX_OVERLAY_GREEN", COLOR_KX_OVERLAY_GREEN, {127, 0, 255, 0}},
        {"COLOR_KX_OVERLAY_RED", COLOR_KX_OVERLAY_RED, {127, 255, 0, 0}},
        {"COLOR_KX_OVERLAY_DARK_GRAY", COLOR_KX_OVERLAY_DARK_GRAY, {127, 63, 63, 63}},
        {"COLOR_KX_OVERLAY_BLACK", COLOR_KX_OVERLAY_BLACK, {127, 0, 0, 0}},
        {"COLOR_KX_OVERLAY_WHITE", COLOR_KX_OVERLAY_WHITE, {127, 255, 255, 255}},
        {"COLOR_KX_HIGHLIGHT", COLOR_KX_HIGHLIGHT, {100, 175, 175, 175}},
        {"COLOR_KX_HIGHLIGHT_FRAME", COLOR_KX_HIGHLIGHT_FRAME, {255, 150, 150, 150}},
        {"COLOR_KX_HIGHLIGHT_FRAME_SMOOTH", COLOR_KX_HIGHLIGHT_FRAME_SMOOTH, {255, 125, 125, 125}},
        {"COLOR_KX_NOTE_MODE", COLOR_KX_NOTE_MODE, {255, 255, 255, 255}},
    };
    // The 21 rows split into 5 overlays, 15 opaque colours and COLOR_KX_HIGHLIGHT, whose alpha of
    // 100 puts it in neither count.
    int overlays = 0, opaque = 0;
    for (const Named& c : palette) {
        EXPECT_EQ(c.color, c.want) << c.name;
        // The group is chosen by name and not by alpha, so an overlay whose alpha drifted from 127
        // still lands here and fails.
        if (std::strstr(c.name, "OVERLAY")) {
            EXPECT_EQ(c.color.A, 127) << c.name;
            ++overlays;
        } else if (c.color.A == 255)
            ++opaque;
    }
    EXPECT_EQ(overlays, 5);
    EXPECT_EQ(opaque, 15) << "every colour but the overlays and the highlight is opaque";
    // They differ only in green and blue, 250 against 255, which is easy to merge by mistake.
    EXPECT_NE(COLOR_KX_WHITE, COLOR_KX_NOTE_MODE) << "a warm white and a pure one";
}

TEST(KxPalette, StockColoursAndTheDefaultFont)
{
    // DEFAULT_TEXT_COLOR and the text entry colours are listed with their own literals, so a
    // change to COLOR_BLACK or COLOR_WHITE can't hide a change in them.
    const Named stock[] = {
        {"COLOR_TRANSPARENT", COLOR_TRANSPARENT, {0, 0, 0, 0}},
        {"COLOR_BLACK", COLOR_BLACK, {255, 0, 0, 0}},
        {"COLOR_GRAY", COLOR_GRAY, {255, 127, 127, 127}},
        {"COLOR_WHITE", COLOR_WHITE, {255, 255, 255, 255}},
        {"COLOR_RED", COLOR_RED, {255, 255, 0, 0}},
        {"COLOR_GREEN", COLOR_GREEN, {255, 0, 255, 0}},
        {"COLOR_BLUE", COLOR_BLUE, {255, 0, 0, 255}},
        {"COLOR_YELLOW", COLOR_YELLOW, {255, 255, 255, 0}},
        {"COLOR_ORANGE", COLOR_ORANGE, {255, 255, 127, 0}},
        {"DEFAULT_TEXT_COLOR", DEFAULT_TEXT_COLOR, {255, 0, 0, 0}},
        {"DEFAULT_TEXT_ENTRY_BGCOLOR", DEFAULT_TEXT_ENTRY_BGCOLOR, {255, 255, 255, 255}},
        {"DEFAULT_TEXT_ENTRY_FGCOLOR", DEFAULT_TEXT_ENTRY_FGCOLOR, {255, 0, 0, 0}},
    };
    for (const Named& c : stock)
        EXPECT_EQ(c.color, c.want) << c.name;

    EXPECT_STREQ(UI::Const::KxDefaultFont, "Helvetica");
    // sizeof counts the terminator, so an array gives 10. A pointer would give its own size, 8 on
    // a 64-bit build, and fail.
    EXPECT_EQ(sizeof(UI::Const::KxDefaultFont), sizeof("Helvetica")) << "a character array";
}
