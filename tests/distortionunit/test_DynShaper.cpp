/*
 * Checks a shaper that adds a sine, triangle or pulse bump to samples whose level lies in a band
 * 0.25 wide, with the band moving down as the depth grows. In processing, the depth is the
 * smoothed amount times the modulation and the bypass fade; the display uses the target amount
 * directly. The smoother moves one step per frame while the amount is above 0, so tests either
 * feed zeros until it has settled or count the frames. Expected values come from plainSine, from
 * hand-worked numbers or from a second shaper given the same input.
 */
#include "DynShaper.h"
#include "SameBits.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Frames of zeros after which the smoothed amount is within 1e-12 of its
// target (0.99^3000 is about 8e-14).
constexpr int kSettleFrames = 3000;

struct Settings {
    int type = 0;
    int mode = 0;
    int apply = 0;
    bool invert = false;
    // This is the setter's input, which is squared: 0.5 gives a target amount of 0.25.
    double amountParam = 1.0;
};

void apply(DynShaper& s, const Settings& set)
{
    // The setters take 0 to 1, so an index is divided by the highest one: mode 1 becomes 1 / 3.
    s.setType(set.type / 2.0);
    s.setMode(set.mode / 3.0);
    s.setApplyMode(set.apply / 2.0);
    s.setInvert(set.invert);
    s.setAmount(set.amountParam);
}

// The output for x after the smoother has settled in the same block; the
// optional modulation applies to x's frame only.
double settledOutput(const Settings& set, double x, double modulation = 1.0)
{
    DynShaper s;
    apply(s, set);
    std::vector<double> l(kSettleFrames + 1, 0.0), r(kSettleFrames + 1, 0.0);
    std::vector<double> mod(kSettleFrames + 1, 1.0);
    // The sample under test sits in the last frame, behind 3000 frames of zeros whose only task is
    // to move the smoother.
    l.back() = x;
    r.back() = -x;
    mod.back() = modulation;
    s.process(l.data(), r.data(), mod.data(), kSettleFrames + 1);
    // Both channels are shaped alike; the right one saw -x.
    if (set.apply == 0) {
        // Shaping of both signs is symmetric, so the outputs mirror exactly. The one-sided apply
        // modes shape at most one of the two channels and cannot be held to this.
        EXPECT_EQ(r.back(), -l.back());
    }
    return l.back();
}

// Plain sine shaping at depth u, from the law: the band of width 0.25 is
// centred on 0.125 + 0.75·(1 - u), and the bump is 0.777·u·sin(π·m).
double plainSine(double x, double u)
{
    // At u = 0.25 this is 0.5625, so the band runs to 0.8125 with its centre at 0.6875. Samples
    // exactly on an edge are left alone.
    const double low = 0.75 * (1.0 - u);
    const double a = std::fabs(x);
    if (!(a > low && a < low + 0.25))
        return x;
    // The sign is put back onto a positive sum, which holds for u from 0 to 1 without inversion.
    // An inverted bump can take the result through 0, so this helper does not cover it.
    return std::copysign(a + 0.777 * u * std::sin(std::numbers::pi * (a - low) / 0.25), x);
}

struct Row {
    const char* what;
    Settings set;
    double x;
    double expected;
};

} // namespace

