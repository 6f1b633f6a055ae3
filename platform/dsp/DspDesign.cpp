#include "DspDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Dsp::detail {

namespace {

using cplx = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr cplx kJ(0.0, 1.0);

// Conjugate pairs (and at most one real root) of a normalised analog
// prototype. A pair stands for pole, conj(pole) and zero, conj(zero).
struct AnalogPair {
    cplx pole;
    cplx zero;
    bool real = false;
    bool zeroAtInfinity = true;
};

constexpr int kMaxPairs = kMaxPrototypePairs;

struct AnalogLayout {
    AnalogPair pair[kMaxPairs];
    int count = 0;
    double gainAtDc = 1.0; // |H(0)| of the prototype

    void addConjugate(cplx pole) { pair[count++] = {pole, 0.0, false, true}; }
    void addConjugate(cplx pole, cplx zero) { pair[count++] = {pole, zero, false, false}; }
    void addReal(double pole) { pair[count++] = {pole, 0.0, true, true}; }
    void addReal(double pole, double zero) { pair[count++] = {pole, zero, true, false}; }
};

// Digital roots of one section: two poles and two zeros, or one of each.
struct DigitalStage {
    cplx p1, p2, z1, z2;
    bool firstOrder = false;
};

struct DigitalLayout {
    DigitalStage stage[2 * kMaxPairs];
    int count = 0;
};

cplx bilinear(cplx s) { return (1.0 + s) / (1.0 - s); }

double prewarp(double hz, double sampleRate) { return std::tan(kPi * hz / sampleRate); }

// ---- Analog prototypes, normalised to ω = 1 ----

void butterworth(int n, AnalogLayout& out)
{
    for (int k = 0; k < n / 2; ++k)
        out.addConjugate(std::polar(1.0, kPi * (2 * k + n + 1) / (2.0 * n)));
    if (n % 2)
        out.addReal(-1.0);
    out.gainAtDc = 1.0;
}

void chebyshevI(int n, double rippleDb, AnalogLayout& out)
{
    const double eps = std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
    const double mu = std::asinh(1.0 / eps) / n;
    for (int k = 0; k < n / 2; ++k) {
        const double theta = kPi * (2 * k + 1) / (2.0 * n);
        out.addConjugate({-std::sinh(mu) * std::sin(theta), std::cosh(mu) * std::cos(theta)});
    }
    if (n % 2)
        out.addReal(-std::sinh(mu));
    // Even orders start the pass band at the bottom of the ripple.
    out.gainAtDc = (n % 2) ? 1.0 : 1.0 / std::sqrt(1.0 + eps * eps);
}

// Zeros at the Butterworth poles times g, poles at them over g: the gain
// runs from 10^(G/20) at DC to 1 at infinity with half of it (in dB) at ω = 1.
void butterworthShelf(int n, double gainDb, AnalogLayout& out)
{
    const double g = std::pow(10.0, gainDb / (40.0 * n));
    for (int k = 0; k < n / 2; ++k) {
        const cplx p = std::polar(1.0, kPi * (2 * k + n + 1) / (2.0 * n));
        out.addConjugate(p / g, p * g);
    }
    if (n % 2)
        out.addReal(-1.0 / g, -g);
    out.gainAtDc = std::pow(10.0, gainDb / 20.0);
}

// Bessel roots for every order, scaled to −3.0103 dB at ω = 1. Computed once.

struct BesselTable {
    cplx roots[kMaxBesselOrder + 1][kMaxBesselOrder];

    BesselTable()
    {
        for (int n = 1; n <= kMaxBesselOrder; ++n)
            computeOrder(n);
    }

    static double factorial(int k)
    {
        double f = 1.0;
        for (int i = 2; i <= k; ++i)
            f *= i;
        return f;
    }

