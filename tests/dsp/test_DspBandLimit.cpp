#include "DspTestUtil.h"

#include <gtest/gtest.h>

using namespace Dsp;
using DspTest::dB;

namespace {

using BandPass = FilterDesign<Butterworth::Design::BandPass<2>, 1>;
using BandStop = FilterDesign<Butterworth::Design::BandStop<2>, 1>;

template <class Design>
Design band(double rate, double centreHz, double widthHz)
{
    Design f;
    f.setParamById(idSampleRate, rate);
    f.setParamById(idFrequency, centreHz);
    f.setParamById(idBandwidthHz, widthHz);
    return f;
}

struct Probe {
    double hz;
    double expectedDb;
    double tolerance;
};

// At 32 kHz a band centred on 21000 Hz lies wholly above 0.49·rate
// (15680 Hz). It moves down under that limit with the width asked for,
// instead of shrinking to a sliver there.
TEST(DspBandLimit, BandWhollyAboveTheLimitMovesDownAndKeepsItsWidth)
{
    constexpr double kRate = 32000.0;
    const BandPass wide = band<BandPass>(kRate, 21000.0, 469.47);
    const BandPass narrow = band<BandPass>(kRate, 21000.0, 10.0);
    const BandStop notch = band<BandStop>(kRate, 21000.0, 10.0);
    struct Row {
        const char* name;
        const Filter& filter;
        Probe probe;
    };
    const Row rows[] = {
        {"BP 469.47 Hz, inside the band", wide, {15450.0, -0.01, 0.006}},
        {"BP 469.47 Hz, centre", wide, {15497.2, 0.0, 0.006}},
        {"BP 469.47 Hz, far below", wide, {10000.0, -46.30, 0.006}},
        {"BP 10 Hz, centre", narrow, {15675.04, 0.0, 0.006}},
        {"BS 10 Hz, far below", notch, {10000.0, 0.0, 0.006}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(dB(row.filter.response(row.probe.hz / kRate)), row.probe.expectedDb, row.probe.tolerance);
    }
    EXPECT_LT(dB(notch.response(15675.04 / kRate)), -100.0);
    EXPECT_LT(DspTest::maxPoleRadius(wide.getCascade()), 1.0);
    EXPECT_LT(DspTest::maxPoleRadius(notch.getCascade()), 1.0);
    // The stored parameters keep what was asked for.
    EXPECT_EQ(wide.getParams()[2], 21000.0);
    EXPECT_EQ(wide.getParams()[3], 469.47);
}

// Only the upper edge beyond the limit: it is held there and the lower edge
// stays, so the band is the one between 9980 Hz and 15680 Hz.
TEST(DspBandLimit, BandWithOnlyItsUpperEdgeAboveTheLimitIsCutThere)
{
    constexpr double kRate = 32000.0;
    const BandStop asked = band<BandStop>(kRate, 21000.0, 22040.0);
    const BandStop sameEdges = band<BandStop>(kRate, 12830.0, 5700.0);
    for (double hz = 0.0; hz <= kRate / 2.0; hz += 250.0) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(std::abs(asked.response(hz / kRate) - sameEdges.response(hz / kRate)), 0.0, 1e-12);
    }
}

// At 44.1 kHz the highest band the filter effect asks for (21000 Hz, the
// lower edge 5 Hz below) lies under the limit and is designed as asked.
TEST(DspBandLimit, BandsBelowTheLimitAreDesignedAsAsked)
{
    constexpr double kRate = 44100.0;
    const BandPass narrow = band<BandPass>(kRate, 21000.0, 10.0);
    EXPECT_NEAR(dB(narrow.response(21000.0 / kRate)), 0.0, 0.001);
    const BandStop notch = band<BandStop>(kRate, 21000.0, 10.0);
    EXPECT_LT(dB(notch.response(21000.0 / kRate)), -100.0);
    EXPECT_NEAR(dB(notch.response(10000.0 / kRate)), 0.0, 0.001);
}

} // namespace
