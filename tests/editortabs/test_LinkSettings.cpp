/*
 * Checks the link captions and addresses without building an editor: each caption must lay out on
 * one line within its box, and the address check must work both at compile time and at run time.
 */
#include "IGraphicsStructs.h"
#include "Text.h"
#include "UiControls.h"
#include "WebAddress.h"
#include "ZorbVexorLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each caption stands in a box as wide as its 80-pixel link icon.
constexpr int kCaptionBoxWidth = 80;

// Returns the width of the text's single line, or -1 when layout gives no line or several, which
// the caller's greater-than-zero check turns into a failure.
int advanceInLabelStyle(const char* text)
{
    const IText label(11, COLOR_WHITE, Kraxwerke::UI::Const::KxDefaultFont, IText::kStyleNormal, IText::kAlignCenter, 0,
                      IText::kQualityNonAntiAliased);
    const auto lines = lice::layoutText(label.toLice(), text, {0, 0, kCaptionBoxWidth, 16});
    return lines.size() == 1 ? lines.front().width : -1;
}

} // namespace

TEST(LinkSettings, CaptionsFitTheirBoxesInTheLabelStyle)
{
    for (const char* caption : {ZorbVexorLinks::kSiteCaption, ZorbVexorLinks::kCommunityCaption}) {
        const int advance = advanceInLabelStyle(caption);
        EXPECT_GT(advance, 0) << caption;
        EXPECT_LE(advance, kCaptionBoxWidth) << caption;
    }
}

TEST(LinkSettings, BuildCheckAcceptsOnlyWebAddresses)
{
    static_assert(OsWeb::isWebAddress(ZorbVexorLinks::kSiteAddress));
    static_assert(OsWeb::isWebAddress(ZorbVexorLinks::kCommunityAddress));
    static_assert(!OsWeb::isWebAddress("ftp://x"));

    for (const char* address : {"https://zv.example/", "http://zv.example/a b;c"})
        EXPECT_TRUE(OsWeb::isWebAddress(address)) << address;
    // The scheme must be complete, lower case and at the very start. Tab, newline and 0x7f are
    // refused, while the space and semicolon above pass.
    for (const char* address :
         {"ftp://x", "https//x", "", "https:/x", "https://zv.example/\tx", "https://zv.example/\nx",
          "https://zv.example/\x7f", "HTTPS://zv.example/", " https://zv.example/"})
        EXPECT_FALSE(OsWeb::isWebAddress(address)) << address;
    // A NUL inside the address is a control character too.
    EXPECT_FALSE(OsWeb::isWebAddress(std::string("https://zv.example/\0x", 21)));
}
