/*
 * Tests reading sample data by time in seconds, first from a single Sampler and then from a
 * MultiSampler that blends neighbouring samplers by a position. The Sampler cases copy in a ramp
 * whose values reveal the index that was read, then probe interpolation, both ends of the range
 * and reuse of the storage. The MultiSampler cases load the click set and compare what comes out
 * with the click tables themselves.
 */
#include "ClickSamples.h"
#include "MultiSampler.h"
#include "Sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values start at 1, so a 0 read from a sampler means silence and not stored data.
std::vector<double> ramp(int n)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i + 1.0;
    return v;
}

} // namespace

TEST(Sampler, ReadsByTimeAtItsOwnRate)
{
    const std::vector<double> data = ramp(100);
    Sampler s;
    s.setData(data.data(), 100, 44100.0);
    s.setSampleRate(48000.0);
    EXPECT_EQ(s.getSampleRate(), 48000.0);
    EXPECT_EQ(s.getDataRate(), 44100.0);
    EXPECT_DOUBLE_EQ(s.getLength(), 100.0 / 44100.0);

    // Played at 48 kHz: sample n is at data position n x 44100 / 48000.
    int played = 0;
    for (int n = 0;; ++n) {
        const double t = n / 48000.0;
        const double v = s.getSample(t);
        if (v == 0.0)
            break;
        ++played;
        const double p = n * 44100.0 / 48000.0;
        const double i = std::floor(p);
        // At n = 108 the position is 99.225; no value follows index 99, so the weight is 0 and 100
        // is expected.
        const double expected = i + 1.0 + (p - i) * (i + 1.0 < 100.0 ? 1.0 : 0.0);
        EXPECT_NEAR(v, expected, 1e-9) << n;
    }
    // 100 samples at 44.1 kHz last 108.84 steps at 48 kHz, so steps 0 to 108 sound.
    EXPECT_EQ(played, 109);

    // The last sample interpolates towards itself.
    EXPECT_EQ(s.getSample(99.5 / 44100.0), 100.0);
    EXPECT_DOUBLE_EQ(s.getSample(0.5 / 44100.0), 1.5);
    // The range is half open: time 0 plays, the length itself does not.
    for (double t : {-1e-9, 100.0 / 44100.0, 1.0, kNaN, HUGE_VAL, -HUGE_VAL})
        EXPECT_EQ(s.getSample(t), 0.0) << t;
    s.reset();
    EXPECT_EQ(s.getSample(0.0), 1.0);
}

TEST(Sampler, StorageOnlyGrows)
{
    const std::vector<double> big = ramp(50), small(10, -1.0);
    Sampler s;
    EXPECT_EQ(s.getSample(0.0), 0.0); // empty
    s.setData(big.data(), 50, 1000.0);
    EXPECT_EQ(s.getCapacity(), 50);
    const double* storage = s.getData();
    s.setData(small.data(), 10, 2000.0);
    EXPECT_EQ(s.getCapacity(), 50);
    EXPECT_EQ(s.getCount(), 10);
    EXPECT_EQ(s.getData(), storage);
    EXPECT_EQ(s.getLength(), 10.0 / 2000.0);
    EXPECT_EQ(s.getSample(9.0 / 2000.0), -1.0);
    EXPECT_EQ(s.getSample(10.0 / 2000.0), 0.0);

    SampleObject o;
    o.setData(big.data(), 50, 1000.0);
    o.setData(small.data(), 10, 500.0);
    EXPECT_EQ(o.capacity, 50);
    EXPECT_EQ(o.count, 10);
    EXPECT_EQ(o.length, 0.02);
    EXPECT_EQ(o.sampleRate, 500.0);
    EXPECT_EQ(o.data[9], -1.0);
    // Only the first ten values were overwritten; this one is left from the ramp.
    EXPECT_EQ(o.data[10], 11.0);
}

TEST(Sampler, LastInstantBeforeTheEndReadsTheLastValue)
{
    // For these counts t x rate rounds up to the count itself.
    for (int count : {2336, 666, 5480}) {
        const std::vector<double> data = ramp(count);
        Sampler s;
        s.setData(data.data(), count, 44100.0);
        // The largest time below the length must read the final index, not one past it.
        const double t = std::nextafter(s.getLength(), 0.0);
        EXPECT_EQ(s.getSample(t), data.back()) << count;
    }
}

TEST(MultiSampler, PositionPicksAndCrossfadesClicks)
{
    MultiSampler m;
    EXPECT_EQ(m.getSamplerCount(), 1);
    addClickSampleSet(m, 1);
    // The nine clicks follow the sampler already there, so position q means slot 9q: slot 0 is
    // silent, slots 1 to 9 hold clicks 00 to 08.
    ASSERT_EQ(m.getSamplerCount(), 10);

    m.setPosition(0.0);
    for (double t : {0.0, 0.001, 0.1})
        EXPECT_EQ(m.getSample(t), 0.0);

    m.setPosition(1.0 / 9.0);
    EXPECT_NEAR(m.getSample(0.0), gClickSample00[0], 1e-12);
    EXPECT_NEAR(m.getSample(435.0 / 44100.0), gClickSample00[435], 1e-12);
    EXPECT_NEAR(m.getSample(200.0 / 44100.0), gClickSample00[200], 1e-12);
    for (double t : {436.0 / 44100.0, 0.05, 1.0})
        EXPECT_EQ(m.getSample(t), 0.0) << t;

    m.setPosition(1.0 / 18.0);
    EXPECT_NEAR(m.getSample(0.0), 0.5 * gClickSample00[0], 1e-12);
    EXPECT_NEAR(m.getSample(100.0 / 44100.0), 0.5 * gClickSample00[100], 1e-12);

    for (double q : {1.0, 1.5}) {
        m.setPosition(q);
        // The position is kept as given, though anything above 1 plays the last click.
        EXPECT_EQ(m.getPosition(), q);
        for (int i = 0; i < 8224; i += 37)
            ASSERT_NEAR(m.getSample(i / 44100.0), gClickSample08[i], 1e-12) << q << " " << i;
        // The stride of 37 stops at 8214, so the last value needs its own check.
        EXPECT_NEAR(m.getSample(8223.0 / 44100.0), gClickSample08[8223], 1e-12);
        EXPECT_EQ(m.getSample(8224.0 / 44100.0), 0.0);
    }

    // Between two clicks: both from the note's start, weighted by the position.
    m.setPosition(4.5 / 9.0);
    EXPECT_NEAR(m.getSample(300.0 / 44100.0), 0.5 * gClickSample03[300] + 0.5 * gClickSample04[300], 1e-12);

    for (double q : {-0.2, kNaN, -HUGE_VAL}) {
        m.setPosition(q);
        for (double t : {0.0, 0.001})
            EXPECT_EQ(m.getSample(t), 0.0) << q;
    }
    m.setPosition(HUGE_VAL);
    EXPECT_NEAR(m.getSample(0.0), gClickSample08[0], 1e-12);
}
