/*
 * Checks the conversions between a filter type, its selector value from 0 to 1 and its names, and
 * the search for the parameter that resonance controls. Type t has the selector t / 13, and the
 * tests go round the loop from type to selector to name and back. Out-of-range numbers give empty
 * names, whereas an unknown name gives type 0. The functions under test are called directly, and
 * the cases share only the name table.
 */
#include "Dsp.h"
#include "FilterUti.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

using namespace Kraxwerke;
using Types::eFilterType;

namespace {

// The first 14 rows must stay in type order, because the round-trip test uses the type as an index
// into the table. Rows for out-of-range values therefore go at the end.
struct NameRow {
    int type;
    const char* longName;
    const char* shortName;
};

// The texts program files and menus show; out-of-range values name nothing.
constexpr NameRow kNameRows[] = {
    {0, "RBJ LowPass", "RBJ-LP"},
    {1, "RBJ HighPass", "RBJ-HP"},
    {2, "RBJ BandPass 1", "RBJ-BP1"},
    {3, "RBJ BandStop", "RBJ-BS"},
    {4, "State-Variable LowPass 12dB", "SV LP12"},
    {5, "State-Variable HighPass 12dB", "SV HP12"},
    {6, "State-Variable LowPass 24dB", "SV LP24"},
    {7, "State-Variable HighPass 24dB", "SV HP24"},
    {8, "Chebyshev HighPass 12dB", "CH-HP12"},
    {9, "Chebyshev HighPass 24dB", "CH-HP24"},
    {10, "Chebyshev LowPass 12dB", "CH-LP12"},
    {11, "Chebyshev LowPass 24dB", "CH-LP24"},
    {12, "Butterworth BandPass 12dB", "BW-BP12"},
    {13, "Butterworth BandStop 12dB", "BW-BS12"},
    {-1, "", ""},
    {14, "", ""},
    {-1000, "", ""},
};

TEST(FilterUtiNames, LongAndShortNamesPerType)
{
    for (const NameRow& row : kNameRows) {
        SCOPED_TRACE(row.type);
        const auto type = static_cast<eFilterType>(row.type);
        // EXPECT_STREQ compares the text, not the pointer, and tells an empty string from a null
        // pointer, so an unknown type must return "" and not null.
        EXPECT_STREQ(FilterUti::getFilterModeText(type), row.longName);
        EXPECT_STREQ(FilterUti::getFilterModeShortText(type), row.shortName);
    }
}

TEST(FilterUtiSelectors, EverySelectorRoundTripsThroughItsTypeAndName)
{
    for (int t = 0; t <= 13; ++t) {
        SCOPED_TRACE(t);
        const auto type = static_cast<eFilterType>(t);
        const double sel = FilterUti::getFilterModeSel(type);
        // Exact equality fixes the formula as a division by 13; multiplying by a rounded 1 / 13
        // could differ in the last bit.
        EXPECT_EQ(sel, t / 13.0);
        EXPECT_EQ(FilterUti::getFilterTypeFromSel(sel), t);
        // The argument is a double here, so this is the overload that converts the selector first,
        // unlike the one taking a type.
        EXPECT_STREQ(FilterUti::getFilterModeText(sel), kNameRows[t].longName);
        EXPECT_EQ(FilterUti::getFilterMode(FilterUti::getFilterModeText(sel)), type);
    }
}

TEST(FilterUtiSelectors, ConversionRoundsAndHoldsOutOfRangeValues)
{
    // Results are held to -1..14, one step beyond each end, so a value out of range stays
    // recognisable. For example 1.05 * 13 = 13.65 rounds to 14, and -0.05 * 13 = -0.65 rounds to
    // -1.
    struct Row {
        double selector;
        int type;
    };
    // Huge values, infinities and NaN must be dealt with while still a double, since converting
    // them to int is undefined. NaN needs its own care because every ordered comparison with it is
    // false.
    const Row rows[] = {
        {12.0 / 13.0, 12},
        {1.0, 13},
        {0.5 / 13.0, 1},              // halfway rounds up
        {0.49 / 13.0, 0},
        {1.05, 14},                   // names nothing, runs the RBJ low-pass
        {-0.05, -1},
        {1e300, 14},                  // held before the conversion to int
        {-1e300, -1},
        {std::numeric_limits<double>::infinity(), 14},
        {-std::numeric_limits<double>::infinity(), -1},
        {std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selector);
        EXPECT_EQ(FilterUti::getFilterTypeFromSel(row.selector), row.type);
    }
    // The text goes through the same conversion: 14 and -1 both lie outside the table of names.
    EXPECT_STREQ(FilterUti::getFilterModeText(1.05), "");
    EXPECT_STREQ(FilterUti::getFilterModeText(-0.05), "");
    EXPECT_STREQ(FilterUti::getFilterModeText(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST(FilterUtiSelectors, NextModeWrapsAfterTheLastType)
{
    // The results are compared exactly, so each must be the selector of the next type itself and
    // not a sum that merely comes close. Type 13 is followed by type 0.
    EXPECT_EQ(FilterUti::getNextFilterMode1(12.0 / 13.0), 1.0);
    EXPECT_EQ(FilterUti::getNextFilterMode1(1.0), 0.0);
    EXPECT_EQ(FilterUti::getNextFilterMode1(0.0), 1.0 / 13.0);
    EXPECT_EQ(FilterUti::getNextFilterMode1(5.0 / 13.0), 6.0 / 13.0);
}

TEST(FilterUtiNames, LookupAcceptsLongAndStoredNamesOnly)
{
    // Matching is exact, down to case and blanks. Several spellings may lead to one type, such as
    // the three for type 1. A result of 0 can mean the RBJ low-pass or a name that was not found,
    // so callers cannot tell these apart.
    struct Row {
        std::string_view name;
        int type;
    };
    const Row rows[] = {
        {"RBJ-LP", 0},
        {"RBJ-HP", 1},
        {"RBJ HighPass", 1},
        {"RBJ-BP", 2},
        {"RBJ-BP1", 2},
        {"RBJ-BS", 3},
        {"StateVariable LowPass", 4},
        {"StateVariable HighPass", 5},
        {"State-Variable HighPass 12dB", 5},
        {"State-Variable LowPass 24dB", 6},
        {"State-Variable HighPass 24dB", 7},
        {"HP 12dB", 8},
        {"HP 24dB", 9},
        {"LP 12dB", 10},
        {"LP 24dB", 11},
        {"BP 12dB", 12},
        {"BS 12dB", 13},
        // Short names of the new types, other case, stray blanks: type 0.
        {"SV HP12", 0},
        {"CH-LP12", 0},
        {"BW-BS12", 0},
        {"rbj lowpass", 0},
        {"RBJ LowPass ", 0},
        {" RBJ HighPass", 0},
        {"", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(FilterUti::getFilterMode(row.name), row.type);
    }
}

TEST(FilterUtiRezo, ResonanceParameterIndexPerDesign)
{
    using namespace Dsp;
    // One channel is enough, as only the parameter lists are examined and no audio is processed.
    const FilterDesign<RBJ::Design::LowPass, 1> rbjLowPass;
    const FilterDesign<RBJ::Design::BandPass1, 1> rbjBandPass;
    const FilterDesign<RBJ::Design::BandStop, 1> rbjBandStop;
    const FilterDesign<ChebyshevI::Design::HighPass<4>, 1> chebyshev;
    const FilterDesign<Butterworth::Design::BandPass<2>, 1> bandPass;
    const FilterDesign<Butterworth::Design::BandStop<2>, 1> bandStop;
    // A Butterworth high-pass has neither Q, ripple nor bandwidth, so there is nothing for
    // resonance to control.
    const FilterDesign<Butterworth::Design::HighPass<2>, 1> withoutRezo;

    struct Row {
        const Filter* filter;
        int index;
        int id;
    };
    // The index is 2 for the RBJ designs and 3 for the others, whose lists also hold the filter
    // order ahead of the frequency.
    const Row rows[] = {
        {&rbjLowPass, 2, idQ},
        {&rbjBandPass, 2, idBandwidth},
        {&rbjBandStop, 2, idBandwidth},
        {&chebyshev, 3, idRippleDb},
        {&bandPass, 3, idBandwidthHz},
        {&bandStop, 3, idBandwidthHz},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const int index = FilterUti::getDefaultRezoId(row.filter);
        EXPECT_EQ(index, row.index);
        // Despite its name the function returns a position in the parameter list, not an id.
        // Looking the position up again proves that it leads to the intended parameter.
        EXPECT_EQ(row.filter->getParamInfo(index).id, row.id);
    }
    // A result of -1 means no resonance parameter, for a design without one and for a null pointer
    // alike, so callers must test for it before using it as an index.
    EXPECT_EQ(FilterUti::getDefaultRezoId(&withoutRezo), -1);
    EXPECT_EQ(FilterUti::getDefaultRezoId(nullptr), -1);
}

} // namespace
