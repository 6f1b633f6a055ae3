/*
 * Checks the parameter side of the filter library: first the conversion between native values and
 * control values from 0 to 1, then the parameter lists of fourteen designs. The first two tests
 * use ParamInfo objects directly, with no filter. The last one builds its filters as locals and
 * reads them through Filter pointers, so a single loop can compare list order, defaults and the
 * handling of identifiers that a design lacks.
 */
#include "Dsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Dsp;

TEST(DspParamInfo, MappingsAtZeroHalfAndOneAndBack)
{
    struct Case {
        const char* name;
        ParamInfo info;
        double at0, atHalf, at1;
    };
    // The half-way column tells a logarithmic mapping from a linear one. Frequency gives 10 *
    // sqrt(22040 / 10) = 469.468 and Q gives 0.0625 * sqrt(256) = 1, while ripple gives (0.001 +
    // 12) / 2 = 6.0005.
    const Case cases[] = {
        {"frequency", ParamInfo::defaultCutoffFrequencyParam(), 10.0, 469.468, 22040.0},
        {"bandwidth Hz", ParamInfo::defaultBandwidthHzParam(), 10.0, 469.468, 22040.0},
        {"Q", ParamInfo::defaultQParam(), 0.0625, 1.0, 16.0},
        {"octaves", ParamInfo::defaultBandwidthParam(), 0.0625, 1.0, 16.0},
        {"ripple", ParamInfo::defaultRippleDbParam(), 0.001, 6.0005, 12.0},
        {"gain", ParamInfo::defaultGainParam(), -24.0, 0.0, 24.0},
    };
    for (const Case& c : cases) {
        const double v[] = {0.0, 0.5, 1.0};
        const double x[] = {c.at0, c.atHalf, c.at1};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.info.toNativeValue(v[i]), x[i], 1e-3) << c.name << " at " << v[i];
            // The round trip starts from the computed native value, not from the rounded table
            // figure, so it can be held to 1e-12.
            EXPECT_NEAR(c.info.toControlValue(c.info.toNativeValue(v[i])), v[i], 1e-12) << c.name;
        }
    }
    // Not clamped: the equaliser's amount 1.5 is +48 dB.
    EXPECT_DOUBLE_EQ(ParamInfo::defaultGainParam().toNativeValue(1.5), 48.0);
}

TEST(DspParamInfo, ValuesAFactoryProgramComputes)
{
    // Gain is linear from -24 to 24 dB, so 2 dB maps to (2 + 24) / 48.
    const ParamInfo gain = ParamInfo::defaultGainParam();
    EXPECT_DOUBLE_EQ(gain.Real_toControlValue(2.0), 26.0 / 48.0);
    EXPECT_DOUBLE_EQ(gain.Real_toControlValue(-2.0), 22.0 / 48.0);
    EXPECT_DOUBLE_EQ(gain.Real_toControlValue(3.0), 27.0 / 48.0);
    // ln(80 / 10) / ln(22040 / 10) is about 0.27013; half of that plus 0.5 gives 0.63506.
    EXPECT_DOUBLE_EQ(0.5 + 0.5 * ParamInfo::defaultCutoffFrequencyParam().Log_toControlValue(80.0),
                     0.6350632412325702);
}

