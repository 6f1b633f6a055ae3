/*
 * Computes a catalogue of transfer curves, tables that give an output value for evenly spaced
 * inputs from -1 to +1. The constructor lists the address of each curve in a slot table and then
 * runs init(), which seeds the random source and fills the curves one family at a time. Many
 * formulas work outwards from the centre, reading the positive abscissa from Linear and writing
 * one point on each side of zero, so Linear has to be filled first. Shared passes then clamp,
 * normalise or smooth a finished curve, and the order of those passes affects its shape. Three
 * families draw from the one random sequence, which ties their results to the order of the calls
 * in init(). The custom curves are resampled from stored tables instead of being computed.
 */
#include "DistortionDataProvider.h"

#include "CustomCurves.h"
#include "DspConstants.h"
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kraxwerke {

namespace {

// Index i counts outwards from the centre: the upper point is kHalf + i and its partner is kHalf -
// 1 - i. With 512 points, i = 0 gives points 256 and 255, and i = 255 gives points 511 and 0, so
// the two halves meet without a shared centre point.
constexpr int kHalf = DistortionDataProvider::kCurvePoints / 2;

// The finishing passes shared by many curves; each covers every point.

void clampCurve(DistoData& c)
{
    // Clamping flattens whatever lies beyond the limit and leaves the rest alone, whereas
    // normaliseCurve scales the whole curve and keeps its shape. Swapping one for the other
    // changes the sound of a curve.
    for (int k = 0; k < c.length; ++k)
        c.data[k] = holdUnit(c.data[k]);
}

// Divides rather than multiplying by 1/m, so the peak lands on exactly 1.
void normaliseCurve(DistoData& c)
{
    // One peak is taken over both halves, so an asymmetric curve keeps the ratio between its
    // sides. If the upper half peaks at 1.2 and the lower at 1.0, the lower side ends at about
    // 0.83.
    double m = 0.0;
    for (int k = 0; k < c.length; ++k)
        m = std::max(m, std::fabs(c.data[k]));
    // An all-zero curve has no peak to scale by; dividing would turn each point into NaN.
    if (m == 0.0)
        return;
    for (int k = 0; k < c.length; ++k)
        c.data[k] /= m;
}

// A forward then a backward running mean, with the ends pulled towards -1
// and +1 so that the curve does not sag at its extremes.
void smoothCurve(DistoData& c)
{
    double* d = c.data.get();
    const int last = c.length - 1;
    // This works out as 0.625 * d[0] - 0.125, so an end value of 0 becomes -0.125 and one of -1
    // becomes -0.75. The other end gets the mirrored form before the backward pass.
    d[0] = holdUnit(((d[0] - 1.0) * 0.25 + d[0]) * 0.5);
    // d[k - 1] has already been averaged, so each point carries a fading trace of all the points
    // before it: a step from 0 to 1 comes out as 0.5, 0.75, 0.875 and so on.
    for (int k = 1; k <= last; ++k)
        d[k] = holdUnit((d[k - 1] + d[k]) * 0.5);
    d[last] = holdUnit(((d[last] + 1.0) * 0.25 + d[last]) * 0.5);
    // Running back the other way offsets the sideways lag of the forward pass. It has to start
    // from the adjusted last point, which then spreads inwards by halves.
    for (int k = last - 1; k >= 0; --k)
        d[k] = holdUnit((d[k + 1] + d[k]) * 0.5);
}

void setUpper(DistoData& c, int i, double v) { c.data[kHalf + i] = v; }
void setLower(DistoData& c, int i, double v) { c.data[kHalf - 1 - i] = v; }
double& upper(DistoData& c, int i) { return c.data[kHalf + i]; }
double& lower(DistoData& c, int i) { return c.data[kHalf - 1 - i]; }

// The minus sign on the lower point makes the curve odd, so equal positive and negative inputs
// give equal and opposite outputs.
void setOdd(DistoData& c, int i, double v)
{
    setUpper(c, i, v);
    setLower(c, i, -v);
}

void mirrorUpperHalf(DistoData& c)
{
    for (int i = 0; i < kHalf; ++i)
        setLower(c, i, -upper(c, i));
}

// 1 + ln(x) / ln(256), with the centre held at 0.
double fuzzLog(int i, double x) { return i == 0 ? 0.0 : (std::log(x) + 5.545177444479562) / 5.545177444479562; }

} // namespace

// mOwnRandom is not constructed yet at this point, so it may only be bound as a reference here.
// Its first use is in init(), called from the body of the other constructor, when the members
// exist.
DistortionDataProvider::DistortionDataProvider() : DistortionDataProvider(mOwnRandom) {}

// A curve's position in this list is its slot number, so inserting or moving an entry renumbers
// the ones after it. The entries point at this object's own curve members, which init() fills
// afterwards.
DistortionDataProvider::DistortionDataProvider(RandomSource& source)
    : mRandom(source),
      mSlots{
          &Linear,
          &Compressor,
          &SoftKneeCompressor,
          &Limiter,
          &SoftLimiter,
          &WarmSaturation,
          &ClassicSaturation,
          &HardOverload,
          &FullClip,
          &FuzzDrive1,
          &FuzzDrive2,
          &FuzzDrive3,
          &FuzzDrive4,
          &TarvelDrive,
          &TyphoonFuzz,
          &RAVLOKDrive1,
          &RAVLOKDrive2,
          &Tube,
          &SoftTube,
          &SigmoidDrive1,
          &SigmoidDrive2,
          &SigmoidDrive3,
          &SigmoidDrive4,
          &GrimmtockDrive1,
          &GrimmtockDrive2,
          &GrimmtockDrive3,
          &GrimmtockDrive4,
          &Biggies1,
          &Biggies2,
          &ViciousViper,
          &AssKicking,
          &TigersBlood,
          &MadCat,
          &ElDiablo,
          &Transistor,
          &ToxicDrive1,
          &ToxicDrive2,
          &ToxicDrive3,
          &InvertDrive,
          &AngryZombie,
          &FuriousMonster,
          &Kraxwerke1,
          &Kraxwerke2,
          &Kraxwerke3,
          &Kraxwerke4,
          &HardcoreFuzz1,
          &HardcoreFuzz2,
          &HardcoreFuzz3,
          &HardcoreFuzz4,
          &Industrial1,
          &Industrial2,
          &Industrial3,
          &NeoFuzz,
          &Stairway2Hell,
          &CustomCurve01,
          &CustomCurve02,
          &CustomCurve03,
          &CustomCurve04,
          &CustomCurve27,
          &CustomCurve05,
          &CustomCurve06,
          &CustomCurve07,
          &CustomCurve08,
          &CustomCurve09,
          &CustomCurve10,
          &CustomCurve11,
          &CustomCurve12,
          &CustomCurve13,
          &CustomCurve14,
          &CustomCurve15,
          &CustomCurve16,
          &CustomCurve17,
          &CustomCurve18,
          &CustomCurve19,
          &CustomCurve20,
          &CustomCurve21,
          &CustomCurve22,
          &CustomCurve23,
          &CustomCurve24,
          &CustomCurve25,
          &CustomCurve26,
          &UnitCompressor,
          &OutputSaturation,
          &OutputLimiter,
          &FuzzyFilterDrive}
{
    init();
}

double DistortionDataProvider::draw()
{
    // Maps 0 to -1 and KxRandom::kMax to +1. The cast keeps the division in floating point; an
    // integer division would lose the fraction. A replacement source must therefore use the same
    // range as KxRandom.
    return mRandom.next() / static_cast<double>(KxRandom::kMax) * 2.0 - 1.0;
}

// The seed comes first so that a source whose sequence follows from its seed gives the same curves
// on each run. Linear must precede the curves that read it, and FuzzDrive1 must precede FuzzDrive2
// to 4, which copy it. The Grimmtock, Biggies and ElDiablo steps share one sequence, so reordering
// them, or adding or removing a single draw, changes the curves that draw later.
void DistortionDataProvider::init()
{
    mRandom.seed(kSeed);
    initLinear();
    initCompressor();
    initSoftKneeCompressor();
    initLimiter();
    initSoftLimiter();
    initWarmSaturation();
    initClassicSaturation();
    initHardOverload();
    initFullClip();
    initFuzzDrive1();
    initFuzzDrive2();
    initFuzzDrive3();
    initFuzzDrive4();
    initTarvelDrive();
    initTyphoonFuzz();
    initRAVLOKDrive();
    initTube();
    initSoftTube();
    initSigmoidDrive();
    initGrimmtockDrive();
    initBiggies();
    initViciousViper();
    initAssKicking();
    initTigersBlood();
    initMadCat();
    initElDiablo();
    initTransistor();
    initToxicDrive();
    initInvertDrive();
    initAngryZombie();
    initFuriousMonster();
    initKraxwerke();
    initHardcoreFuzz();
    initIndustrial();
    initNeoFuzz();
    initStairway2Hell();
    initCustomDistortions();
    initUnitCompressor();
    initOutputSaturation();
    initOutputLimiter();
    initFuzzyFilterDrive();
}

// Every other curve takes its abscissae from here: x_i = point 256 + i, so the
// positive half never reaches 0 (x_0 = 1/511).
void DistortionDataProvider::initLinear()
{
    // Dividing by the number of gaps, 511, places the first point on -1 and the last on +1. Each
    // point is computed from k directly, so rounding errors do not add up along the ramp.
    const double step = 2.0 / (kCurvePoints - 1);
    for (int k = 0; k < kCurvePoints; ++k)
        Linear.data[k] = k * step - 1.0;
}

void DistortionDataProvider::initCompressor()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // Above 0.6 the slope drops to a quarter, and both branches give 0.6 at the join. Full
        // scale comes out as 0.4 * 0.25 + 0.6 = 0.7.
        setOdd(Compressor, i, x < 0.6 ? x : (x - 0.6) * 0.25 + 0.6);
    }
}

