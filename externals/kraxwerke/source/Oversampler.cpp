#include "Oversampler.h"

namespace Kraxwerke {

namespace {
// Below this a silent tail would only crawl through subnormals.
constexpr double kUpFloor = 1e-30;
constexpr double kDownFloor = 1e-16;
} // namespace

Oversampler::Oversampler()
{
    // Sized for a whole block each way; no operation runs through them.
    mUpSize = mBlockSize * mFactor;
    mDownSize = mBlockSize;
    mUpLeft.assign(static_cast<std::size_t>(mUpSize), 0.0);
    mUpRight.assign(static_cast<std::size_t>(mUpSize), 0.0);
    mDownLeft.assign(static_cast<std::size_t>(mDownSize), 0.0);
    mDownRight.assign(static_cast<std::size_t>(mDownSize), 0.0);
    reset();
}

void Oversampler::reset()
{
    mCoeffs.calc(0.5 / mFactor);
    for (int c = 0; c < 2; ++c) {
        mUpHistory[c].fill(0.0);
        mDownHistory[c].fill(0.0);
    }
}

double Oversampler::filter(double x, History& h, double floor) const
{
    double y = mCoeffs.coeff(0) * x;
    for (int k = 1; k <= kFactor; ++k)
        y += mCoeffs.coeff(k) * h[k - 1];
    if (y < floor && y > -floor)
        y = 0.0;
    for (int k = kFactor - 1; k > 0; --k)
        h[k] = h[k - 1];
    h[0] = y;
    return y;
}

void Oversampler::upsample(double** in, double** out, int n)
{
    if (!in || !out || n <= 0)
        return;
    for (int c = 0; c < 2; ++c) {
        if (!in[c] || !out[c])
            continue;
        History& h = mUpHistory[c];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < kFactor; ++j) {
                // Zero stuffing: the sample on the first slot, 0 on the rest;
                // the factor restores the level the stuffing divides away.
                const double y = filter(j == 0 ? in[c][i] : 0.0, h, kUpFloor);
                out[c][i * kFactor + j] = y * kFactor;
            }
    }
}

void Oversampler::downsample(double** in, double** out, int n)
{
    if (!in || !out || n <= 0)
        return;
    for (int c = 0; c < 2; ++c) {
        if (!in[c] || !out[c])
            continue;
        History& h = mDownHistory[c];
        for (int i = 0; i < n; ++i) {
            const double y = filter(in[c][i], h, kDownFloor);
            if (i % kFactor == 0)
                out[c][i / kFactor] = y * mGain;
        }
    }
}

} // namespace Kraxwerke
