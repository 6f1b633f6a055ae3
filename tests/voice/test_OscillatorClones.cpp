#include "PolyBLEPSines.h"
#include "Lanes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Phases across the whole range a running phase takes, with the fold points
// and a tail that is not a whole number of lanes.
std::vector<double> phases()
{
    std::vector<double> p = {0.0, 0.25, 0.5, 0.75, -0.25, -0.5, -0.75, 0.2500000001, 0.4999999999, 0.9999999999};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> draw(-1.0, 1.0);
    while (p.size() < 4099)
        p.push_back(draw(random));
    return p;
}

} // namespace

TEST(VoiceClones, BaselineAndAvx2SineKernelsGiveTheSameBits)
{
    if (!Kraxwerke::cpuHasAvx2())
        GTEST_SKIP() << "this CPU has no AVX2, so only the baseline kernel can run";
    std::vector<double> baseline = phases();
    std::vector<double> avx2 = baseline;
    const int n = static_cast<int>(baseline.size());
    PolyBLEPSines::kernelBaseline(baseline.data(), 0.125, n);
    PolyBLEPSines::kernelAvx2(avx2.data(), 0.125, n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(baseline[i], avx2[i]) << i;
    EXPECT_EQ(PolyBLEPSines::kernel(), PolyBLEPSines::kernelAvx2);
}
