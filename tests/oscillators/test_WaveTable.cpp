/*
 * Checks the sets of band-limited tables that genTables builds, and the oscillator reads taken
 * from them. The helpers at the top make one-cycle sources and measure finished entries without
 * the class's own arithmetic, and tests that only read a triangle set share the one held by
 * triangleSet. The textbook namespace holds a second, plain build, and expectTextbookBits compares
 * a set with it bit for bit; other tests check levels, harmonics and point ownership against
 * worked values. The oscillator tests set mWaveTable, mPhaseInc and, through sync, the phase, then
 * compare the sample with interpolate or with single table points.
 */
#include "AllocCounter.h"
#include "DspConstants.h"
#include "WaveTable.h"
#include "WaveformProvider.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using Kraxwerke::kTwoPi;
using Kraxwerke::WaveTable;

namespace {

// A power of two, as the radix-2 transform needs. Half of it is 2048, so 2047 is the highest
// harmonic that a set built from such a source can keep.
constexpr unsigned kN = 4096;

// Expects t from 0 to 1 and starts at a rising zero: t = 0.25 gives 1, 0.5 gives 0, 0.75 gives -1
// and 1 gives 0 again.
double naiveTri(double t)
{
    const double v = 4.0 * t;
    return v >= 3.0 ? v - 4.0 : (v > 1.0 ? 2.0 - v : v);
}

std::vector<double> triangleSource()
{
    std::vector<double> s(kN);
    // The phase runs from 1/4096 to 1, not from 0, so the closing zero is the last point and the
    // peak of 1 sits at index 1023.
    for (unsigned i = 0; i < kN; ++i)
        s[i] = naiveTri((i + 1) / double(kN));
    return s;
}

std::vector<double> sineSource()
{
    std::vector<double> s(kN);
    // Unlike the triangle, this source begins exactly at phase 0; the one-point advance that the
    // sine test looks for is counted from here.
    for (unsigned k = 0; k < kN; ++k)
        s[k] = std::sin(kTwoPi * k / kN);
    return s;
}

double peak(const WaveTable::Entry& e)
{
    double p = 0.0;
    for (uint32_t k = 0; k < e.waveTableLen; ++k)
        p = std::fmax(p, std::fabs(e.waveTable[k]));
    return p;
}

// Magnitude of harmonic h of an entry, by direct summation.
double harmonic(const WaveTable::Entry& e, unsigned h)
{
    // Dividing the sum by the length makes a sine of amplitude A come out as A/2, so the results
    // are compared with thresholds and not with amplitudes. The cost is one full pass over the
    // table per harmonic.
    double re = 0.0, im = 0.0;
    for (uint32_t k = 0; k < e.waveTableLen; ++k) {
        re += e.waveTable[k] * std::cos(kTwoPi * h * k / e.waveTableLen);
        im += e.waveTable[k] * std::sin(kTwoPi * h * k / e.waveTableLen);
    }
    return std::hypot(re, im) / e.waveTableLen;
}

// The oscillator's read, worked independently.
double interpolate(const WaveTable::Entry& e, double phase)
{
    // The phase has to lie in [0, 1), or k would fall outside the table. Phase 0.3 in a table of 4
    // gives y = 1.2, so the result is point 1 plus 0.2 of the step to point 2.
    const double y = phase * e.waveTableLen;
    const auto k = static_cast<uint32_t>(y);
    // The modulo makes point 0 the neighbour of the last point, which closes the cycle.
    const uint32_t next = (k + 1) % e.waveTableLen;
    return e.waveTable[k] + (e.waveTable[next] - e.waveTable[k]) * (y - k);
}

const WaveTable& triangleSet()
{
    // Built on first use and then shared by the tests of this process. It is handed out as const,
    // so a test that swaps, clears or refills a set needs one of its own.
    static WaveTable set;
    if (set.getNumWaveTables() == 0) {
        const std::vector<double> s = triangleSource();
        set.genTables(s.data(), kN);
    }
    return set;
}

TEST(WaveTable, SineGivesOneEntryAdvancedByOnePoint)
{
    WaveTable set;
    const std::vector<double> s = sineSource();
    set.genTables(s.data(), kN);
    ASSERT_EQ(set.getNumWaveTables(), 1);
    const WaveTable::Entry& e = set.getEntry(0);
    // With one harmonic the top is (2/3)/1 cycles per sample. In general, the highest harmonic
    // kept reaches two thirds of the sample rate at an entry's top frequency.
    EXPECT_EQ(e.topFreq, 0.6666666666666666);
    ASSERT_EQ(e.waveTableLen, kN);
    // Point 0 already holds the sine one step into the cycle, and the last point holds its zero.
    // The 0.999 is the peak that the first entry is scaled to.
    for (unsigned k = 0; k < kN; ++k)
        ASSERT_NEAR(e.waveTable[k], 0.999 * std::sin(kTwoPi * (k + 1) / kN), 1e-12) << k;
}

TEST(WaveTable, TriangleHalvesItsHarmonicsPerEntry)
{
    const WaveTable& set = triangleSet();
    ASSERT_EQ(set.getNumWaveTables(), 11);
    // Integer halving runs 2047, 1023, 511 and so on down to 3 and 1, which makes the 11 entries,
    // while the top frequency doubles at each step.
    unsigned harmonics = 2047;
    for (int j = 0; j < 11; ++j, harmonics /= 2) {
        const WaveTable::Entry& e = set.getEntry(j);
        EXPECT_EQ(e.topFreq, (0.6666666666666666 / 2047) * std::ldexp(1.0, j)) << j;
        // The triangle has odd harmonics only, so the last one kept is odd.
        EXPECT_GT(harmonic(e, harmonics), 1e-9) << j;
        // Harmonics at or above half the length are mirror images of lower ones, so the search
        // stops there. For entry 0 it would start at 2048, and the loop body does not run.
        for (unsigned h = harmonics + 1; h <= harmonics + 4 && h < kN / 2; ++h)
            EXPECT_LT(harmonic(e, h), 1e-12) << j << " " << h;
    }
    EXPECT_DOUBLE_EQ(peak(set.getEntry(0)), 0.999);
    // The last entry holds the fundamental alone. A triangle's fundamental is 8/pi² = 0.8106 of
    // its peak, and 0.999 times that is 0.8098: later entries keep the first one's scale and are
    // not brought up to 0.999 themselves.
    EXPECT_NEAR(peak(set.getEntry(10)), 0.8098, 1e-4);
    // The place after the last entry can still be read and is empty, with length 0 and no points.
    EXPECT_EQ(set.getEntry(11).waveTableLen, 0u);
    EXPECT_EQ(set.getEntry(11).waveTable, nullptr);
}

// Any set: entry j, point k = 0.999 b_j[(k+1) mod n] / max|b_0|, where b_j is
// the source limited to its first floor(H / 2^j) harmonics.
TEST(WaveTable, NetResultMatchesDirectSummation)
{
    const struct {
        unsigned h;
        double amp, phase;
    } partials[] = {{1, 0.8, 0.3}, {2, -0.5, 1.1}, {3, 0.35, 2.0}, {5, 0.2, -0.7}, {8, 0.12, 0.5}, {13, 0.07, 2.9}};
    // Sums the partials up to maxH at point m. A limit of 6 takes in harmonics 1, 2, 3 and 5 and
    // leaves out 8 and 13.
    auto limited = [&](unsigned maxH, unsigned m) {
        double v = 0.0;
        for (const auto& p : partials)
            if (p.h <= maxH)
                v += p.amp * std::sin(kTwoPi * p.h * m / kN + p.phase);
        return v;
    };
    std::vector<double> s(kN);
    for (unsigned m = 0; m < kN; ++m)
        s[m] = 3.0 * limited(13, m) + 5.0; // level and constant part have no effect
    WaveTable set;
    set.genTables(s.data(), kN);
    // The highest partial is 13, and halving it with the remainder dropped gives 6, 3 and 1. The
    // set follows these limits even where the source has no partial at the limit itself, as with
    // 6.
    const unsigned counts[] = {13, 6, 3, 1};
    ASSERT_EQ(set.getNumWaveTables(), 4);

    // The peak is taken from the full sum only, because one scale serves the whole set; a peak per
    // entry would change the level whenever the oscillator moved to another entry.
    double maxB0 = 0.0;
    for (unsigned m = 0; m < kN; ++m)
        maxB0 = std::fmax(maxB0, std::fabs(limited(13, m)));
    for (int j = 0; j < 4; ++j) {
        const WaveTable::Entry& e = set.getEntry(j);
        EXPECT_EQ(e.topFreq, (0.6666666666666666 / 13) * std::ldexp(1.0, j));
        for (unsigned k = 0; k < kN; ++k)
            ASSERT_NEAR(e.waveTable[k], 0.999 * limited(counts[j], (k + 1) % kN) / maxB0, 1e-12) << j << " " << k;
    }
}

TEST(WaveTable, GetSampleReadsEntryZeroWithinTheCycle)
{
    const WaveTable& set = triangleSet();
    const WaveTable::Entry& e = set.getEntry(0);
    // Phase 0.5 times 4096 points is exactly index 2048, so the result must equal the stored point
    // without rounding.
    EXPECT_EQ(set.getSample(0.5), e.waveTable[2048]);
    EXPECT_EQ(set.getSample(0.0), e.waveTable[0]);
    // The valid range is half open: 1.0 itself is already outside and reads as 0, as do negative
    // and NaN phases.
    for (double outside : {1.0, -0.1, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(set.getSample(outside), 0.0) << outside;
}

TEST(WaveTable, AddWaveTableReversesAndStopsWhenFull)
{
    WaveTable set;
    const double pts[] = {1.0, 2.0, 3.0};
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(set.addWaveTable(3, pts, 0.01 * (i + 1)), 0);
    // A successful call returns 0. The 33rd finds the set full, returns 32 and leaves the count as
    // it was.
    EXPECT_EQ(set.addWaveTable(3, pts, 1.0), 32);
    EXPECT_EQ(set.getNumWaveTables(), 32);
    const WaveTable::Entry& e = set.getEntry(0);
    // Points given as 1, 2, 3 are stored as 3, 2, 1, so callers hand them over in reverse order of
    // playing.
    EXPECT_EQ(e.waveTable[0], 3.0);
    EXPECT_EQ(e.waveTable[2], 1.0);
    EXPECT_EQ(set.getEntry(31).topFreq, 0.32);
    set.clear();
    EXPECT_EQ(set.getNumWaveTables(), 0);
    EXPECT_EQ(set.getEntry(0).waveTable, nullptr);
}

TEST(WaveTable, SwapMovesPointersWithoutAllocating)
{
    WaveTable a, b;
    const std::vector<double> tri = triangleSource();
    const std::vector<double> sine = sineSource();
    a.genTables(tri.data(), kN);
    b.genTables(sine.data(), kN);
    // The address is taken before the swap; finding the same one in b afterwards shows that the
    // points moved by pointer and were not copied. The counting scope opens only once both sets
    // are built, so their own allocations do not count.
    const double* aPoints = a.getEntry(0).waveTable.get();
    AllocCounter::Scope scope;
    swap(a, b);
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_EQ(a.getNumWaveTables(), 1);
    EXPECT_EQ(b.getNumWaveTables(), 11);
    EXPECT_EQ(b.getEntry(0).waveTable.get(), aPoints);
}

TEST(WaveTable, SourcesWithoutHarmonicsGiveSilentSets)
{
    const std::vector<double> constant(kN, 0.7);
    WaveTable set;
    set.genTables(constant.data(), kN);
    EXPECT_EQ(set.getNumWaveTables(), 0);
    EXPECT_EQ(set.getSample(0.3), 0.0);

    WaveTableOsc osc;
    EXPECT_EQ(osc.getAndInc(), 0.0); // no set at all
    // The oscillator holds a plain pointer to the set, so the set has to stay alive while the
    // oscillator reads.
    osc.mWaveTable = &set;
    osc.mPhaseInc = 0.1;
    EXPECT_EQ(osc.getAndInc(), 0.0);
    EXPECT_EQ(osc.getAndInc(0.5), 0.0);
    // Silence does not stop the phase: the plain and the windowed call each advance it by 0.1.
    EXPECT_DOUBLE_EQ(osc.getPhase(), 0.2);
}

TEST(WaveTable, NonFiniteSourcesLeaveNoNonFinitePoint)
{
    std::vector<double> withNaN = triangleSource();
    withNaN[100] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> withInf = triangleSource();
    withInf[7] = std::numeric_limits<double>::infinity();
    std::vector<double> huge(kN);
    // Each value is finite, but they alternate in sign at the highest frequency the length can
    // hold, so a transform's sums pass the largest double and become infinite.
    for (unsigned k = 0; k < kN; ++k)
        huge[k] = (k % 2 ? -1e308 : 1e308);
    for (const std::vector<double>* src : {&withNaN, &withInf, &huge}) {
        WaveTable set;
        set.genTables(src->data(), kN);
        // The number of entries is left open: an empty set passes too, and only points that do
        // exist must be finite.
        for (int j = 0; j < set.getNumWaveTables(); ++j) {
            const WaveTable::Entry& e = set.getEntry(j);
            EXPECT_TRUE(std::isfinite(e.topFreq));
            for (uint32_t k = 0; k < e.waveTableLen; ++k)
                ASSERT_TRUE(std::isfinite(e.waveTable[k])) << j << " " << k;
        }
    }
}

// The textbook build, kept plain: a radix-2 transform with every butterfly
// and twiddles read straight from cos and sin of the full circle, then one
// inverse per halving of the harmonics. The built sets must equal it bit for
// bit, zero signs included, however the build gets there.
namespace textbook {

void transform(unsigned n, std::vector<double>& re, std::vector<double>& im)
{
    // Puts the points in bit-reversed order by counting j upwards from its top bit. For n = 8, i =
    // 1 meets j = 4 and the two change places; the test i < j keeps a pair from being swapped
    // back.
    for (unsigned i = 1, j = 0; i < n; ++i) {
        unsigned bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    constexpr unsigned kCircle = 4096;
    for (unsigned h = 1; h < n; h <<= 1) {
        for (unsigned start = 0; start < n; start += 2 * h) {
            for (unsigned k = 0; k < h; ++k) {
                // Stage h needs angles in steps of 1/(2h) of the circle, so k is turned into a
                // place on the 4096-point circle: with h = 2, k = 1 gives j = 1024, a quarter
                // turn. Longer transforms do not fit on it and take pi k / h directly. The two
                // forms can round differently, and a bit-exact comparison depends on which one is
                // used.
                const unsigned j = n <= kCircle ? k * (kCircle / (2 * h)) : 0;
                const double wr = n <= kCircle ? std::cos(kTwoPi * j / kCircle) : std::cos(Kraxwerke::kPi * k / h);
                const double wi = n <= kCircle ? -std::sin(kTwoPi * j / kCircle) : -std::sin(Kraxwerke::kPi * k / h);
                double& ar = re[start + k];
                double& ai = im[start + k];
                double& br = re[start + k + h];
                double& bi = im[start + k + h];
                // Both products are formed before br and bi are overwritten, and the differences
                // below are taken before ar and ai change. Another order would feed new values
                // into the same butterfly.
                const double tr = br * wr - bi * wi;
                const double ti = br * wi + bi * wr;
                br = ar - tr;
                bi = ai - ti;
                ar += tr;
                ai += ti;
            }
        }
    }
}

struct Table {
    double top;
    std::vector<double> points;
};

std::vector<Table> build(const double* source, unsigned n)
{
    // The source goes into the imaginary part, and the forward transform is later used a second
    // time in place of an inverse. Two forward passes give the cycle back in im, multiplied by n
    // and running backwards.
    std::vector<double> re(n, 0.0), im(source, source + n);
    transform(n, re, im);
    const unsigned half = n / 2;
    // Clears the constant part and the harmonic at half the length, so neither reaches a table nor
    // the peak.
    re[0] = im[0] = re[half] = im[half] = 0.0;
    unsigned maxHarmonic = 0;
    // Searches downwards for the highest harmonic whose sum of magnitudes reaches the threshold.
    // If none does, as with a constant source, maxHarmonic stays 0 and the result is empty.
    for (unsigned h = half - 1; h >= 1 && maxHarmonic == 0; --h)
        if (std::fabs(re[h]) + std::fabs(im[h]) >= 0.000001)
            maxHarmonic = h;
    std::vector<Table> tables;
    double top = 0.6666666666666666 / maxHarmonic;
    double scale = 0.0;
    while (maxHarmonic > 0) {
        std::vector<double> ar(n, 0.0), ai(n, 0.0);
        // A harmonic k has its mirror at n - k, and both are needed for the second transform to
        // give back a real cycle.
        for (unsigned k = 1; k <= maxHarmonic; ++k) {
            ar[k] = re[k];
            ai[k] = im[k];
            ar[n - k] = re[n - k];
            ai[n - k] = im[n - k];
        }
        transform(n, ar, ai);
        // Zero marks a scale not yet set, so only the first and fullest entry determines it. The
        // scale also removes the factor n left by the two transforms.
        if (scale == 0.0) {
            double peak = 0.0;
            for (double v : ai)
                peak = std::fmax(peak, std::fabs(v));
            scale = 0.999 / peak;
        }
        Table t{top, std::vector<double>(n)};
        // Reading from the end undoes the reversal and causes the one-point advance: place m holds
        // source point -m mod n, so k = 0 reads n - 1, which is source point 1.
        for (unsigned k = 0; k < n; ++k)
            t.points[k] = ai[n - 1 - k] * scale;
        tables.push_back(std::move(t));
        if (maxHarmonic < 2)
            break;
        // The division drops remainders while the top doubles exactly, so the product stays at or
        // below 2/3: 13 harmonics at 0.0513 become 6 at 0.1026, which gives 0.615.
        maxHarmonic /= 2;
        top *= 2.0;
    }
    return tables;
}

} // namespace textbook

// A failed ASSERT leaves only this helper, and the calling test goes on with its next set.
void expectTextbookBits(const WaveTable& set, const double* source, unsigned n, const char* what)
{
    const std::vector<textbook::Table> expected = textbook::build(source, n);
    ASSERT_EQ(set.getNumWaveTables(), static_cast<int>(expected.size())) << what;
    for (std::size_t e = 0; e < expected.size(); ++e) {
        const WaveTable::Entry& entry = set.getEntry(static_cast<int>(e));
        // Comparing as integers tells -0.0 from 0.0, which == on doubles would not. The memcmp
        // below does the same for the points, and the length is checked first so that it stays
        // within both arrays.
        ASSERT_EQ(std::bit_cast<uint64_t>(entry.topFreq), std::bit_cast<uint64_t>(expected[e].top)) << what << e;
        ASSERT_EQ(entry.waveTableLen, n) << what;
        ASSERT_EQ(std::memcmp(entry.waveTable.get(), expected[e].points.data(), n * sizeof(double)), 0)
            << what << " entry " << e;
    }
}

TEST(WaveTable, EveryCatalogueSetHasTheTextbookBits)
{
    Kraxwerke::WaveformProvider catalogue;
    catalogue.makeWaveforms();
    catalogue.genTables();
    int checked = 0;
    for (int index = 0; index < Kraxwerke::Types::kNumWaveforms; ++index) {
        // Indices without a source are skipped; the count at the end makes sure that the skipping
        // does not quietly empty the test.
        if (const double* source = catalogue.sourceOf(index)) {
            expectTextbookBits(catalogue.getWaveTable(index), source, kN, "set ");
            ++checked;
        }
    }
    EXPECT_EQ(checked, 39);
}

TEST(WaveTable, SparseAndSignedZeroSourcesHaveTheTextbookBits)
{
    // The fixed seed makes every run use the same noise, so a mismatch can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> draw(-1.0, 1.0);
    std::vector<std::pair<const char*, std::vector<double>>> sources;
    sources.emplace_back("triangle", triangleSource());
    sources.emplace_back("sine", sineSource());
    std::vector<double> noise(kN);
    for (double& v : noise)
        v = draw(random);
    sources.emplace_back("noise", noise);
    // Exact zeros of both signs between a few spikes: most of the points of
    // every transform stage are zeros whose sign must survive.
    std::vector<double> spikes(kN, 0.0);
    for (unsigned k = 0; k < kN; k += 3)
        spikes[k] = -0.0;
    // Neither 5 nor 1000 is a multiple of 3, so the spikes replace positive zeros and every
    // negative zero stays.
    spikes[5] = 1.0;
    spikes[1000] = -0.5;
    sources.emplace_back("spikes", spikes);
    std::vector<double> fewHarmonics(kN);
    for (unsigned k = 0; k < kN; ++k)
        fewHarmonics[k] = std::sin(kTwoPi * k / kN) - 0.25 * std::sin(kTwoPi * 3 * k / kN);
    sources.emplace_back("few harmonics", fewHarmonics);
    for (const auto& [name, source] : sources) {
        WaveTable set;
        set.genTables(source.data(), kN);
        expectTextbookBits(set, source.data(), kN, name);
    }
    // Other lengths, below and above the twiddle circle.
    for (unsigned n : {16u, 256u, 8192u}) {
        std::vector<double> source(n);
        for (double& v : source)
            v = draw(random);
        WaveTable set;
        set.genTables(source.data(), n);
        expectTextbookBits(set, source.data(), n, "length ");
    }
}

TEST(WaveTable, SetsTakingTheirPointsFromAStorageBlockMatchTheirOwn)
{
    const std::vector<double> tri = triangleSource();
    // Room for 3 of the triangle's 11 entries: the rest fall back to their own.
    Kraxwerke::WaveTableStorage storage(3 * kN + 5);
    // The block is declared before both sets, so it is destroyed after them, and it is attached
    // before genTables so that the build can draw on it.
    WaveTable stored;
    stored.setStorage(&storage);
    stored.genTables(tri.data(), kN);
    expectTextbookBits(stored, tri.data(), kN, "stored ");
    EXPECT_EQ(stored.getEntry(1).waveTable.get(), stored.getEntry(0).waveTable.get() + kN);
    // Three entries use 12288 of the 12293 points, which leaves 5. A request for 6 fails without
    // using any up, so the request for 5 still succeeds.
    EXPECT_EQ(storage.take(6), nullptr);
    EXPECT_NE(storage.take(5), nullptr);

    // Swapped and cleared, stored entries are never freed one by one (the
    // sanitizer build would report it) and keep their points.
    WaveTable own;
    const std::vector<double> sine = sineSource();
    own.genTables(sine.data(), kN);
    swap(stored, own);
    expectTextbookBits(own, tri.data(), kN, "swapped ");
    own.clear();
    stored.clear();
    EXPECT_EQ(own.getNumWaveTables(), 0);
}

TEST(WaveTableOsc, ChoosesTheFirstEntryWhoseTopExceedsTheIncrement)
{
    const WaveTable& set = triangleSet();
    WaveTableOsc osc;
    osc.mWaveTable = &set;
    osc.sync(0.3);
    const double top0 = set.getEntry(0).topFreq;
    const struct {
        double inc;
        int entry;
    } cases[] = {{0.0, 0}, {std::nextafter(top0, 0.0), 0}, {top0, 1}, {set.getEntry(3).topFreq, 4}, {0.9, 10}};
    // The comparison is strict: an increment equal to an entry's top already belongs to the next
    // one. The last top is about 0.3335, so 0.9 exceeds them all and stays with entry 10. get()
    // leaves the phase at 0.3 for the next case.
    for (const auto& c : cases) {
        osc.mPhaseInc = c.inc;
        EXPECT_DOUBLE_EQ(osc.get(), interpolate(set.getEntry(c.entry), 0.3)) << c.inc;
    }
}

// The entry follows the increment down as well as up, and a set whose
// contents are swapped under the oscillator (fewer entries, tops out of
// order) is read by its own entries from the next sample on.
TEST(WaveTableOsc, EntryFollowsTheIncrementAndTheSet)
{
    // The rule, stated on its own: the first entry whose top exceeds inc.
    const auto chosen = [](const WaveTable& set, double inc) {
        for (int i = 0; i < set.getNumWaveTables() - 1; ++i)
            if (inc < set.getEntry(i).topFreq)
                return i;
        return set.getNumWaveTables() - 1;
    };
    WaveTable set;
    const std::vector<double> tri = triangleSource();
    set.genTables(tri.data(), kN);
    WaveTableOsc osc;
    osc.mWaveTable = &set;
    const double top0 = set.getEntry(0).topFreq;
    // Up across every entry and back down, then jumps both ways.
    std::vector<double> incs;
    // Tops double from entry to entry, so steps of 1.3 from a third of the first top cannot jump
    // over one.
    for (double inc = top0 / 3.0; inc < 0.5; inc *= 1.3)
        incs.push_back(inc);
    // The start value is read before the list grows, and testing before the decrement lets the
    // unsigned index end at 0.
    for (std::size_t i = incs.size(); i-- > 0;)
        incs.push_back(incs[i]);
    for (double inc : {0.4, top0 / 2.0, 0.4, std::nextafter(top0, 0.0), top0})
        incs.push_back(inc);
    for (double inc : incs) {
        osc.sync(0.3);
        osc.mPhaseInc = inc;
        ASSERT_EQ(osc.get(), interpolate(set.getEntry(chosen(set, inc)), 0.3)) << inc;
    }

    // Read high in the triangle's entries, then swap in three points' worth
    // of entries whose tops fall and rise.
    osc.mPhaseInc = 0.3;
    // At 0.3 the triangle set is read at entry 10, an index that the set of three swapped in below
    // does not have.
    osc.get();
    WaveTable other;
    const double points[3][4] = {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.7, 0.8}, {-0.1, -0.2, -0.3, -0.4}};
    const double tops[3] = {0.25, 0.05, 0.6};
    for (int i = 0; i < 3; ++i)
        other.addWaveTable(4, points[i], tops[i]);
    // The contents change places but set keeps its address, so the oscillator's pointer is still
    // good and sees the new entries.
    set.swap(other);
    // With tops 0.25, 0.05 and 0.6, increments 0.1 and 0.01 take entry 0, while 0.3 and 0.7 fall
    // through to entry 2. Entry 1 is not chosen, since whatever is below 0.05 is below 0.25 as
    // well.
    for (double inc : {0.3, 0.1, 0.01, 0.3, 0.7}) {
        osc.sync(0.3);
        osc.mPhaseInc = inc;
        ASSERT_EQ(osc.get(), interpolate(set.getEntry(chosen(set, inc)), 0.3)) << inc;
    }
}

TEST(WaveTableOsc, InterpolatesAcrossTheWrap)
{
    const WaveTable& set = triangleSet();
    const WaveTable::Entry& e = set.getEntry(0);
    WaveTableOsc osc;
    osc.mWaveTable = &set;
    osc.sync(1.0 - 0.25 / kN);
    // The phase lies a quarter of a point before the end, at 4095.75, so the read is three
    // quarters of the way from the last point to point 0.
    EXPECT_DOUBLE_EQ(osc.get(), e.waveTable[kN - 1] + (e.waveTable[0] - e.waveTable[kN - 1]) * 0.75);
    osc.sync(std::nextafter(1.0, 0.0)); // rounds to the last point
    EXPECT_NEAR(osc.get(), e.waveTable[0], 1e-12);
}

TEST(WaveTableOsc, WindowedReadsTheSqueezedCycle)
{
    const WaveTable& set = triangleSet();
    WaveTableOsc osc;
    osc.mWaveTable = &set;
    // Squeezing the cycle into a quarter makes it run four times as fast: 4 dt is 1.2 times the
    // top of entry 2, so entry 3 is due.
    const double dt = set.getEntry(2).topFreq * 0.3; // 4 dt needs a later entry than dt
    osc.mPhaseInc = dt;

    osc.sync(0.5);
    // Phase 0.5 lies past the window of 0.25 and gives silence, yet the phase still moves on by
    // the plain dt.
    EXPECT_EQ(osc.getAndInc(0.25), 0.0);
    EXPECT_DOUBLE_EQ(osc.getPhase(), 0.5 + dt);

    osc.sync(0.125);
    // Phase 0.125 in a window of 0.25 is the middle of the squeezed cycle, 0.5. The EXPECT_NE
    // below shows that reading entry 2 by mistake would be noticed.
    const double expected = interpolate(set.getEntry(3), 0.5);
    EXPECT_NE(expected, interpolate(set.getEntry(2), 0.5));
    EXPECT_DOUBLE_EQ(osc.getAndInc(0.25), expected);
    EXPECT_DOUBLE_EQ(osc.getPhase(), 0.125 + dt);

    // Widths that leave the plain form.
    for (double w : {1.0, std::numeric_limits<double>::quiet_NaN()}) {
        osc.sync(0.7);
        // Read first, because getAndInc moves the phase on.
        const double plain = osc.get();
        EXPECT_EQ(osc.getAndInc(w), plain);
    }
    // At 1 % of the window the edge gain is one half.
    osc.mPhaseInc = 0.0;
    // 0.005 in a window of 0.5 is 0.01 of the squeezed cycle, and the zero increment selects entry
    // 0.
    osc.sync(0.005);
    EXPECT_NEAR(osc.getAndInc(0.5), 0.5 * interpolate(set.getEntry(0), 0.01), 1e-12);
}

TEST(WaveTableOsc, SampleRateChangeKeepsFrequency)
{
    WaveTableOsc osc;
    // The expected values assume that a new oscillator starts at 44100; doubling the rate then
    // halves the increment.
    osc.mPhaseInc = 440.0 / 44100.0;
    osc.setSampleRate(88200.0);
    EXPECT_DOUBLE_EQ(osc.mPhaseInc, 440.0 / 88200.0);
    EXPECT_DOUBLE_EQ(osc.getFreqInHz(), 440.0);
}

TEST(WaveTableOsc, PhaseStaysInsideTheCycle)
{
    const WaveTable& set = triangleSet();
    WaveTableOsc osc;
    osc.mWaveTable = &set;
    osc.mPhaseInc = 0.0001; // entry 0
    osc.sync(0.4);
    // Adding 1 to -1e-17 rounds to exactly 1.0, which is outside the cycle, so a plain wrap would
    // not do; 0 is expected. The sync to 0.4 before it makes sure that this 0 is not just the
    // starting phase.
    osc.sync(-1e-17);
    EXPECT_EQ(osc.getPhase(), 0.0);
    EXPECT_EQ(osc.getAndInc(), set.getEntry(0).waveTable[0]);

    // Only a negative or NaN increment leaves the cycle; such phases read 0.
    osc.sync(0.0);
    osc.mPhaseInc = -0.3;
    osc.inc();
    EXPECT_LT(osc.getPhase(), 0.0);
    EXPECT_EQ(osc.get(), 0.0);
    osc.mPhaseInc = std::numeric_limits<double>::quiet_NaN();
    osc.inc();
    EXPECT_EQ(osc.get(), 0.0);
    EXPECT_EQ(osc.getAndInc(0.5), 0.0);
}

} // namespace