    void computeOrder(int n)
    {
        // Reverse Bessel polynomial, coefficient of s^k; monic after division.
        double a[kMaxBesselOrder + 1];
        for (int k = 0; k <= n; ++k)
            a[k] = factorial(2 * n - k) / (std::ldexp(1.0, n - k) * factorial(k) * factorial(n - k));
        auto poly = [&](cplx s) {
            cplx v = 1.0;
            for (int k = n - 1; k >= 0; --k)
                v = v * s + a[k] / a[n];
            return v;
        };
        // Durand–Kerner iteration.
        cplx* r = roots[n];
        const cplx seed(0.4, 0.9);
        for (int i = 0; i < n; ++i)
            r[i] = std::pow(seed, i);
        for (int iter = 0; iter < 500; ++iter) {
            for (int i = 0; i < n; ++i) {
                cplx d = 1.0;
                for (int j = 0; j < n; ++j)
                    if (j != i)
                        d *= r[i] - r[j];
                r[i] -= poly(r[i]) / d;
            }
        }
        // Find ω where |H(jω)|² = 1/2 (|H| falls monotonically), then
        // scale the roots so that point is ω = 1.
        auto magSq = [&](double w) { return std::norm(a[0] / a[n] / poly(cplx(0.0, w))); };
        double lo = 0.0, hi = 1.0;
        while (magSq(hi) > 0.5)
            hi *= 2.0;
        for (int iter = 0; iter < 200; ++iter) {
            const double mid = 0.5 * (lo + hi);
            (magSq(mid) > 0.5 ? lo : hi) = mid;
        }
        for (int i = 0; i < n; ++i)
            r[i] /= lo;
    }
};

const BesselTable& besselTable()
{
    static const BesselTable table;
    return table;
}

void bessel(int n, AnalogLayout& out)
{
    const cplx* r = besselTable().roots[n];
    for (int i = 0; i < n; ++i) {
        if (std::abs(r[i].imag()) <= 1e-9 * std::abs(r[i]))
            out.addReal(r[i].real());
        else if (r[i].imag() > 0.0)
            out.addConjugate(r[i]);
    }
    out.gainAtDc = 1.0;
}

// ---- Jacobi elliptic functions by descending Landen transformations ----

struct Landen {
    double v[32];
    int count = 0;
};

Landen landen(double k)
{
    Landen l;
    while (k > 1e-300 && l.count < 32) {
        const double kc = std::sqrt(1.0 - k * k);
        k = (k / (1.0 + kc)) * (k / (1.0 + kc));
        if (k < 1e-17) // below machine precision relative to 1
            k = 0.0;
        l.v[l.count++] = k;
        if (k == 0.0)
            break;
    }
    return l;
}

// Carries a value of modulus 0 (cos or sin) up the moduli back to k.
cplx ascend(cplx w, const Landen& l)
{
    for (int n = l.count - 1; n >= 0; --n)
        w = (1.0 + l.v[n]) * w / (1.0 + l.v[n] * w * w);
    return w;
}

// cd(uK, k) and sn(uK, k), u in units of the quarter period K(k).
cplx cde(cplx u, const Landen& l) { return ascend(std::cos(u * (kPi / 2.0)), l); }
cplx sne(cplx u, const Landen& l) { return ascend(std::sin(u * (kPi / 2.0)), l); }

// Inverse of sn, in units of K(k).
cplx asne(cplx w, double k, const Landen& l)
{
    for (int n = 0; n < l.count; ++n) {
        const double kk = n == 0 ? k : l.v[n - 1];
        w = w / (1.0 + std::sqrt(1.0 - w * w * (kk * kk))) * (2.0 / (1.0 + l.v[n]));
    }
    return 1.0 - (2.0 / kPi) * std::acos(w);
}

void elliptic(int n, double rippleDb, double selectivity, AnalogLayout& out)
{
    const double eps = std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
    const double k = 1.0 / selectivity;
    const Landen lk = landen(k);
    const int pairs = n / 2;

    double k1 = std::pow(k, n);
    for (int i = 1; i <= pairs; ++i) {
        const double s = sne((2.0 * i - 1.0) / n, lk).real();
        k1 *= s * s * s * s;
    }
    const Landen lk1 = landen(k1);
    const cplx v0 = -kJ * asne(kJ / eps, k1, lk1) / double(n);

    cplx poles[kMaxPairs];
    cplx zeros[kMaxPairs];
    bool used[kMaxPairs] = {};
    for (int i = 1; i <= pairs; ++i) {
        const double u = (2.0 * i - 1.0) / n;
        zeros[i - 1] = kJ / (k * cde(u, lk).real());
        poles[i - 1] = kJ * cde(u - kJ * v0, lk);
    }
    // Each pole pair with its nearest zero pair keeps the sections' gains modest.
    for (int i = 0; i < pairs; ++i) {
        int best = -1;
        for (int j = 0; j < pairs; ++j)
            if (!used[j] && (best < 0 || std::abs(poles[i] - zeros[j]) < std::abs(poles[i] - zeros[best])))
                best = j;
        used[best] = true;
        out.addConjugate({poles[i].real(), std::abs(poles[i].imag())},
                         {0.0, std::abs(zeros[best].imag())});
    }
    if (n % 2)
        out.addReal((kJ * sne(kJ * v0, lk)).real());
    out.gainAtDc = (n % 2) ? 1.0 : 1.0 / std::sqrt(1.0 + eps * eps);
}

// ---- Digital mapping ----

// Low pass scales each root by w, high pass maps it to w / root; zeros at
// infinity land on Nyquist or DC respectively.
void mapLowOrHighPass(const AnalogLayout& a, double w, bool highPass, DigitalLayout& d)
{
    auto map = [&](cplx root) { return bilinear(highPass ? w / root : w * root); };
    for (int i = 0; i < a.count; ++i) {
        const AnalogPair& ap = a.pair[i];
        DigitalStage& s = d.stage[d.count++];
        s.p1 = map(ap.pole);
        s.z1 = ap.zeroAtInfinity ? cplx(highPass ? 1.0 : -1.0) : map(ap.zero);
        s.firstOrder = ap.real;
        s.p2 = std::conj(s.p1);
        s.z2 = std::conj(s.z1);
    }
}

// Roots of s² − c·s + w0² = 0.
void quadraticRoots(cplx c, double w0Sq, cplx& r1, cplx& r2)
{
    const cplx root = std::sqrt(c * c - 4.0 * w0Sq);
    r1 = 0.5 * (c + root);
    r2 = 0.5 * (c - root);
}

// For a real analog root the two band roots are either both real or a
// conjugate pair; the pair is formed with conj() so coefficients stay real.
void realBandRoots(double c, double w0Sq, cplx& r1, cplx& r2)
{
    const double disc = c * c - 4.0 * w0Sq;
    if (disc < 0.0) {
        r1 = cplx(0.5 * c, 0.5 * std::sqrt(-disc));
        r2 = std::conj(r1);
    } else {
        r1 = 0.5 * (c + std::sqrt(disc));
        r2 = 0.5 * (c - std::sqrt(disc));
    }
}

// Band pass maps each root p to s² − pBs + w0² = 0, band stop to
// s² − (B/p)s + w0² = 0.
void mapBand(const AnalogLayout& a, double w1, double w2, bool bandPass, DigitalLayout& d)
{
    const double w0Sq = w1 * w2;
    const double bw = w2 - w1;
    auto coeff = [&](cplx root) { return bandPass ? root * bw : bw / root; };
    // Zeros at infinity: half to z = +1 and half to z = −1 (pass), or onto
    // the unit circle at the centre (stop).
    const cplx stopZero = bilinear(cplx(0.0, std::sqrt(w0Sq)));

    for (int i = 0; i < a.count; ++i) {
        const AnalogPair& ap = a.pair[i];
        if (ap.real) {
            DigitalStage& s = d.stage[d.count++];
            cplx r1, r2;
            realBandRoots(coeff(ap.pole).real(), w0Sq, r1, r2);
            s.p1 = bilinear(r1);
            s.p2 = r2.imag() == 0.0 ? bilinear(r2) : std::conj(s.p1);
            if (ap.zeroAtInfinity) {
                s.z1 = bandPass ? cplx(1.0) : stopZero;
                s.z2 = bandPass ? cplx(-1.0) : std::conj(stopZero);
            } else {
                realBandRoots(coeff(ap.zero).real(), w0Sq, r1, r2);
                s.z1 = bilinear(r1);
                s.z2 = r2.imag() == 0.0 ? bilinear(r2) : std::conj(s.z1);
            }
            continue;
        }
        cplx r1, r2, q1, q2;
        quadraticRoots(coeff(ap.pole), w0Sq, r1, r2);
        if (!ap.zeroAtInfinity)
            quadraticRoots(coeff(ap.zero), w0Sq, q1, q2);
        const cplx poleRoot[2] = {r1, r2};
        const cplx zeroRoot[2] = {q1, q2};
        for (int h = 0; h < 2; ++h) {
            DigitalStage& s = d.stage[d.count++];
            s.p1 = bilinear(poleRoot[h]);
            s.p2 = std::conj(s.p1);
            if (ap.zeroAtInfinity) {
                s.z1 = bandPass ? cplx(1.0) : stopZero;
                s.z2 = bandPass ? cplx(-1.0) : std::conj(stopZero);
            } else {
                s.z1 = bilinear(zeroRoot[h]);
                s.z2 = std::conj(s.z1);
            }
        }
    }
}

// Sections from roots, then the overall gain folded into the first one so
// that |H| = gain at the reference frequency (a fraction of the rate).
int toBiquads(const DigitalLayout& d, double refFrequency, double gain, Biquad* out)
{
    for (int i = 0; i < d.count; ++i) {
        const DigitalStage& s = d.stage[i];
        Biquad& b = out[i];
        if (s.firstOrder) {
            b = {1.0, -s.z1.real(), 0.0, -s.p1.real(), 0.0};
        } else {
            b.b0 = 1.0;
            b.b1 = -(s.z1 + s.z2).real();
            b.b2 = (s.z1 * s.z2).real();
            b.a1 = -(s.p1 + s.p2).real();
            b.a2 = (s.p1 * s.p2).real();
        }
    }
    const double scale = gain / std::abs(cascadeResponse(out, d.count, refFrequency));
    out[0].b0 *= scale;
    out[0].b1 *= scale;
    out[0].b2 *= scale;
    return d.count;
}

struct Edges {
    double w1, w2;
};

// Band edges centre ∓ width/2, each limited. A band wholly above the upper
// limit moves down under it and keeps its width, so it still sounds as wide
// as asked. Should limiting make both edges meet, the band keeps the
// smallest width the lower limit allows.
Edges bandEdges(double sampleRate, double centre, double widthHz)
{
    const double lo = centre - 0.5 * widthHz;
    const double hi = centre + 0.5 * widthHz;
    double f1 = limitFrequency(lo, sampleRate);
    double f2 = limitFrequency(hi, sampleRate);
    const double minWidth = kMinFrequencyRatio * sampleRate;
    const double top = kMaxFrequencyRatio * sampleRate;
    if (lo > top && hi >= lo) {
        f2 = top;
        f1 = limitFrequency(top - (hi - lo), sampleRate);
    }
    if ((f1 != lo || f2 != hi) && f2 - f1 < minWidth) {
        if (f2 - minWidth >= minWidth)
            f1 = f2 - minWidth;
        else
            f2 = f1 + minWidth;
    }
    return {prewarp(f1, sampleRate), prewarp(f2, sampleRate)};
}

// Maps a prototype by kind and normalises its gain where the prototype's
// value is known.
int mapPrototype(Kind kind, const AnalogLayout& a, double sampleRate, double frequency, double widthHz,
                 Biquad* out)
{
    DigitalLayout d;
    switch (kind) {
    case Kind::LowPass:
    case Kind::LowShelf:
        mapLowOrHighPass(a, prewarp(limitFrequency(frequency, sampleRate), sampleRate), false, d);
        return toBiquads(d, 0.0, a.gainAtDc, out);
    case Kind::HighPass:
    case Kind::HighShelf:
        mapLowOrHighPass(a, prewarp(limitFrequency(frequency, sampleRate), sampleRate), true, d);
        return toBiquads(d, 0.5, a.gainAtDc, out);
    case Kind::BandPass:
    case Kind::BandShelf:
    case Kind::BandStop: {
        const Edges e = bandEdges(sampleRate, frequency, widthHz);
        if (kind == Kind::BandStop) {
            mapBand(a, e.w1, e.w2, false, d);
            return toBiquads(d, 0.0, a.gainAtDc, out);
        }
        mapBand(a, e.w1, e.w2, true, d);
        if (kind == Kind::BandShelf) // DC and Nyquist see the prototype at infinity
            return toBiquads(d, 0.0, 1.0, out);
        const double centre = std::atan(std::sqrt(e.w1 * e.w2)) / kPi;
        return toBiquads(d, centre, a.gainAtDc, out);
    }
    }
    return 0;
}

// ---- The same mapping on a glide, in real arithmetic ----

// A section's polynomial 1 + c1 z^-1 + c2 z^-2 and its values at the
// reference points, as fractions over `den`: closed forms without the
// cancellation of summing the coefficients, and no division of their own.
struct Poly {
    double c1, c2;
    double dcNum, nyquistNum, den;
};

// bilinear(r) and its conjugate, given d = |1 − r|² and its inverse:
// c1 = −2 Re z, c2 = |z|².
Poly pairPoly(cplx r, double d, double inv)
{
    const double x = r.real();
    const double y = r.imag();
    const double rr = x * x + y * y;
    return {-2.0 * (1.0 - rr) * inv, ((1.0 + x) * (1.0 + x) + y * y) * inv, 4.0 * rr, 4.0, d};
}

double pairDenominator(cplx r)
{
    return (1.0 - r.real()) * (1.0 - r.real()) + r.imag() * r.imag();
}

Poly pairPoly(cplx r)
{
    const double d = pairDenominator(r);
    return pairPoly(r, d, 1.0 / d);
}

// Several pairs for one division: each denominator's inverse comes from the
// inverse of their product.
template <int N>
[[gnu::always_inline]] inline void pairPolys(const cplx (&r)[N], Poly (&out)[N])
{
    double d[N];
    double before[N];
    double product = 1.0;
    for (int i = 0; i < N; ++i) {
        d[i] = pairDenominator(r[i]);
        before[i] = product;
        product *= d[i];
    }
    double inv = 1.0 / product;
    for (int i = N - 1; i >= 0; --i) {
        out[i] = pairPoly(r[i], d[i], inv * before[i]);
        inv *= d[i];
    }
}

// Two real digital roots.
Poly realPoly(double z1, double z2)
{
    return {-(z1 + z2), z1 * z2, (1.0 - z1) * (1.0 - z2), (1.0 + z1) * (1.0 + z2), 1.0};
}

// One real root: 1 − z z^-1.
Poly firstOrderPoly(double z)
{
    return {-z, 0.0, 1.0 - z, 1.0 + z, 1.0};
}

double realBilinear(double x)
{
    return (1.0 + x) / (1.0 - x);
}

// The principal square root (as std::sqrt of a complex), without the
// library call's special-value handling: the arguments here are finite. With
// t² = (|v| + |a|) / 2, the other part |b| / 2t is |b|·t / (|v| + |a|), whose
// division runs beside the second square root rather than after it.
[[gnu::always_inline]] inline cplx principalSqrt(cplx v)
{
    const double a = v.real();
    const double b = v.imag();
    const double sum = std::sqrt(a * a + b * b) + std::fabs(a);
    if (sum == 0.0)
        return 0.0;
    const double t = std::sqrt(0.5 * sum);
    const double other = std::fabs(b) / sum * t;
    if (a >= 0.0)
        return {t, std::copysign(other, b)};
    return {other, std::copysign(t, b)};
}

// The band roots of a real analog root's coefficient c (see realBandRoots).
Poly realBandPoly(double c, double w0Sq)
{
    const double disc = c * c - 4.0 * w0Sq;
    if (disc < 0.0)
        return pairPoly(cplx(0.5 * c, 0.5 * std::sqrt(-disc)));
    return realPoly(realBilinear(0.5 * (c + std::sqrt(disc))), realBilinear(0.5 * (c - std::sqrt(disc))));
}

// The sections' polynomials in, the gain at the reference point folded into
// the first section as toBiquads does.
class PlannedSections {
public:
    PlannedSections(Biquad* out, bool atNyquist)
        : mOut(out)
        , mAtNyquist(atNyquist)
    {
    }

