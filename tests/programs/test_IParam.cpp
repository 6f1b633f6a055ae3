/*
 * Pins down how a parameter turns a normalized position from 0 to 1 into its own value and back,
 * and how it shows that value as text. An Init call fixes range, step and shape; SetNormalized and
 * GetNonNormalized then apply the law, GetNormalized inverts it, and GetDisplayForHost writes the
 * result with the decimals that the step implies. The init helpers hold one logarithmic, one
 * fifth-power and one linear law, so several tests exercise the same curves. Each test builds its
 * own parameters, so the tests share no state and can run in any order.
 */
#include "CommaLocale.h"
#include "IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The three non-identity laws that the synthesizer defines.
void initOscCutoff(IParam& p) { p.InitDouble("Cutoff", 20000.0, 20.0, 20000.0, 1.0, "Hz", "Osc", -1.0); }
// Shape 5 puts most of the travel at low frequencies. The step is about 165.2 and has no short
// decimal form, which matters for the display tests.
void initFxCutoff(IParam& p) { p.InitDouble("Cutoff", 21000.0, 20.0, 21000.0, (21000.0 - 20.0) / 127.0, "Hz", "Fx", 5.0); }
void initBassLayer(IParam& p) { p.InitDouble("Amount", 0.0, 0.0, 1.259, 0.001, "", "Sub", 1.0); }

// With normalized true, value is a position that goes through the law before it is written;
// otherwise it is written as the parameter's own value.
std::string display(const IParam& p, double value, bool normalized = false, bool withTexts = true)
{
    char buf[64];
    // Filled with X, not zeros, so that a missing terminator shows up as trailing X's in the
    // comparison.
    std::memset(buf, 'X', sizeof buf);
    p.GetDisplayForHost(value, normalized, buf, sizeof buf, withTexts);
    return buf;
}

} // namespace

TEST(IParam, NewParameterValues)
{
    IParam p;
    EXPECT_EQ(p.Type(), IParam::kTypeNone);
    EXPECT_EQ(p.Value(), 0.0);
    EXPECT_EQ(p.GetMin(), 0.0);
    EXPECT_EQ(p.GetMax(), 1.0);
    EXPECT_EQ(p.GetStep(), 1.0);
    EXPECT_EQ(p.GetShape(), 1.0);
    EXPECT_EQ(p.GetDefault(), 0.0);
    EXPECT_EQ(p.GetPrecision(), 0);
    EXPECT_STREQ(p.GetNameForHost(), "");
    EXPECT_STREQ(p.GetLabelForHost(), "");
    EXPECT_STREQ(p.GetParamGroupForHost(), "");
    EXPECT_EQ(p.GetNDisplayTexts(), 0);
}

TEST(IParam, ValueLaw)
{
    IParam osc, fx, bass, plain, flag;
    initOscCutoff(osc);
    initFxCutoff(fx);
    initBassLayer(bass);
    plain.InitDouble("Plain", 0.0, 0.0, 1.0, 0.001);
    flag.InitBool("Switch", false);

    // The logarithmic law is min * (max / min)^n, so half way gives 20 * 1000^0.5.
    osc.SetNormalized(0.5);
    EXPECT_NEAR(osc.Value(), 20.0 * std::sqrt(1000.0), 1e-9);
    EXPECT_NEAR(osc.Value(), 632.4555320336758, 1e-9);
    EXPECT_DOUBLE_EQ(osc.GetNormalized(20000.0), 1.0);
    // Without the hold, log(10 / 20) / log(1000) would give about -0.1, a position below the
    // range.
    EXPECT_EQ(osc.GetNormalized(10.0), 0.0) << "held to the minimum before the inverse law";

    fx.SetNormalized(1.0);
    EXPECT_EQ(fx.Value(), 21000.0);
    fx.SetNormalized(0.5);
    // The power law is min + (max - min) * n^shape: 20 + 20980 / 32 = 675.625.
    EXPECT_EQ(fx.Value(), 675.625);

    bass.SetNormalized(0.5);
    EXPECT_EQ(bass.Value(), 0.6295);

    // A double parameter is never rounded to its step, only held to its range.
    plain.SetNormalized(1.0000001);
    EXPECT_EQ(plain.Value(), 1.0);
    plain.SetNormalized(0.0004);
    // Rounding to the step of 0.001 would have given 0 here.
    EXPECT_EQ(plain.Value(), 0.0004);

    // Other types are rounded to their step.
    flag.SetNormalized(0.6);
    EXPECT_EQ(flag.Value(), 1.0);
    flag.SetNormalized(0.4);
    EXPECT_EQ(flag.Value(), 0.0);

    // The value itself, held to the range.
    fx.Set(30000.0);
    EXPECT_EQ(fx.Value(), 30000.0) << "Set stores as given";
    // The stored 30000 is held to 21000 only while the position is worked out, so a reader of
    // Value can meet a number outside the range.
    EXPECT_EQ(fx.GetNormalized(), 1.0);
}

