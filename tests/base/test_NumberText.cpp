/*
 * Checks number formatting and parsing against fixed tables and against the C library, and that a
 * comma locale changes neither. The tables are run twice through the same helper, once under the
 * locale the process has and once with the comma locale in force. The comparison with the C
 * library formats seeded random values both ways and parses the texts back.
 */
#include "CommaLocale.h"
#include "KxRandom.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace NT = Kraxwerke::NumberText;

namespace {

std::string g(double v, int precision = 6)
{
    char buf[64];
    NT::formatG(buf, sizeof buf, v, precision);
    return buf;
}

std::string f(double v, int decimals)
{
    char buf[512];
    NT::formatFixed(buf, sizeof buf, v, decimals);
    return buf;
}

struct FormatCase {
    double value;
    char kind; // 'g' or 'f'
    int precision;
    const char* expected;
};

const FormatCase kFormatCases[] = {
    {0.7079457843841379, 'g', 6, "0.707946"},
    {21000.0, 'g', 6, "21000"},
    {1e-5, 'g', 6, "1e-05"},
    {123456789.0, 'g', 6, "1.23457e+08"},
    {0.5, 'f', 10, "0.5000000000"},
    {0.5, 'f', 3, "0.500"},
    {-0.0, 'g', 6, "-0"},
};

struct ParseCase {
    const char* text;
    double expected;
    int used; // characters consumed
};

const ParseCase kParseCases[] = {
    {" 0.5;", 0.5, 4}, {"1e3x", 1000.0, 3}, {"+2.5", 2.5, 4}, {"abc", 0.0, 0},
    {"", 0.0, 0},      {"-inf", -INFINITY, 4}, {"infinity", INFINITY, 8}, {"-1.25E-2", -0.0125, 8},
};

void checkTables()
{
    for (const auto& c : kFormatCases) {
        const std::string got = c.kind == 'g' ? g(c.value, c.precision) : f(c.value, c.precision);
        EXPECT_EQ(got, c.expected) << c.value;
    }
    for (const auto& c : kParseCases) {
        const char* end = nullptr;
        const double v = NT::parse(c.text, &end);
        EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
        // Leading blanks count as consumed, so " 0.5;" uses 4 characters; text that is no number
        // uses 0.
        EXPECT_EQ(end - c.text, c.used) << '"' << c.text << '"';
    }
    // NaN equals nothing, itself included, so it cannot sit in the table.
    EXPECT_TRUE(std::isnan(NT::parse("nan")));
}

} // namespace

TEST(NumberText, Tables) { checkTables(); }

TEST(NumberText, TruncatesLikeSnprintf)
{
    char buf[8];
    std::memset(buf, 'X', sizeof buf);
    // Size 4 leaves room for "123" and the terminator; the return value is the full length of 6,
    // as with snprintf.
    const int n = NT::formatG(buf, 4, 123456.0);
    EXPECT_EQ(n, 6);
    EXPECT_STREQ(buf, "123");
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(buf[i], 'X') << "wrote past the buffer at " << i;
    // "2.50" would take 4 characters; with size 0 nothing is written, so the null buffer is
    // allowed.
    EXPECT_EQ(NT::formatFixed(nullptr, 0, 2.5, 2), 4);
}

TEST(NumberText, MatchesCLibraryInCLocale)
{
    Kraxwerke::KxRandom r(4242);
    char ours[512], theirs[512];
    for (int i = 0; i < 10000; ++i) {
        const double mantissa = static_cast<double>(r.next()) / Kraxwerke::KxRandom::kMax - 0.5;
        const int exponent = r.next() % 40 - 20;
        const double v = mantissa * std::pow(10.0, exponent);

        NT::formatG(ours, sizeof ours, v);
        std::snprintf(theirs, sizeof theirs, "%g", v);
        ASSERT_STREQ(ours, theirs);
        NT::formatFixed(ours, sizeof ours, v, 10);
        std::snprintf(theirs, sizeof theirs, "%.10f", v);
        ASSERT_STREQ(ours, theirs);
        NT::formatFixed(ours, sizeof ours, v, 3);
        std::snprintf(theirs, sizeof theirs, "%.3f", v);
        ASSERT_STREQ(ours, theirs);

        // 17 significant digits identify a double; the shorter text further down usually stands
        // for a slightly different value, which both parsers must round alike.
        std::snprintf(theirs, sizeof theirs, "%.17g", v);
        ASSERT_EQ(NT::parse(theirs), std::strtod(theirs, nullptr)) << theirs;
        std::snprintf(theirs, sizeof theirs, "%g", v);
        ASSERT_EQ(NT::parse(theirs), std::strtod(theirs, nullptr)) << theirs;
    }
}

TEST(NumberText, IgnoresProcessLocale)
{
    CommaLocale comma;
    // Without a comma locale in force the tables would pass and prove nothing.
    ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;
    checkTables();
}
