#pragma once

#include "CircularBuffer.h"
#include "Note.h"
#include "VisSample.h"

#include <atomic>
#include <cstdint>

namespace Kraxwerke {

// The scope's ring of points, captured from the output every few samples,
// with its zoom and freeze. The audio thread captures; the editor reads the
// ring, freezes, zooms and clears (the owner serialises the writes of both
// threads with its mutex).
class ScopeFeed {
public:
    static constexpr uint16_t kRoom = 1024;
    static constexpr uint16_t kCapacity = 1000;
    // Cleared points written where a freeze ends, so the display marks it.
    static constexpr int kFreezeMarkPoints = 20;
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 4.0;
    static constexpr int kMinZoomPercent = 10;
    static constexpr int kMaxZoomPercent = 400;
    // At zoom 1 one point is captured per this many thousandths of a second.
    static constexpr double kSamplesPerStepUnit = 1000.0;

    ScopeFeed() : mPoints(kRoom) {}

    // kCapacity empty points and write index 0, unless frozen.
    void initVisBuffer();
    // Every point cleared; the write index stays.
    void clear();

    void setFreeze(bool freeze);
    bool isFrozen() const { return mFrozen.load(std::memory_order_relaxed); }

    // Steps the zoom factor by amount / 10 and the percentage by its whole
    // part times 100, each held to its own limits. Returns the percentage.
    int zoomScope(bool in, double amount);
    double getZoomFactor() const { return mZoomFactor.load(std::memory_order_relaxed); }
    int getZoomPercent() const { return mZoomPercent.load(std::memory_order_relaxed); }

    // Samples between captured points: floor(floor(rate * zoom) / 1000), at least 1.
    static uint32_t captureStep(double sampleRate, double zoom);

    // One block: the output, the voices' modulation frames and the two
    // envelope sums (already held to -1..1).
    void process(const double* left, const double* right, const Types::KxSignalSet* modulation,
                 const double* envelope1, const double* envelope2, int n, double sampleRate);

    const CircularBuffer<Types::VisSample>& points() const { return mPoints; }
    uint32_t sampleCounter() const { return mSampleCounter; }

private:
    CircularBuffer<Types::VisSample> mPoints;
    uint32_t mSampleCounter = 0;
    std::atomic<double> mZoomFactor{1.0};
    std::atomic<int> mZoomPercent{100};
    std::atomic<bool> mFrozen{false};
};

} // namespace Kraxwerke
