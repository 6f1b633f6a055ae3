/*
 * Holds the click tables of sets 1 and 2 to shared rules (length, peak, decay), to recorded sums,
 * and to their use by a MultiSampler. A table is reached as a global object or by set and index
 * through getClickSample, and the first test ties the two together, so the later ones go by index
 * alone. kHead and kTail fix the windows in which attack and decay are judged.
 */
#include "ClickSamples.h"
#include "MultiSampler.h"
#include "Snapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

struct TableCase {
    const ClickSample& table;
    int set;
    int index;
    size_t length;
};

// A table added here needs a row in SnapshotSums too, which compares the two sizes.
const TableCase kTables[] = {
    {gClickSample00, 1, 0, 436},     {gClickSample01, 1, 1, 1460},    {gClickSample02, 1, 2, 1953},
    {gClickSample03, 1, 3, 1604},    {gClickSample04, 1, 4, 2336},    {gClickSample05, 1, 5, 4174},
    {gClickSample06, 1, 6, 2464},    {gClickSample07, 1, 7, 5030},    {gClickSample08, 1, 8, 8224},
    {gClick2Sample00, 2, 0, 1052},   {gClick2Sample01, 2, 1, 666},    {gClick2Sample02, 2, 2, 1232},
    {gClick2Sample03, 2, 3, 5480},   {gClick2Sample04, 2, 4, 11748},  {gClick2Sample05, 2, 5, 8125},
    {gClick2Sample06, 2, 6, 8319},   {gClick2Sample07, 2, 7, 21988},  {gClick2Sample08, 2, 8, 15872},
    {gClick2Sample09, 2, 9, 27904},
};

// Samples in the first 2 ms and in the last 1 ms at the tables' rate.
constexpr size_t kHead = 88;
// 1 ms at 44100 Hz is 44.1 samples, rounded up. The shortest table has 436 samples, so v.size() -
// kTail cannot wrap below zero.
constexpr size_t kTail = 45;

// Covers the samples starting at `from` and stopping before `to`. The range must not be empty, or
// the division is 0 by 0 and gives NaN.
double rms(const std::vector<double>& v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Returns an index and not the size of the peak, so that the caller can also check its sign. The
// strict comparison keeps the first of equal peaks; an empty table gives 0, which is no valid
// index.
size_t peakIndex(const std::vector<double>& v)
{
    size_t best = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (std::abs(v[i]) > std::abs(v[best]))
            best = i;
    return best;
}

} // namespace

TEST(ClickSamples, EveryTableKeepsTheRulesOfAUsableAttack)
{
    for (const TableCase& c : kTables) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " table " + std::to_string(c.index));
        const std::vector<double>& v = c.table.values();
        ASSERT_EQ(v.size(), c.length);
        ASSERT_EQ(c.table.size(), static_cast<int>(c.length));
        // Compares addresses: the lookup must hand out the global table's own vector, not an equal
        // copy.
        EXPECT_EQ(&v, &getClickSample(c.set, c.index));
        EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double s) { return std::isfinite(s); }));

        const size_t peak = peakIndex(v);
        EXPECT_EQ(v[peak], 1.0) << "full scale and positive";
        EXPECT_LT(peak, kHead) << "head within 2 ms";

        for (size_t i = v.size() - kTail; i < v.size(); ++i)
            ASSERT_LT(std::abs(v[i]), 1e-3) << "sample " << i;

        // Sets the first quarter against the last; for 436 samples that is 0 to 108 against 327 to
        // 435. A factor of 0.1 in amplitude is 20 dB.
        const size_t q = v.size() / 4;
        EXPECT_LE(rms(v, v.size() - q, v.size()), 0.1 * rms(v, 0, q)) << "tail 20 dB down";
    }
}

