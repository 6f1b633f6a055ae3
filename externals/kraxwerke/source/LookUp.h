#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

namespace Kraxwerke {

// Fades the points either side of the centre of an n-point curve towards 0:
// point h-1-k and h+k are scaled by k/8 for k below 8 (h = n/2). Short curves
// use their whole half; below 4 points nothing changes.
void smoothCurveZeroCrossing(double* curve, uint16_t n);

// Point k = (2/(n-1))·k - 1; a single point is 0.
void fillIdentityCurve(double* curve, uint16_t n);

// What every value entering a curve goes through: NaN and infinities
// become 0, the rest is held to [-1, 1].
inline double holdUnit(double v)
{
    if (v > 1.0)
        v = 1.0;
    if (v < -1.0)
        v = -1.0;
    return v;
}
inline double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }
inline double cleanCurveValue(double v) { return holdUnit(finiteOrZero(v)); }

// Output for the input x of an n-point curve over [-1, 1], with lastIndex
// = n - 1. Inputs beyond the ends give the end points; NaN counts as 0, since
// a NaN position would index outside the curve. interpolation: 0 none,
// 2 cosine, anything else linear. The curve's point k is point(k).
template <class Point>
inline double lookUpCurveAt(Point point, uint16_t n, double lastIndex, int interpolation, double sample)
{
    if (sample != sample)
        sample = 0.0;
    const double x = sample < -1.0 ? -1.0 : sample;
    const double p = x > 1.0 ? lastIndex : ((x + 1.0) * 0.5) * lastIndex;
    const uint16_t i = static_cast<uint16_t>(p);
    const double f = p - i;
    const uint16_t j = (i + 1 < n) ? static_cast<uint16_t>(i + 1) : static_cast<uint16_t>(n - 1);
    if (interpolation == 2) {
        const double w = (1.0 - std::cos(f * std::numbers::pi)) * 0.5;
        return w * point(j) + (1.0 - w) * point(i);
    }
    if (interpolation == 0)
        return point(i);
    return f * point(j) + (1.0 - f) * point(i);
}

inline double lookUpCurve(const double* curve, uint16_t n, double lastIndex, int interpolation,
                          double sample)
{
    return lookUpCurveAt([curve](uint16_t k) { return curve[k]; }, n, lastIndex, interpolation, sample);
}

// One curve as the catalogue keeps it; point 0 answers input -1.
struct DistoData {
    explicit DistoData(uint16_t points) : length(points), data(new double[points]()) {}

    // Used only on catalogue curves of 512 points; shorter curves are safe too.
    void smoothZeroCrossing() { smoothCurveZeroCrossing(data.get(), length); }

    uint16_t length;
    std::unique_ptr<double[]> data;
};

// The run-time transfer curve. The owner writes the primary curve (and the
// secondary one that lends a half under polarity modes 1 and 2) between
// blocks; process() assembles the working curve from both on every call.
class LookUp {
public:
    static constexpr int kDefaultInterpolation = 2;

    explicit LookUp(uint16_t points);

    LookUp(const LookUp&) = delete;
    LookUp& operator=(const LookUp&) = delete;

    // Arrays keep their contents unless a larger count is asked for.
    void allocateMem(uint16_t points);

    // Stereo, in place. Audio thread: no allocation. A single sample reads
    // its points where the working curve takes them from and leaves the
    // working curve as it is: a block at rest runs one sample.
    void process(double* left, double* right, int count);

    // The working curve as process() sees it: the primary curve, with half
    // taken from the secondary one under polarity modes 1 and 2.
    void rebuildWorking();

    // All three arrays become the identity.
    void setIdentity();

    void smoothZeroCrossing() { smoothCurveZeroCrossing(mPrimary.get(), mPointCount); }

    uint16_t getPointCount() const { return mPointCount; }
    double getLastIndex() const { return mLastIndex; }
    double* primary() { return mPrimary.get(); }
    const double* primary() const { return mPrimary.get(); }
    double* secondary() { return mSecondary.get(); }
    const double* secondary() const { return mSecondary.get(); }
    double* working() { return mWorking.get(); }
    const double* working() const { return mWorking.get(); }

    int interpolation = kDefaultInterpolation;
    int polarityMode = 0;
    std::string name;

private:
    // Point k of the working curve as rebuildWorking() makes it.
    double workingPoint(uint16_t k) const;

    struct Curve {
        std::unique_ptr<double[]> values;
        uint16_t capacity = 0;
        void reserve(uint16_t points);
        double* get() const { return values.get(); }
    };

    uint16_t mPointCount = 0;
    double mLastIndex = 0.0;
    Curve mPrimary;
    Curve mSecondary;
    Curve mWorking;
};

} // namespace Kraxwerke
