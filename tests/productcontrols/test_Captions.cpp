// Value captions in the product's formats.

#include "CommaLocale.h"
#include "ParameterTags.h"
#include "ProductControlsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace pc;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A 0..1 parameter of step 0.001.
constexpr int kTag = Kraxwerke::Synth::kOscVolume1;

// The test helpers cast kind to eKxCaption and pass value straight to textFor. The text is
// compared exactly, so its leading spaces count: " 2.0Hz" is 2.0 padded to four places.
struct Row {
    int kind;
    double scale, offset;
    const char* unit;
    double value;
    const char* text;
};

// Covers the ends as well as the middle of the kinds. For 1.259, 20 * log10(1.259) is about
// 2.0005, hence "2.0dB". NaN takes the text of the bottom end in kinds 0 and 7.
const Row kRows[] = {
    {0, 1, 0, "", 0.0, "-oodB"},     {0, 1, 0, "", 1.0, "0.0dB"},         {0, 1, 0, "", 0.5, "-6.0dB"},
    {0, 1, 0, "", 1.259, "2.0dB"},   {0, 1, 0, "", kNaN, "-oodB"},        {1, 1, 0, "", 0.5, "50.0%"},
    {1, 1, 0, "", 0.001, "0.1%"},    {2, 1, 0, "", 0.5, "0.000"},         {2, 1, 0, "", 0.0, "-12.000"},
    {3, 1, 0, "", 0.0, "-1.000"},    {4, 1, 0, "", 0.75, "0.250"},        {5, 5, 0, "s", 0.2, "1.000s"},
    {6, 20, 0, "Hz", 0.1, " 2.0Hz"}, {6, 4000, 0, "Hz", 0.5, "2000.0Hz"}, {7, 1, 0, "", 0.0, "off"},
    {7, 1, 0, "", 0.5, "1.0x"},      {7, 1, 0, "", 1.0, "16.0x"},         {7, 1, 0, "", kNaN, "off"},
};

// The C library's output for a kind, in the locale in effect.
std::string peer(int kind, double v, double scale, double offset, const char* unit)
{
    char text[128];
    switch (kind) {
    case 0:
        // Negated so that NaN, which fails each comparison, returns here along with zero and
        // negative values and log10 never gets them.
        if (!(v > 0.0))
            return "-oodB";
        std::snprintf(text, sizeof(text), "%3.1fdB", 20.0 * std::log10(v));
        break;
    case 1:
        std::snprintf(text, sizeof(text), "%3.1f%%", v * 100.0);
        break;
    case 2:
        std::snprintf(text, sizeof(text), "%4.3f", v * 24.0 - 12.0);
        break;
    case 3:
        std::snprintf(text, sizeof(text), "%4.3f", v * 2.0 - 1.0);
        break;
    case 4:
        std::snprintf(text, sizeof(text), "%4.3f", v - 0.5);
        break;
    case 5:
        std::snprintf(text, sizeof(text), "%4.3f%s", v * scale + offset, unit);
        break;
    // Kind 6 comes here. So would a kind without a case of its own, such as 7, which is why the
    // comparison below leaves that one out.
    default:
        std::snprintf(text, sizeof(text), "%4.1f%s", v * scale + offset, unit);
        break;
    }
    return text;
}

} // namespace

class KxCaption : public PlugSuite {
protected:
    static IKxCaptionControl* caption(int kind, double scale = 1.0, double offset = 0.0, const char* unit = "")
    {
        return attach(new IKxCaptionControl(&plug(), {700, 600, 780, 614}, kTag, &kStyle, static_cast<eKxCaption>(kind),
                                            unit, scale, offset));
    }
    // Shared by the plain test and the comma locale test, so both hold the captions to the same
    // texts.
    static void checkTable()
    {
        for (const Row& row : kRows)
            EXPECT_EQ(caption(row.kind, row.scale, row.offset, row.unit)->textFor(row.value), row.text)
                << "kind " << row.kind << " value " << row.value;
    }
    static inline const IText kStyle{11, COLOR_WHITE, "Arial"};
};

