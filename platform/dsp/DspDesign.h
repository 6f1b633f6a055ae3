#pragma once

// The design computations behind the filter classes: analog prototypes,
// their digital mapping and the cookbook sections. Everything works on
// fixed-size arrays, because smoothed filters redesign on the audio thread.

#include "DspCascade.h"

#include <complex>

namespace Dsp::detail {

enum class Kind { LowPass, HighPass, BandPass, BandStop, LowShelf, HighShelf, BandShelf };
enum class RbjKind { LowPass, HighPass, BandPass1, BandStop };

// Largest prototype order any design accepts.
constexpr int kMaxPrototypeOrder = 12;

// Where a design is computed, frequencies and band edges stay inside this
// range of the sample rate, so no request can put a pole outside the unit
// circle. The stored parameters keep what was asked for.
constexpr double kMinFrequencyRatio = 1e-5;
constexpr double kMaxFrequencyRatio = 0.49;

double limitFrequency(double hz, double sampleRate);

// An order parameter as a whole number in 1..maxOrder.
int limitOrder(double value, int maxOrder);

// Each returns the number of sections written to `out`: one for the cookbook
// designs, ceil(order / 2) for low- and high-pass kinds, `order` for band kinds.
int designRbj(RbjKind kind, double sampleRate, double frequency, double qOrOctaves, Biquad* out);
int designButterworth(Kind kind, int order, double sampleRate, double frequency, double widthHz,
                      double gainDb, Biquad* out);
int designChebyshevI(Kind kind, int order, double sampleRate, double frequency, double rippleDb,
                     Biquad* out);
int designBessel(Kind kind, int order, double sampleRate, double frequency, Biquad* out);

// Largest order of the Bessel prototype.
constexpr int kMaxBesselOrder = 8;

// The analog Bessel poles of an order in 1..kMaxBesselOrder (others are held
// to that range), scaled to −3.0103 dB at ω = 1. Writes `order` roots, each
// conjugate pair in full, and returns their number.
int besselRoots(int order, std::complex<double>* out);
int designElliptic(int order, double sampleRate, double frequency, double rippleDb, double rolloff,
                   Biquad* out);

// Stop-band edge over pass-band edge for the elliptic rolloff argument.
double ellipticSelectivity(double rolloff);

constexpr int kMaxPrototypePairs = kMaxPrototypeOrder / 2 + 1;

// What stays fixed while a design glides in frequency, band width or shelf
// gain: its kind and analog prototype. Each sample of the glide then maps the
// prototype with real arithmetic and no transcendental call beyond the
// frequency warp and the shelf gain, instead of designing from scratch. The
// sections equal the full design's up to rounding.
struct GlidePlan {
    Kind kind = Kind::LowPass;
    // Above 0: a Butterworth shelf of this order, whose roots the gain moves.
    int shelfOrder = 0;
    int count = 0;
    std::complex<double> pole[kMaxPrototypePairs];
    std::complex<double> zero[kMaxPrototypePairs];
    // 1 / pole and 1 / zero, for the kinds that map roots by division.
    std::complex<double> inversePole[kMaxPrototypePairs];
    std::complex<double> inverseZero[kMaxPrototypePairs];
    bool real[kMaxPrototypePairs] = {};
    bool zeroAtInfinity[kMaxPrototypePairs] = {};
    double gainAtDc = 1.0;
    // The warped frequency, or band edges, when the glide leaves them be.
    bool warpHeld = false;
    double warp[2] = {};
    // A shelf's gain factor 10^(G / 40n), as it runs: G moves in equal
    // steps, so the factor moves by one ratio per sample.
    double shelfFactor = 1.0;
    double shelfRatio = 1.0;
    double shelfInverse = 1.0; // 1 / shelfFactor, run the same way
    double shelfInverseRatio = 1.0;
    double shelfGain = 1.0; // shelfFactor^2n
    double shelfGainRatio = 1.0;
};

// The plans of the designs above; Bessel and Chebyshev prototypes are
// computed here once.
void planButterworth(Kind kind, int order, GlidePlan& plan);
void planChebyshevI(Kind kind, int order, double rippleDb, GlidePlan& plan);
void planBessel(Kind kind, int order, GlidePlan& plan);
// For a glide that moves neither frequency nor band width.
void holdWarp(GlidePlan& plan, double sampleRate, double frequency, double widthHz);

// A shelf gain gliding from one value to another in this many samples.
void runShelfGain(GlidePlan& plan, double fromDb, double toDb, int samples);

// The next sample of a glide: the sections at these settings (and a shelf's
// next gain), as the design function of the plan's kind would compute them.
// Returns their number.
int designPlanned(GlidePlan& plan, double sampleRate, double frequency, double widthHz, Biquad* out);

} // namespace Dsp::detail