TEST(IParam, LogarithmicLawNeedsPositiveMinimumAndNegativeShape)
{
    // Minimum 0 with a negative shape falls back to the power law.
    IParam p;
    p.InitDouble("P", 0.0, 0.0, 100.0, 1.0, "", "", -1.0);
    EXPECT_EQ(p.GetNonNormalized(0.5), 200.0) << "100 * 0.5^-1";
    // A positive minimum with a positive shape is the power law too.
    IParam q;
    q.InitDouble("Q", 20.0, 20.0, 20000.0, 1.0, "", "", 1.0);
    // 20 + 19980 * 0.5; the logarithmic law would have given about 632.5.
    EXPECT_EQ(q.GetNonNormalized(0.5), 10010.0);
}

TEST(IParam, RoundTripOfNonIdentityLaws)
{
    IParam params[3];
    initOscCutoff(params[0]);
    initFxCutoff(params[1]);
    initBassLayer(params[2]);
    for (const IParam& p : params)
        for (int i = 0; i <= 20; ++i) {
            const double n = i * 0.05;
            // Covers both ends as well as the middle, since position 0 must come back as 0 from
            // the minimum.
            EXPECT_NEAR(p.GetNormalized(p.GetNonNormalized(n)), n, 1e-12) << "n = " << n << ", max " << p.GetMax();
        }
}

TEST(IParam, InitFamily)
{
    IParam zeroRange;
    zeroRange.InitDouble("Z", 0.0, 0.0, 0.0, 0.001);
    // An empty range is widened by one step, which keeps the division by max - min in the inverse
    // law defined.
    EXPECT_EQ(zeroRange.GetMax(), 0.001);

    IParam keepShape;
    keepShape.InitDouble("S", 0.0, 0.0, 1.0, 0.1, "", "", 0.0);
    // Shape 0 is ignored and the earlier shape stays; as an exponent it would send every position
    // to the maximum.
    EXPECT_EQ(keepShape.GetShape(), 1.0);
    keepShape.SetShape(0.0);
    EXPECT_EQ(keepShape.GetShape(), 1.0);
    keepShape.SetShape(2.0);
    EXPECT_EQ(keepShape.GetShape(), 2.0);

    IParam i;
    i.InitInt("I", 3, 3, 3);
    EXPECT_EQ(i.Type(), IParam::kTypeInt);
    // The same widening with a whole step: 3 + 1.
    EXPECT_EQ(i.GetMax(), 4.0);
    EXPECT_EQ(i.Value(), 3.0);

    IParam e;
    e.InitEnum("E", 0, 1);
    EXPECT_EQ(e.Type(), IParam::kTypeEnum);
    // The last argument is the number of choices, so the maximum is one less: 5 gives 4. A single
    // choice would give an empty range and is widened to 1.
    EXPECT_EQ(e.GetMax(), 1.0);
    IParam e5;
    e5.InitEnum("E", 2, 5);
    EXPECT_EQ(e5.GetMax(), 4.0);

    IParam b;
    b.InitBool("B", true, "dB", "Group");
    EXPECT_EQ(b.Type(), IParam::kTypeBool);
    EXPECT_EQ(b.Value(), 1.0);
    ASSERT_EQ(b.GetNDisplayTexts(), 2);
    int v = -1;
    EXPECT_STREQ(b.GetDisplayTextAtIdx(0, &v), "off");
    EXPECT_EQ(v, 0);
    EXPECT_STREQ(b.GetDisplayTextAtIdx(1, &v), "on");
    EXPECT_EQ(v, 1);
    EXPECT_STREQ(b.GetLabelForHost(), "") << "a value with a display text shows no label";

    // The type is set only while it is still none.
    b.InitDouble("B", 0.5, 0.0, 1.0, 0.1, "dB");
    EXPECT_EQ(b.Type(), IParam::kTypeBool);

    // The double defaults, the value and the bounds.
    IParam d;
    d.InitDouble("Drive", 0.25, -1.0, 2.0, 0.5, "dB", "Fx", 3.0);
    EXPECT_EQ(d.Type(), IParam::kTypeDouble);
    EXPECT_EQ(d.Value(), 0.25);
    EXPECT_EQ(d.GetDefault(), 0.25);
    EXPECT_EQ(d.GetShape(), 3.0);
    double lo = 0.0, hi = 0.0;
    d.GetBounds(&lo, &hi);
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 2.0);
    EXPECT_STREQ(d.GetLabelForHost(), "dB");
}

TEST(IParam, PrecisionFromStep)
{
    // Precision is the number of decimals needed to write the step, stopping at 6: 0.25 needs 2,
    // while 1/3 never ends and gets 6.
    const struct {
        double step;
        int precision;
    } cases[] = {
        {1.0, 0},       {0.1, 1},        {0.2, 1},        {0.25, 2},
        {0.001, 3},     {1.0 / 3.0, 6},  {1.0 / 12.0, 6}, {1.0 / 14.0, 6},
        {1.0 / 15.0, 6}, {(21000.0 - 20.0) / 127.0, 6},
    };
    for (const auto& c : cases) {
        IParam p;
        p.InitDouble("P", 0.0, 0.0, 1.0, c.step);
        EXPECT_EQ(p.GetPrecision(), c.precision) << "step " << c.step;
    }
}

