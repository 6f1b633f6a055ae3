/*
 * Checks a filter unit whose process() hands back each block unchanged, whatever mode or bypass
 * state the tests put it in. Its low-pass and high-pass still carry an order and a sample rate,
 * which are read back through their parameter lists. Scratch capacity is checked on its own.
 */
#include "AllocCounter.h"
#include "HqFilterUnit.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using Kraxwerke::HqFilterUnit;

namespace {

// Parameters are stored by position, so the id is first turned into an index.
int paramById(const Dsp::Filter& f, int id) { return int(f.getParams()[f.findParamId(id)]); }

double rateOf(const Dsp::Filter& f) { return f.getParams()[f.findParamId(Dsp::idSampleRate)]; }

} // namespace

TEST(HqFilterUnit, LeavesEveryBlockBitIdenticalInEveryState)
{
    std::vector<double> l = TestSignals::whiteNoise(512, 1.0, 8), r = TestSignals::whiteNoise(512, 1.0, 9);
    // NaN and infinities would spread through any filter arithmetic. The reference copies are
    // taken after these are planted, and memcmp is used because NaN never equals itself.
    l[10] = std::nan("");
    r[20] = std::numeric_limits<double>::infinity();
    l[30] = -std::numeric_limits<double>::infinity();
    const std::vector<double> l0 = l, r0 = r;
    double* block[2] = {l.data(), r.data()};

    HqFilterUnit unit;
    // All states share one pair of buffers, so the block must survive every call so far, not just
    // the latest.
    auto check = [&](const char* state) {
        AllocCounter::Scope scope;
        unit.process(block, 512);
        EXPECT_EQ(scope.stop(), 0u) << state;
        EXPECT_EQ(std::memcmp(l.data(), l0.data(), 512 * sizeof(double)), 0) << state;
        EXPECT_EQ(std::memcmp(r.data(), r0.data(), 512 * sizeof(double)), 0) << state;
        EXPECT_EQ(unit.getDescription(), "High-Quality Output Filter: off") << state;
    };
    check("new");
    unit.setMode(Kraxwerke::kHqFilterOff);
    check("mode 0");
    unit.setMode(Kraxwerke::kHqFilterHighPass);
    check("mode 2");
    // Neither a value between modes nor NaN may switch filtering on.
    unit.setMode(7.5);
    check("mode 7.5");
    unit.setMode(std::nan(""));
    check("mode NaN");
    unit.setBypass(true);
    check("bypassed");
}

TEST(HqFilterUnit, FiltersAreFourthOrderAtTheUnitsRate)
{
    HqFilterUnit unit;
    EXPECT_EQ(paramById(unit.getLowPass(), Dsp::idOrder), 4);
    EXPECT_EQ(paramById(unit.getHighPass(), Dsp::idOrder), 4);
    EXPECT_EQ(rateOf(unit.getLowPass()), 44100.0);
    EXPECT_EQ(rateOf(unit.getHighPass()), 44100.0);
    unit.setSampleRate(96000.0);
    EXPECT_EQ(rateOf(unit.getLowPass()), 96000.0);
    EXPECT_EQ(rateOf(unit.getHighPass()), 96000.0);
}

TEST(HqFilterUnit, ScratchOnlyGrows)
{
    HqFilterUnit unit;
    EXPECT_EQ(unit.getBlockCapacity(), 1024);
    // A smaller request leaves the 1024 in place.
    unit.setBlockSize(512);
    EXPECT_EQ(unit.getBlockCapacity(), 1024);
    unit.setBlockSize(4096);
    EXPECT_EQ(unit.getBlockCapacity(), 4096);
}
