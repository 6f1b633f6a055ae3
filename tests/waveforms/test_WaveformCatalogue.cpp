/*
 * Pins down the waveform catalogue from end to end: names and selectors, the source cycles, the
 * table sets built from them, and the text and display points handed to an editor. A waveform is
 * addressed by its index from 0 to 42 or by a selector, which is that index divided by 42. Most
 * tests read one shared provider whose tables are already built, and some calls on it draw random
 * numbers, so its noise is checked by range only. Tests that need a known generator state or a
 * rebuild create their own provider and call makeWaveforms() before genTables().
 */
#include "WaveformProvider.h"

#include "AllocCounter.h"
#include "DspConstants.h"
#include "KxRandom.h"
#include "NumberText.h"
#include "TestMasterSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Kraxwerke;
using Types::eWaveform;

namespace {

constexpr int kN = 4096;

// The provider is shared by the tests and not reset between them. Anything a test changes in it,
// including how many random numbers were drawn, is seen by the tests that run later.
WaveformProvider& shared()
{
    return TestMasterSynth::sharedWaveformProvider();
}

// Dividing by 42 puts the last index at exactly 1.0 and index 21 at 0.5.
double sel(int index)
{
    return index / 42.0;
}

// The octave pulse, the sawtooth and the pink and white noises: the voice
// plays them without tables, so their table sets stay empty.
bool isUnplayableSet(int k)
{
    return k == Types::kWaveOctPulse || k == Types::kWaveSawtooth || k == Types::kWavePinkNoize
           || k == Types::kWaveWhiteNoize;
}

// Empty parts are kept, so "1,2," gives three parts with the last one empty. A count of 4096
// therefore also rules out a trailing comma.
std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last part comma is npos, and the huge length this gives is cut by substr to the
        // rest of the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace

// ---------------------------------------------------------------- texts

TEST(WaveformTexts, EdgeCasesOfNamesSelectorsAndTypes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TextCase {
        double selection;
        const char* text;
    };
    // A selector outside the range, a NaN or an infinity falls back to the sine. A value between
    // two steps still gives a name, as 12.49 steps does.
    for (const TextCase c : {TextCase{0.0, "Sine"}, {1.0, "User16"}, {0.5, "Pyrokinesis"}, {nan, "Sine"},
             {43.0 / 42.0, "Sine"}, {-1.0 / 42.0, "Sine"}, {-0.4 / 42.0, "Sine"}, {12.49 / 42.0, "Noize"},
             {std::numeric_limits<double>::infinity(), "Sine"}})
        EXPECT_STREQ(WaveformProvider::getWaveformText(c.selection), c.text) << c.selection;
    EXPECT_STREQ(WaveformProvider::getWaveformText(static_cast<eWaveform>(43)), "Sine");
    EXPECT_STREQ(WaveformProvider::getWaveformText(static_cast<eWaveform>(-1)), "Sine");
    EXPECT_STREQ(WaveformProvider::getWaveformText(Types::kWaveKIC8462852), "KIC 8462852");

    EXPECT_EQ(WaveformProvider::getWaveformItemName(Types::kWaveSine), "01: Sine");
    EXPECT_EQ(WaveformProvider::getWaveformItemName(Types::kWaveLowQNoise2), "15: Low-Q Noise 2");
    EXPECT_EQ(WaveformProvider::getWaveformItemName(Types::kWaveUser16), "43: User16");

    struct TypeCase {
        const char* text;
        int index;
    };
    // Some names have a second spelling, such as Wavescape and Wave-Scape, which both give 7.
    // Unknown text gives 0, the same as the sine, so a 0 alone does not show that a name was
    // recognised. The whole text has to match: a trailing blank turns User16 into an unknown name,
    // and User1 is not taken for the start of User16.
    for (const TypeCase c : {TypeCase{"Wave-Ripple", 10}, {"PinkNoize", 16}, {"LQ Noize 1", 13}, {"LQ Noize 2", 14},
             {"LQ Noize 3", 15}, {"Wavescape", 7}, {"Wave-Scape", 7}, {"Sine", 0}, {"sine", 0}, {"", 0},
             {"User16 ", 0}, {"User1", 27}})
        EXPECT_EQ(WaveformProvider::getWaveformType(c.text), c.index) << '"' << c.text << '"';
    // A null pointer counts as unknown text.
    EXPECT_EQ(WaveformProvider::getWaveformType(nullptr), 0);

    const WaveformProvider& p = shared();
    // Loading is allowed from index 27, User1, up to 42, and refused for a NaN.
    EXPECT_FALSE(p.canLoadWaveform(26.0 / 42.0));
    EXPECT_TRUE(p.canLoadWaveform(27.0 / 42.0));
    EXPECT_TRUE(p.canLoadWaveform(1.0));
    EXPECT_FALSE(p.canLoadWaveform(std::numeric_limits<double>::quiet_NaN()));

    EXPECT_EQ(WaveformProvider::getWaveformSel(Types::kWaveUser16), 1.0);
    EXPECT_EQ(WaveformProvider::getWaveformSel(Types::kWavePyrokinesis), 0.5);
}

TEST(WaveformTexts, EveryIndexRoundTripsThroughNameAndSelector)
{
    // Shows that no two waveforms share a name, and that k / 42 leads back to k for each index in
    // spite of rounding in the division.
    for (int k = 0; k < Types::kNumWaveforms; ++k) {
        const auto w = static_cast<eWaveform>(k);
        EXPECT_EQ(WaveformProvider::getWaveformType(WaveformProvider::getWaveformText(w)), k);
        EXPECT_EQ(WaveformProvider::getWaveformIndex(WaveformProvider::getWaveformSel(w)), k);
        const std::string item = WaveformProvider::getWaveformItemName(w);
        // The first four characters are the two-digit number, counted from 1, with its colon and
        // blank.
        EXPECT_EQ(item.substr(4), WaveformProvider::getWaveformText(w));
    }
}

TEST(WaveformTexts, StepsToNeighboursStayWithinTheRange)
{
    const WaveformProvider& p = shared();
    EXPECT_DOUBLE_EQ(p.getNextWaveform(sel(20)), sel(21));
    EXPECT_DOUBLE_EQ(p.getPrevWaveform(sel(20)), sel(19));
    // The ends hold and do not wrap round: a step up from the last waveform stays there, and so
    // does a step down from the first.
    EXPECT_EQ(p.getNextWaveform(1.0), 1.0);
    EXPECT_EQ(p.getPrevWaveform(0.0), 0.0);
    // Single precision all the way: the result is the float sum, not a
    // rounded double.
    EXPECT_EQ(p.getNextWaveform(0.3f), 0.3f + 1.0f / 42.0f);
    EXPECT_EQ(p.getPrevWaveform(0.01f), 0.0f);
    EXPECT_EQ(p.getNextWaveform(0.99f), 1.0f);
    EXPECT_STREQ(p.getSubWaveformText(0.7), "Sine");
}

TEST(WaveformTexts, PlayShapesAndEmptySetsAgree)
{
    // The analog-shape waveforms and the noises are exactly the ones the
    // table builder may leave empty or the voice never reads.
    for (int k = 0; k < Types::kNumWaveforms; ++k) {
        EXPECT_EQ(Waveforms::hasTableSet(k), !isUnplayableSet(k)) << k;
        // Index 2 is the gap in the run from 0 to 6. Having a shape and having tables are separate
        // matters: the quarter pulse has both, while the octave pulse and the sawtooth have a
        // shape only.
        const bool blep = k <= 6 && k != 2;
        EXPECT_EQ(Waveforms::findPolyBlepShape(k) != nullptr, blep) << k;
    }
    const auto* quad = Waveforms::findPolyBlepShape(Types::kWaveQuadPulse);
    // Stops the test here, since the next lines read through the pointer.
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->shape, PolyBLEP::RECT);
    EXPECT_EQ(quad->pulseWidth, 0.25);
    EXPECT_EQ(quad->offset, -0.5);
    EXPECT_EQ(Waveforms::findPolyBlepShape(Types::kWaveOctPulse)->offset, -0.75);
    EXPECT_EQ(Waveforms::findPolyBlepShape(Types::kWaveSawtooth)->shape, PolyBLEP::SAW);
}