TEST_F(KxCaption, TheKindsFormatTheValue)
{
    checkTable();
}

TEST_F(KxCaption, DrawShowsTheParametersValueWithoutItsLabel)
{
    plug().SetParameterFromGUI(kTag, 0.25);
    IKxCaptionControl* percent = caption(1);
    // Kind 9 stands for a number outside the table; 0.25 is then shown with three decimals.
    IKxCaptionControl* other = caption(9);
    g().tick();
    EXPECT_EQ(percent->GetText(), "25.0%");
    EXPECT_EQ(other->GetText(), "0.250");
}

TEST_F(KxCaption, AgreesWithTheCLibrary)
{
    std::mt19937_64 rng(20261215);
    // Reaches beyond 0..1 on both sides. About one draw in six is negative, which for kind 0 must
    // give "-oodB".
    std::uniform_real_distribution<double> value(-0.25, 1.25);
    const struct {
        int kind;
        double scale;
        const char* unit;
    } kinds[] = {{0, 1, ""}, {1, 1, ""}, {2, 1, ""}, {3, 1, ""}, {4, 1, ""}, {5, 5, "s"}, {6, 4000, "Hz"}};
    for (const auto& k : kinds) {
        IKxCaptionControl* c = caption(k.kind, k.scale, 0.0, k.unit);
        int mismatches = 0;
        for (int i = 0; i < 10000; ++i) {
            // Small values around zero too, where "-0.000" appears.
            const double v = i % 10 == 0 ? value(rng) * 1e-4 : value(rng);
            const std::string expected = peer(k.kind, v, k.scale, 0.0, k.unit);
            // The counter rises on each mismatch, but only the first three are printed, so a
            // broken format does not flood the log with 10000 lines. The check after the loop
            // reports the total.
            if (c->textFor(v) != expected && ++mismatches <= 3)
                ADD_FAILURE() << "kind " << k.kind << " value " << v << ": " << c->textFor(v) << " vs " << expected;
        }
        EXPECT_EQ(mismatches, 0) << "kind " << k.kind;
    }
}

TEST_F(KxCaption, CommaLocaleChangesNothing)
{
    CommaLocale locale;
    // Stops here if the locale did not take effect, since the table would then pass without
    // testing the decimal point.
    ASSERT_TRUE(locale.ok) << CommaLocale::kNotInEffect;
    checkTable();
}

TEST_F(KxCaption, AClickEntersTheParametersOwnValue)
{
    plug().SetParameterFromGUI(kTag, 0.8);
    IKxCaptionControl* c = caption(1);
    g().tick();
    // The answer is scripted before the click because the click itself opens the entry.
    platform().enterText("0.25");
    click(g(), 740, 605);
    const auto entries = platform().calls(HeadlessPlatform::CallKind::TextEntry);
    ASSERT_EQ(entries.size(), 1u);
    // The entry starts with the parameter's own 0.800, not with the caption's "80.0%".
    EXPECT_EQ(entries[0].text, "0.800");
    g().tick();
    EXPECT_EQ(param(kTag), 0.25);
    g().tick();
    EXPECT_EQ(c->GetText(), "25.0%");
    // A right click and the second press of a double click open it too.
    for (const bool right : {true, false}) {
        // Clears the log so that the count of one below covers this round alone; the cancelled
        // entry must leave the 0.25 entered above.
        platform().clearLog();
        platform().cancelTextEntry();
        if (right) {
            click(g(), 740, 605, kRight);
        } else {
            g().OnMouseDblClick(740, 605, kLeft);
            g().OnMouseUp(740, 605, kLeft);
        }
        g().tick();
        EXPECT_EQ(platform().calls(HeadlessPlatform::CallKind::TextEntry).size(), 1u) << right;
    }
    EXPECT_EQ(param(kTag), 0.25);
}