// A regression lock on every table, which also shows that building is
// deterministic; `snapshots clicks` prints these rows.
TEST(ClickSamples, SnapshotSums)
{
    struct Row {
        int set, index;
        double sum, squares, weighted;
    };
    const Row snapshot[] = {
        {1, 0, -0.041237860056487129, 3.4248219229724439, -0.037584719627118998},
        {1, 1, -0.0095033738887390674, 6.2919458533434174, -0.007450952276493822},
        {1, 2, 0.0029141525230222489, 49.043208971638386, -0.063456510451094919},
        {1, 3, 0.0093379727026922394, 26.492894298370302, -0.12193378261007419},
        {1, 4, -0.031777505089020372, 33.368776544158422, 1.0785775504053206},
        {1, 5, 8.5409431767941677e-06, 26.406123890318959, -0.02264448573456692},
        {1, 6, 0.0010647950453613042, 15.472666420374887, -0.065371127049330055},
        {1, 7, -0.00082009551176159747, 95.085309509924599, -0.027862505133842738},
        {1, 8, 0.0012655504188857675, 158.85452069485811, -0.013001626568061538},
        {2, 0, -0.016258778595139654, 4.8735368103416583, -0.010839187018518336},
        {2, 1, 0.047654234590718679, 10.08127670511813, -0.071711687439670629},
        {2, 2, -0.027558962711436177, 8.0915145821526284, -0.019452294019816657},
        {2, 3, -0.0037364548182615073, 112.13243493827423, -0.025672034929727552},
        {2, 4, -0.00060506680835381013, 248.74427970988071, -0.011288547122281367},
        {2, 5, 7.6392927229571386e-05, 78.515275994613603, 0.24401650705996603},
        {2, 6, -4.1856161897523969e-06, 76.074144669130462, -0.022971561970922733},
        {2, 7, 0.0011438977886273816, 581.64964642220059, -0.0062488947657134428},
        {2, 8, 0.00014243988419928636, 143.72689470380297, -0.001451930065993654},
        {2, 9, 0.0021123043212025864, 668.26260440283033, -0.0026434888561447539},
    };
    ASSERT_EQ(std::size(snapshot), std::size(kTables));
    for (const Row& row : snapshot) {
        const std::vector<double>& v = getClickSample(row.set, row.index);
        const SnapshotSums s = snapshotSums(v.data(), v.size());
        EXPECT_NEAR(s.sum, row.sum, 1e-9) << "set " << row.set << " table " << row.index;
        EXPECT_NEAR(s.squares, row.squares, 1e-9) << "set " << row.set << " table " << row.index;
        EXPECT_NEAR(s.weighted, row.weighted, 1e-9) << "set " << row.set << " table " << row.index;
    }
}

TEST(ClickSamples, UnknownSetsAndIndicesGiveEmptyTables)
{
    // Set 1 ends at index 8 and set 2 at 9, so 9 and 10 are the first indices past the end.
    EXPECT_TRUE(buildClickSample(3, 0).empty());
    EXPECT_TRUE(buildClickSample(1, 9).empty());
    EXPECT_TRUE(buildClickSample(2, 10).empty());
    EXPECT_TRUE(getClickSample(2, -1).empty());
    EXPECT_TRUE(getClickSample(0, 0).empty());
}

TEST(ClickSamples, NeighboursReinforceWhenCrossfaded)
{
    for (int k = 0; k + 1 < kNumClickSamples1; ++k) {
        const std::vector<double>& a = getClickSample(1, k);
        const std::vector<double>& b = getClickSample(1, k + 1);
        double peak = 0.0;
        // The values keep their sign, so only positive sums count. Where a peaks at 1.0 its half
        // alone gives 0.5, and the sum stays at or above that if b is not negative there.
        for (size_t i = 0; i < kHead; ++i)
            peak = std::max(peak, 0.5 * a[i] + 0.5 * b[i]);
        EXPECT_GE(peak, 0.5) << "tables " << k << " and " << k + 1;
    }
}

TEST(ClickSamples, SetHelperAppendsInListOrderAfterTheSilentHead)
{
    for (int set : {1, 2}) {
        MultiSampler m;
        addClickSampleSet(m, set);
        const int count = set == 1 ? kNumClickSamples1 : kNumClickSamples2;
        // One more than the tables, for the one-sample sampler at index 0, which is there even for
        // the unknown set 0 below.
        ASSERT_EQ(m.getSamplerCount(), count + 1);
        EXPECT_EQ(m.getSampler(0).getCount(), 1);
        for (int i = 0; i < count; ++i) {
            const std::vector<double>& table = getClickSample(set, i);
            const Sampler& s = m.getSampler(i + 1);
            // ASSERT, because std::equal below reads as many values from getData() as the table
            // holds.
            ASSERT_EQ(s.getCount(), static_cast<int>(table.size()));
            EXPECT_EQ(s.getDataRate(), 44100.0);
            EXPECT_TRUE(std::equal(table.begin(), table.end(), s.getData()));
        }
    }
    MultiSampler none;
    addClickSampleSet(none, 0);
    EXPECT_EQ(none.getSamplerCount(), 1);
}
