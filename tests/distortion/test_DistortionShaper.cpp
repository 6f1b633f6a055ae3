/*
 * Checks the numeric behaviour of Distortion with GoogleTest: drive, mix, smoothing, selector
 * rounding, display data, and the link between type indices, names and catalogue curves. A test
 * sets up an instance, then passes samples through distort, which overwrites the left and right
 * arrays in place. The amount does not take effect at once: a smoother starts at 0, moves towards
 * it one step per sample and keeps its state between calls. Tests that need a fixed gain therefore
 * call settle first and read single results with shapeOne, while tests of whole blocks compare two
 * equally configured instances, so both glide alike.
 */
#include "AllocCounter.h"
#include "DistortionFixture.h"
#include "DspConstants.h"
#include "KxRandom.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// If next() runs from 0 to kMax, the samples span -1.2 to 1.2, so a block also holds inputs beyond
// the ±1 ends of the curve.
std::vector<double> randomBlock(int n, unsigned seed)
{
    KxRandom r(seed);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v)
        x = 2.4 * r.next() / KxRandom::kMax - 1.2;
    return v;
}

// Runs the smoother until it sits on the amount.
void settle(Distortion& d, double amount)
{
    d.setAmount(amount);
    std::vector<double> l(2000, 0.0), r(2000, 0.0);
    d.distort(l.data(), r.data(), nullptr, 2000);
}

// One stereo sample through distort; returns the left output.
double shapeOne(Distortion& d, double x, const double* modulation = nullptr)
{
    double l = x, r = x;
    d.distort(&l, &r, modulation, 1);
    return l;
}

} // namespace

TEST(DistortionShaper, AmountZeroAndBypassLeaveTheBlockBitIdentical)
{
    const std::vector<double> in = randomBlock(256, 7);
    for (int type = 0; type <= 42; ++type) {
        for (double mode : {0.0, 0.5, 1.0}) {
            auto d = makeDistortion();
            d->setType(typeValue(type));
            // The order matters for the final check: ten samples at 0.6 bring the smoother to
            // about 0.6·(1 - 0.9777^10) = 0.12. A smoother still at 0 could not show whether
            // amount 0 freezes it or pulls it down.
            d->setDistoMode(mode);
            // Move the smoother off 0 first, so "unchanged" means something.
            d->setAmount(0.6);
            std::vector<double> warm(10, 0.3);
            d->distort(warm.data(), warm.data(), nullptr, 10);
            const double smoothed = d->getSmoothedAmount();

            d->setAmount(0.0);
            std::vector<double> l = in, r = in;
            d->distort(l.data(), r.data(), nullptr, 256);
            EXPECT_TRUE(sameBits(l, in) && sameBits(r, in)) << "type " << type << " mode " << mode;
            EXPECT_EQ(d->getSmoothedAmount(), smoothed);
        }
    }

    auto d = makeDistortion();
    d->setType(typeValue(20));
    d->setAmount(1.0);
    d->setBypass(true);
    std::vector<double> l = in, r = in;
    d->distort(l.data(), r.data(), nullptr, 256);
    EXPECT_TRUE(sameBits(l, in) && sameBits(r, in));
    // The amount is 1 here, so a smoother still at 0 shows that bypass skips the smoothing as well
    // as the shaping.
    EXPECT_EQ(d->getSmoothedAmount(), 0.0);
}

// The gain is applied after the curve lookup. Input 0.25 falls at table position 1.25·255.5 =
// 319.375; the cosine weight for 0.375 is 0.3087, which gives 0.24974. Doubled, halved by the mix
// and added to the dry 0.125, that makes 0.37474.
TEST(DistortionShaper, ModeZeroOnTheIdentity)
{
    auto d = makeDistortion();
    d->setDistoMode(0.0);
    settle(*d, 1.0);
    // 2·0.8 clips to 1; half wet, half dry.
    EXPECT_NEAR(shapeOne(*d, 0.8), 0.9, 1e-12);
    // Cosine interpolation between points is close to the identity, not on it.
    EXPECT_NEAR(shapeOne(*d, 0.25), 0.37474, 1e-5);
}

