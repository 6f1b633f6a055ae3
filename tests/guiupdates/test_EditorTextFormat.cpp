// The captions' number formats against the C library itself, in the C
// locale and again after the process has switched to decimal commas.

#include "CaptionText.h"
#include "CommaLocale.h"
#include "EditorFixture.h"
#include "ParameterTags.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct FixedFormat {
    const char* printf;
    int width;
    int decimals;
};

// Every number format the captions use.
constexpr FixedFormat kFormats[] = {
    {"%3.1f", 3, 1}, {"%2.1f", 2, 1}, {"%1.0f", 1, 0}, {"%3.3f", 3, 3}, {"%1.1f", 1, 1},
};

constexpr int kValuesPerFormat = 10000;

// Seeded values of every kind a caption may meet: the editor's ranges,
// rounding ties at each precision, tiny and huge magnitudes, negative zero
// and the values that are not finite.
std::vector<double> seededValues(unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 40);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> ties(-200000, 200000);
    const double special[] = {0.0,
                              -0.0,
                              0.05,
                              0.25,
                              2.5,
                              -0.5,
                              0.0005,
                              DBL_MIN,
                              DBL_MAX,
                              -DBL_MAX,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN(),
                              static_cast<double>(INT_MAX) + 0.5,
                              static_cast<double>(INT_MIN) - 0.5,
                              static_cast<double>(INT_MAX) + 1.0,
                              static_cast<double>(INT_MIN) - 1.0,
                              static_cast<double>(INT_MIN)};
    std::vector<double> values(std::begin(special), std::end(special));
    while (values.size() < kValuesPerFormat) {
        switch (kind(rng)) {
        case 0: values.push_back(unit(rng) * 100.0); break;                         // percentages
        case 1: values.push_back(unit(rng) * 80.0); break;                          // decibels
        case 2: values.push_back(unit(rng) * std::pow(10.0, exponent(rng))); break; // any magnitude
        case 3: values.push_back(ties(rng) / 2000.0); break;                        // ties at 3 decimals
        case 4: values.push_back(ties(rng) / 20.0); break;                          // ties at 1 decimal
        default: values.push_back(unit(rng) * 3.0e9); break;                        // around the int range
        }
    }
    return values;
}

std::string peerFixed(const FixedFormat& f, double v)
{
    char buf[CaptionText::kCapacity];
    std::snprintf(buf, sizeof buf, f.printf, v);
    return buf;
}

// "%d" of the value truncated; 0 where no int holds it.
std::string peerInteger(double v)
{
    char buf[32];
    const bool fits = std::isfinite(v) && v > static_cast<double>(INT_MIN) - 1.0 &&
                      v < static_cast<double>(INT_MAX) + 1.0;
    std::snprintf(buf, sizeof buf, "%d", fits ? static_cast<int>(v) : 0);
    return buf;
}

// The expectations made by the C library in the C locale, then the captions
// compared with them under whatever locale is in force.
struct Expectations {
    std::vector<double> values;
    std::vector<std::vector<std::string>> fixed;
    std::vector<std::string> integer;
};

Expectations expectations(unsigned seed)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    Expectations e;
    e.values = seededValues(seed);
    for (const FixedFormat& f : kFormats) {
        std::vector<std::string> texts;
        for (double v : e.values)
            texts.push_back(peerFixed(f, v));
        e.fixed.push_back(std::move(texts));
    }
    for (double v : e.values)
        e.integer.push_back(peerInteger(v));
    std::setlocale(LC_ALL, previous.c_str());
    return e;
}

void expectCaptionsMatch(const Expectations& e, const char* where)
{
    for (std::size_t k = 0; k < std::size(kFormats); ++k) {
        int failures = 0;
        for (std::size_t i = 0; i < e.values.size() && failures < 5; ++i) {
            CaptionText text;
            text.fixed(e.values[i], kFormats[k].width, kFormats[k].decimals);
            if (text.c_str() != e.fixed[k][i]) {
                ++failures;
                ADD_FAILURE() << where << " " << kFormats[k].printf << " of " << e.values[i] << ": \""
                              << text.c_str() << "\", the C library \"" << e.fixed[k][i] << "\"";
            }
        }
    }
    int failures = 0;
    for (std::size_t i = 0; i < e.values.size() && failures < 5; ++i) {
        CaptionText text;
        text.integer(e.values[i]);
        if (text.c_str() != e.integer[i]) {
            ++failures;
            ADD_FAILURE() << where << " %d of " << e.values[i] << ": \"" << text.c_str() << "\", expected \""
                          << e.integer[i] << "\"";
        }
    }
}

TEST(EditorTextFormat, NumbersEqualTheCLibraryInTheCLocale)
{
    const Expectations e = expectations(20261215u);
    ASSERT_EQ(e.values.size(), static_cast<std::size_t>(kValuesPerFormat));
    expectCaptionsMatch(e, "C locale:");
}

TEST(EditorTextFormat, NumbersKeepTheirPointUnderACommaLocale)
{
    const Expectations e = expectations(4711u);
    CommaLocale comma;
    ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;
    expectCaptionsMatch(e, "comma locale:");
}

TEST(EditorTextFormat, TextsJoinAndStopAtTheCapacity)
{
    CaptionText balance;
    balance.fixed(75.0, 3, 1).text("% / ").fixed(25.0, 3, 1).text("%");
    EXPECT_STREQ(balance.c_str(), "75.0% / 25.0%");
    EXPECT_STREQ(CaptionText().integer(-7.9, 4).text(" Hz").c_str(), "  -7 Hz");

    // The largest double with its decimals and a suffix is cut, never
    // written past the buffer.
    CaptionText huge;
    huge.fixed(DBL_MAX, 3, 3).text("dB").fixed(-DBL_MAX, 3, 3);
    EXPECT_EQ(huge.size(), CaptionText::kCapacity - 1);
    EXPECT_EQ(std::string(huge.c_str()).size(), huge.size());
    EXPECT_EQ(std::string(huge.c_str()).substr(0, 20), peerFixed(kFormats[3], DBL_MAX).substr(0, 20));
}

TEST(EditorTextFormat, EditorCaptionsKeepTheirPointUnderACommaLocale)
{
    std::unique_ptr<ZorbVexor> plug = editor::makeEditorPlug();
    editor::startAsTheProgramDoes(*plug);
    CommaLocale comma;
    ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;
    plug->SetParameterFromGUI(Kraxwerke::Synth::kBassAmount, 0.25);
    plug->SetParameterFromGUI(Kraxwerke::Synth::kOscFilterType1, 0.25);
    plug->SetParameterFromGUI(Kraxwerke::Synth::kEnvVelocity, 0.25);
    const auto* bass = dynamic_cast<const ITextControl*>(editor::Access::effectUnitControls(*plug)[7]);
    ASSERT_NE(bass, nullptr);
    EXPECT_EQ(bass->GetText(), "-12.0dB");
    EXPECT_EQ(editor::Access::oscFilterBalanceText(*plug, 0)->GetText(), "75.0% / 25.0%");
    EXPECT_EQ(editor::Access::volumeEnvValueTexts(*plug)[3]->GetText(), "0.250");
}

} // namespace