// ---------------------------------------------------------------- sources

TEST(WaveformSources, FixedShapesFollowTheirPointRules)
{
    struct Point {
        const WaveformCycle* table;
        int i;
        double value;
    };
    // The last point of the table is x = 1.0, index 4095, and x = 0.25 is index 1023. An x of 0
    // would give -1, outside the table.
    const auto at = [](double x) { return static_cast<int>(x * kN) - 1; }; // x = (i + 1) / 4096
    // Neighbouring points pin each jump to a single index: the pulse is 1 at 2046, 0 at 2047 and
    // -1 at 2048. The quarter pulse has no such zero at its end and stays at -1 through 4095.
    for (const Point c : {Point{&gPulseWaveform, 0, 0}, {&gPulseWaveform, 1, 1}, {&gPulseWaveform, 2046, 1},
             {&gPulseWaveform, 2047, 0}, {&gPulseWaveform, 2048, -1}, {&gPulseWaveform, 4094, -1},
             {&gPulseWaveform, 4095, 0}, {&gQuadPulseWaveform, 0, 0}, {&gQuadPulseWaveform, 1, 1},
             {&gQuadPulseWaveform, 1022, 1}, {&gQuadPulseWaveform, 1023, 0}, {&gQuadPulseWaveform, 1024, -1},
             {&gQuadPulseWaveform, 4095, -1}, {&gXTrapezWaveform, at(0.125), 1}, {&gXTrapezWaveform, at(0.25), 0.25},
             {&gXTrapezWaveform, at(0.5), 0}, {&gXTrapezWaveform, at(0.75), -0.25}, {&gXTrapezWaveform, at(1.0), 0},
             {&gXTrapezWaveform, at(0.15625), 1}, {&gXTrapezWaveform, at(0.34375), 1}, {&gXTrapezWaveform, at(0.65625), -1},
             {&gTriangleWaveform, at(0.25), 1}, {&gTriangleWaveform, at(0.75), -1}, {&gTriangleWaveform, at(1.0), 0},
             {&gTriangleWaveform, 0, 4.0 / kN}, {&gTrapezWaveform, at(0.125), 1}, {&gTrapezWaveform, at(0.0625), 0.5},
             {&gTrapezWaveform, at(0.5), 0}})
        EXPECT_DOUBLE_EQ((*c.table)[c.i], c.value) << "point " << c.i;
}