TEST(DistortionShaper, DriveGainByTypeGroupInModeOne)
{
    // Settled at amount 1, mode 0 drives every curve by 2 and mode 1 by
    // 15·1 + 1 = 16, by 16·0.777 for the limiter and saturation types and by
    // 8 for the compressors. The gain is measured as twice the ratio of the
    // two modes' wet parts at an input where neither clips.
    struct Group {
        std::vector<int> types;
        double gain;
    };
    const Group groups[] = {{{3, 5, 6, 7}, 12.432}, {{1, 2, 4}, 8.0}};
    for (int type = 0; type <= 42; ++type) {
        // Any type that is in neither group keeps the plain mode 1 gain of 16.
        double expected = 16.0;
        for (const Group& g : groups)
            if (std::find(g.types.begin(), g.types.end(), type) != g.types.end())
                expected = g.gain;

        auto plain = makeDistortion();
        auto driven = makeDistortion();
        for (Distortion* d : {plain.get(), driven.get()}) {
            d->setType(typeValue(type));
            // Settling before the mode is chosen works because the smoother follows the amount and
            // not the mode.
            settle(*d, 1.0);
        }
        plain->setDistoMode(0.0);
        driven->setDistoMode(0.5);
        // At amount 1 the output is 0.5·wet + 0.5·x, so removing the dry half and doubling gives
        // back the wet sample.
        const auto wet = [](Distortion& d, double x) { return 2.0 * (shapeOne(d, x) - 0.5 * x); };

        bool measured = false;
        // Outward from the centre, where curves are smallest.
        for (int i = 1; i <= 20000 && !measured; ++i) {
            // Alternates sign while moving outward: i = 1 gives -0.0001, i = 2 gives 0.0001, i = 3
            // gives -0.0002, and i = 20000 gives 1.0. Both signs are tried because a curve need
            // not be symmetric.
            const double x = (i % 2 == 0 ? 1.0 : -1.0) * ((i + 1) / 2) / 10000.0;
            const double w = wet(*driven, x);
            // The lower bound keeps rounding noise out of the ratio, and the upper one rejects
            // clipped samples. Testing the driven sample is enough: its gain is at least 8 against
            // 2, so the plain one then stays below 0.25.
            if (std::fabs(w) > 1e-6 && std::fabs(w) < 0.99) {
                // Both instances read the same curve value before the gain, so it cancels in the
                // ratio, whatever the curve's shape. Multiplying by the plain gain of 2 leaves the
                // driven gain.
                EXPECT_NEAR(2.0 * w / wet(*plain, x), expected, 1e-6 * expected) << "type " << type << " at " << x;
                measured = true;
            }
        }
        // Without this check, a type with no usable input would pass without having been measured.
        EXPECT_TRUE(measured) << "type " << type << " clips at every input";
    }
}

TEST(DistortionShaper, ModeTwoFoldsAClippedWetSampleToTwo)
{
    auto d = makeDistortion();
    d->setDistoMode(1.0);
    settle(*d, 1.0);
    // A wet sample of ±2 contributes ±1 after the half mix, so the output can go past full scale:
    // 0.9 gives 1 + 0.45 = 1.45, and -0.7 gives -1 - 0.35 = -1.35.
    for (double x : {0.9, 0.5, -0.7})
        EXPECT_NEAR(shapeOne(*d, x), (x > 0 ? 1.0 : -1.0) + 0.5 * x, 1e-12) << x;
}

TEST(DistortionShaper, ModulationScalesTheAmountPerSample)
{
    auto d = makeDistortion();
    d->setDistoMode(0.5);
    settle(*d, 1.0);
    const double zero = 0.0;
    // Modulation multiplies the settled amount, so 0 removes the wet part and leaves the dry
    // sample exactly, although the amount itself is still 1.
    EXPECT_EQ(shapeOne(*d, 0.4321, &zero), 0.4321);
    // e = -1: gain -14 clips to -1, and the mix of -0.5 puts the dry part at 1.5.
    const double negative = -1.0;
    // The wet weight is 0.5·e and the dry weight 1 - 0.5·e. With e = -1 and gain 15·(-1) + 1 =
    // -14, the result is 0.5 + 0.75 = 1.25.
    EXPECT_NEAR(shapeOne(*d, 0.5, &negative), -1.0 * -0.5 + 0.5 * 1.5, 1e-12);
}

