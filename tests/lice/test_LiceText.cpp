// Text layout, measuring and quality, with the metric clone of the editor's font.

#include "Canvas.h"
#include "LiceTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace lice;
using LiceTest::filled;

namespace {

const Color kBlack{0, 0, 0, 255};
const Color kWhite{255, 255, 255, 255};
// The two qualities most tests run through: kPlain gives hard edges, while 0 leaves smoothing on.
constexpr int kPlain = kQualityNonAntialiased;
constexpr int kSmooth = 0;

// White text for the tests that draw on black. The family and the remaining fields keep the
// defaults of TextStyle.
TextStyle style(int quality, Align align = Align::Near, int sizePx = 11)
{
    TextStyle s;
    s.sizePx = sizePx;
    s.quality = quality;
    s.align = align;
    s.color = kWhite;
    return s;
}

// Columns and rows that ink reached.
Rect ink(const Surface& s)
{
    // Compares with a black surface of the same size, so it holds just for surfaces that were
    // filled with kBlack before drawing.
    return LiceTest::changes(filled(s.width(), s.height(), kBlack), s).bounds;
}

} // namespace

TEST(LiceFonts, EditorFamiliesResolveToTheMetricClone)
{
    const struct {
        const char* family;
        bool bold;
        const char* file;
    } cases[] = {
        {"Helvetica", false, "LiberationSans-Regular"},
        {"Arial", false, "LiberationSans-Regular"},
        {"Helvetica", true, "LiberationSans-Bold"},
    };
    for (const auto& c : cases) {
        // The match is a file path, so the test looks for the face's name within it and leaves
        // folder and extension open.
        const FontMatch m = resolveFont(c.family, c.bold, false);
        EXPECT_NE(m.file.find(c.file), std::string::npos)
            << c.family << (c.bold ? " bold" : "") << " resolved to \"" << m.file
            << "\"; install fonts-liberation2 for the editor's metrics";
    }
}

TEST(LiceText, MetricsAndWidthsInBothQualities)
{
    const std::string host = "HOST SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 1024 samples";
    for (const int quality : {kPlain, kSmooth}) {
        const FontMetrics m = fontMetrics(style(quality));
        // Ascent 10 and descent 3 make the line height of 13 at the 11 pixel size, the same in
        // both qualities, so switching quality does not move the layout.
        EXPECT_EQ(m.ascent, 10) << quality;
        EXPECT_EQ(m.descent, 3) << quality;
        EXPECT_EQ(m.lineHeight, 13) << quality;
        const Rect name = measureText(style(quality), "Low-Q Noise 1", {0, 0, 77, 20});
        // The measured rectangle counts as 4 pixels wider than the text, hence the - 4 here and
        // below. 73 give or take 1 means a rectangle 76 to 78 wide.
        EXPECT_NEAR(name.width() - 4, 73, 1) << quality;
        const Rect line = measureText(style(quality), host, {0, 0, 480, 20});
        EXPECT_LT(line.width() - 4, 480) << quality;
    }
}

TEST(LiceText, AlignmentPlacesEachLine)
{
    const Rect box{20, 5, 180, 21};
    for (const int quality : {kPlain, kSmooth}) {
        const std::string text = "Saw Bass 12";
        const int width = measureText(style(quality), text, box).width() - 4;
        const struct {
            Align align;
            int left;
        } cases[] = {{Align::Near, box.l}, {Align::Centre, box.l + (box.width() - width) / 2}, {Align::Far, box.r - width}};
        for (const auto& c : cases) {
            // The surface reaches 20 pixels beyond the box on either side, so text that strays out
            // of the box leaves ink there instead of being clipped.
            Surface s = filled(200, 30, kBlack);
            Canvas(s).drawText(style(quality, c.align), text, box);
            const Rect got = ink(s);
            switch (c.align) {
            case Align::Near:
                // A glyph's ink may begin a little after its origin, so up to 2 pixels of space
                // are allowed; the far side has the same allowance.
                EXPECT_GE(got.l, box.l);
                EXPECT_LE(got.l, box.l + 2);
                break;
            case Align::Centre:
                // Compares the midpoints of ink and box, 100 here. One pixel of tolerance covers
                // uneven space around the glyphs and rounding to whole pixels.
                EXPECT_NEAR((got.l + got.r) / 2.0, (box.l + box.r) / 2.0, 1.0) << quality;
                break;
            case Align::Far:
                EXPECT_LE(got.r, box.r);
                EXPECT_GE(got.r, box.r - 2);
                break;
            }
        }
    }
}