void DistortionDataProvider::initSoftKneeCompressor()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        double u;
        if (x < 0.6) {
            u = x;
        } else if (x < 0.7999999999999999) {
            // e is the distance from the start of the knee at 0.6. The quadratic begins with slope
            // 1 and ends with slope 0.25, matching the straight parts on both sides: at x = 0.8 it
            // gives 0.8 - 0.75 * 0.04 / 0.4 = 0.725, the same as the upper line.
            const double e = (x - 0.7) + 0.1;
            u = x + e * (-0.75) * e / 0.4;
        } else {
            u = (x - 0.7) * 0.25 + 0.7;
        }
        setOdd(SoftKneeCompressor, i, u);
    }
}

void DistortionDataProvider::initLimiter()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        setOdd(Limiter, i, x < 0.5 ? x : 0.5);
    }
}

void DistortionDataProvider::initSoftLimiter() { initSoftLimiter(SoftLimiter, 0.5, 0.2, 4.0); }

// The curve builds its own ramp from its own length and is then reshaped in place. At least one
// ramp point must fall inside the knee, because the value held above it starts at 0 and is only
// set there.
void DistortionDataProvider::initSoftLimiter(DistoData& curve, double threshold, double kneeWidth, double ratio)
{
    const int n = curve.length;
    // A single point would make the step below a division by zero.
    if (n < 2)
        return;
    const double step = 2.0 / (n - 1);
    for (int k = 0; k < n; ++k)
        curve.data[k] = k * step - 1.0;

    // For threshold 0.5, knee width 0.2 and ratio 4, the knee runs from 0.4 to 0.6 and a is -0.75.
    // The last point inside it is 305/511, so the curve stays at about 0.524 from there on.
    const double lo = threshold - 0.5 * kneeWidth;
    const double hi = 0.5 * kneeWidth + threshold;
    const double a = 1.0 / ratio - 1.0;
    double held = 0.0;
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        // Reading the upper point before both writes is what allows the work to be done in place:
        // the lower half is written but never used as input.
        const double x = curve.data[half + i];
        double v;
        if (x < lo) {
            v = x;
        } else {
            // Above the knee the curve stays at the last value inside it.
            if (x < hi) {
                const double k = (x - threshold) + 0.5 * kneeWidth;
                held = k * a * k / (kneeWidth + kneeWidth) + x;
            }
            v = held;
        }
        curve.data[half + i] = v;
        curve.data[half - 1 - i] = -v;
    }
}

