#pragma once

#include "IControl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace Kraxwerke {

// The data part of the distortion curve editor: the points the user draws,
// one per pixel of its curve area, holding the curve negated, and the flags
// the plug-in reads. The plug-in's audio thread reads the points while the
// main thread draws them, so each point is one atomic value, and the changed
// flag is set after an edit's points with release and cleared with acquire
// before they are read.
class IKxDistortionCurveEditor : public IControl {
public:
    IKxDistortionCurveEditor(IPlugBase* plug, int entries)
        : IControl(plug)
        , mEntries(std::max(entries, 1))
        , mPoints(std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(mEntries)))
    {
        // The negated straight line.
        for (int i = 0; i < mEntries; ++i)
            mPoints[i].store(1.0 - 2.0 * i / mEntries, std::memory_order_relaxed);
    }

    int getEntryCount() const { return mEntries; }

    double getPoint(int i) const
    {
        return i >= 0 && i < mEntries ? mPoints[i].load(std::memory_order_relaxed) : 0.0;
    }

    // Indices outside the points are ignored.
    void setCurveValue(int i, double value)
    {
        if (i >= 0 && i < mEntries)
            mPoints[i].store(value, std::memory_order_relaxed);
    }

    // The four-point cubic through the points at position x (0..1), in the
    // points' negated sense, limited to -1..1.
    double getCurveValue(double x) const
    {
        x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
        const int last = mEntries - 1;
        const int k = std::min(static_cast<int>(std::floor(mEntries * x)), last);
        const double y0 = getPoint(std::max(k - 1, 0));
        const double y1 = getPoint(k);
        const double y2 = getPoint(std::min(k + 1, last));
        const double y3 = getPoint(std::min(k + 2, last));
        const double cell = 1.0 / mEntries;
        const double mu = std::fmod(x, cell) / cell;
        double y = y1;
        if (mu == 1.0) {
            y = y2;
        } else if (mu != 0.0) {
            const double a0 = y3 - y2 - y0 + y1;
            const double a1 = y0 - y1 - a0;
            const double a2 = y2 - y0;
            y = a0 * mu * mu * mu + a1 * mu * mu + a2 * mu + y1;
        }
        return std::clamp(y, -1.0, 1.0);
    }

    // 0: the distortion curve is the bright one, 1: the dynamic shaper's.
    int getFocus() const { return mFocus.load(std::memory_order_relaxed); }
    void setFocus(int focus) { mFocus.store(focus, std::memory_order_relaxed); }

    // After an edit's points are written.
    void markChanged() { mChanged.store(true, std::memory_order_release); }
    bool isChanged() const { return mChanged.load(std::memory_order_relaxed); }
    // Clears the flag; true when an edit waited, whose points may then be read.
    bool takeChanged() { return mChanged.exchange(false, std::memory_order_acquire); }

private:
    const int mEntries;
    std::unique_ptr<std::atomic<double>[]> mPoints;
    std::atomic<int> mFocus{0};
    std::atomic<bool> mChanged{false};
};

} // namespace Kraxwerke
