#include "WaveTable.h"

#include "DspConstants.h"
#include "OscillatorShared.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Kraxwerke::kPi;
using Kraxwerke::kTwoPi;

// Twiddles for the largest transform the catalogue runs; smaller powers of
// two stride through it. Computed once, each directly, so no error builds up
// as it would with a rotating twiddle.
constexpr unsigned kTwiddleN = 4096;

struct Twiddles {
    double c[kTwiddleN / 2];
    double s[kTwiddleN / 2];
    Twiddles()
    {
        for (unsigned j = 0; j < kTwiddleN / 2; ++j) {
            c[j] = std::cos(kTwoPi * j / kTwiddleN);
            s[j] = -std::sin(kTwoPi * j / kTwiddleN);
        }
    }
};

const Twiddles& twiddles()
{
    static const Twiddles table;
    return table;
}

bool isPowerOfTwo(unsigned n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}

// h butterflies of one block; the halves never overlap, which lets the
// compiler run them in vector lanes (the same operations on each).
void butterflies(double* __restrict ar, double* __restrict ai, double* __restrict br, double* __restrict bi,
                 const double* __restrict wr, const double* __restrict wi, unsigned h)
{
    for (unsigned k = 0; k < h; ++k) {
        const double tr = br[k] * wr[k] - bi[k] * wi[k];
        const double ti = br[k] * wi[k] + bi[k] * wr[k];
        br[k] = ar[k] - tr;
        bi[k] = ai[k] - ti;
        ar[k] += tr;
        ai[k] += ti;
    }
}

// Forward transform, radix 2, decimation in time, unscaled, in place.
void fft(unsigned n, double* re, double* im)
{
    for (unsigned i = 1, j = 0; i < n; ++i) {
        unsigned bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    const Twiddles& tw = twiddles();
    std::vector<double> wr(n / 2), wi(n / 2);
    for (unsigned h = 1; h < n; h <<= 1) {
        // e^(-i pi k / h) is entry k * stride of the table; gathered once a
        // stage, so the butterflies read them in order.
        const unsigned stride = n <= kTwiddleN ? kTwiddleN / (2 * h) : 0;
        for (unsigned k = 0; k < h; ++k) {
            wr[k] = stride ? tw.c[k * stride] : std::cos(kPi * k / h);
            wi[k] = stride ? tw.s[k * stride] : -std::sin(kPi * k / h);
        }
        for (unsigned start = 0; start < n; start += 2 * h)
            butterflies(re + start, im + start, re + start + h, im + start + h, wr.data(), wi.data(), h);
    }
}

} // namespace

namespace Kraxwerke {

void WaveTable::swap(WaveTable& other) noexcept
{
    std::swap(numWaveTables, other.numWaveTables);
    std::swap(mTopsAscend, other.mTopsAscend);
    for (int i = 0; i < kMaxTables; ++i) {
        std::swap(mWaveTables[i].topFreq, other.mWaveTables[i].topFreq);
        std::swap(mWaveTables[i].waveTableLen, other.mWaveTables[i].waveTableLen);
        mWaveTables[i].waveTable.swap(other.mWaveTables[i].waveTable);
    }
}

void WaveTable::clear()
{
    for (Entry& e : mWaveTables)
        e = Entry{};
    numWaveTables = 0;
    mTopsAscend = true;
}

void WaveTable::genTables(const double* source, unsigned n)
{
    if (!source || !isPowerOfTwo(n) || n < 4)
        return;
    std::vector<double> re(n, 0.0);
    std::vector<double> im(source, source + n);
    fft(n, re.data(), im.data());

    const int before = numWaveTables;
    fillTables(this, re.data(), im.data(), n);

    // A source with NaN, infinities or values that overflow the transform
    // would make every voice playing it put out NaN: keep none of it.
    bool finite = true;
    for (int i = before; i < numWaveTables && finite; ++i) {
        const Entry& e = mWaveTables[i];
        for (uint32_t k = 0; k < e.waveTableLen; ++k) {
            if (!std::isfinite(e.waveTable[k])) {
                finite = false;
                break;
            }
        }
    }
    if (!finite) {
        for (int i = before; i < numWaveTables; ++i)
            mWaveTables[i] = Entry{};
        numWaveTables = static_cast<uint16_t>(before);
    }
}

void WaveTable::fillTables(WaveTable* set, double* re, double* im, unsigned n)
{
    const unsigned half = n / 2;
    re[0] = im[0] = 0.0;
    re[half] = im[half] = 0.0;

    unsigned maxHarmonic = 0;
    for (unsigned h = half - 1; h >= 1; --h) {
        if (std::fabs(re[h]) + std::fabs(im[h]) >= 0.000001) {
            maxHarmonic = h;
            break;
        }
    }
    if (maxHarmonic == 0)
        return;

    double top = 0.6666666666666666 / maxHarmonic;
    double scale = 0.0;
    std::vector<double> ar(n), ai(n);
    for (;;) {
        std::fill(ar.begin(), ar.end(), 0.0);
        std::fill(ai.begin(), ai.end(), 0.0);
        for (unsigned k = 1; k <= maxHarmonic; ++k) {
            ar[k] = re[k];
            ai[k] = im[k];
            ar[n - k] = re[n - k];
            ai[n - k] = im[n - k];
        }
        scale = makeWaveTables(set, n, ar.data(), ai.data(), scale, top);
        if (maxHarmonic < 2)
            break;
        maxHarmonic /= 2;
        top *= 2.0;
    }
}

double WaveTable::makeWaveTables(WaveTable* set, unsigned n, double* re, double* im, double scale, double topFrequency)
{
    fft(n, re, im);
    if (scale == 0.0) {
        double peak = 0.0;
        for (unsigned m = 0; m < n; ++m) {
            const double a = std::fabs(im[m]);
            if (a > peak)
                peak = a;
        }
        scale = 0.999 / peak;
    }
    if (set->numWaveTables >= kMaxTables)
        return 0.0;
    // Stored reversed, the imaginary part is the cycle itself, one point ahead.
    for (unsigned k = 0; k < n; ++k)
        im[k] *= scale;
    set->addWaveTable(n, im, topFrequency);
    return scale;
}

int WaveTable::addWaveTable(unsigned n, const double* points, double topFrequency)
{
    if (numWaveTables >= kMaxTables)
        return numWaveTables;
    if (numWaveTables > 0 && !(topFrequency >= mWaveTables[numWaveTables - 1].topFreq))
        mTopsAscend = false;
    Entry& e = mWaveTables[numWaveTables];
    e.topFreq = topFrequency;
    e.waveTableLen = n;
    e.waveTable = std::make_unique_for_overwrite<double[]>(n);
    for (unsigned k = 0; k < n; ++k)
        e.waveTable[k] = points[n - 1 - k];
    ++numWaveTables;
    return 0;
}

double WaveTable::getSample(double phase) const
{
    if (numWaveTables == 0 || !(phase >= 0.0 && phase < 1.0))
        return 0.0;
    const Entry& e = mWaveTables[0];
    const auto idx = static_cast<uint32_t>(std::trunc(e.waveTableLen * phase));
    return idx < e.waveTableLen ? e.waveTable[idx] : 0.0;
}

} // namespace Kraxwerke

void WaveTableOsc::setSampleRate(double sampleRate)
{
    mPhaseInc = mPhaseInc * mSampleRate / sampleRate;
    mSampleRate = sampleRate;
}

void WaveTableOsc::sync(double x)
{
    mPhase = Kraxwerke::wrapPhase(x);
}