TEST(DynShaper, ShapesTheSettledBand)
{
    const double sineQuarter = 0.0625 + 0.777 * std::sin(std::numbers::pi / 4);
    // Worked as input plus bump at depth 1, where the band is (0, 0.25) and m is the position in
    // it. At 0.125, m is 0.5 and the sine gives 0.125 + 0.777 = 0.902, or -0.652 inverted. At
    // 0.0625, m is 0.25: the triangle stands at half height, 0.0625 + 0.3885 = 0.451, and the
    // pulse at full height, 0.8395. Mode 3 first multiplies by 5 times the depth and limits to 1,
    // so 0.025 becomes 0.125 and 0.3 becomes 1.0.
    const Row rows[] = {
        {"sine at m 0.5", {}, 0.125, 0.902},
        {"sine, negative", {}, -0.125, -0.902},
        {"outside the band", {}, 0.3, 0.3},
        {"band edge is open", {}, 0.25, 0.25},
        {"inverted", {.invert = true}, 0.125, -0.652},
        {"saturated, bump limited to 1", {.mode = 1}, 0.125, 1.125},
        // Depth 0.25 centres the band on 0.6875; the saturated bump is
        // min(1, 4·u·e) with e = 0.777·u.
        {"saturated at depth 0.25", {.mode = 1, .amountParam = 0.5}, 0.6875, 0.88175},
        {"sine at m 0.25", {}, 0.0625, sineQuarter},
        {"triangle at m 0.25", {.type = 1}, 0.0625, 0.451},
        {"pulse at m 0.25", {.type = 2}, 0.0625, 0.8395},
        {"triangle at m 0.5", {.type = 1}, 0.125, 0.902},
        // The settled depth stays just below 1, so m = 0.5 exactly is only
        // reached on the display (see there).
        {"pulse covers only the lower half", {.type = 2}, 0.13, 0.13},
        {"positive only, negative passes", {.apply = 1}, -0.125, -0.125},
        {"positive only, positive shaped", {.apply = 1}, 0.125, 0.902},
        {"negative only, 0 passes", {.apply = 2}, 0.0, 0.0},
        {"negative only, positive passes", {.apply = 2}, 0.125, 0.125},
        {"negative only, negative shaped", {.apply = 2}, -0.125, -0.902},
        // Halved by the boost (5 · 0.1), then outside the band (0.675, 0.925).
        {"boost at depth 0.1", {.mode = 2, .amountParam = std::sqrt(0.1)}, 0.8, 0.4},
        {"boost, saturated bump", {.mode = 3}, 0.025, 1.125},
        {"boost clips, then outside the band", {.mode = 3}, 0.3, 1.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(settledOutput(row.set, row.x), row.expected, 1e-9) << row.what;
}

TEST(DynShaper, AmountZeroLeavesEveryModeAndTypeBitIdentical)
{
    const std::vector<double> in = TestSignals::whiteNoise(256, 1.2, 11);
    for (int mode = 0; mode <= 3; ++mode) {
        for (int type = 0; type <= 2; ++type) {
            DynShaper s;
            apply(s, {.type = type, .mode = mode});
            // Move the smoother first, so that "does not move" means something.
            s.setAmount(0.6);
            std::vector<double> warm(10, 0.0);
            s.process(warm.data(), warm.data(), nullptr, 10);
            const double smoothed = s.getSmoothedAmount();
            ASSERT_GT(smoothed, 0.0);

            // The smoother now stands near 0.36 · (1 - 0.99^10) = 0.034. In a boost mode that
            // would give a gain of about 0.17, so identical output shows that amount 0 skips the
            // shaping and the gain altogether.
            s.setAmount(0.0);
            std::vector<double> l = in, r = in;
            s.process(l.data(), r.data(), nullptr, 256);
            EXPECT_TRUE(sameBits(l, in) && sameBits(r, in)) << "mode " << mode << " type " << type;
            EXPECT_EQ(s.getSmoothedAmount(), smoothed);
        }
    }
}

TEST(DynShaper, ModulationZeroLeavesPlainFramesAndSilencesBoostedOnes)
{
    // Zero modulation makes the depth 0, which is not the same as amount 0: the band moves to
    // (0.75, 1.0) and the bump vanishes, but in a boost mode the gain of 5 · 0 still applies and
    // silences the frame.
    EXPECT_EQ(settledOutput({}, 0.125, 0.0), 0.125);
    EXPECT_EQ(settledOutput({.mode = 2}, 0.125, 0.0), 0.0);
    // A non-finite modulation value counts as 0.
    EXPECT_EQ(settledOutput({}, 0.125, kNaN), 0.125);
    EXPECT_EQ(settledOutput({.mode = 2}, 0.125, kInf), 0.0);
    // A negative value inverts the bump and moves the band above 1: at -0.5
    // it is (1.125, 1.375).
    EXPECT_NEAR(settledOutput({}, 1.25, -0.5), 1.25 - 0.5 * 0.777, 1e-9);
    EXPECT_EQ(settledOutput({}, 0.125, -0.5), 0.125);
}

TEST(DynShaper, SmootherRisesFreezesAtAmountZeroAndResumes)
{
    DynShaper s;
    s.setAmount(1.0);
    std::vector<double> zeros(200, 0.0);
    int n = 0;
    // The totals are 1, 10, 100 and 200 frames. Uneven block lengths show that the smoother steps
    // once per frame and not once per block: it stands at 0.01 after the first frame and near
    // 0.634 after 100.
    for (int step : {1, 9, 90, 100}) {
        s.process(zeros.data(), zeros.data(), nullptr, step);
        n += step;
        EXPECT_NEAR(s.getSmoothedAmount(), 1.0 - std::pow(0.99, n), 1e-12) << n;
    }
    const double frozen = s.getSmoothedAmount();
    s.setAmount(0.0);
    s.process(zeros.data(), zeros.data(), nullptr, 50);
    EXPECT_EQ(s.getSmoothedAmount(), frozen);
    s.setAmount(1.0);
    s.process(zeros.data(), zeros.data(), nullptr, 1);
    // A smoother that had restarted would be at 0.01; it has to go on from the frozen value, about
    // 0.866.
    EXPECT_NEAR(s.getSmoothedAmount(), 0.99 * frozen + 0.01, 1e-15);
}

TEST(DynShaper, BypassFadeScalesTheDepthThenPasses)
{
    DynShaper s;
    apply(s, {});
    std::vector<double> zeros(kSettleFrames, 0.0);
    s.process(zeros.data(), zeros.data(), nullptr, kSettleFrames);

    s.setBypass(true);
    std::vector<double> l(600, 0.125), r(600, 0.125);
    s.process(l.data(), r.data(), nullptr, 600);
    // Frame i runs at the depth 0.998 - 0.002 i, the fade value.
    int shaped = 0;
    for (std::size_t i = 0; i < 499; ++i) {
        EXPECT_NEAR(l[i], plainSine(0.125, 0.998 - 0.002 * static_cast<double>(i)), 1e-9) << i;
        shaped += l[i] != 0.125;
    }
    // The band starts at 0.75 · (1 - u), which rises to 0.125 when u falls to about 0.833, so
    // frames 0 to 82 are shaped and later ones pass. The count makes sure that the loop did not
    // compare unshaped samples alone.
    EXPECT_GT(shaped, 10);
    for (std::size_t i = 499; i < 600; ++i)
        ASSERT_EQ(l[i], 0.125) << i;
    EXPECT_EQ(s.getFadeValue(), 0.0);

    const std::vector<double> in = TestSignals::whiteNoise(128, 1.0, 3);
    std::vector<double> l2 = in, r2 = in;
    s.process(l2.data(), r2.data(), nullptr, 128);
    EXPECT_TRUE(sameBits(l2, in) && sameBits(r2, in));
    EXPECT_EQ(s.getFadeValue(), 0.0);
}

// Kept as designed: in a boost mode the gain falls with the fade, so the
// switch-off fades to silence and the next block jumps back to full level.
TEST(DynShaper, BypassInBoostModeFadesToSilenceThenPassesAtFullLevel)
{
    DynShaper s;
    apply(s, {.mode = 2});
    std::vector<double> zeros(kSettleFrames, 0.0);
    s.process(zeros.data(), zeros.data(), nullptr, kSettleFrames);

    s.setBypass(true);
    // Exactly 500 frames, so the fade reaches 0 in the last one and the next block starts fully
    // bypassed.
    std::vector<double> l(500, 0.1), r(500, 0.1);
    s.process(l.data(), r.data(), nullptr, 500);
    // At frame 450 the gain is 5 · 0.098 < 1, and the band lies far above.
    EXPECT_NEAR(l[450], 0.1 * 5.0 * (0.998 - 0.002 * 450), 1e-9);
    EXPECT_EQ(l[499], 0.0);

    std::vector<double> l2(64, 0.1), r2(64, 0.1);
    s.process(l2.data(), r2.data(), nullptr, 64);
    for (double v : l2)
        ASSERT_EQ(v, 0.1);
}

TEST(DynShaper, SettersSelectAndReport)
{
    DynShaper s;
    EXPECT_EQ(s.setAmount(0.5), 0.25);
    EXPECT_EQ(s.getAmount(), 0.25);

    struct Sel {
        double x;
        int index;
        const char* text;
    };
    // A selector is scaled by the highest index, rounded and limited: 0.74 · 2 = 1.48 gives 1,
    // while 1.3 and -0.2 end at 2 and 0. For the modes below, 0.5 · 3 = 1.5 rounds up to 2.
    for (const Sel& sel : {Sel{0.74, 1, "Triangle"}, Sel{1.3, 2, "Pulse"}, Sel{-0.2, 0, "Sine"}}) {
        EXPECT_EQ(s.setType(sel.x), sel.index) << sel.x;
        EXPECT_EQ(s.getType(), sel.index);
        EXPECT_STREQ(s.getShaperText(), sel.text);
    }
    for (const Sel& sel : {Sel{0.5, 2, "Boost Shaper"}, Sel{1.0, 3, "Boost+Sat.Shaper"}, Sel{0.3, 1, "Sat.Shaper"},
                           Sel{-4.0, 0, "Shaper"}}) {
        EXPECT_EQ(s.setMode(sel.x), sel.index) << sel.x;
        EXPECT_EQ(s.getMode(), sel.index);
        EXPECT_STREQ(s.getModeText(), sel.text);
    }
    EXPECT_EQ(s.setApplyMode(0.24), 0);
    EXPECT_EQ(s.setApplyMode(0.26), 1);
    EXPECT_EQ(s.getApplyMode(), 1);

    s.setPeakWidth(0.5);
    EXPECT_EQ(s.getPeakWidth(), 0.25);

    EXPECT_EQ(DynShaper::getShaperTypeSel(kDynShaperPulse), 1.0);
    EXPECT_EQ(DynShaper::getShaperModeSel(kDynShaperSaturated), 1.0 / 3.0);
    EXPECT_EQ(DynShaper::getShaperModeSel(kDynShaperBoostSaturated), 1.0);
    // The selector values read back as the same index.
    for (int t = 0; t <= 2; ++t)
        EXPECT_EQ(s.setType(DynShaper::getShaperTypeSel(static_cast<eDynShaperType>(t))), t);
}

TEST(DynShaper, NonFiniteSettingsAreRefused)
{
    DynShaper s;
    const double kept = s.setAmount(0.8);
    EXPECT_DOUBLE_EQ(kept, 0.64);
    // Indices other than 0 are put in place first, so that a refused value falling back to 0 would
    // be noticed. A refusing setter returns what it still holds.
    s.setType(0.5);
    s.setMode(1.0);
    s.setApplyMode(1.0);
    EXPECT_EQ(s.setAmount(kNaN), kept);
    EXPECT_EQ(s.setAmount(-kInf), kept);
    EXPECT_EQ(s.getAmount(), kept);
    EXPECT_EQ(s.setType(kNaN), 1);
    EXPECT_EQ(s.setMode(kInf), 3);
    EXPECT_EQ(s.setApplyMode(kNaN), 2);
    EXPECT_EQ(s.getType(), 1);
    EXPECT_EQ(s.getMode(), 3);
    EXPECT_EQ(s.getApplyMode(), 2);
}

TEST(DynShaper, NonFiniteSamplesStayInTheirFrames)
{
    for (int mode : {0, 3}) {
        DynShaper bad, good;
        apply(bad, {.mode = mode, .amountParam = 0.9});
        apply(good, {.mode = mode, .amountParam = 0.9});

        std::vector<double> l = TestSignals::whiteNoise(64, 1.0, 5);
        std::vector<double> r = TestSignals::whiteNoise(64, 1.0, 6);
        std::vector<double> gl = l, gr = r;
        l[3] = kNaN;
        r[3] = kInf;
        l[10] = -kInf;
        r[20] = kNaN;
        std::vector<double> mod(64, 0.7), gmod(64, 0.7);
        mod[7] = kNaN;
        bad.process(l.data(), r.data(), mod.data(), 64);
        good.process(gl.data(), gr.data(), gmod.data(), 64);
        EXPECT_TRUE(std::isnan(l[3]));
        EXPECT_TRUE(std::isnan(r[20]));
        // The exempt frames differ per channel: a bad sample on the left at frame 10 must not harm
        // the right one there. Frame 7 is not exempt, since its NaN modulation counts as 0.
        for (std::size_t i = 0; i < 64; ++i) {
            if (i != 3 && i != 10) {
                EXPECT_TRUE(std::isfinite(l[i])) << "mode " << mode << " frame " << i;
            }
            if (i != 3 && i != 20) {
                EXPECT_TRUE(std::isfinite(r[i])) << "mode " << mode << " frame " << i;
            }
        }

        std::vector<double> nextL = TestSignals::whiteNoise(64, 1.0, 8), nextR = nextL;
        std::vector<double> goodL = nextL, goodR = nextR;
        // mod still holds its NaN, but both shapers now get the same inputs, so a difference could
        // come only from state that the bad block left behind.
        bad.process(nextL.data(), nextR.data(), mod.data(), 64);
        good.process(goodL.data(), goodR.data(), mod.data(), 64);
        EXPECT_TRUE(sameBits(nextL, goodL) && sameBits(nextR, goodR)) << "mode " << mode;
    }
}

TEST(DynShaper, DisplayAtAmountZeroShowsTheInputs)
{
    DynShaper s;
    std::vector<double> curve(128, 9.0), wave(120, 9.0);
    s.updateGUIData(curve.data(), 128, wave.data(), 120);
    EXPECT_EQ(curve.front(), -1.0);
    EXPECT_EQ(curve.back(), 0.984375);
    for (std::size_t i = 0; i < 128; ++i)
        EXPECT_NEAR(curve[i], (i / 128.0 - 0.5) * 2.0, 1e-15) << i;
    for (std::size_t i = 0; i < 120; ++i)
        EXPECT_NEAR(wave[i], std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 120.0), 1e-15) << i;
}

TEST(DynShaper, DisplayAtFullAmountShapesAtDepthOneAndMovesNoSmoother)
{
    auto expected = [](double x) { return plainSine(x, 1.0); };
    DynShaper drawn, fresh;
    drawn.setAmount(1.0);
    fresh.setAmount(1.0);
    std::vector<double> curve(128), wave(120);
    // No block has been processed, so the smoother is still at 0; the curve can match depth 1 only
    // if the display takes the target amount.
    drawn.updateGUIData(curve.data(), 128, wave.data(), 120);
    int shaped = 0;
    for (std::size_t i = 0; i < 128; ++i) {
        const double x = (i / 128.0 - 0.5) * 2.0;
        EXPECT_NEAR(curve[i], expected(x), 1e-12) << i;
        shaped += curve[i] != x;
    }
    // Thirty points qualify, the 15 on each side of 0 that lie within 0.25.
    EXPECT_GT(shaped, 10);
    for (std::size_t i = 0; i < 120; ++i)
        EXPECT_NEAR(wave[i], expected(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 120.0)), 1e-12) << i;

    EXPECT_EQ(drawn.getSmoothedAmount(), 0.0);
    std::vector<double> a = TestSignals::whiteNoise(256, 1.0, 9), b = a;
    drawn.process(a.data(), a.data(), nullptr, 256);
    fresh.process(b.data(), b.data(), nullptr, 256);
    EXPECT_TRUE(sameBits(a, b));
}

