#pragma once

// Second-order sections, their cascade and the two state forms that run them.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <complex>
#include <numbers>

namespace Dsp {

// One section with a0 = 1; a first-order section has b2 = a2 = 0.
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;

    // The section's transfer function at z, given as z^-1.
    std::complex<double> response(std::complex<double> zInv) const
    {
        const std::complex<double> zInv2 = zInv * zInv;
        return (b0 + b1 * zInv + b2 * zInv2) / (1.0 + a1 * zInv + a2 * zInv2);
    }
    bool operator==(const Biquad&) const = default;
};

// The transfer function of `count` sections in series at f, a fraction of
// the sample rate.
inline std::complex<double> cascadeResponse(const Biquad* stages, int count, double f)
{
    const double w = 2.0 * std::numbers::pi * f;
    const std::complex<double> zInv(std::cos(w), -std::sin(w));
    std::complex<double> h(1.0, 0.0);
    for (int i = 0; i < count; ++i)
        h *= stages[i].response(zInv);
    return h;
}

// A fixed-capacity cascade: nothing grows after construction.
template <int MaxStages>
class CascadeStages {
public:
    static constexpr int kMaxStages = MaxStages;

    int getNumStages() const { return mNumStages; }
    const Biquad& getStage(int i) const { return mStages[i]; }
    std::complex<double> response(double f) const { return cascadeResponse(mStages.data(), mNumStages, f); }

    Biquad* data() { return mStages.data(); }
    void setNumStages(int n) { mNumStages = n; }

private:
    std::array<Biquad, MaxStages> mStages{};
    int mNumStages = 0;
};

// Values this small only cost time as subnormals in long tails.
inline double flushTiny(double v) { return std::fabs(v) < 1e-30 ? 0.0 : v; }

// Equality to the bit: -0 differs from +0.
inline bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// x1, x2, y1, y2 per section.
struct DirectFormI {
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    void reset() { *this = DirectFormI{}; }
    double process(double x, const Biquad& s)
    {
        const double y = s.b0 * x + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void flush()
    {
        x1 = flushTiny(x1);
        x2 = flushTiny(x2);
        y1 = flushTiny(y1);
        y2 = flushTiny(y2);
    }
    bool sameBits(const DirectFormI& o) const
    {
        return Dsp::sameBits(x1, o.x1) && Dsp::sameBits(x2, o.x2) && Dsp::sameBits(y1, o.y1) &&
               Dsp::sameBits(y2, o.y2);
    }
};

// Canonical form: w1, w2 per section.
struct DirectFormII {
    double w1 = 0.0, w2 = 0.0;

    void reset() { *this = DirectFormII{}; }
    double process(double x, const Biquad& s)
    {
        const double w = x - s.a1 * w1 - s.a2 * w2;
        const double y = s.b0 * w + s.b1 * w1 + s.b2 * w2;
        w2 = w1;
        w1 = w;
        return y;
    }
    void flush()
    {
        w1 = flushTiny(w1);
        w2 = flushTiny(w2);
    }
    bool sameBits(const DirectFormII& o) const { return Dsp::sameBits(w1, o.w1) && Dsp::sameBits(w2, o.w2); }
};

} // namespace Dsp