TEST(WaveformSources, FormulaSpotValues)
{
    const KxWaveForms& f = shared().getFormulaWaveforms();
    struct Spot {
        const WaveformCycle* table;
        int i;
        double value;
    };
    // The points of f25 come in pairs on both sides of each jump. Index 409 is 0.09985 of the
    // cycle and 410 is 0.10010, so that jump must fall at a tenth; the others fall at 0.3, 0.6 and
    // 0.7 in the same way.
    for (const Spot c : {Spot{&f.f0, 1024, 1}, {&f.f7, 512, -0.146446609406726}, {&f.f18, 2048, 4}, {&f.f19, 1024, 4},
             {&f.f22, 512, 0.5}, {&f.f22, 1536, 1}, {&f.f22, 2048, 0}, {&f.f22, 2560, -1}, {&f.f22, 3584, -0.5},
             {&f.f23, 256, 1.25}, {&f.f24, 0, 0.7}, {&f.f24, 2048, -0.7}, {&f.f25, 409, 0}, {&f.f25, 410, 1},
             {&f.f25, 1228, 1}, {&f.f25, 1229, 0}, {&f.f25, 2457, 0}, {&f.f25, 2458, -1}, {&f.f25, 2867, -1},
             {&f.f25, 2868, 0}, {&f.f26, 0, 0}})
        EXPECT_NEAR((*c.table)[c.i], c.value, 1e-12) << "point " << c.i;
}

