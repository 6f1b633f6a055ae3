// Values outside a parameter's range: the parameter holds them to its range,
// and the filter effect unit's resonance, the one setter that could turn them
// into NaN for good, holds its own.

#include "FilterUnitRig.h"
#include "IParam.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace FilterUnitRig;

TEST(ParamLimits, NormalisedValuesAreHeldToTheRange)
{
    const struct {
        const char* what;
        std::function<void(IParam&)> init;
    } params[] = {
        {"double, power law", [](IParam& p) { p.InitDouble("Cutoff", 21000.0, 20.0, 21000.0, 1.0, "Hz", "", 5.0); }},
        {"double, fractional power", [](IParam& p) { p.InitDouble("Soft", 0.5, -1.0, 3.0, 0.001, "", "", 0.5); }},
        {"double, logarithmic", [](IParam& p) { p.InitDouble("Cutoff", 20000.0, 20.0, 20000.0, 1.0, "Hz", "", -1.0); }},
        {"int", [](IParam& p) { p.InitInt("Voices", 1, -12, 12); }},
        {"enum", [](IParam& p) { p.InitEnum("Type", 2, 5); }},
    };
    const struct {
        double normalised;
        bool atMax;
    } rows[] = {{-1e300, false}, {-1.0, false}, {-1e-9, false}, {0.0, false}, {1.0, true}, {2.0, true}};
    for (const auto& param : params) {
        IParam p;
        param.init(p);
        for (const auto& row : rows) {
            p.Set(p.GetDefault());
            p.SetNormalized(row.normalised);
            EXPECT_EQ(p.Value(), row.atMax ? p.GetMax() : p.GetMin()) << param.what << ", n = " << row.normalised;
        }
    }
}

// Each type in both slots, half blended, so an unused filter's NaN would show
// too. A resonance beyond 0..1 must leave the output finite, and back at 0.5
// the unit must sound as one that never left it.
TEST(ParamLimits, FilterResonanceOutsideZeroToOne)
{
    constexpr int kBefore = 2048;
    constexpr int kAfter = 8192;
    constexpr int kCompared = 1024;
    const std::vector<double> input = TestSignals::whiteNoise(kBefore + kAfter, 0.5, 7);
    auto makeAt = [](int type, double resonance) {
        auto u = makeUnit();
        u->setCutoff(1000.0);
        u->setFilterType1(sel(type));
        u->setFilterType2(sel(type));
        u->setFilterMix(0.5);
        u->setRezo(resonance);
        return u;
    };
    auto piece = [&](int from, int count) {
        return Stereo::of(std::vector<double>(input.begin() + from, input.begin() + from + count));
    };
    for (int type = 0; type < Types::kNumFilterTypes; ++type) {
        for (double resonance : {-0.25, -1.0, 2.0, 10.0}) {
            SCOPED_TRACE(testing::Message() << FilterUti::getFilterModeText(static_cast<Types::eFilterType>(type))
                                            << ", resonance " << resonance);
            auto away = makeAt(type, resonance);
            auto steady = makeAt(type, 0.5);
            EXPECT_GE(away->getResonance(), 0.0);
            EXPECT_LE(away->getResonance(), 1.0);

            Stereo a = piece(0, kBefore);
            Stereo b = a;
            run(*away, a);
            run(*steady, b);
            for (int i = 0; i < kBefore; ++i)
                ASSERT_TRUE(std::isfinite(a.left[i]) && std::isfinite(a.right[i])) << "sample " << i;

            away->setRezo(0.5);
            a = piece(kBefore, kAfter);
            b = a;
            run(*away, a);
            run(*steady, b);
            for (int i = 0; i < kAfter; ++i)
                ASSERT_TRUE(std::isfinite(a.left[i]) && std::isfinite(a.right[i])) << "sample " << i;
            for (int i = kAfter - kCompared; i < kAfter; ++i) {
                ASSERT_NEAR(a.left[i], b.left[i], 1e-9) << "sample " << i;
                ASSERT_NEAR(a.right[i], b.right[i], 1e-9) << "sample " << i;
            }
        }
    }
}