TEST(DistortionShaper, SmootherGlidesAndFreezes)
{
    // Before init the coefficients are 0.99 and 0.01.
    Distortion raw(sharedProvider());
    raw.setType(0.0);
    raw.setAmount(1.0);
    shapeOne(raw, 0.1);
    EXPECT_EQ(raw.getSmoothedAmount(), 0.01);

    // b is 1 - 0.9777 in double, not 0.0223.
    auto first = makeDistortion();
    first->setAmount(1.0);
    shapeOne(*first, 0.1);
    EXPECT_EQ(first->getSmoothedAmount(), 0.022299999999999986);

    auto d = makeDistortion();
    d->setAmount(1.0);
    // The later calls reshape these same arrays. That does no harm, because the smoother depends
    // on the number of samples and not on their values.
    std::vector<double> l(44, 0.1), r(44, 0.1);
    d->distort(l.data(), r.data(), nullptr, 44);
    const double s44 = d->getSmoothedAmount();
    EXPECT_NEAR(s44, 1.0 - std::pow(0.9777, 44), 1e-12);
    EXPECT_NEAR(s44, 0.62928, 1e-5);

    d->setAmount(0.0);
    d->distort(l.data(), r.data(), nullptr, 44);
    // Exact equality is meant: at amount 0 the smoother is not updated at all, rather than updated
    // by a tiny step.
    EXPECT_EQ(d->getSmoothedAmount(), s44);

    d->setAmount(1.0);
    d->distort(l.data(), r.data(), nullptr, 44);
    // The glide resumes from the frozen value. The remaining gap of 0.3707 shrinks by 0.9777^44
    // once more to about 0.137, so the smoother ends near 0.863.
    EXPECT_NEAR(d->getSmoothedAmount(), 1.0 - (1.0 - s44) * std::pow(0.9777, 44), 1e-12);
}

TEST(DistortionShaper, SelectorSetters)
{
    struct Case {
        double x;
        int type;
        const char* name;
    };
    // The selector is held to 0..1 and spread over 42 steps: 0.988·42 = 41.496 gives 41, 0.5·42
    // gives 21, and -0.3 is held at 0. Index 42 is a valid setting that also reads "Linear".
    for (const Case& c : {Case{1.0, 42, "Linear"}, Case{0.988, 41, "Thrashcore/RAVLOK"}, Case{-0.3, 0, "Linear"},
                          Case{0.5, 21, "Hardcore-Fuzz2"}}) {
        auto d = makeDistortion();
        EXPECT_EQ(d->setType(c.x), c.type) << c.x;
        EXPECT_EQ(d->getType(), c.type);
        EXPECT_EQ(d->getDistortionTypeText(), c.name);
    }

    auto d = makeDistortion();
    // The value is held to 0..1, doubled and rounded with halves going up: 0.24 becomes 0.48 and
    // gives 0, while 0.25 becomes 0.5 and gives 1.
    const std::pair<double, int> modes[] = {{0.24, 0}, {0.25, 1}, {1.7, 2}, {-4.0, 0}};
    for (const auto& [x, mode] : modes) {
        EXPECT_EQ(d->setDistoMode(x), mode) << x;
        EXPECT_EQ(d->getDistoMode(), mode);
    }
    const std::pair<double, int> prePost[] = {{0.49, 0}, {0.5, 1}, {3.0, 1}};
    for (const auto& [x, mode] : prePost) {
        EXPECT_EQ(d->setPrePostMode(x), mode) << x;
        EXPECT_EQ(d->getPrePostMode(), mode);
    }
    EXPECT_EQ(d->setPolarity(0.5), 1);
    EXPECT_EQ(d->getPolarity(), 1);
    // Polarity belongs to the instance and not to the type, so a type change must leave it alone.
    d->setType(typeValue(30));
    EXPECT_EQ(d->getPolarity(), 1);

    // One step is 1/42 in float, the distance between neighbouring types. Stepping stops at 0 and
    // 1, whereas the interpolation step below wraps from 1.0 back to 0.0.
    EXPECT_EQ(Distortion::getNextDistortionType(0.5f), 0.5f + 0.023809524f);
    EXPECT_EQ(Distortion::getPrevDistortionType(0.5f), 0.5f - 0.023809524f);
    EXPECT_EQ(Distortion::getNextDistortionType(0.99f), 1.0f);
    EXPECT_EQ(Distortion::getPrevDistortionType(0.01f), 0.0f);
    EXPECT_EQ(Distortion::getNextInterpolation(0.0), 0.5);
    EXPECT_EQ(Distortion::getNextInterpolation(0.5), 1.0);
    EXPECT_EQ(Distortion::getNextInterpolation(1.0), 0.0);
}