TEST(DspParamInfo, LayoutsAndDefaultsOfEveryDesign)
{
    struct Case {
        const char* name;
        // The position in this vector is the index the design must report: in {0, 7, 1, 8},
        // identifier 8 sits at index 3.
        std::vector<int> ids;
        int maxOrder;
        // Points at one of the locals below, which must outlive the case table.
        Filter* filter;
    };
    FilterDesign<RBJ::Design::LowPass, 1> rbjLp;
    FilterDesign<RBJ::Design::HighPass, 1> rbjHp;
    FilterDesign<RBJ::Design::BandPass1, 1> rbjBp;
    FilterDesign<RBJ::Design::BandStop, 1> rbjBs;
    FilterDesign<ChebyshevI::Design::LowPass<4>, 1> chLp;
    SmoothedFilterDesign<ChebyshevI::Design::HighPass<4>, 2, DirectFormI> chHp(512);
    FilterDesign<Butterworth::Design::HighPass<2>, 1> bwHp;
    FilterDesign<Butterworth::Design::BandPass<2>, 1> bwBp;
    FilterDesign<Butterworth::Design::BandStop<2>, 1> bwBs;
    FilterDesign<Butterworth::Design::LowShelf<2>, 1> ls;
    FilterDesign<Butterworth::Design::HighShelf<2>, 1> hs;
    SmoothedFilterDesign<Butterworth::Design::BandShelf<2>, 2, DirectFormI> bs(512);
    FilterDesign<Bessel::Design::LowPass<4>, 1> beLp;
    FilterDesign<Bessel::Design::HighPass<4>, 1> beHp;
    const Case cases[] = {
        {"RBJ LP", {0, 1, 2}, 2, &rbjLp},        {"RBJ HP", {0, 1, 2}, 2, &rbjHp},
        {"RBJ BP1", {0, 1, 3}, 2, &rbjBp},       {"RBJ BS", {0, 1, 3}, 2, &rbjBs},
        {"Cheby LP", {0, 7, 1, 8}, 4, &chLp},    {"Cheby HP", {0, 7, 1, 8}, 4, &chHp},
        {"BW HP", {0, 7, 1}, 2, &bwHp},          {"BW BP", {0, 7, 1, 4}, 2, &bwBp},
        {"BW BS", {0, 7, 1, 4}, 2, &bwBs},       {"low shelf", {0, 7, 1, 5}, 2, &ls},
        {"high shelf", {0, 7, 1, 5}, 2, &hs},    {"band shelf", {0, 7, 1, 4, 5}, 2, &bs},
        {"Bessel LP", {0, 7, 1}, 4, &beLp},      {"Bessel HP", {0, 7, 1}, 4, &beHp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.filter->getNumParams(), int(c.ids.size()));
        for (int i = 0; i < int(c.ids.size()); ++i)
            EXPECT_EQ(c.filter->findParamId(c.ids[i]), i);
        // 0 and 1 are left out because each list above holds both.
        for (int absent : {2, 3, 4, 5, 6, 7, 8, 9})
            if (std::find(c.ids.begin(), c.ids.end(), absent) == c.ids.end()) {
                EXPECT_EQ(c.filter->findParamId(absent), -1) << absent;
            }
        EXPECT_EQ(c.filter->getParamInfo(-1).id, -1);
        EXPECT_EQ(c.filter->getParamInfo(int(c.ids.size())).id, -1);

        const Params d = c.filter->getDefaultParams();
        EXPECT_EQ(c.filter->getParams(), d);
        EXPECT_EQ(d[0], 44100.0);
        EXPECT_EQ(d[c.filter->findParamId(idFrequency)], 2000.0);
        // Order, ripple and gain exist only in some designs, so an index of -1 skips the check.
        // The default order is 2 even where the maximum is 4.
        if (const int order = c.filter->findParamId(idOrder); order >= 0) {
            EXPECT_EQ(d[order], 2.0);
            EXPECT_EQ(c.filter->getParamInfo(order).maximum, c.maxOrder);
        }
        if (const int ripple = c.filter->findParamId(idRippleDb); ripple >= 0) {
            EXPECT_EQ(d[ripple], 0.01);
        }
        if (const int gain = c.filter->findParamId(idGain); gain >= 0) {
            EXPECT_EQ(d[gain], -6.0);
        }

        // An identifier the design lacks changes nothing.
        const int absent = c.filter->findParamId(idGain) < 0 ? idGain : idQ;
        // Compared exactly afterwards, so even a rounding-sized change of the response would show.
        const std::complex<double> before = c.filter->response(0.05);
        c.filter->setParamById(absent, 123.0);
        EXPECT_EQ(c.filter->getParams(), d);
        EXPECT_EQ(c.filter->response(0.05), before);
    }
}