TEST(WaveformSources, NoiseTablesReplayTheSeededDrawsInOrder)
{
    WaveformProvider p; // its own generator state, untouched by other tests
    p.makeWaveforms();
    const KxWaveForms& f = p.getFormulaWaveforms();

    // Has to use the seed the provider starts from. The loop then repeats the provider's draws one
    // by one, and since all noise tables share one stream, a draw added, dropped or moved in the
    // provider makes the values after it differ.
    KxRandom replay(1800);
    // Gives values from -1 up to 8191 / 8192, so +1 itself does not occur.
    auto r16 = [&] { return (replay.next() % 16384 - 8192) / 8192.0; };
    auto tri = [](double x) { return x < 0.25 ? 4 * x : (x < 0.75 ? 2 - 4 * x : 4 * (x - 1)); };
    double L = 0, M = 0, J = 0;
    int draws = 0;
    for (int i = 0; i < kN; ++i) {
        const double d = i / 4096.0;
        const double f12 = r16();
        ++draws;
        ASSERT_EQ(f.f12[i], f12) << i;
        // The value is drawn anew at every 75th point and held in between. At point 0 all four
        // conditions are true, so the order of these blocks decides which table gets which draw.
        if (i % 75 == 0)
            L = r16(), ++draws;
        if (i % 50 == 0) {
            const double r = r16();
            ++draws;
            // One draw is used twice, which equals r * (1 + tri(d / 2)) / 2. At point 0 the
            // triangle is 0 and the result is r / 2.
            M = (tri(d / 2) * r + r) / 2;
        }
        if (i % 25 == 0)
            J = r16() * tri(d), ++draws;
        // The result is thrown away, but the draw must be made: without it the stream would run
        // one behind from here on.
        if (i % 100 == 0)
            replay.next(), ++draws;
        ASSERT_DOUBLE_EQ(f.f13[i], L * (0.8 + 0.2 * f.f21[i])) << i;
        ASSERT_DOUBLE_EQ(f.f14[i], 0.1 * std::sin(2 * kPi * d) + 0.2 * tri(d) * M + 0.8 * M) << i;
        ASSERT_EQ(f.f15[i], J) << i;
    }
    // 4096 draws for the points plus 55, 82, 164 and 41 for the steps of 75, 50, 25 and 100, with
    // point 0 counted in each.
    EXPECT_EQ(draws, 4438);

    // The next draw after the formulas is the first value of the white-noise
    // data text.
    const double next = (replay.next() % 17000 - 8500) / 8500.0;
    char expected[64];
    NumberText::formatFixed(expected, sizeof expected, next, 10);
    // This must be the first call that draws after makeWaveforms(), or the text would begin with a
    // later number.
    const std::string text = p.getWaveDataString(sel(Types::kWaveWhiteNoize));
    EXPECT_EQ(text.substr(0, text.find(',')), expected);
}

// ---------------------------------------------------------------- sets

TEST(WaveformSets, ExactlyTheFourUnplayableSetsStayEmpty)
{
    const WaveformProvider& p = shared();
    for (int k = 0; k < Types::kNumWaveforms; ++k) {
        EXPECT_EQ(p.getWaveTable(k).getNumWaveTables() == 0, isUnplayableSet(k)) << k;
    }
    EXPECT_EQ(p.getWaveTable(Types::kWaveTriangle).getNumWaveTables(), 11);
    // An index outside the catalogue gives the very same set as index 0, not a copy, so the
    // addresses are compared.
    EXPECT_EQ(&p.getWaveTable(43), &p.getWaveTable(0));
    EXPECT_EQ(&p.getWaveTable(-1), &p.getWaveTable(0));
}

TEST(WaveformSets, TwoCataloguesAreBitIdenticalAndRebuildingDoesNotAppend)
{
    const WaveformProvider& a = shared();
    WaveformProvider b;
    b.makeWaveforms();
    b.genTables();
    // The second call is the point of the test. If it appended to the sets instead of replacing
    // them, the table counts would no longer match the shared provider's.
    b.genTables();
    for (int k = 0; k < Types::kNumWaveforms; ++k) {
        const WaveTable& x = a.getWaveTable(k);
        const WaveTable& y = b.getWaveTable(k);
        ASSERT_EQ(x.getNumWaveTables(), y.getNumWaveTables()) << k;
        for (int e = 0; e < x.getNumWaveTables(); ++e) {
            // Counts and lengths are asserted before the points are read, so the inner loop stays
            // inside both tables. Equality without a tolerance is possible because both providers
            // draw from the same seed.
            ASSERT_EQ(x.getEntry(e).topFreq, y.getEntry(e).topFreq);
            ASSERT_EQ(x.getEntry(e).waveTableLen, y.getEntry(e).waveTableLen);
            for (uint32_t i = 0; i < x.getEntry(e).waveTableLen; ++i)
                ASSERT_EQ(x.getEntry(e).waveTable[i], y.getEntry(e).waveTable[i]) << k << " entry " << e << " point " << i;
        }
    }
}