void DistortionDataProvider::initWarmSaturation()
{
    for (int i = 0; i < kHalf; ++i)
        setOdd(WarmSaturation, i, std::sin(upper(Linear, i) * kHalfPi));
}

void DistortionDataProvider::initClassicSaturation()
{
    // The argument is capped at 1, whose arctangent is a quarter of pi, so the curve reaches 1 at
    // x = 1/1.777, about 0.563, and stays flat above it.
    for (int i = 0; i < kHalf; ++i)
        setOdd(ClassicSaturation, i, std::atan(std::min(1.0, upper(Linear, i) * 1.777)) / kQuarterPi);
}

void DistortionDataProvider::initHardOverload()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // The numerator's factor is the denominator's factor plus 1, so x = 1 gives exactly full
        // scale while the slope at the centre is about 70. An input of 0.1 already comes out near
        // 0.89; changing one constant alone would move the end point.
        setOdd(HardOverload, i, x * 70.68609865470853 / (std::fabs(x) * 69.68609865470853 + 1.0));
    }
}

void DistortionDataProvider::initFullClip()
{
    // The four points around the centre are 0, which leaves a small dead zone; from i = 2 on, the
    // curve jumps straight to full scale.
    for (int i = 0; i < kHalf; ++i)
        setOdd(FullClip, i, i < 2 ? 0.0 : 1.0);
}

void DistortionDataProvider::initFuzzDrive1()
{
    for (int i = 0; i < kHalf; ++i)
        setOdd(FuzzDrive1, i, fuzzLog(i, upper(Linear, i)));
}

namespace {

// A fuzz drive with flat steps: a at 0.1 <= x < 0.25 (when hasA), b at
// 0.5 <= x < 0.7.
void stepFuzz(DistoData& c, const DistoData& fuzz, const DistoData& linear, bool hasA, double a, double b)
{
    // The source is copied first so that FuzzDrive1 itself stays untouched for the other variants.
    for (int k = 0; k < c.length; ++k)
        c.data[k] = fuzz.data[k];
    // With 512 points the a step covers i = 26 to 63 and the b step covers i = 128 to 178. Only
    // the upper half is edited here.
    for (int i = 0; i < kHalf; ++i) {
        const double x = linear.data[kHalf + i];
        if (hasA && x >= 0.1 && x < 0.25)
            upper(c, i) = a;
        if (x >= 0.5 && x < 0.7)
            upper(c, i) = b;
    }
    // Mirroring carries the steps over to the negative side, and it has to come before smoothing,
    // which rounds the edges and treats the two ends differently.
    mirrorUpperHalf(c);
    smoothCurve(c);
}

} // namespace

void DistortionDataProvider::initFuzzDrive2() { stepFuzz(FuzzDrive2, FuzzDrive1, Linear, false, 0.0, 0.5); }
void DistortionDataProvider::initFuzzDrive3() { stepFuzz(FuzzDrive3, FuzzDrive1, Linear, true, 0.1, 0.5); }
void DistortionDataProvider::initFuzzDrive4() { stepFuzz(FuzzDrive4, FuzzDrive1, Linear, true, -0.125, 0.4); }

void DistortionDataProvider::initTarvelDrive()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // A sawtooth with a period of 179 points is added and faded out by 1 - x, so the curve
        // still ends at 1. The tooth restarts once: before smoothing, the value falls from about
        // 0.91 at i = 178 to about 0.62 at i = 179.
        setOdd(TarvelDrive, i, (1.0 - x) * ((i % 179) / 179.0 - 0.288) + x);
    }
    smoothCurve(TarvelDrive);
}

void DistortionDataProvider::initTyphoonFuzz()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        double g = std::sin(x * -2.5 * kPi) * 0.4777 + x + std::sin(x * 25.0 * kPi) * 0.144
                   + std::cos(x * 77.7 * kPi) * -0.1777;
        // The added hump is a squared sine that is 0 at i = 0 and would be 0 again at i = 25, so
        // it ends without a step. Changing the limit or the divisor alone would break that join.
        if (i <= 24) {
            const double s = std::sin(i / 25.0 * kPi);
            g = g + s * s;
        }
        // Held to 0..1 before mirroring, so neither half crosses to the other side of zero until
        // smoothing mixes points across the centre.
        g = std::min(1.0, std::max(0.0, g));
        setOdd(TyphoonFuzz, i, g);
    }
    smoothCurve(TyphoonFuzz);
}

