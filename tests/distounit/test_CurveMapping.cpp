// The curve editor's entries and the engine's 512 points stand for the same
// places: a push followed by a take keeps the curve where it was, and a
// click lands where it was made.

#include "CurveRig.h"
#include "ParameterTags.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Kraxwerke;

namespace {

std::vector<double> identity()
{
    std::vector<double> curve(512);
    for (int k = 0; k < 512; ++k)
        curve[static_cast<std::size_t>(k)] = -1.0 + 2.0 * k / 511;
    return curve;
}

// The weighted mean position of the curve's difference from a base line.
double centroid(const std::vector<double>& curve, const std::vector<double>& base)
{
    double weighted = 0.0, total = 0.0;
    for (std::size_t k = 0; k < curve.size(); ++k) {
        const double d = std::abs(curve[k] - base[k]);
        weighted += d * static_cast<double>(k);
        total += d;
    }
    return total > 0.0 ? weighted / total : -1.0;
}

class CurveMapping : public testing::Test {
protected:
    void cycle()
    {
        rig.plug().updateDistoCurveDisplay();
        rig.plug().updateDistoCurveValuesFromGUI();
    }

    CurveRig rig;
};

} // namespace

TEST_F(CurveMapping, IdentityKeepsItsPlace)
{
    const std::vector<double> before = identity();
    rig.setCurve(before);
    cycle();
    const std::vector<double> after = rig.displayCurve();
    EXPECT_EQ(rig.audioCurve(), after);
    EXPECT_EQ(after[0], -1.0);
    EXPECT_EQ(after[511], 1.0);
    double sum = 0.0;
    for (std::size_t k = 0; k < 512; ++k) {
        EXPECT_NEAR(after[k], before[k], 0.0025) << k;
        sum += after[k] - before[k];
    }
    EXPECT_LT(std::abs(sum / 512), 1e-9) << "no drift up or down";
}

TEST_F(CurveMapping, BumpDoesNotWander)
{
    std::vector<double> bump(512);
    for (int k = 0; k < 512; ++k)
        bump[static_cast<std::size_t>(k)] = 0.5 * std::exp(-(k - 200.0) * (k - 200.0) / (2.0 * 12.0 * 12.0));
    const std::vector<double> zero(512, 0.0);
    rig.setCurve(bump);
    cycle();
    EXPECT_NEAR(centroid(rig.displayCurve(), zero), 200.0, 0.05) << "after one cycle";
    for (int i = 1; i < 10; ++i)
        cycle();
    EXPECT_NEAR(centroid(rig.displayCurve(), zero), 200.0, 1.0) << "after ten cycles";
    EXPECT_EQ(rig.audioCurve(), rig.displayCurve());
}

namespace {

// A click at the top of editor column 100 on a zero curve with cosine
// interpolation; `take` brings the edit into the engine.
template <class Take> void clickLandsWhereMade(CurveRig& rig, Take take)
{
    rig.plug().SetParameterFromGUI(Synth::kDistortionInterpMode, 1.0);
    const std::vector<double> zero(512, 0.0);
    rig.setCurve(zero);
    rig.plug().updateDistoCurveDisplay();
    const IRECT area = rig.editor().getCurveArea();
    rig.click(area.L + 100, area.T);
    take();
    EXPECT_FALSE(rig.editor().isChanged());
    const std::vector<double> curve = rig.displayCurve();
    EXPECT_EQ(rig.audioCurve(), curve);
    EXPECT_NEAR(centroid(curve, zero), 511.0 * 100 / 127, 0.01);

    const double* shown = Access::distoCurveGuiData(rig.plug());
    const double* peak = std::max_element(shown, shown + 128);
    EXPECT_EQ(peak - shown, 100);
    EXPECT_GT(*peak, 0.95);
    EXPECT_LT(shown[99], 0.05);
    EXPECT_LT(shown[101], 0.05);
}

} // namespace

TEST_F(CurveMapping, ClickLandsWhereMadeWhileIdle)
{
    clickLandsWhereMade(rig, [&] { rig.tick(); });
}

TEST_F(CurveMapping, ClickLandsWhereMadeWhilePlaying)
{
    rig.plug().OnActivate(true);
    clickLandsWhereMade(rig, [&] {
        rig.tick();
        EXPECT_TRUE(rig.editor().isChanged()) << "the block takes it";
        rig.block();
    });
}
