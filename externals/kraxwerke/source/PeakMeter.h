#pragma once

#include <atomic>

namespace Kraxwerke {

// Holds the output to +10 dB and keeps its largest magnitudes since the last
// reset. The audio thread processes; any thread reads the peaks or asks for a
// reset.
class PeakMeter {
public:
    // +10 dB as an amplitude, 10^(10/20).
    static constexpr double kOutputLimit = 3.1622777;

    // Limits both channels in place, raises the peaks and serves a pending
    // reset. True when the peaks changed. A NaN passes through unlimited, so
    // that its source can be found.
    bool process(double* left, double* right, int n);

    // While a stream runs the next block resets the peaks; otherwise they are
    // reset at once.
    void resetMaxLevels(bool playing);

    double getPeakLeft() const { return mPeakLeft.load(std::memory_order_relaxed); }
    double getPeakRight() const { return mPeakRight.load(std::memory_order_relaxed); }
    double getMaxSampleValue() const;
    bool isResetPending() const { return mResetPending.load(std::memory_order_relaxed); }

private:
    std::atomic<double> mPeakLeft{0.0};
    std::atomic<double> mPeakRight{0.0};
    std::atomic<bool> mResetPending{false};
};

} // namespace Kraxwerke