TEST(WaveformSets, BuiltInUserCyclesAreDistinctNormalisedAndFundamentalLed)
{
    const WaveformProvider& p = shared();
    // makeWaveforms() is not called on this one: the built-in user cycles must be there as soon as
    // the provider exists.
    WaveformProvider other;
    for (int slot = 1; slot <= 16; ++slot) {
        const WaveformCycle& t = p.getUserWaveform(slot);
        double peak = 0;
        for (double v : t) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_EQ(peak, 1.0) << slot;
        EXPECT_EQ(t, other.getUserWaveform(slot)) << slot;
        // Comparing with the lower slots only still covers each pair once, 120 pairs for 16 slots.
        for (int o = 1; o < slot; ++o)
            EXPECT_NE(t, p.getUserWaveform(o)) << slot << " vs " << o;

        // Magnitude of harmonic h by a single-bin transform.
        auto harmonic = [&](int h) {
            double re = 0, im = 0;
            for (int i = 0; i < kN; ++i) {
                re += t[i] * std::cos(2 * kPi * h * i / kN);
                im -= t[i] * std::sin(2 * kPi * h * i / kN);
            }
            // The sum is not divided by the length, so a full-scale sine gives 2048. The factor is
            // the same for each harmonic and does not affect the comparison with the first.
            return std::hypot(re, im);
        };
        const double first = harmonic(1);
        for (int h = 2; h <= 64; ++h)
            EXPECT_LT(harmonic(h), first) << "slot " << slot << " harmonic " << h;
        // Slots count from 1, so slot 1 is catalogue index 27 and slot 16 is 42.
        EXPECT_GT(p.getWaveTable(Types::kWaveUser1 + slot - 1).getNumWaveTables(), 0) << slot;
    }
}

// ---------------------------------------------------------------- editor data

TEST(WaveformDataText, ShapeAndValuesOfTheText)
{
    WaveformProvider& p = shared();
    const std::string trapez = p.getWaveDataString(sel(Types::kWaveTrapez));
    EXPECT_EQ(trapez.find(' '), std::string::npos);
    const auto values = splitCommas(trapez);
    ASSERT_EQ(values.size(), 4096u);
    const WaveTable::Entry& e = p.getWaveTable(Types::kWaveTrapez).getEntry(0);
    // Half a unit of the tenth decimal, and a hair for the parse.
    for (int k = 0; k < kN; ++k)
        ASSERT_NEAR(NumberText::parse(values[k].c_str()), e.waveTable[k], 5.000001e-11) << k;

    // The pink noise has an empty table set, so its text is all zeros, yet still written with ten
    // decimals.
    for (const std::string& v : splitCommas(p.getWaveDataString(sel(Types::kWavePinkNoize))))
        ASSERT_EQ(v, "0.0000000000");

    EXPECT_EQ(splitCommas(p.getWaveDataString(sel(Types::kWaveSine)))[1024], "1.0000000000");
    const auto quad = splitCommas(p.getWaveDataString(sel(Types::kWaveQuadPulse)));
    EXPECT_EQ(quad[512], "1.0000000000");
    EXPECT_EQ(quad[2048], "-1.0000000000");
    // An index outside the catalogue reads as the sine.
    EXPECT_EQ(p.getWaveDataString(std::numeric_limits<double>::quiet_NaN()), p.getWaveDataString(0.0));

    const std::string w1 = p.getWaveDataString(sel(Types::kWaveWhiteNoize));
    const std::string w2 = p.getWaveDataString(sel(Types::kWaveWhiteNoize));
    // The white noise is drawn afresh on every call, so two texts differ and the values can only
    // be checked for their range.
    EXPECT_NE(w1, w2);
    const auto noise = splitCommas(w1);
    ASSERT_EQ(noise.size(), 4096u);
    for (const std::string& v : noise) {
        const double x = NumberText::parse(v.c_str());
        ASSERT_GE(x, -1.0);
        ASSERT_LE(x, 1.0);
    }
    EXPECT_TRUE(p.setWaveDataString("1,2,3"));
    EXPECT_EQ(p.getWaveDataString(sel(Types::kWaveTrapez)), trapez);
}