void DistortionDataProvider::initRAVLOKDrive()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double u = std::sin(x * 4.0 * kPi) * 0.35777 + x;
        setOdd(RAVLOKDrive1, i, u);
        setUpper(RAVLOKDrive2, i, u);
        // The lower half differs from the upper by a cosine that does not vanish at the centre. At
        // i = 0 the bracket is about -0.167, so the first negative point sits at about +0.167
        // before smoothing.
        setLower(RAVLOKDrive2, i, -(std::cos(x * 3.0 * kPi) * -0.1777 + u));
    }
    smoothCurve(RAVLOKDrive1);
    smoothCurve(RAVLOKDrive2);
}

void DistortionDataProvider::initTube()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // The curve climbs to about 0.968 at i = 127, meets the second branch at 0.97, and then
        // falls to about 0.73 at i = 255. The largest inputs therefore give less output than those
        // in the middle.
        const double u = i <= 127 ? (x + x) * 0.97 : ((i - 128) * -0.0078125 + 1.0) * 0.2425 + 0.7275;
        setOdd(Tube, i, u);
    }
}

void DistortionDataProvider::initSoftTube()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // The sine is weighted by 1 - x, so the sum peaks at 1 at x = 0.5, dips to about 0.93 at x
        // = 0.75 and returns to 1 at the end. That is why no clamp follows.
        setOdd(SoftTube, i, (1.0 - x) * std::sin(x * kPi) + x);
    }
}

void DistortionDataProvider::initSigmoidDrive()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double d = 1.0 - x;

        double u1 = std::cos(x * 21.0 * kPi) * 0.2 * d
                    + (std::sin(x * 7.77 * kPi) * 0.1 * d + (std::sin((x + x) * kPi) * 0.4 + x));
        u1 = std::min(1.0, std::max(0.0, u1));
        setOdd(SigmoidDrive1, i, u1);

        const double u2 = std::sin(x * -17.0 * kPi) * 0.15 * d
                          + (std::cos(x * 7.0 * kPi) * 0.3 * d
                             + (std::sin((x + x) * kPi - 1.0084512418023237) * 0.3777 + x));
        setOdd(SigmoidDrive2, i, u2);

        // The cube crowds the six sine cycles towards full scale: only 0.75 of a cycle has passed
        // at x = 0.5.
        const double s = std::sin(x * x * x * 6.0 * kTwoPi);
        // The weight of the sine falls from nearly 1 at the centre to 0.25 at the end.
        setOdd(SigmoidDrive4, i, s * 0.25 + (d * 0.75 * s + x * 0.5));
    }
    // Joins the lower half of SigmoidDrive2 to the upper half of SigmoidDrive1. It must use the
    // unsmoothed curves; otherwise SigmoidDrive3 would be smoothed twice.
    for (int k = 0; k < kHalf; ++k) {
        SigmoidDrive3.data[k] = SigmoidDrive2.data[k];
        SigmoidDrive3.data[kHalf + k] = SigmoidDrive1.data[kHalf + k];
    }
    smoothCurve(SigmoidDrive1);
    smoothCurve(SigmoidDrive2);
    smoothCurve(SigmoidDrive3);
    smoothCurve(SigmoidDrive4);
    // Normalising comes after smoothing because the averaging changes the peak; in the other order
    // the finished curve would no longer be guaranteed to reach full scale.
    normaliseCurve(SigmoidDrive1);
    normaliseCurve(SigmoidDrive2);
    normaliseCurve(SigmoidDrive3);
    normaliseCurve(SigmoidDrive4);
}

// The draw order (T, S, a, b) is part of these curves' definition.
void DistortionDataProvider::initGrimmtockDrive()
{
    double t = 0.0;
    double s = 0.0;
    for (int m = 0; m < kHalf; ++m) {
        const double u = upper(Linear, m);
        // t gets a fresh draw on every fourth step and s on every second. In between, each carries
        // on from its last value, reduced and added to u, so the noise is coarser than that of a
        // and b, which are drawn at each step.
        if (m % 4 == 0)
            t = draw();
        if (m % 2 == 0)
            s = draw();
        const double a = draw();
        const double b = draw();

        t = t * 0.5 + u;
        // The integer limits are 25 and 32 for 512 points and match the divisors 25.0 and 32.0, so
        // each ripple ends at a zero of its sine. A different curve size would need both changed
        // together.
        if (m < kCurvePoints / 20)
            t = t + std::sin(m / 25.0 * kPi * 3.0) * 0.5;
        s = s * 0.6 + u;
        if (m < kCurvePoints / 16) {
            const double w = std::sin(m / 32.0 * kPi * 2.0);
            s = s + w * 0.5 * w;
        }
        // The scaled s is also what the next step starts from, so the fade towards full scale acts
        // on the carried value as well.
        s = s * (1.0 - u);
        const double v = a * 0.7 + u + std::sin(u * kPi * 10.0) * 0.5 * (1.0 - u);
        const double e = (1.0 - u) * (std::sin(u * kPi * (4.0 * kPi)) * -0.4) + b * 0.23456789 + s;

        // Four signals are shared crosswise: t shapes curves 1 and 3, s shapes 1, 2 and, through
        // e, 4, and v shapes 2 and 3. A change to one signal therefore alters several curves.
        setUpper(GrimmtockDrive1, m, t);
        setLower(GrimmtockDrive1, m, -s);
        setUpper(GrimmtockDrive2, m, s);
        setLower(GrimmtockDrive2, m, -v);
        setUpper(GrimmtockDrive3, m, v);
        setLower(GrimmtockDrive3, m, -t);
        setUpper(GrimmtockDrive4, m, e);
        setLower(GrimmtockDrive4, m, -e);
    }
    for (DistoData* c : {&GrimmtockDrive1, &GrimmtockDrive2, &GrimmtockDrive3, &GrimmtockDrive4}) {
        // Clamping first keeps an overshoot from dragging its neighbours along when the running
        // mean spreads it.
        clampCurve(*c);
        smoothCurve(*c);
    }
}