TEST(DistortionShaper, InterpolationSetterReachesEveryTypeAndIsNotHeld)
{
    struct Case {
        double x;
        int mode;
        const char* name;
    };
    // Unlike the other selectors, this one is not held to 0..1, so 5.0 doubles to mode 10. The
    // type is chosen after the interpolation, so the name also shows that the setting carries over
    // to a newly selected type.
    const Case cases[] = {
        {1.0, 2, "[cosine interpolation]"},
        {0.3, 1, "[linear interpolation]"},
        {0.2, 0, "[no interpolation]"},
        {5.0, 10, "[unknown interpolation]"},
    };
    for (const Case& c : cases) {
        auto d = makeDistortion();
        EXPECT_EQ(d->setInterpolation(c.x), c.mode);
        d->setType(typeValue(17));
        EXPECT_STREQ(d->getInterpolationName(), c.name) << c.x;
    }
    // No overflow far outside the range.
    auto d = makeDistortion();
    // Doubling 1e300 is far outside int, where a plain cast would be undefined behaviour, so the
    // result saturates at the int limits.
    EXPECT_EQ(d->setInterpolation(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(d->setInterpolation(-1e300), std::numeric_limits<int>::min());
}

TEST(DistortionShaper, SettingPairsThatShapeAlike)
{
    // Both fields hold raw selector values as the setters take them, not indices: interpolation
    // 5.0 means mode 10, and 0.5 means mode 1.
    struct Setting {
        double type;
        double interpolation;
    };
    struct Case {
        const char* what;
        Setting a, b;
        double amount;
    };
    const Case cases[] = {
        {"type 42 shapes through the identity, as type 0 does", {1.0, 1.0}, {0.0, 1.0}, 0.8},
        {"every interpolation mode but 0 and 2 looks up linearly", {typeValue(9), 5.0}, {typeValue(9), 0.5}, 0.7},
    };
    const std::vector<double> in = randomBlock(300, 11);
    // Builds a new instance per call, so both settings of a pair start with the smoother at 0 and
    // glide through the same steps.
    const auto shaped = [&](const Setting& s, double amount) {
        auto d = makeDistortion();
        d->setType(s.type);
        d->setInterpolation(s.interpolation);
        d->setAmount(amount);
        std::vector<double> l = in, r = in;
        d->distort(l.data(), r.data(), nullptr, static_cast<int>(in.size()));
        return l;
    };
    for (const Case& c : cases) {
        const std::vector<double> a = shaped(c.a, c.amount);
        // Guards the comparison that follows: two untouched blocks would also match each other.
        EXPECT_FALSE(sameBits(a, in)) << c.what << ": the block is shaped at all";
        EXPECT_TRUE(sameBits(a, shaped(c.b, c.amount))) << c.what;
    }
}

TEST(DistortionShaper, DisplayData)
{
    auto d = makeDistortion();
    double curve[128];
    d->updateGUIData(curve, 128, nullptr, 0);
    EXPECT_EQ(curve[0], -1.0);
    EXPECT_EQ(curve[127], 1.0);
    for (int i = 1; i < 127; ++i)
        EXPECT_NEAR(curve[i], -1.0 + 2.0 * i / 127, 2.0 / 511) << i;

    // Count 0 writes nothing; count 1 shows the curve at input -1.
    d->setType(typeValue(29));
    double probe[2] = {7.0, 7.0};
    // Both pointers are valid here, so only the counts of 0 can prevent a write. The 7.0 values
    // serve as markers for that.
    d->updateGUIData(probe, 0, probe + 1, 0);
    EXPECT_EQ(probe[0], 7.0);
    EXPECT_EQ(probe[1], 7.0);
    d->updateGUIData(probe, 1, nullptr, 0);
    EXPECT_EQ(probe[0], d->getLutValue(0));
    EXPECT_EQ(probe[1], 7.0);

    // The wave is a sine cycle through distort: unchanged at amount 0, and
    // longer than the wet buffers it matches a plain distort call.
    double wave[120];
    // The type is still 29 at this point, but the amount was left unset and is 0, so the sine must
    // come back exactly.
    d->updateGUIData(nullptr, 0, wave, 120);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(wave[i], std::sin(kTwoPi * i / 120)) << i;

    auto a = makeDistortion();
    auto b = makeDistortion();
    for (Distortion* x : {a.get(), b.get()}) {
        x->setType(typeValue(33));
        x->setAmount(0.9);
    }
    std::vector<double> shown(3000);
    a->updateGUIData(nullptr, 0, shown.data(), 3000);
    std::vector<double> l(3000), r(3000);
    for (int i = 0; i < 3000; ++i)
        l[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / 3000);
    b->distort(l.data(), r.data(), nullptr, 3000);
    EXPECT_TRUE(sameBits(shown, l));
    // Drawing the wave moves the smoother just as real processing does, so a display call on an
    // instance in use also advances its glide.
    EXPECT_EQ(a->getSmoothedAmount(), b->getSmoothedAmount());
}

TEST(DistortionShaper, EachTypeKeepsItsOwnEdits)
{
    auto d = makeDistortion();
    d->setType(typeValue(5));
    // The edit goes to the currently selected type, so setType has to come first.
    d->setLutValue(100, 0.123);
    d->setType(typeValue(6));
    EXPECT_NE(d->getLutValue(100), 0.123);
    d->setType(typeValue(5));
    EXPECT_EQ(d->getLutValue(100), 0.123);
}

TEST(DistortionShaper, NonFiniteArgumentsAndSamples)
{
    auto d = makeDistortion();
    d->setType(typeValue(12));
    d->setDistoMode(1.0);
    d->setInterpolation(0.5);
    d->setAmount(0.5);
    // NaN is ignored: the setters return the amount, type and interpolation stored above instead
    // of a converted NaN.
    EXPECT_EQ(d->setAmount(kNaN), 0.5);
    EXPECT_EQ(d->setType(kNaN), 12);
    EXPECT_EQ(d->setDistoMode(kInf), 2);
    EXPECT_EQ(d->setInterpolation(kNaN), 1);
    EXPECT_EQ(d->setPolarity(-kInf), 0);
    EXPECT_EQ(d->setPrePostMode(kNaN), 1);
    EXPECT_STREQ(d->getInterpolationName(), "[linear interpolation]");
    EXPECT_EQ(d->getDistortionTypeText(), "Tarvel-Fuzz");

    // A NaN sample is looked up as 0 and passes its dry part on; nothing
    // else in the block, nor the smoother, notices.
    auto twin = makeDistortion();
    twin->setType(typeValue(12));
    twin->setDistoMode(1.0);
    twin->setInterpolation(0.5);
    twin->setAmount(0.5);
    std::vector<double> a = randomBlock(64, 5), b = a;
    a[10] = kNaN;
    // The twin gets 0 where the first block has NaN. Equal neighbours then show that the NaN stays
    // within its own sample.
    b[10] = 0.0;
    std::vector<double> ar = a, br = b;
    d->distort(a.data(), ar.data(), nullptr, 64);
    twin->distort(b.data(), br.data(), nullptr, 64);
    EXPECT_TRUE(std::isnan(a[10]));
    for (int i = 0; i < 64; ++i) {
        // Index 10 is left out because NaN compares unequal to everything, itself included.
        if (i != 10) {
            EXPECT_EQ(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]) << i;
        }
    }
    EXPECT_EQ(d->getSmoothedAmount(), twin->getSmoothedAmount());
    EXPECT_TRUE(std::isfinite(d->getSmoothedAmount()));
}

TEST(DistortionShaper, LongBlocksMatchShortOnes)
{
    const std::vector<double> in = randomBlock(3000, 21);
    auto whole = makeDistortion();
    auto parts = makeDistortion();
    for (Distortion* x : {whole.get(), parts.get()}) {
        // The 3000-sample call is longer than this block size, while the 500-sample calls fit
        // inside it. Equal output means that neither the internal split nor the call boundaries
        // affect the curve or the glide.
        x->setBlockSize(512);
        x->setType(typeValue(36));
        x->setDistoMode(1.0);
        x->setAmount(0.75);
    }
    std::vector<double> l1 = in, r1 = in, l2 = in, r2 = in;
    for (std::size_t i = 0; i < in.size(); ++i)
        r1[i] = r2[i] = -in[i];
    whole->distort(l1.data(), r1.data(), nullptr, 3000);
    for (int k = 0; k < 6; ++k)
        parts->distort(l2.data() + 500 * k, r2.data() + 500 * k, nullptr, 500);
    EXPECT_TRUE(sameBits(l1, l2));
    EXPECT_TRUE(sameBits(r1, r2));

    // A larger block size grows the buffers; counts of 0 or less do nothing.
    parts->setBlockSize(4096);
    std::vector<double> l3 = in, r3 = in;
    parts->distort(l3.data(), r3.data(), nullptr, 0);
    parts->distort(l3.data(), r3.data(), nullptr, -5);
    EXPECT_TRUE(sameBits(l3, in));
}

TEST(DistortionShaper, ShapingDoesNotAllocate)
{
    auto d = makeDistortion();
    d->setBlockSize(512);
    d->setType(typeValue(40));
    d->setAmount(1.0);
    // The vectors are created before any Scope opens, so their own allocations are not counted.
    std::vector<double> l = randomBlock(5000, 2), r = l, mod(5000, 0.7);
    for (double mode : {0.0, 0.5, 1.0}) {
        d->setDistoMode(mode);
        AllocCounter::Scope scope;
        d->distort(l.data(), r.data(), mod.data(), 5000);
        d->distort(l.data(), r.data(), nullptr, 512);
        // stop() runs while the arguments are evaluated, so whatever the assertion allocates for a
        // message comes after the count is taken.
        EXPECT_EQ(scope.stop(), 0u) << mode;
    }
}

TEST(DistortionShaper, NamesMapBackToTheirTypes)
{
    // Stops before 42, whose text is also "Linear" and therefore maps back to 0.
    for (int type = 0; type < 42; ++type)
        EXPECT_EQ(Distortion::getDistortionType(Types::kDistortionTypeNames[type]), type) << type;
    // Some names map without matching the table text: "Fuzz-Drive" finds 19, listed as
    // "Fuzz-Drive1". Unknown names fall back to 0, and case matters, so "Gabber heritage" misses
    // type 39.
    const std::pair<const char*, int> others[] = {
        {"Fuzz-Drive", 19}, {"KraxWerke-Drive", 25}, {"Transistor 1", 17}, {"Quorrash by P:ELVAR", 40},
        {"RAVLOK Thrashcore", 41}, {"Linear", 0}, {"linear", 0}, {"", 0}, {"Gabber heritage", 0},
        {"Transistor ", 0}, {"MadCat", 38},
    };
    for (const auto& [name, type] : others)
        EXPECT_EQ(Distortion::getDistortionType(name), type) << name;
}

TEST(DistortionShaper, TypeTableNamesAndCatalogueCurves)
{
    // Ties a type index to its display name and its catalogue position. The two numberings differ:
    // type 8 uses slot 19.
    struct Row {
        int type;
        const char* name;
        int slot; // catalogue slot
    };
    const Row rows[] = {
        {0, "Linear", 0}, {1, "Compressor", 1}, {2, "Soft-Knee Compressor", 2}, {3, "Limiter", 3},
        {4, "Soft-Knee Limiter", 4}, {5, "Warm Saturation", 5}, {6, "Classic Saturation", 6},
        {7, "Hard-Overload", 7}, {8, "KXSigmoid1-Drive", 19}, {9, "KXSigmoid2-Drive", 20},
        {10, "KXSigmoid3-Drive", 21}, {11, "Typhoon-Fuzz", 14}, {12, "Tarvel-Fuzz", 13},
        {13, "RAVLOK-Fuzz 1", 15}, {14, "RAVLOK-Fuzz 2", 16}, {15, "Soft-Tube-Distort", 18},
        {16, "Tube-Distort", 17}, {17, "Transistor", 34}, {18, "Full-Clip", 8}, {19, "Fuzz-Drive1", 9},
        {20, "Hardcore-Fuzz1", 45}, {21, "Hardcore-Fuzz2", 46}, {22, "Hardcore-Fuzz3", 47},
        {23, "Hardcore-Fuzz4", 48}, {24, "Industrial-Fuzz1", 49}, {25, "KraxWerke-Drive1", 41},
        {26, "KraxWerke-Drive2", 42}, {27, "KraxWerke-Drive3", 43}, {28, "KraxWerke-Drive4", 44},
        {29, "Grimmtock-Fuzz 1", 23}, {30, "Grimmtock-Fuzz 2", 24}, {31, "Grimmtock-Fuzz 3", 25},
        {32, "Invert-and-Drive", 38}, {33, "Big-Bad-Drive", 27}, {34, "Big-Fat-Drive", 28},
        {35, "ViciousViper", 29}, {36, "AssKicking", 30}, {37, "TigersBlood", 31}, {38, "MadCat", 32},
        {39, "Gabber Heritage", 58}, {40, "Quorrash/P:ELVAR", 63}, {41, "Thrashcore/RAVLOK", 80},
    };
    auto d = makeDistortion();
    for (const Row& row : rows) {
        EXPECT_STREQ(Types::kDistortionTypeNames[row.type], row.name);
        // Compares pointers, not contents: getData must hand out the catalogue's own table, while
        // getDataVector below returns a copy of its 512 points.
        EXPECT_EQ(d->getData(row.type), sharedProvider().slot(row.slot).data.get()) << row.type;
        const std::vector<double> v = d->getDataVector(row.type);
        // ASSERT rather than EXPECT, because the memcmp below would read past the end of a shorter
        // vector.
        ASSERT_EQ(v.size(), 512u);
        EXPECT_EQ(std::memcmp(v.data(), d->getData(row.type), 512 * sizeof(double)), 0);

        d->setType(typeValue(row.type));
        EXPECT_EQ(d->getDistortionTypeText(), row.name);
        // The type's own curve is the catalogue curve, held to [-1, 1]; type 0
        // builds the identity.
        for (int k = 0; k < 512; k += 73) {
            // The comparison is exact, so the identity has to be computed in this order; 2.0·k/511
            // can round differently in the last bit.
            const double expected = row.type == 0 ? (2.0 / 511) * k - 1 : std::clamp(d->getData(row.type)[k], -1.0, 1.0);
            EXPECT_EQ(d->getLutValue(k), expected) << row.type << " point " << k;
        }
    }
    const double* linear = sharedProvider().Linear.data.get();
    // An index outside the table falls back to the linear curve instead of reading out of bounds,
    // and 42 counts as outside here.
    for (int type : {42, -1, 1000, INT32_MIN})
        EXPECT_EQ(d->getData(type), linear) << type;
}