TEST(WaveformDisplay, PointsPerKindOfWaveformWithoutAllocating)
{
    WaveformProvider& p = shared();
    std::vector<double> out(4096, 99.0);

    // Counting starts once the buffer exists, so its own allocation is left out. Everything up to
    // stop() has to manage without the heap.
    AllocCounter::Scope alloc;
    struct NoiseCase {
        int index;
        double bound;
    };
    for (const NoiseCase c : {NoiseCase{Types::kWavePinkNoize, 0.5}, {Types::kWaveWhiteNoize, 1.0}}) {
        p.updateGUIData(sel(c.index), 0.0, out.data(), 4096);
        double peak = 0;
        for (double v : out) {
            ASSERT_LE(std::fabs(v), c.bound);
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.9 * c.bound); // full scale, not a scaled-down copy
    }

    // 107 does not divide 4096, so apart from the first, the points fall between table positions.
    // The cycle is spread over the requested count, with point i at i / 107.
    p.updateGUIData(sel(Types::kWaveSine), 0.0, out.data(), 107);
    for (int i = 0; i < 107; ++i)
        ASSERT_NEAR(out[i], std::sin(2 * kPi * i / 107), 1e-12) << i;

    const WaveTable& set = p.getWaveTable(Types::kWaveGarden);
    for (double phase : {0.0, 0.3, -0.5, -0.25}) {
        p.updateGUIData(sel(Types::kWaveGarden), phase, out.data(), 107);
        for (int i = 0; i < 107; ++i) {
            double x = i / 107.0 + phase;
            // Wraps x into one cycle: 1.25 becomes 0.25 and -0.5 becomes 0.5. The results are
            // compared without a tolerance, so another way of wrapping that differs in the last
            // bit could fail here.
            x = x >= 0 ? x - std::trunc(x) : x + 1 - std::trunc(x);
            ASSERT_EQ(out[i], set.getSample(x)) << phase << " " << i;
        }
    }

    // Shrinks within the capacity of 4096 and so does not allocate.
    out.assign(4, 99.0);
    // A count of zero, a negative count and a null buffer must all return without writing, which
    // the untouched 99s confirm.
    p.updateGUIData(sel(Types::kWaveSine), 0.0, out.data(), 0);
    p.updateGUIData(sel(Types::kWaveTrapez), 0.0, out.data(), -3);
    p.updateGUIData(sel(Types::kWaveSine), 0.0, nullptr, 4);
    // Read before the next line, whose comparison vector allocates.
    EXPECT_EQ(alloc.stop(), 0u);
    EXPECT_EQ(out, std::vector<double>(4, 99.0));
}

TEST(WaveformDisplay, PulseShapesDrawThroughTheAnalogShapeOscillator)
{
    WaveformProvider& p = shared();
    std::vector<double> out(64);
    // The quarter pulse's offset centres it: high +1 for the first quarter.
    p.updateGUIData(sel(Types::kWaveQuadPulse), 0.0, out.data(), 64);
    // Points 8 and 40 of 64 lie at 0.125 and 0.625 of the cycle, well away from the jumps, where
    // PolyBLEP rounds the edges and the value would not be exactly 1 or -1.
    EXPECT_DOUBLE_EQ(out[8], 1.0);
    EXPECT_DOUBLE_EQ(out[40], -1.0);
    // The phase argument starts the cycle later.
    p.updateGUIData(sel(Types::kWaveQuadPulse), 0.5, out.data(), 64);
    // With half a cycle added, point 8 reads position 0.625, in the low part, and point 40 reads
    // 1.125, which wraps to 0.125 in the high quarter.
    EXPECT_DOUBLE_EQ(out[8], -1.0);
    EXPECT_DOUBLE_EQ(out[40], 1.0);
}