// Draws o every step, then B on odd steps.
void DistortionDataProvider::initBiggies()
{
    double bias = 0.0;
    for (int i = 0; i < kHalf; ++i) {
        const double c = upper(Linear, i);
        const double o = draw() * 0.44;
        if (i % 2 == 1)
            bias = draw() * c;
        const double e = std::sin((c + c) * kPi);
        const double f = std::sin(c * 4.0 * kPi);
        // The squared sine and the noise o enter only where the sine is positive, that is for c
        // below 0.5.
        const double e2 = e > 0.0 ? e * 1.25 * e * (1.0 - c) + o : 0.0;
        double p = c * 0.75;
        if (f > 0.0)
            p = p + (1.0 - c) * f;
        setOdd(Biggies1, i, o + std::sin(c * 8.0 * kPi) * 0.25 + (c + f));
        // The decay runs on every step but a new draw arrives only on odd ones, so an even step
        // reuses the previous draw, reduced twice by 0.777.
        bias = bias * 0.777;
        setOdd(Biggies2, i,
               (1.0 - c) * -0.4 * std::sin(c * 12.0 * kPi) + (std::cos(c * 10.0 * kPi) * 0.25 + (e2 + p)) + bias);
    }
    clampCurve(Biggies1);
    clampCurve(Biggies2);
    smoothCurve(Biggies1);
    smoothCurve(Biggies2);
}

void DistortionDataProvider::initViciousViper()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // The sawtooth runs from -0.5 to +0.5 over 51 points and fades with 1 - x. Five teeth fill
        // i = 0 to 254, and the last point lands on x itself.
        setOdd(ViciousViper, i, ((i % 51) - 25) / 50.0 * (1.0 - x) + x);
    }
    normaliseCurve(ViciousViper);
}

namespace {
// (-1)^ceil(i / period), +1 at i = 0.
double alternatingSign(int i, int period) { return ((i + period - 1) / period) % 2 == 0 ? 1.0 : -1.0; }
} // namespace

void DistortionDataProvider::initAssKicking()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double s = 0.5 * alternatingSign(i, 32);
        // The extra 0.2 is on the upper half only, so the sides are unequal. The upper end reaches
        // 1.2, which sets the normalising factor, and the lower end finishes at about -0.83.
        setUpper(AssKicking, i, x + 0.2 + (1.0 - x) * s);
        setLower(AssKicking, i, -(x + (1.0 - x) * s));
    }
    normaliseCurve(AssKicking);
}

void DistortionDataProvider::initTigersBlood()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double t = alternatingSign(i, 25);
        setUpper(TigersBlood, i, std::sin(x * kHalfPi) + t * (1.0 - x) * (1.0 - x));
        setLower(TigersBlood, i, -(x + t * (1.0 - x) * (1.0 - x)));
    }
    normaliseCurve(TigersBlood);
}

void DistortionDataProvider::initMadCat()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // The upper half holds two sine cycles and the lower half four. Both overshoot, the upper
        // to about 1.22 at x = 0.125, and the clamp turns those peaks into flat tops.
        setUpper(MadCat, i, std::sin(x * (4.0 * kPi)) * 1.25 * (1.0 - x) + x);
        setLower(MadCat, i, -(std::sin(x * 25.132741228718345) * 1.5 * (1.0 - x) * (1.0 - x) + x));
    }
    clampCurve(MadCat);
}

// Draws ra then rb on every step, the centre step included.
void DistortionDataProvider::initElDiablo()
{
    for (int i = 0; i < kHalf; ++i) {
        const double c = upper(Linear, i);
        const double o = 1.0 - c;
        // Both draws happen before the centre step is skipped, so the values used by later steps
        // do not shift.
        const double ra = draw();
        const double rb = draw();
        if (i == 0) {
            setUpper(ElDiablo, i, 0.0);
            setLower(ElDiablo, i, 0.0);
            continue;
        }
        setUpper(ElDiablo, i,
                 o * o * o * (ra * 0.5 + c) + (std::sin(c * 3.0 * kPi) * 1.5 * o + c + std::sin(c * 6.0 * kPi) * o));
        // The cosine is near its maximum beside the centre, so the lower side leaves 0 abruptly:
        // at i = 1 it is already between about -0.94 and -1.92 before the clamp, depending on the
        // draw.
        setLower(ElDiablo, i,
                 -(o * o * o * (rb * 0.5 + c)
                   + (std::cos(c * 5.0 * kPi) * 1.25 * o + c + std::sin(c * 10.0 * kPi) * o)));
    }
    clampCurve(ElDiablo);
}

void DistortionDataProvider::initTransistor()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        double u;
        if (x >= 0.8) {
            u = (x - 0.8) * -0.8 + x;
        } else {
            // The sine reaches 0 at x = 0.8, where both branches give 0.8. In between, its cube
            // outweighs x and turns the polarity around: at x = 0.4 the result is 0.4 - 0.8 *
            // 1.728, about -0.98.
            const double s = std::sin(x / 0.8 * kPi) * 1.2;
            u = x - 0.8 * (s * s * s);
        }
        setOdd(Transistor, i, u);
    }
}