    void add(const Poly& zeros, const Poly& poles)
    {
        mOut[mCount++] = {1.0, zeros.c1, zeros.c2, poles.c1, poles.c2};
        // |H| = Π (zero value / zero den) / (pole value / pole den).
        mNum *= (mAtNyquist ? zeros.nyquistNum : zeros.dcNum) * poles.den;
        mDen *= (mAtNyquist ? poles.nyquistNum : poles.dcNum) * zeros.den;
    }

    int finish(double gain)
    {
        const double scale = gain * std::fabs(mDen / mNum);
        mOut[0].b0 *= scale;
        mOut[0].b1 *= scale;
        mOut[0].b2 *= scale;
        return mCount;
    }

    int count() const { return mCount; }

private:
    Biquad* mOut;
    bool mAtNyquist;
    int mCount = 0;
    double mNum = 1.0;
    double mDen = 1.0;
};

// The plan's prototype at a shelf gain: its roots times these scales, each
// the other's inverse.
struct PlannedPrototype {
    double poleScale = 1.0;
    double zeroScale = 1.0;
    double gainAtDc = 1.0;
};

// A shelf's next gain factor g: poles over g, zeros times g and the DC gain
// g^2n = 10^(G / 20), as butterworthShelf has them, each by its own ratio.
PlannedPrototype prototypeAt(GlidePlan& plan)
{
    if (plan.shelfOrder == 0)
        return {.gainAtDc = plan.gainAtDc};
    plan.shelfFactor *= plan.shelfRatio;
    plan.shelfInverse *= plan.shelfInverseRatio;
    plan.shelfGain *= plan.shelfGainRatio;
    return {.poleScale = plan.shelfInverse, .zeroScale = plan.shelfFactor, .gainAtDc = plan.shelfGain};
}

// Low pass maps root·scale to w·root·scale, high pass to w / (root·scale),
// which is w·(1 / scale)·(1 / root) with the inverses planned.
void plannedLowOrHighPass(const GlidePlan& plan, const PlannedPrototype& p, double w, bool highPass,
                          PlannedSections& out)
{
    const cplx* poles = highPass ? plan.inversePole : plan.pole;
    const cplx* zeros = highPass ? plan.inverseZero : plan.zero;
    const double poleW = w * (highPass ? p.zeroScale : p.poleScale);
    const double zeroW = w * (highPass ? p.poleScale : p.zeroScale);
    // Zeros at infinity land on z = 1 (high) or z = −1 (low).
    const Poly atInfinity = highPass ? Poly{-2.0, 1.0, 0.0, 4.0, 1.0} : Poly{2.0, 1.0, 4.0, 0.0, 1.0};
    for (int i = 0; i < plan.count; ++i) {
        if (plan.real[i]) {
            const double z = plan.zeroAtInfinity[i] ? (highPass ? 1.0 : -1.0) : realBilinear(zeroW * zeros[i].real());
            out.add(firstOrderPoly(z), firstOrderPoly(realBilinear(poleW * poles[i].real())));
            continue;
        }
        if (plan.zeroAtInfinity[i]) {
            out.add(atInfinity, pairPoly(poleW * poles[i]));
            continue;
        }
        const cplx roots[2] = {zeroW * zeros[i], poleW * poles[i]};
        Poly polys[2];
        pairPolys(roots, polys);
        out.add(polys[0], polys[1]);
    }
}

void plannedBand(const GlidePlan& plan, const PlannedPrototype& p, double w1, double w2, bool bandPass,
                 PlannedSections& out)
{
    const double w0Sq = w1 * w2;
    const double bw = w2 - w1;
    // Band pass: root·bw; band stop: bw / root = bw·(1 / root).
    const cplx* poles = bandPass ? plan.pole : plan.inversePole;
    const cplx* zeros = bandPass ? plan.zero : plan.inverseZero;
    const double poleBw = bw * (bandPass ? p.poleScale : p.zeroScale);
    const double zeroBw = bw * (bandPass ? p.zeroScale : p.poleScale);
    // Zeros at infinity: z = ±1 for a pass band, the centre's pair for a stop.
    const Poly atInfinity = bandPass ? Poly{0.0, -1.0, 0.0, 0.0, 1.0} : pairPoly(cplx(0.0, std::sqrt(w0Sq)));
    for (int i = 0; i < plan.count; ++i) {
        const bool infinite = plan.zeroAtInfinity[i];
        if (plan.real[i]) {
            out.add(infinite ? atInfinity : realBandPoly(zeroBw * zeros[i].real(), w0Sq),
                    realBandPoly(poleBw * poles[i].real(), w0Sq));
            continue;
        }
        const cplx c = poleBw * poles[i];
        const cplx poleRoot = principalSqrt(c * c - 4.0 * w0Sq);
        if (infinite) {
            const cplx roots[2] = {0.5 * (c + poleRoot), 0.5 * (c - poleRoot)};
            Poly polys[2];
            pairPolys(roots, polys);
            out.add(atInfinity, polys[0]);
            out.add(atInfinity, polys[1]);
            continue;
        }
        const cplx cz = zeroBw * zeros[i];
        const cplx zeroRoot = principalSqrt(cz * cz - 4.0 * w0Sq);
        const cplx roots[4] = {0.5 * (cz + zeroRoot), 0.5 * (c + poleRoot), 0.5 * (cz - zeroRoot),
                               0.5 * (c - poleRoot)};
        Poly polys[4];
        pairPolys(roots, polys);
        out.add(polys[0], polys[1]);
        out.add(polys[2], polys[3]);
    }
}

// ---- Second-order designs, straight through with one division ----

// bilinear(r)'s conjugate pair before dividing by d = |1 − r|².
struct PairParts {
    double x, y, rr, d;
};

PairParts pairParts(cplx r)
{
    const double x = r.real();
    const double y = r.imag();
    return {x, y, x * x + y * y, (1.0 - x) * (1.0 - x) + y * y};
}

// c1 = −2 Re z and c2 = |z|², given 1 / d.
void writePair(const PairParts& q, double invD, double& c1, double& c2)
{
    c1 = -2.0 * (1.0 - q.rr) * invD;
    c2 = ((1.0 + q.x) * (1.0 + q.x) + q.y * q.y) * invD;
}

// A low- or high-pass kind of one conjugate pair: the one section of
// plannedLowOrHighPass and PlannedSections, every inverse from one division.
// Values at the reference point: 4|r|² / d at DC, 4 / d at Nyquist.
int plannedSinglePair(const GlidePlan& plan, const PlannedPrototype& p, double w, bool highPass, Biquad* out)
{
    const cplx poleRoot = highPass ? w * p.zeroScale * plan.inversePole[0] : w * p.poleScale * plan.pole[0];
    const PairParts pole = pairParts(poleRoot);
    const double poleValue = highPass ? 4.0 : 4.0 * pole.rr;
    Biquad& b = out[0];
    if (plan.zeroAtInfinity[0]) {
        // Zeros on z = ±1, worth 4 at the reference point: (1, ∓2, 1).
        const double inv = 1.0 / pole.d;
        writePair(pole, inv, b.a1, b.a2);
        const double scale = p.gainAtDc * std::fabs(poleValue * inv / 4.0);
        b.b0 = scale;
        b.b1 = (highPass ? -2.0 : 2.0) * scale;
        b.b2 = scale;
        return 1;
    }
    const cplx zeroRoot = highPass ? w * p.poleScale * plan.inverseZero[0] : w * p.zeroScale * plan.zero[0];
    const PairParts zero = pairParts(zeroRoot);
    const double zeroValue = highPass ? 4.0 : 4.0 * zero.rr;
    const double inv = 1.0 / (pole.d * zero.d * zeroValue);
    writePair(pole, zero.d * zeroValue * inv, b.a1, b.a2);
    writePair(zero, pole.d * zeroValue * inv, b.b1, b.b2);
    // gain / |H| with H = (zero value / zero d) / (pole value / pole d).
    const double scale = p.gainAtDc * std::fabs(poleValue * zero.d * (zero.d * inv));
    b.b0 = scale;
    b.b1 *= scale;
    b.b2 *= scale;
    return 1;
}

// A band shelf of one conjugate pair: plannedBand's two sections and
// PlannedSections' gain at DC, every inverse from one division.
int plannedSingleBandShelf(const GlidePlan& plan, const PlannedPrototype& p, double w1, double w2, Biquad* out)
{
    const double w0Sq = w1 * w2;
    const double bw = w2 - w1;
    const cplx c = bw * p.poleScale * plan.pole[0];
    const cplx cz = bw * p.zeroScale * plan.zero[0];
    const cplx e = principalSqrt(c * c - 4.0 * w0Sq);
    const cplx ez = principalSqrt(cz * cz - 4.0 * w0Sq);
    const PairParts p1 = pairParts(0.5 * (c + e));
    const PairParts z1 = pairParts(0.5 * (cz + ez));
    const PairParts p2 = pairParts(0.5 * (c - e));
    const PairParts z2 = pairParts(0.5 * (cz - ez));
    const double a = p1.d * z1.d;
    const double b = p2.d * z2.d;
    const double zeroValues = z1.rr * z2.rr; // over 16
    const double inv = 1.0 / (a * b * zeroValues);
    const double invAB = zeroValues * inv;
    const double invA = b * invAB;
    const double invB = a * invAB;
    writePair(p1, z1.d * invA, out[0].a1, out[0].a2);
    writePair(z1, p1.d * invA, out[0].b1, out[0].b2);
    writePair(p2, z2.d * invB, out[1].a1, out[1].a2);
    writePair(z2, p2.d * invB, out[1].b1, out[1].b2);
    out[1].b0 = 1.0;
    // 1 / |H| = Π (pole value · zero d) / (zero value · pole d).
    const double invPoles = (z1.d * invA) * (z2.d * invB);
    const double scale = std::fabs(p1.rr * p2.rr * z1.d * z2.d * invPoles * (a * b * inv));
    out[0].b0 = scale;
    out[0].b1 *= scale;
    out[0].b2 *= scale;
    return 2;
}

void invertRoots(GlidePlan& plan)
{
    for (int i = 0; i < plan.count; ++i) {
        plan.inversePole[i] = 1.0 / plan.pole[i];
        plan.inverseZero[i] = plan.zeroAtInfinity[i] ? cplx(0.0) : 1.0 / plan.zero[i];
    }
}

void copyLayout(const AnalogLayout& a, GlidePlan& plan)
{
    plan.count = a.count;
    for (int i = 0; i < a.count; ++i) {
        plan.pole[i] = a.pair[i].pole;
        plan.zero[i] = a.pair[i].zero;
        plan.real[i] = a.pair[i].real;
        plan.zeroAtInfinity[i] = a.pair[i].zeroAtInfinity;
    }
    plan.gainAtDc = a.gainAtDc;
    invertRoots(plan);
}

} // namespace