TEST(DynShaper, DisplayWritesNothingForCountsBelowOne)
{
    DynShaper s;
    s.setAmount(1.0);
    // A negative count treated as unsigned would run far past the array, so it is tested apart
    // from 0.
    for (int count : {0, -1}) {
        std::vector<double> curve(8, 7.0), wave(8, 7.0);
        // Guard cells on both sides of each array.
        s.updateGUIData(curve.data() + 2, count, wave.data() + 2, count);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(curve[i], 7.0) << count;
            EXPECT_EQ(wave[i], 7.0) << count;
        }
    }
}

TEST(DynShaper, PulseEndsAtTheMiddleOfTheBand)
{
    // At depth exactly 1 the band is (0, 0.25); curve point 72 is x = 0.125,
    // where m = 0.5 and the pulse has ended.
    DynShaper s;
    s.setType(1.0);
    s.setAmount(1.0);
    std::vector<double> curve(128);
    s.updateGUIData(curve.data(), 128, nullptr, 0);
    // Point i lies at (i - 64) / 64. Point 71 is at 0.109375, where m is 0.4375, and still gets
    // the full 0.777, while points 72 and 56 must come through exactly unchanged.
    EXPECT_EQ(curve[72], 0.125);
    EXPECT_NEAR(curve[71], 0.109375 + 0.777, 1e-12);
    EXPECT_EQ(curve[56], -0.125);
}