void DistortionDataProvider::initToxicDrive()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // x and l both reach 1 at full scale, so the three curves come back to about 0 there, and
        // the 0.5 factor sets their highest value.
        const double l = fuzzLog(i, x);
        setOdd(ToxicDrive1, i, std::sin(x * kPi) * 0.5);
        const double s = std::sin((x + l) * 0.5 * kPi);
        setOdd(ToxicDrive2, i, s * s * 0.5);
        setOdd(ToxicDrive3, i, std::sin(l * kPi) * 0.5);
    }
    clampCurve(ToxicDrive1);
    clampCurve(ToxicDrive2);
    clampCurve(ToxicDrive3);
}

void DistortionDataProvider::initInvertDrive()
{
    for (int i = 0; i < kHalf; ++i)
        setOdd(InvertDrive, i, i * -0.00392156862745098 + 1.0);
}

void DistortionDataProvider::initAngryZombie()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double e = i / 192.0;
        const double s = std::sin(x * kHalfPi);
        double u = s * s * 0.8;
        // The fading sine cycle reaches 0 at i = 192. Without the test, the cube of 1 - e would
        // turn negative and the wave would grow again beyond that point.
        if (e <= 1.0)
            u = u + (1.0 - e) * (1.0 - e) * (1.0 - e) * std::sin(e * kTwoPi);
        setOdd(AngryZombie, i, u);
    }
}

void DistortionDataProvider::initFuriousMonster()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double e = i / 25.6;
        // A quarter sine fades the curve in from 0 and holds at 1 from i = 26. The other factor
        // then falls to 0.16 at x = 0.5 and climbs back to 0.96 at full scale.
        const double q = e > 1.0 ? std::sin(kHalfPi) : std::sin(e * kHalfPi);
        const double s = std::sin(x * kPi);
        setOdd(FuriousMonster, i, q * ((1.0 - s * s + 0.2) * 0.8));
    }
}

void DistortionDataProvider::initKraxwerke()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        const double d = 1.0 - x;
        // The waves are weighted by d, or by its square in the third and fourth curves, so before
        // normalising each curve ends at x = 1 with the value 1.
        setOdd(Kraxwerke1, i, (std::sin((x + x) * 8.0 * kPi) * 0.5 + std::cos(x * 8.0 * kPi) * 0.5) * d + x);
        setOdd(Kraxwerke2, i,
               (std::cos(x * 4.0 * 6.0 * kPi) * 0.5
                + (std::sin((x + x) * 6.0 * kPi) * 0.5 + std::cos(x * 6.0 * kPi) * 0.5))
                       * d
                   + x);
        setOdd(Kraxwerke3, i,
               (std::sin(x * 5.0 * 5.0 * kPi) * 0.5
                + (std::sin(x * 3.0 * 5.0 * kPi) * 0.5 + std::cos(x * 5.0 * kPi) * 0.5))
                       * d * d
                   + x);
        setOdd(Kraxwerke4, i,
               x
                   + (std::cos(x * 5.0 * 4.0 * kPi) * 0.5
                      + (std::cos(x * 4.0 * 4.0 * kPi) * 0.5
                         + (std::sin(x * 3.0 * 4.0 * kPi) * 0.5 + std::cos(x * 4.0 * kPi) * 0.5)))
                         * d * d);
    }
    // The cosines add up beside the centre: Kraxwerke4 is about 1.53 at i = 0. The peak is scaled
    // to 1 there, which leaves its end point no higher than about 0.66.
    normaliseCurve(Kraxwerke1);
    normaliseCurve(Kraxwerke2);
    normaliseCurve(Kraxwerke3);
    normaliseCurve(Kraxwerke4);
}

// Their own abscissa y = i / 256, not x_i.
void DistortionDataProvider::initHardcoreFuzz()
{
    double g = -1.0;
    for (int i = 0; i < kHalf; ++i) {
        const double y = i * 0.00390625;
        const double s1 = std::sin(y * kPi);
        const double p = y + s1 * 0.2;
        const double q = s1 * 0.25 + y;
        const int k = i % 42;
        // g starts at -1 and flips at i = 0, so the first tooth is positive and the following ones
        // alternate. At i = 41, c is about 1.23; at i = 42 it is back to 0.
        if (k == 0)
            g = -g;
        const double c = (k / 42.0) * g * 1.5 * (1.0 - y);
        const double s2 = std::sin(y * kTwoPi);
        // The mask gives a second sawtooth with a period of 64 points, which stays positive.
        const double d = (i & 63) * 0.015625 * 1.75 * (1.0 - y);

        setUpper(HardcoreFuzz1, i, std::fabs(std::sin(y * 4.0 * kPi)) * 0.1 + p);
        setLower(HardcoreFuzz1, i, -(std::fabs(std::sin(y * 6.0 * kPi)) * 0.15 + q));
        setUpper(HardcoreFuzz2, i, std::fabs(std::sin(y * 10.0 * kPi)) * 0.15 + q);
        setLower(HardcoreFuzz2, i, -(std::fabs(std::sin(y * 8.0 * kPi)) * 0.25 + p));
        setUpper(HardcoreFuzz3, i, (y - s1 * 0.2) + c);
        setLower(HardcoreFuzz3, i, -((y - s1 * 0.1) + c));
        setUpper(HardcoreFuzz4, i, s2 * 0.1 + y + d);
        setLower(HardcoreFuzz4, i, -(s2 * 0.2 + y + d));
    }
    clampCurve(HardcoreFuzz1);
    clampCurve(HardcoreFuzz2);
    normaliseCurve(HardcoreFuzz3);
    normaliseCurve(HardcoreFuzz4);
    smoothCurve(HardcoreFuzz4);
}