double limitFrequency(double hz, double sampleRate)
{
    return std::clamp(hz, kMinFrequencyRatio * sampleRate, kMaxFrequencyRatio * sampleRate);
}

int limitOrder(double value, int maxOrder)
{
    if (!(value >= 1.0))
        return 1;
    if (value >= maxOrder)
        return maxOrder;
    return int(value);
}

int designRbj(RbjKind kind, double sampleRate, double frequency, double qOrOctaves, Biquad* out)
{
    const double w0 = 2.0 * kPi * limitFrequency(frequency, sampleRate) / sampleRate;
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    const bool byQ = kind == RbjKind::LowPass || kind == RbjKind::HighPass;
    const double alpha = byQ ? s / (2.0 * qOrOctaves)
                             : s * std::sinh(std::numbers::ln2 / 2.0 * qOrOctaves * w0 / s);
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    switch (kind) {
    case RbjKind::LowPass:
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = (1.0 - c) / 2.0;
        break;
    case RbjKind::HighPass:
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = (1.0 + c) / 2.0;
        break;
    case RbjKind::BandPass1:
        b0 = s / 2.0;
        b1 = 0.0;
        b2 = -s / 2.0;
        break;
    case RbjKind::BandStop:
        b0 = 1.0;
        b1 = -2.0 * c;
        b2 = 1.0;
        break;
    }
    const double a0 = 1.0 + alpha;
    out[0] = {b0 / a0, b1 / a0, b2 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
    return 1;
}

int designButterworth(Kind kind, int order, double sampleRate, double frequency, double widthHz,
                      double gainDb, Biquad* out)
{
    order = std::clamp(order, 1, kMaxPrototypeOrder);
    AnalogLayout a;
    if (kind == Kind::LowShelf || kind == Kind::HighShelf || kind == Kind::BandShelf)
        butterworthShelf(order, gainDb, a);
    else
        butterworth(order, a);
    return mapPrototype(kind, a, sampleRate, frequency, widthHz, out);
}

int designChebyshevI(Kind kind, int order, double sampleRate, double frequency, double rippleDb,
                     Biquad* out)
{
    AnalogLayout a;
    chebyshevI(std::clamp(order, 1, kMaxPrototypeOrder), rippleDb, a);
    return mapPrototype(kind, a, sampleRate, frequency, 0.0, out);
}

int besselRoots(int order, std::complex<double>* out)
{
    const int n = std::clamp(order, 1, kMaxBesselOrder);
    std::copy_n(besselTable().roots[n], n, out);
    return n;
}

int designBessel(Kind kind, int order, double sampleRate, double frequency, Biquad* out)
{
    AnalogLayout a;
    bessel(std::clamp(order, 1, kMaxBesselOrder), a);
    return mapPrototype(kind, a, sampleRate, frequency, 0.0, out);
}

double ellipticSelectivity(double rolloff) { return 1.0 + 5.0 * std::exp(rolloff - 1.0); }

int designElliptic(int order, double sampleRate, double frequency, double rippleDb, double rolloff,
                   Biquad* out)
{
    AnalogLayout a;
    elliptic(std::clamp(order, 1, kMaxPrototypeOrder), rippleDb, ellipticSelectivity(rolloff), a);
    return mapPrototype(Kind::LowPass, a, sampleRate, frequency, 0.0, out);
}

void planButterworth(Kind kind, int order, GlidePlan& plan)
{
    order = std::clamp(order, 1, kMaxPrototypeOrder);
    AnalogLayout a;
    butterworth(order, a);
    copyLayout(a, plan);
    plan.kind = kind;
    const bool shelf = kind == Kind::LowShelf || kind == Kind::HighShelf || kind == Kind::BandShelf;
    plan.shelfOrder = shelf ? order : 0;
    // A shelf's zeros are its poles, scaled the other way.
    for (int i = 0; i < plan.count; ++i) {
        plan.zeroAtInfinity[i] = !shelf;
        if (shelf)
            plan.zero[i] = plan.pole[i];
    }
    invertRoots(plan);
}

void planChebyshevI(Kind kind, int order, double rippleDb, GlidePlan& plan)
{
    AnalogLayout a;
    chebyshevI(std::clamp(order, 1, kMaxPrototypeOrder), rippleDb, a);
    copyLayout(a, plan);
    plan.kind = kind;
    plan.shelfOrder = 0;
}

void planBessel(Kind kind, int order, GlidePlan& plan)
{
    AnalogLayout a;
    bessel(std::clamp(order, 1, kMaxBesselOrder), a);
    copyLayout(a, plan);
    plan.kind = kind;
    plan.shelfOrder = 0;
}

void holdWarp(GlidePlan& plan, double sampleRate, double frequency, double widthHz)
{
    plan.warpHeld = true;
    if (plan.kind == Kind::BandPass || plan.kind == Kind::BandShelf || plan.kind == Kind::BandStop) {
        const Edges e = bandEdges(sampleRate, frequency, widthHz);
        plan.warp[0] = e.w1;
        plan.warp[1] = e.w2;
    } else {
        plan.warp[0] = prewarp(limitFrequency(frequency, sampleRate), sampleRate);
    }
}

void runShelfGain(GlidePlan& plan, double fromDb, double toDb, int samples)
{
    if (plan.shelfOrder == 0 || samples <= 0)
        return;
    const double perDb = std::numbers::ln10 / (40.0 * plan.shelfOrder);
    const double stepDb = (toDb - fromDb) / samples;
    plan.shelfFactor = std::exp(fromDb * perDb);
    plan.shelfInverse = std::exp(-fromDb * perDb);
    plan.shelfRatio = std::exp(stepDb * perDb);
    plan.shelfInverseRatio = std::exp(-stepDb * perDb);
    plan.shelfGain = std::exp(fromDb * (std::numbers::ln10 / 20.0));
    plan.shelfGainRatio = std::exp(stepDb * (std::numbers::ln10 / 20.0));
}

int designPlanned(GlidePlan& plan, double sampleRate, double frequency, double widthHz, Biquad* out)
{
    const PlannedPrototype p = prototypeAt(plan);
    switch (plan.kind) {
    case Kind::LowPass:
    case Kind::LowShelf:
    case Kind::HighPass:
    case Kind::HighShelf: {
        const bool high = plan.kind == Kind::HighPass || plan.kind == Kind::HighShelf;
        const double w = plan.warpHeld ? plan.warp[0] : prewarp(limitFrequency(frequency, sampleRate), sampleRate);
        if (plan.count == 1 && !plan.real[0])
            return plannedSinglePair(plan, p, w, high, out);
        PlannedSections sections(out, high);
        plannedLowOrHighPass(plan, p, w, high, sections);
        return sections.finish(p.gainAtDc);
    }
    case Kind::BandPass:
    case Kind::BandShelf:
    case Kind::BandStop: {
        const Edges e = plan.warpHeld ? Edges{plan.warp[0], plan.warp[1]} : bandEdges(sampleRate, frequency, widthHz);
        if (plan.kind == Kind::BandShelf && plan.count == 1 && !plan.real[0])
            return plannedSingleBandShelf(plan, p, e.w1, e.w2, out);
        PlannedSections sections(out, false);
        plannedBand(plan, p, e.w1, e.w2, plan.kind != Kind::BandStop, sections);
        if (plan.kind == Kind::BandPass) {
            // Normalised at the centre, off the closed-form points.
            const int n = sections.count();
            const double centre = std::atan(std::sqrt(e.w1 * e.w2)) / kPi;
            const double scale = p.gainAtDc / std::abs(cascadeResponse(out, n, centre));
            out[0].b0 *= scale;
            out[0].b1 *= scale;
            out[0].b2 *= scale;
            return n;
        }
        return sections.finish(plan.kind == Kind::BandShelf ? 1.0 : p.gainAtDc);
    }
    }
    return 0;
}

} // namespace Dsp::detail