TEST(LiceText, LinesStackAndSpillBelowTheirBox)
{
    const Rect box{2, 2, 40, 18};
    Surface a = filled(40, 40, kBlack), b = a;
    Canvas(a).drawText(style(kPlain), "A", box);
    Canvas(b).drawText(style(kPlain), "A\nB", box);
    // Neither A nor B goes below the baseline, so their lowest ink differs by the line height
    // alone. The box ends at 18, and the second line must still be drawn beyond it.
    EXPECT_EQ(ink(b).b - ink(a).b, 13) << "the second baseline lies one line height lower";
    EXPECT_GT(ink(b).b, box.b);
}

TEST(LiceText, InkStaysInsideTheReturnedBounds)
{
    for (const int quality : {kPlain, kSmooth})
        for (const Align align : {Align::Near, Align::Centre, Align::Far}) {
            Surface s = filled(140, 60, kBlack);
            // The text mixes descenders, accented capitals and two lines, which push ink towards
            // the edges of the bounds. The surface is larger than the box, so ink outside it stays
            // visible.
            const Rect bounds = Canvas(s).drawText(style(quality, align), "Wavy Jig 7 qypg\nÄÖÜ |||", {20, 10, 120, 26});
            const Rect got = ink(s);
            // Checked first because uniting an empty rectangle with the bounds gives the bounds,
            // and the next check would pass with nothing drawn.
            EXPECT_FALSE(got.empty());
            // The union equals the bounds exactly when the ink lies within them.
            EXPECT_EQ(got.unite(bounds), bounds) << quality;
            EXPECT_EQ(bounds, measureText(style(quality, align), "Wavy Jig 7 qypg\nÄÖÜ |||", {20, 10, 120, 26}));
        }
}

TEST(LiceText, QualityDecidesOnIntermediateValues)
{
    for (const int quality : {kPlain, kSmooth}) {
        Surface s = filled(120, 20, kBlack);
        Canvas(s).drawText(style(quality), "Low-Q Noise 1", {0, 0, 120, 20});
        int partial = 0, full = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x) {
                const Color c = s.pixel(x, y);
                // White on black leaves three kinds of pixel: untouched, fully covered, and in
                // between. An in-between colour can only come from antialiasing.
                partial += c != kBlack && c != kWhite;
                full += c == kWhite;
            }
        EXPECT_GT(full, 0);
        if (quality == kPlain)
            EXPECT_EQ(partial, 0);
        else
            EXPECT_GT(partial, 0);
    }
}

TEST(LiceText, BrokenUtf8BecomesReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    // Malformed input gives one replacement for each bad byte, so the three bytes of a surrogate
    // give three. A noncharacter is well formed and gives one for its whole sequence: 13 bytes
    // become 4. U+10FFFD passes as it is. In the last case the literal is split because the A
    // would otherwise be read as part of the hex escape.
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"ASCII", "Basic Bass Drum 1", "Basic Bass Drum 1"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a cut after a lead byte", "a\xC3", "a" + r},
        {"a cut inside three bytes", "x\xE2\x82", "x" + r + r},
        {"a lone continuation", "\x80x", r + "x"},
        {"bytes that lead nothing", "\xFF\xFE\xC0\xC1\xF5", r + r + r + r + r},
        {"an overlong form", "\xC0\x80\xE0\x80\x80", r + r + r + r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"the highest code point", "\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD"},
        {"noncharacters, one each", "\xEF\xBF\xBF\xEF\xBF\xBE\xEF\xB7\x90\xF0\x9F\xBF\xBF", r + r + r + r},
        {"a lead byte before ASCII", "\xC3" "A\nb", r + "A\nb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawableUtf8(c.in), c.out) << c.what;
}

// Cairo puts the style's shared scaled font into an error state when handed
// text it refuses; every later text of that style would then draw nothing.
TEST(LiceText, BrokenTextNeitherFailsNorSpoilsItsStyle)
{
    // Uses the same style on each call, so the broken texts and "Hello" share one scaled font.
    // Returns the number of pixels that differ from black.
    const auto inkCount = [](const std::string& text) {
        Surface s = filled(120, 20, kBlack);
        Canvas(s).drawText(style(kPlain, Align::Near, 11), text, {0, 0, 120, 20});
        return LiceTest::changes(filled(120, 20, kBlack), s).count;
    };
    // Taken before any broken text is drawn, and required to be above 0 so that the later
    // comparison cannot pass on two blank results.
    const int hello = inkCount("Hello");
    ASSERT_GT(hello, 0);
    // The cases are a cut sequence, a surrogate, a noncharacter, and a lead byte just before a
    // line break.
    for (const std::string broken : {"a\xC3", "\xED\xA0\x80", "\xEF\xBF\xBF", "\xC3\nZ"}) {
        EXPECT_FALSE(measureText(style(kPlain, Align::Near, 11), broken, {0, 0, 120, 20}).empty());
        EXPECT_GT(inkCount(broken), 0) << "the replacement character is drawn";
        EXPECT_EQ(inkCount("Hello"), hello) << "after drawing a broken text";
    }
}