// p and q double every step and reach about 1e66, so the sines act as fixed
// noise. That holds only with the C library's exact argument reduction: the
// arguments must be formed exactly so and never fed to a fast sine.
void DistortionDataProvider::initIndustrial()
{
    double b = 0.0108025;
    double c = 0.00025;
    double t = 0.0;
    double s = 0.0;
    double p1 = 7.5e-11, p2 = 1.1e-11;
    double q1 = 1.1925e-11, q2 = 1.47e-12;
    for (int i = 0; i < kHalf; ++i) {
        const double f = upper(Linear, i);
        // The test sees the value left by the previous step, so t passes the limit before it
        // turns, and b changes sign at each step for as long as t stays outside. s and c work the
        // same way.
        if (t > 0.2 || t < -0.2)
            b = -b;
        if (s > 0.2 || s < -0.2)
            c = -c;
        p1 = p1 + p1;
        p2 = p2 + p2;
        q1 = q1 + q1;
        q2 = q2 + q2;
        // Once the doubled term passes about 2e16, adding f, which is at most 1, no longer changes
        // the sum, and the sine depends on the doubled term alone.
        const double m = std::sin((p1 + f) * (4.0 * kPi));
        const double o = std::sin((p2 + f) * (4.0 * kPi));
        const double tt = std::sin((q1 + f) * kTwoPi);
        const double w = std::sin((q2 + f) * kTwoPi);
        t = t + b;
        const double g = std::min(1.0, f * 1.7);
        const double e = 1.0 - f;
        setUpper(Industrial1, i, f + t);
        setUpper(Industrial2, i, m * (e * 0.5) + g);
        setUpper(Industrial3, i, g - e * 0.5 * tt);
        s = s - c;
        setLower(Industrial1, i, -(f + s));
        setLower(Industrial2, i, -(std::fabs(o) * (e * 0.4 * e) + g));
        setLower(Industrial3, i, -(g + std::fabs(w) * (e * -0.3 * e)));
        b = b - 0.00525;
        c = c - 0.0005;
    }

    struct Reshape {
        int from, to;
        bool upperHalf;
        double factor[3];
    };
    // Both ends of a range are included, and the three factors belong to Industrial1, 2 and 3 in
    // that order. The upper range 100 to 116 lies inside 75 to 174, so both factors apply there:
    // Industrial1 ends up scaled by 0.25 * 0.25 = 0.0625.
    static constexpr Reshape kReshapes[] = {
        {75, 174, true, {0.25, 0.33, 0.33}},
        {25, 74, false, {0.1, 0.25, 0.33}},
        {100, 116, true, {0.25, 0.2, 0.1}},
        {200, 216, false, {0.25, 0.25, 0.33}},
    };
    DistoData* curves[3] = {&Industrial1, &Industrial2, &Industrial3};
    for (const Reshape& r : kReshapes)
        for (int j = r.from; j <= r.to; ++j)
            for (int n = 0; n < 3; ++n) {
                double& v = r.upperHalf ? upper(*curves[n], j) : lower(*curves[n], j);
                v = v * r.factor[n];
            }

    // The old value is negated together with the added half sine. It must follow the scaling
    // above, because points 25 to 49 enter here already reduced to a quarter.
    for (int j = 0; j < 50; ++j)
        lower(Industrial2, j) = -(std::sin(j / 50.0 * kPi) * 0.7 + lower(Industrial2, j));
    // One full sine cycle is added without negating the old value; the clamp comes last because
    // these sums can pass full scale.
    for (int j = 0; j < 100; ++j)
        lower(Industrial3, j) = std::sin(j / -100.0 * kTwoPi) * 0.7 + lower(Industrial3, j);
    clampCurve(Industrial1);
    clampCurve(Industrial2);
    clampCurve(Industrial3);
}

void DistortionDataProvider::initNeoFuzz()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        // The sum is largest near x = 0.25, at about 0.96, and settles at about 0.6 at full scale,
        // so the factor 0.6 keeps it in range without a finishing pass.
        setOdd(NeoFuzz, i, i == 0 ? 0.0 : (std::sin(x * kTwoPi) * (1.0 - x) + std::tanh(x * 5.0)) * 0.6);
    }
}

void DistortionDataProvider::initStairway2Hell()
{
    double v = 0.0;
    for (int i = 0; i < kHalf; ++i) {
        // The steps are 0 for the first two points, 0.25 from i = 2, 0.5 from 64, 0.75 from 128
        // and 1 from 192.
        if (i == 2)
            v = v + 0.25;
        else if (i != 0 && i % 64 == 0)
            v = std::min(1.0, v + 0.25);
        setOdd(Stairway2Hell, i, v);
    }
    smoothCurve(Stairway2Hell);
    Stairway2Hell.smoothZeroCrossing();

    // Everything beyond the first point that saturates is held at full scale.
    int marker = kHalf;
    // The comparison is exact, and marker starts past the last index, so nothing is changed unless
    // a point equals full scale. Once one half gets there, both halves are overwritten from that
    // index on, which keeps them matched.
    for (int j = 0; j < kHalf; ++j) {
        if (upper(Stairway2Hell, j) == 1.0)
            marker = j;
        else if (lower(Stairway2Hell, j) == -1.0)
            marker = j;
        if (j >= marker) {
            upper(Stairway2Hell, j) = 1.0;
            lower(Stairway2Hell, j) = -1.0;
        }
    }
}