TEST(IParam, Display)
{
    IParam p3, p0, neg, fx, flag;
    p3.InitDouble("P", 0.0, 0.0, 1.0, 0.001);
    p0.InitDouble("P", 0.0, 0.0, 1.0, 1.0);
    neg.InitDouble("P", 0.0, 0.0, 1.0, 0.01);
    neg.NegateDisplay();
    initFxCutoff(fx);
    flag.InitBool("B", false);

    EXPECT_EQ(display(p3, 0.5), "0.500");
    EXPECT_EQ(display(p0, 0.5), "0");
    EXPECT_EQ(display(p0, -0.5), "0") << "no sign on a truncated zero";
    // Cut towards zero, where rounding would give -3. The value also lies below the minimum, so
    // display does not hold it to the range.
    EXPECT_EQ(display(p0, -2.7), "-2");
    EXPECT_EQ(display(neg, 0.25), "-0.25");
    // Six decimals, because the step of 20980 / 127 has precision 6.
    EXPECT_EQ(display(fx, 0.5, true), "675.625000");
    EXPECT_EQ(display(flag, 1.0), "on");
    EXPECT_EQ(display(flag, 1.0, false, false), "1") << "display texts only when asked";
    EXPECT_EQ(display(flag, 5.0), "5") << "no text for the value writes the number";
}

TEST(IParam, DisplayIsCutToTheBuffer)
{
    IParam fx;
    initFxCutoff(fx);
    char buf[8];
    std::memset(buf, 'X', sizeof buf);
    // The size passed is smaller than the real array, so an overrun lands in the X's and can be
    // seen. Three characters and the terminator fit.
    fx.GetDisplayForHost(21000.0, false, buf, 4, false);
    EXPECT_STREQ(buf, "210");
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(buf[i], 'X') << "wrote past the buffer at " << i;

    IParam flag;
    flag.SetDisplayText(1, "a long display text");
    std::memset(buf, 'X', sizeof buf);
    flag.GetDisplayForHost(1.0, false, buf, 4, true);
    EXPECT_STREQ(buf, "a l");
    EXPECT_EQ(buf[4], 'X');
}

TEST(IParam, DisplayIgnoresProcessLocale)
{
    CommaLocale comma;
    // Without the comma locale in effect the check below would pass and prove nothing.
    ASSERT_TRUE(comma.ok) << CommaLocale::kNotInEffect;
    IParam p;
    p.InitDouble("P", 0.0, 0.0, 1.0, 0.001);
    EXPECT_EQ(display(p, 0.5), "0.500");
}

TEST(IParam, TextsAreCutTo31Characters)
{
    const char* longText = "0123456789012345678901234567890123456789"; // 40
    const std::string cut(longText, 31);
    IParam p;
    p.InitDouble(longText, 0.0, 0.0, 1.0, 0.1, longText, longText);
    EXPECT_EQ(p.GetNameForHost(), cut);
    EXPECT_EQ(p.GetLabelForHost(), cut);
    EXPECT_EQ(p.GetParamGroupForHost(), cut);

    p.SetDisplayText(7, longText);
    EXPECT_EQ(std::string(p.GetDisplayText(7)), cut);
    int v = 0;
    // The lookup compares with the stored, cut text, so the cut form must be the one that finds 7.
    EXPECT_TRUE(p.MapDisplayText(cut.c_str(), &v));
    EXPECT_EQ(v, 7);
}

TEST(IParam, DisplayTextLookups)
{
    IParam b;
    b.InitBool("B", false);
    int v = -1;
    EXPECT_TRUE(b.MapDisplayText("on", &v));
    EXPECT_EQ(v, 1);
    // Reset so that the failed lookup can be seen to leave the output untouched; matching is
    // case-sensitive.
    v = -1;
    EXPECT_FALSE(b.MapDisplayText("On", &v));
    EXPECT_EQ(v, -1);
    EXPECT_STREQ(b.GetDisplayText(0), "off");
    // A value without a text yields an empty string, not null, so callers can use the result
    // directly.
    EXPECT_STREQ(b.GetDisplayText(2), "");

    // Labels show when the value has no display text.
    IParam p;
    p.InitDouble("P", 2.0, 0.0, 4.0, 1.0, "st");
    p.SetDisplayText(1, "one");
    EXPECT_STREQ(p.GetLabelForHost(), "st");
    p.Set(1.9);
    EXPECT_STREQ(p.GetLabelForHost(), "") << "truncated to 1";
    p.Set(NAN);
    // NaN has no defined conversion to int, so it must count as having no text rather than be
    // truncated like 1.9.
    EXPECT_STREQ(p.GetLabelForHost(), "st");
}

TEST(IParam, DBToAmp)
{
    IParam p;
    p.InitDouble("Gain", 0.0, -60.0, 12.0, 0.1, "dB");
    EXPECT_EQ(p.DBToAmp(), 1.0);
    p.Set(-6.0);
    // 10^(-6 / 20), taken from the current value.
    EXPECT_NEAR(p.DBToAmp(), 0.501187, 1e-6);
}
