/*
 * Computes fourteen periodic shapes from a phase and an increment, both in cycles. Shapes with
 * edges start from the plain waveform and add blep terms at jumps and blamp terms at corners,
 * shifting the phase so that the edge falls on 0. shapeValue picks the shape, and the get methods
 * read it at mT before inc() moves mT on, so a new mDt affects both the current sample's smoothing
 * and the next phase. The approximate paths replace only the sine with ApproxMath; the buffered
 * one stores phases in the output first and converts them in place.
 */
#include "PolyBLEP.h"

#include "ApproxMath.h"
#include "DspConstants.h"
#include "OscillatorShared.h"
#include "PolyBLEPSines.h"

#include <cmath>

namespace {

// The constants as the shapes have always used them.
constexpr double kTwoOverPi = 0.6366197723675814;
// 2 sin(pi u) averages 4/pi over a cycle, so shapeFull subtracts it to centre on zero; shapeHalf
// does the same with 2/pi.
constexpr double kFourOverPi = 1.2732395447351628;
using Kraxwerke::kPi;
using Kraxwerke::kTwoPi;

// Residuals and the phase use y - trunc(y), not y - floor(y).
using Kraxwerke::truncFrac;

// Step residual.
double blep(double x, double dt)
{
    // Just after the edge the residual climbs from -1 to 0: at x = dt / 2, a is -0.5 and the
    // result -0.25.
    if (x < dt) {
        const double a = x / dt - 1.0;
        return -a * a;
    }
    // Just before the edge it climbs from 0 towards 1, so the two halves together smooth a rising
    // jump of 2; falling jumps subtract it.
    if (x > 1.0 - dt) {
        const double a = (x - 1.0) / dt + 1.0;
        return a * a;
    }
    return 0.0;
}

// Ramp residual.
double blamp(double x, double dt)
{
    // Both branches meet at 1/3 on the edge, so the correction adds no jump of its own. Callers
    // scale it by dt times half the change in slope.
    if (x < dt) {
        const double a = x / dt - 1.0;
        return -(a * a * a) / 3.0;
    }
    if (x > 1.0 - dt) {
        const double a = (x - 1.0) / dt + 1.0;
        return (a * a * a) / 3.0;
    }
    return 0.0;
}

// Starts at 0 like a sine, peaks at 1 for t = 0.25 and bottoms at -1 for t = 0.75.
double naiveTri(double t)
{
    const double v = 4.0 * t;
    if (v >= 3.0)
        return v - 4.0;
    if (v > 1.0)
        return 2.0 - v;
    return v;
}

double squareSign(double x)
{
    return x < 0.5 ? 1.0 : -1.0;
}

double clamp1(double v)
{
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

double shapeSin(double t)
{
    return std::sin(kTwoPi * t);
}

double shapeCos(double t)
{
    return std::cos(kTwoPi * t);
}

double shapeTri(double t, double dt)
{
    // t + 0.25 wraps at the trough, which is lifted, and t + 0.75 wraps at the peak, which is
    // lowered.
    return naiveTri(t) + 4.0 * dt * (blamp(truncFrac(t + 0.25), dt) - blamp(truncFrac(t + 0.75), dt));
}

double shapeSqr(double t, double dt)
{
    return squareSign(t) + blep(t, dt) - blep(truncFrac(t + 0.5), dt);
}

double shapeRect(double t, double dt, double w)
{
    // The two levels average to zero at any width: w = 0.25 gives 1.5 for a quarter of the cycle
    // and -0.5 for the rest.
    const double naive = t < w ? 2.0 - 2.0 * w : -2.0 * w;
    // The added 1 keeps the argument positive while t < w; truncFrac would leave a negative
    // fraction negative.
    return naive + blep(t, dt) - blep(truncFrac(1.0 + t - w), dt);
}

double shapeSaw(double t, double dt)
{
    // The half-cycle shift puts the zero crossing at t = 0 and the falling jump at t = 0.5.
    const double u = truncFrac(t + 0.5);
    return 2.0 * u - 1.0 - blep(u, dt);
}

double shapeRamp(double t, double dt)
{
    const double u = truncFrac(t);
    return 1.0 - 2.0 * u + blep(u, dt);
}

double shapeTri2(double t, double dt, double w)
{
    // The limits keep the divisions by pw and 1 - pw finite at widths 0 and 1.
    const double pw = w < 0.0001 ? 0.0001 : (w > 0.9999 ? 0.9999 : w);
    const double v = 2.0 * t;
    double naive;
    if (v >= 2.0 - pw)
        naive = (v - 2.0) / pw;
    else if (v >= pw)
        naive = 1.0 - (v - pw) / (1.0 - pw);
    else
        naive = v / pw;
    return naive + dt / (pw - pw * pw) * (blamp(truncFrac(t + pw / 2.0), dt) - blamp(truncFrac(1.0 + t - pw / 2.0), dt));
}

double shapeSqr2(double t, double dt, double w)
{
    // Averages two squares h apart: at w = 1 they coincide as one plain square, at w = 0.5 the
    // value steps through 0, 1, 0, -1.
    const double a = (w - 0.5) / 4.0;
    const double p = truncFrac(t + 0.875 + a);
    const double q = truncFrac(t + 0.375 + a);
    const double h = (1.0 - w) / 2.0;
    const double p2 = truncFrac(p + h);
    const double q2 = truncFrac(q + h);
    return 0.5 * (squareSign(p) + blep(p, dt) - blep(q, dt) + squareSign(p2) + blep(p2, dt) - blep(q2, dt));
}

double shapeHalf(double t, double dt)
{
    const double naive = t < 0.5 ? 2.0 * std::sin(kTwoPi * t) - kTwoOverPi : -kTwoOverPi;
    return naive + kTwoPi * dt * (blamp(t, dt) + blamp(truncFrac(t + 0.5), dt));
}

double shapeFull(double t, double dt)
{
    const double u = truncFrac(t + 0.25);
    return 2.0 * std::sin(kPi * u) - kFourOverPi + kTwoPi * dt * blamp(u, dt);
}

double shapeTrip(double t, double dt, double w)
{
    // Centres the pulse on t = 0.25 whatever its width.
    const double u = truncFrac(t + 0.75 + w / 2.0);
    double v;
    if (u >= w)
        v = 0.0;
    else if (4.0 * u >= 2.0 * w)
        v = 4.0 - 4.0 * u / w;
    else
        v = 4.0 * u / w;
    // The pulse peaks at 2 and averages w, so this removes its mean. At w = 0 the first branch
    // above takes every u, and the test below skips the other division by w.
    double value = v - w;
    if (w > 0.0)
        value += (2.0 * dt / w) * (blamp(u, dt) - 2.0 * blamp(truncFrac(1.0 + u - w / 2.0), dt) + blamp(truncFrac(1.0 + u - w), dt));
    return value;
}

double shapeTrap(double t, double dt)
{
    const double a = truncFrac(t + 0.125);
    const double b = truncFrac(t + 0.375);
    // Clipping the doubled triangle makes corners at t = 0.125, 0.375, 0.625 and 0.875, with one
    // blamp for each.
    return clamp1(2.0 * naiveTri(t)) + 4.0 * dt * (blamp(a, dt) - blamp(truncFrac(a + 0.5), dt))
        + 4.0 * dt * (blamp(b, dt) - blamp(truncFrac(b + 0.5), dt));
}

double shapeTrap2(double t, double dt, double w)
{
    // Width 0 gives the plain triangle and 0.5 the same shape as shapeTrap; the cap keeps s finite
    // at width 1.
    const double pw = w < 0.9999 ? w : 0.9999;
    const double s = 1.0 / (1.0 - pw);
    const double a = truncFrac(t + 0.25 - pw / 4.0);
    const double b = truncFrac(t + 0.25 + pw / 4.0);
    return clamp1(naiveTri(t) * s) + 2.0 * s * dt * (blamp(a, dt) - blamp(truncFrac(a + 0.5), dt))
        + 2.0 * s * dt * (blamp(b, dt) - blamp(truncFrac(b + 0.5), dt));
}

double shapeValue(PolyBLEP::Waveform waveform, double t, double dt, double w, double rate)
{
    // From a quarter of the rate on, no shape but the sine survives band-limiting.
    if (dt * rate >= rate * 0.25)
        return shapeSin(t);
    switch (waveform) {
    case PolyBLEP::SIN: return shapeSin(t);
    case PolyBLEP::COS: return shapeCos(t);
    case PolyBLEP::TRI: return shapeTri(t, dt);
    case PolyBLEP::SQR: return shapeSqr(t, dt);
    case PolyBLEP::RECT: return shapeRect(t, dt, w);
    case PolyBLEP::SAW: return shapeSaw(t, dt);
    case PolyBLEP::RAMP: return shapeRamp(t, dt);
    case PolyBLEP::TRI2: return shapeTri2(t, dt, w);
    case PolyBLEP::SQR2: return shapeSqr2(t, dt, w);
    case PolyBLEP::HALF: return shapeHalf(t, dt);
    case PolyBLEP::FULL: return shapeFull(t, dt);
    case PolyBLEP::TRIP: return shapeTrip(t, dt, w);
    case PolyBLEP::TRAP: return shapeTrap(t, dt);
    case PolyBLEP::TRAP2: return shapeTrap2(t, dt, w);
    }
    return 0.0;
}

// shapeValue with the sine, where it is the shape, through ApproxMath.
double shapeValueApprox(PolyBLEP::Waveform waveform, double t, double dt, double w, double rate)
{
    // Repeats shapeValue's quarter-rate test so that the fallback sine is approximated too. COS
    // below that limit still uses std::cos.
    if (waveform == PolyBLEP::SIN || dt * rate >= rate * 0.25)
        return Kraxwerke::ApproxMath::sinCycle(t);
    return shapeValue(waveform, t, dt, w, rate);
}

} // namespace

PolyBLEP::PolyBLEP(double sampleRate, Waveform waveform, double frequency)
    : mWaveform(waveform), mSampleRate(sampleRate), mDt(frequency / sampleRate)
{
}

void PolyBLEP::setSampleRate(double sampleRate)
{
    // Needs the old rate, so it must come before the assignment below: at 440 Hz, going from 48000
    // to 96000 halves mDt.
    mDt = mDt * mSampleRate / sampleRate;
    mSampleRate = sampleRate;
}

void PolyBLEP::sync(double x)
{
    mT = Kraxwerke::wrapPhase(x);
}

double PolyBLEP::get() const
{
    return shapeValue(mWaveform, mT, mDt, mPulseWidth, mSampleRate);
}

double PolyBLEP::getAndInc()
{
    const double v = get();
    inc();
    return v + mOffset;
}

double PolyBLEP::getAndInc(double width)
{
    // Band-limited for the squeezed cycle's real speed; the offset is
    // windowed with it.
    return Kraxwerke::WidthWindow::sample(
        mT, mDt, width, [this] { return getAndInc(); },
        [this](double t, double dt) { return shapeValue(mWaveform, t, dt, mPulseWidth, mSampleRate) + mOffset; });
}

double PolyBLEP::getAndIncApproxShaped(double width)
{
    const auto shape = [this](double t, double dt) {
        return shapeValueApprox(mWaveform, t, dt, mPulseWidth, mSampleRate) + mOffset;
    };
    return Kraxwerke::WidthWindow::sample(
        mT, mDt, width,
        [&] {
            // getAndInc() would not do here, since it reads the sine through std::sin.
            const double v = shape(mT, mDt);
            inc();
            return v;
        },
        shape);
}

void PolyBLEP::getAndIncApprox(const double* dt, const double* width, double* out, int n)
{
    if (n <= 0)
        return;
    // One windowed sample anywhere sends the whole run down the sample-by-sample path.
    bool plainSine = mWaveform == SIN;
    for (int i = 0; plainSine && i < n; ++i)
        plainSine = !Kraxwerke::WidthWindow::applies(width[i]);
    if (!plainSine) {
        for (int i = 0; i < n; ++i) {
            mDt = dt[i];
            out[i] = getAndIncApprox(width[i]);
        }
        return;
    }
    getAndIncSineApprox(dt, out, n);
}

void PolyBLEP::getAndIncSineApprox(const double* dt, double* out, int n)
{
    if (n <= 0)
        return;
    // The phases first (each depends on the one before), then their sines.
    double t = mT;
    // out holds the phases for now, and out[i] is written before dt[i] is read, so the two arrays
    // must not overlap.
    for (int i = 0; i < n; ++i) {
        out[i] = t;
        t = truncFrac(t + dt[i]);
    }
    mT = t;
    // Leaves the state that n single reads would leave; the early return guarantees that dt[n - 1]
    // exists.
    mDt = dt[n - 1];
    PolyBLEPSines::kernel()(out, mOffset, n);
}

// These readers ignore the selected waveform, the offset and the quarter-rate fallback to a sine.
double PolyBLEP::sin() const { return shapeSin(mT); }
double PolyBLEP::cos() const { return shapeCos(mT); }
double PolyBLEP::tri() const { return shapeTri(mT, mDt); }
double PolyBLEP::sqr() const { return shapeSqr(mT, mDt); }
double PolyBLEP::rect() const { return shapeRect(mT, mDt, mPulseWidth); }
double PolyBLEP::saw() const { return shapeSaw(mT, mDt); }
double PolyBLEP::ramp() const { return shapeRamp(mT, mDt); }
double PolyBLEP::tri2() const { return shapeTri2(mT, mDt, mPulseWidth); }
double PolyBLEP::sqr2() const { return shapeSqr2(mT, mDt, mPulseWidth); }
double PolyBLEP::half() const { return shapeHalf(mT, mDt); }
double PolyBLEP::full() const { return shapeFull(mT, mDt); }
double PolyBLEP::trip() const { return shapeTrip(mT, mDt, mPulseWidth); }
double PolyBLEP::trap() const { return shapeTrap(mT, mDt); }
double PolyBLEP::trap2() const { return shapeTrap2(mT, mDt, mPulseWidth); }
