#include "ClickSamples.h"
#include "MultiSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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
constexpr size_t kTail = 45;

double rms(const std::vector<double>& v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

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
        EXPECT_EQ(&v, &getClickSample(c.set, c.index));
        EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double s) { return std::isfinite(s); }));

        const size_t peak = peakIndex(v);
        EXPECT_EQ(v[peak], 1.0) << "full scale and positive";
        EXPECT_LT(peak, kHead) << "head within 2 ms";

        for (size_t i = v.size() - kTail; i < v.size(); ++i)
            ASSERT_LT(std::abs(v[i]), 1e-3) << "sample " << i;

        const size_t q = v.size() / 4;
        EXPECT_LE(rms(v, v.size() - q, v.size()), 0.1 * rms(v, 0, q)) << "tail 20 dB down";
    }
}

TEST(ClickSamples, TwoBuildsAreBitIdentical)
{
    for (const TableCase& c : kTables) {
        const std::vector<double> again = buildClickSample(c.set, c.index);
        ASSERT_EQ(again.size(), c.length);
        EXPECT_EQ(0, std::memcmp(again.data(), c.table.data(), c.length * sizeof(double)))
            << "set " << c.set << " table " << c.index;
    }
    EXPECT_TRUE(buildClickSample(3, 0).empty());
    EXPECT_TRUE(buildClickSample(1, 9).empty());
    EXPECT_TRUE(getClickSample(2, -1).empty());
}

TEST(ClickSamples, NeighboursReinforceWhenCrossfaded)
{
    for (int k = 0; k + 1 < kNumClickSamples1; ++k) {
        const std::vector<double>& a = getClickSample(1, k);
        const std::vector<double>& b = getClickSample(1, k + 1);
        double peak = 0.0;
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
        ASSERT_EQ(m.getSamplerCount(), count + 1);
        EXPECT_EQ(m.getSampler(0).getCount(), 1);
        for (int i = 0; i < count; ++i) {
            const std::vector<double>& table = getClickSample(set, i);
            const Sampler& s = m.getSampler(i + 1);
            ASSERT_EQ(s.getCount(), static_cast<int>(table.size()));
            EXPECT_EQ(s.getDataRate(), 44100.0);
            EXPECT_TRUE(std::equal(table.begin(), table.end(), s.getData()));
        }
    }
    MultiSampler none;
    addClickSampleSet(none, 0);
    EXPECT_EQ(none.getSamplerCount(), 1);
}
