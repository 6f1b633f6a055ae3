/*
 * Supplies fixed source cycles for the table sets. The triangle, trapez and pulse shapes are
 * constants computed at compile time; the sixteen user cycles are computed on each call of
 * makeBuiltInUserWaveforms, which sums harmonics read from one sine cycle and scales each result
 * to a peak of 1. The caller owns the array it returns.
 */
#include "WaveformSources.h"

#include "DspConstants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace Kraxwerke {

namespace {

constexpr int kN = Waveforms::kTableLength;

template <class Shape>
constexpr WaveformCycle sampleShape(Shape shape)
{
    // Point i is taken at (i + 1) / kN, so phase 0 is never sampled and the last point is phase
    // 1.0, which a shape must therefore accept.
    WaveformCycle t{};
    for (int i = 0; i < kN; ++i)
        t[i] = shape(static_cast<double>(i + 1) / kN);
    return t;
}

constexpr double clamp1(double v)
{
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

constexpr double xTrapez(double x)
{
    if (x <= 0.125)
        return 8.0 * x;
    if (x < 0.1875)
        return 1.0;
    // At 0.1875 the value drops from 1 to -0.5, then climbs 12 * 0.125 = 1.5 to meet 1 again at
    // 0.3125. The stretch from 0.6875 is the same with the sign reversed.
    if (x <= 0.3125)
        return -0.5 + 12.0 * (x - 0.1875);
    if (x <= 0.375)
        return 1.0;
    if (x <= 0.625)
        return 1.0 - 8.0 * (x - 0.375);
    if (x < 0.6875)
        return -1.0;
    if (x <= 0.8125)
        return 0.5 - 12.0 * (x - 0.6875);
    if (x <= 0.875)
        return -1.0;
    // Ends at -1 + 8 * 0.125 = 0, where the first ramp of the next cycle begins.
    return -1.0 + 8.0 * (x - 0.875);
}

// Point rules: the zero points sit where the naive pulse would jump.
constexpr WaveformCycle pulse(int lastHigh, int zeroPoint, bool zeroAtEnd)
{
    WaveformCycle t{};
    // The zero points are tested first, since point 0 also lies within lastHigh. pulse(1022, 1023,
    // false) gives 0 at point 0, 1 up to 1022, 0 at 1023 and -1 from 1024 on.
    for (int i = 0; i < kN; ++i)
        t[i] = (i == 0 || i == zeroPoint || (zeroAtEnd && i == kN - 1)) ? 0.0 : (i <= lastHigh ? 1.0 : -1.0);
    return t;
}

} // namespace

// constinit rejects a cycle that would need run-time initialisation, so other start-up code can
// read these in any order.
constinit const WaveformCycle gTriangleWaveform = sampleShape(triangleOfPhase);
// Flat wherever the triangle is beyond 0.5 either way: 0.3 becomes 0.6, while 0.7 is held at 1.
constinit const WaveformCycle gTrapezWaveform = sampleShape([](double x) { return clamp1(2.0 * triangleOfPhase(x)); });
constinit const WaveformCycle gXTrapezWaveform = sampleShape(xTrapez);
constinit const WaveformCycle gPulseWaveform = pulse(2046, 2047, true);
constinit const WaveformCycle gQuadPulseWaveform = pulse(1022, 1023, false);

std::unique_ptr<std::array<WaveformCycle, Waveforms::kNumUserSlots>> makeBuiltInUserWaveforms()
{
    WaveformCycle sine;
    for (int i = 0; i < kN; ++i)
        sine[i] = std::sin(kTwoPi * i / kN);
    // Harmonic h at point i from the one sine cycle: exact phases, no drift.
    auto s = [&](int h, int i) { return sine[static_cast<std::size_t>(h * i) % kN]; };
    // A quarter cycle ahead of s, which makes it the cosine. The largest product, 64 * 4095 in s,
    // is well within int.
    auto c = [&](int h, int i) { return sine[static_cast<std::size_t>(h * i + kN / 4) % kN]; };

    // The weights slots 13, 15 and 16 give their harmonics, once each
    // instead of once per point.
    std::array<double, 25> slot13Weights{};
    // Element 0 stays unused so that h is the index. The weight is zero, but for rounding, at each
    // fourth harmonic.
    for (int h = 1; h <= 24; ++h)
        slot13Weights[h] = std::sin(kTwoPi / 8.0 * h);
    std::array<double, 11> slot15Divisors{};
    for (int h = 1; h <= 10; ++h)
        slot15Divisors[h] = std::pow(h, 1.5);
    std::array<double, 13> slot16Weights{};
    for (int h = 1; h <= 12; ++h)
        slot16Weights[h] = std::pow(0.8, h - 1);

    auto shapes = [&](int slot, int i) -> double {
        double v = 0.0;
        switch (slot) {
        case 1: return s(1, i) + 0.5 * s(2, i);
        case 2: return s(1, i) + 0.33 * s(3, i);
        case 3:
            for (int h = 1; h <= 16; ++h)
                v += s(h, i) / h;
            return v;
        case 4:
            for (int h = 1; h <= 64; ++h)
                v += s(h, i) / h;
            return v;
        case 5:
            for (int h = 1; h <= 15; h += 2)
                v += s(h, i) / h;
            return v;
        case 6:
            // The integer h / 2 flips the sign at every second odd harmonic: 1, -1/9, 1/25, -1/49,
            // 1/81.
            for (int h = 1; h <= 9; h += 2)
                v += ((h / 2) % 2 ? -1.0 : 1.0) * s(h, i) / (h * h);
            return v;
        case 7: return std::tanh(2.5 * s(1, i));
        case 8: return s(1, i) + 0.5 * s(2, i) + 0.25 * s(4, i) + 0.125 * s(8, i);
        case 9: return s(1, i) + 0.5 * s(3, i) + 0.3 * s(5, i);
        case 10: return s(1, i) + 0.25 * s(2, i) + 0.08 * s(3, i);
        case 11:
            for (int h = 2; h <= 12; ++h)
                v += s(h, i) / h;
            return s(1, i) + 0.15 * v;
        case 12: return std::sin(kTwoPi * i / kN + 0.8 * s(1, i));
        case 13: // 25 % pulse
            for (int h = 1; h <= 24; ++h)
                v += slot13Weights[h] / h * c(h, i);
            return v;
        case 14: return s(1, i) + 0.6 * s(4, i) + 0.3 * s(5, i);
        case 15:
            for (int h = 1; h <= 10; ++h)
                v += (h % 2 ? 1.0 : -1.0) * s(h, i) / slot15Divisors[h];
            return v;
        // Slot 16, whose weights fall by a fifth per harmonic: 1, 0.8, 0.64.
        default:
            for (int h = 1; h <= 12; ++h)
                v += slot16Weights[h] * s(h, i);
            return v;
        }
    };

    auto tables = std::make_unique<std::array<WaveformCycle, Waveforms::kNumUserSlots>>();
    for (int slot = 1; slot <= Waveforms::kNumUserSlots; ++slot) {
        WaveformCycle& t = (*tables)[slot - 1];
        double peak = 0.0;
        for (int i = 0; i < kN; ++i) {
            t[i] = shapes(slot, i);
            peak = std::max(peak, std::fabs(t[i]));
        }
        // The sums reach different heights, so each is divided by its own peak, which must not be
        // 0 for a new shape.
        for (double& v : t)
            v /= peak;
    }
    return tables;
}

} // namespace Kraxwerke
