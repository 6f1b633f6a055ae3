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

} // namespace Dsp::detail
