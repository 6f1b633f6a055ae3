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

constexpr int kMaxPairs = kMaxPrototypeOrder / 2 + 1;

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

} // namespace Dsp::detail