// convertData reads kCurvePoints values from each table without checking its size, so a table must
// hold at least that many.
void DistortionDataProvider::initCustomDistortions()
{
    // Table 27 takes slot 58, between tables 4 and 5.
    convertData(CustomCurve01, gCustomCurve01, kCurvePoints);
    convertData(CustomCurve02, gCustomCurve02, kCurvePoints);
    convertData(CustomCurve03, gCustomCurve03, kCurvePoints);
    convertData(CustomCurve04, gCustomCurve04, kCurvePoints);
    convertData(CustomCurve05, gCustomCurve05, kCurvePoints);
    convertData(CustomCurve06, gCustomCurve06, kCurvePoints);
    convertData(CustomCurve27, gCustomCurve27, kCurvePoints);
    convertData(CustomCurve07, gCustomCurve07, kCurvePoints);
    convertData(CustomCurve08, gCustomCurve08, kCurvePoints);
    convertData(CustomCurve09, gCustomCurve09, kCurvePoints);
    convertData(CustomCurve10, gCustomCurve10, kCurvePoints);
    convertData(CustomCurve11, gCustomCurve11, kCurvePoints);
    convertData(CustomCurve12, gCustomCurve12, kCurvePoints);
    convertData(CustomCurve13, gCustomCurve13, kCurvePoints);
    convertData(CustomCurve14, gCustomCurve14, kCurvePoints);
    convertData(CustomCurve15, gCustomCurve15, kCurvePoints);
    convertData(CustomCurve16, gCustomCurve16, kCurvePoints);
    convertData(CustomCurve17, gCustomCurve17, kCurvePoints);
    convertData(CustomCurve18, gCustomCurve18, kCurvePoints);
    convertData(CustomCurve19, gCustomCurve19, kCurvePoints);
    convertData(CustomCurve20, gCustomCurve20, kCurvePoints);
    convertData(CustomCurve21, gCustomCurve21, kCurvePoints);
    convertData(CustomCurve22, gCustomCurve22, kCurvePoints);
    convertData(CustomCurve23, gCustomCurve23, kCurvePoints);
    convertData(CustomCurve24, gCustomCurve24, kCurvePoints);
    convertData(CustomCurve25, gCustomCurve25, kCurvePoints);
    convertData(CustomCurve26, gCustomCurve26, kCurvePoints);
}

void DistortionDataProvider::initUnitCompressor()
{
    for (int i = 0; i < kHalf; ++i) {
        // The step is 2/511, taken from i = 0, so the centre pair is exactly 0, not 1/511. The
        // bend at i = 128 equals the constant in the formula, so the branches join there; the last
        // point comes out at about 0.70.
        const double v = i * 0.003913894324853229;
        setOdd(UnitCompressor, i, i > 127 ? (v - 0.5009784735812133) * 0.4 + 0.5009784735812133 : v);
    }
}

void DistortionDataProvider::initOutputSaturation()
{
    for (int i = 0; i < kHalf; ++i)
        setOdd(OutputSaturation, i, std::min(1.0, std::sin(upper(Linear, i) * kHalfPi) * 1.16));
}

// The knee from 0.975 to 0.985 is narrow but still holds three of the ramp's points, i = 249 to
// 251; with fewer points or a tighter knee it could hold none.
void DistortionDataProvider::initOutputLimiter() { initSoftLimiter(OutputLimiter, 0.98, 0.01, 10.0); }

void DistortionDataProvider::initFuzzyFilterDrive()
{
    for (int i = 0; i < kHalf; ++i) {
        const double x = upper(Linear, i);
        setOdd(FuzzyFilterDrive, i,
               std::sin((x + x) * kPi) * (1.0 - x) + x - std::cos(x * 3.0 * kPi) * x
                   - std::cos(x * 6.0 * kPi) * (x * x));
    }
    // The sum passes full scale, reaching about 1.38 near x = 5/6, so the end point, 1 before
    // scaling, finishes at about 0.72.
    normaliseCurve(FuzzyFilterDrive);
}

void DistortionDataProvider::convertData(DistoData& target, const double* source, uint16_t count)
{
    // The smaller of the two sizes bounds the writes. The spacing used below is fixed for 512
    // points, so a shorter target would receive just the first part of the input range.
    const int points = std::min<int>(kCurvePoints, target.length);
    // Handled first because an empty source has no points to look up; the target becomes silent
    // instead of keeping its old contents.
    if (count == 0) {
        std::fill(target.data.get(), target.data.get() + points, 0.0);
        return;
    }
    // Without a source the identity is resampled.
    std::vector<double> clean(count);
    if (source == nullptr)
        fillIdentityCurve(clean.data(), count);
    else
        for (uint16_t k = 0; k < count; ++k)
            clean[k] = cleanCurveValue(source[k]);
    const double lastIndex = count - 1.0;
    for (int i = 0; i < points; ++i) {
        const double x = i * 0.003913894324853229 - 1.0;
        target.data[i] = lookUpCurve(clean.data(), count, lastIndex, LookUp::kDefaultInterpolation, x);
    }
}

// The result of saveData is passed on unchanged, so a caller has to check it to learn of a failed
// write.
bool DistortionDataProvider::exportToWAVE(DistoData& curve, const std::string& path)
{
    WaveFile file(path);
    file.setData(curve.data.get(), curve.length);
    return file.saveData();
}

} // namespace Kraxwerke
