/*
 * Thins the output to one point every captureStep() samples and pushes it into a ring, together
 * with the modulation and envelope values of the same sample. The sample counter runs on across
 * blocks and while frozen, so a freeze stops the pushes but does not shift the capture grid. Zoom
 * and freeze are relaxed atomics: they carry their own values and order nothing about the ring.
 */
#include "ScopeFeed.h"

#include "WholePart.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {
namespace {

Types::VisSample clearedPoint()
{
    Types::VisSample p;
    p.cleared = true;
    return p;
}

} // namespace

void ScopeFeed::initVisBuffer()
{
    if (isFrozen())
        return;
    mPoints.reset(kCapacity, Types::VisSample{});
}

void ScopeFeed::clear()
{
    mPoints.fill(clearedPoint());
}

void ScopeFeed::setFreeze(bool freeze)
{
    mFrozen.store(freeze, std::memory_order_relaxed);
    if (freeze)
        return;
    for (int i = 0; i < kFreezeMarkPoints; ++i)
        mPoints.push(clearedPoint());
}

int ScopeFeed::zoomScope(bool in, double amount)
{
    const double x = amount * 0.1;
    // Zooming in lowers the factor and raises the percentage, so the two are stepped separately
    // and are not reciprocals: amount 1 zooming in takes 1.0 to 0.9 and 100 to 110.
    const int k = wholePart(100.0 * x);
    double factor = getZoomFactor();
    int percent = getZoomPercent();
    if (in) {
        factor -= x;
        percent += k;
    } else {
        factor += x;
        percent -= k;
    }
    // NaN keeps the factor where it was.
    if (std::isfinite(factor))
        mZoomFactor.store(std::clamp(factor, kMinZoom, kMaxZoom), std::memory_order_relaxed);
    if (percent > kMaxZoomPercent)
        percent = kMaxZoomPercent;
    if (percent < kMinZoomPercent)
        percent = kMinZoomPercent;
    mZoomPercent.store(percent, std::memory_order_relaxed);
    return percent;
}

uint32_t ScopeFeed::captureStep(double sampleRate, double zoom)
{
    // 44100 Hz at zoom 1 gives a step of 44, at zoom 0.1 a step of 4.
    const double step = std::floor(std::floor(sampleRate * zoom) / kSamplesPerStepUnit);
    // Also catches NaN; an absurd rate cannot overflow the cast.
    if (!(step >= 1.0))
        return 1;
    return static_cast<uint32_t>(std::min(step, 1.0e9));
}

void ScopeFeed::process(const double* left, const double* right, const Types::KxSignalSet* modulation,
                        const double* envelope1, const double* envelope2, int n, double sampleRate)
{
    // Step and freeze are read once, so a change during the block counts from the next one.
    const uint32_t step = captureStep(sampleRate, getZoomFactor());
    const bool frozen = isFrozen();
    for (int i = 0; i < n; ++i) {
        if (!frozen && mSampleCounter % step == 0) {
            // Two neighbours averaged, except at the end of the block.
            const bool hasNext = i + 1 < n;
            Types::VisSample p;
            p.outputLeft = hasNext ? (left[i] + left[i + 1]) / 2.0 : left[i];
            p.outputRight = hasNext ? (right[i] + right[i + 1]) / 2.0 : right[i];
            p.modulation1 = modulation[i].values[0];
            p.modulation2 = modulation[i].values[1];
            p.modulation3 = modulation[i].values[2];
            p.envelope1 = envelope1[i];
            p.envelope2 = envelope2[i];
            mPoints.push(p);
        }
        ++mSampleCounter;
    }
}

} // namespace Kraxwerke
