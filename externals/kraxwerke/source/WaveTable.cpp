#include "WaveTable.h"

#include "DspConstants.h"
#include "OscillatorShared.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using Kraxwerke::kPi;
using Kraxwerke::kTwoPi;

// Twiddles for the largest transform the catalogue runs; smaller powers of
// two stride through it. Computed once, each directly, so no error builds up
// as it would with a rotating twiddle. Each stage's twiddles are gathered
// once, in order: stage h holds entries k * (kTwiddleN / 2h), k < h, from h - 1.
constexpr unsigned kTwiddleN = 4096;

struct Twiddles {
    double c[kTwiddleN / 2];
    double s[kTwiddleN / 2];
    double stageC[kTwiddleN];
    double stageS[kTwiddleN];
    // The bit-reversal permutation of kTwiddleN points, and the pairs it swaps.
    uint16_t reversed[kTwiddleN] = {};
    std::vector<std::pair<uint16_t, uint16_t>> swaps;
    Twiddles()
    {
        for (unsigned j = 0; j < kTwiddleN / 2; ++j) {
            c[j] = std::cos(kTwoPi * j / kTwiddleN);
            s[j] = -std::sin(kTwoPi * j / kTwiddleN);
        }
        for (unsigned h = 1; h < kTwiddleN; h <<= 1) {
            const unsigned stride = kTwiddleN / (2 * h);
            for (unsigned k = 0; k < h; ++k) {
                stageC[h - 1 + k] = c[k * stride];
                stageS[h - 1 + k] = s[k * stride];
            }
        }
        for (unsigned i = 1, j = 0; i < kTwiddleN; ++i) {
            unsigned bit = kTwiddleN >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j |= bit;
            reversed[i] = static_cast<uint16_t>(j);
            if (i < j)
                swaps.emplace_back(static_cast<uint16_t>(i), static_cast<uint16_t>(j));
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

// The transforms run once per table at start-up, the largest cost there;
// where the processor has wider vector lanes, a second copy of the
// butterflies uses them (the same operations, so the same bits). Not in
// the sanitizer builds, whose run-times may not be ready when the copy is
// chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__)
#define KX_WIDE_LANES [[gnu::target_clones("avx2", "default")]]
#else
#define KX_WIDE_LANES
#endif

// h butterflies of one block; the halves never overlap, which lets the
// compiler run them in vector lanes (the same operations on each).
inline void butterflies(double* __restrict ar, double* __restrict ai, double* __restrict br, double* __restrict bi,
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

// One stage's butterflies on every block.
inline void fullStage(unsigned n, double* __restrict re, double* __restrict im, const double* wr, const double* wi,
                      unsigned h)
{
    if (h == 1) {
        for (unsigned q = 0; q < n; q += 2)
            butterflies(re + q, im + q, re + q + 1, im + q + 1, wr, wi, 1);
    } else if (h == 2) {
        for (unsigned q = 0; q < n; q += 4)
            butterflies(re + q, im + q, re + q + 2, im + q + 2, wr, wi, 2);
    } else {
        for (unsigned start = 0; start < n; start += 2 * h)
            butterflies(re + start, im + start, re + start + h, im + start + h, wr, wi, h);
    }
}

// Every stage of the transform, after the permutation. Stage h's twiddles
// are wc/ws[h - 1 + k]. `live`, when given, holds a flag per point, set
// where the point may differ from +0; a pair of blocks that are both +0 is
// skipped, as its butterflies leave it +0 (no twiddle's sine part is
// positive, so every product of +0 sums to +0). `live` is overwritten.
KX_WIDE_LANES
void runStages(unsigned n, double* __restrict re, double* __restrict im, const double* wc, const double* ws,
               unsigned char* live)
{
    for (unsigned h = 1; h < n; h <<= 1) {
        const double* wr = wc + h - 1;
        const double* wi = ws + h - 1;
        if (!live) {
            fullStage(n, re, im, wr, wi, h);
            continue;
        }
        const unsigned blocks = n / h;
        for (unsigned q = 0; q < blocks; q += 2) {
            const unsigned char any = live[q] | live[q + 1];
            live[q / 2] = any;
            if (any)
                butterflies(re + q * h, im + q * h, re + (q + 1) * h, im + (q + 1) * h, wr, wi, h);
        }
    }
}

void bitReverse(unsigned n, double* re, double* im)
{
    if (n == kTwiddleN) {
        for (const auto& [i, j] : twiddles().swaps) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        return;
    }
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
}

constexpr uint64_t kExponentBits = 0x7ff0000000000000;

bool isPositiveZero(double v)
{
    return std::bit_cast<uint64_t>(v) == 0;
}

// The stages of a forward transform, radix 2, decimation in time,
// unscaled, in place, on points already in bit-reversed order. `live` as
// for runStages, or null.
void transformPermuted(unsigned n, double* re, double* im, unsigned char* live)
{
    if (n <= kTwiddleN) {
        const Twiddles& tw = twiddles();
        runStages(n, re, im, tw.stageC, tw.stageS, live);
        return;
    }
    // e^(-i pi k / h) directly for transforms larger than the table.
    std::vector<double> wc(n), ws(n);
    for (unsigned h = 1; h < n; h <<= 1) {
        for (unsigned k = 0; k < h; ++k) {
            wc[h - 1 + k] = std::cos(kPi * k / h);
            ws[h - 1 + k] = -std::sin(kPi * k / h);
        }
    }
    runStages(n, re, im, wc.data(), ws.data(), live);
}

// Forward transform, radix 2, decimation in time, unscaled, in place.
// `sparse` when many points are +0 (a band-limited spectrum): their blocks
// are skipped while they stay +0.
void fft(unsigned n, double* re, double* im, bool sparse)
{
    bitReverse(n, re, im);
    std::vector<unsigned char> live;
    if (sparse) {
        live.resize(n);
        for (unsigned i = 0; i < n; ++i)
            live[i] = !(isPositiveZero(re[i]) && isPositiveZero(im[i]));
    }
    transformPermuted(n, re, im, sparse ? live.data() : nullptr);
}

// Where each point of n lands in bit-reversed order.
std::vector<uint16_t> reversedOrder(unsigned n)
{
    if (n == kTwiddleN)
        return std::vector<uint16_t>(std::begin(twiddles().reversed), std::end(twiddles().reversed));
    std::vector<uint16_t> order(n, 0);
    for (unsigned i = 1, j = 0; i < n; ++i) {
        unsigned bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        order[i] = static_cast<uint16_t>(j);
    }
    return order;
}

} // namespace

namespace Kraxwerke {

WaveTableStorage::WaveTableStorage(std::size_t points)
    : mBlock(points * sizeof(double))
    , mCapacity(mBlock.data() ? points : 0)
{
}

double* WaveTableStorage::take(std::size_t n)
{
    if (n > mCapacity - mUsed)
        return nullptr;
    double* p = static_cast<double*>(mBlock.data()) + mUsed;
    mUsed += n;
    return p;
}

void WaveTableStorage::releaseRest()
{
    mBlock.releaseFrom(mUsed * sizeof(double));
}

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
    fft(n, re.data(), im.data(), false);

    const int before = numWaveTables;
    fillTables(this, re.data(), im.data(), n);

    // A source with NaN, infinities or values that overflow the transform
    // would make every voice playing it put out NaN: keep none of it.
    bool finite = true;
    for (int i = before; i < numWaveTables && finite; ++i) {
        const Entry& e = mWaveTables[i];
        // All exponent bits set: infinite or NaN. Without an early exit, so
        // the check runs in vector lanes.
        uint64_t nonFinite = 0;
        for (uint32_t k = 0; k < e.waveTableLen; ++k)
            nonFinite |= (~std::bit_cast<uint64_t>(e.waveTable[k]) & kExponentBits) == 0;
        finite = nonFinite == 0;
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
    // The harmonics go straight to their bit-reversed places, marked as the
    // only points that may be other than +0.
    std::vector<unsigned char> live(n);
    const std::vector<uint16_t> order = n <= 65536 ? reversedOrder(n) : std::vector<uint16_t>();
    for (;;) {
        if (order.empty()) {
            std::fill(ar.begin(), ar.end(), 0.0);
            std::fill(ai.begin(), ai.end(), 0.0);
            for (unsigned k = 1; k <= maxHarmonic; ++k) {
                ar[k] = re[k];
                ai[k] = im[k];
                ar[n - k] = re[n - k];
                ai[n - k] = im[n - k];
            }
            scale = makeWaveTables(set, n, ar.data(), ai.data(), scale, top);
        } else {
            std::fill(ar.begin(), ar.end(), 0.0);
            std::fill(ai.begin(), ai.end(), 0.0);
            std::fill(live.begin(), live.end(), 0);
            for (unsigned k = 1; k <= maxHarmonic; ++k) {
                for (const unsigned bin : {k, n - k}) {
                    const unsigned at = order[bin];
                    ar[at] = re[bin];
                    ai[at] = im[bin];
                    live[at] = 1;
                }
            }
            transformPermuted(n, ar.data(), ai.data(), live.data());
            scale = storeLevel(set, n, ai.data(), scale, top);
        }
        if (maxHarmonic < 2)
            break;
        maxHarmonic /= 2;
        top *= 2.0;
    }
}

double WaveTable::makeWaveTables(WaveTable* set, unsigned n, double* re, double* im, double scale, double topFrequency)
{
    fft(n, re, im, true);
    return storeLevel(set, n, im, scale, topFrequency);
}

double WaveTable::storeLevel(WaveTable* set, unsigned n, double* im, double scale, double topFrequency)
{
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
    if (double* room = mStorage ? mStorage->take(n) : nullptr)
        e.waveTable = std::unique_ptr<double[], TableRelease>(room, TableRelease{.owned = false});
    else
        e.waveTable = std::unique_ptr<double[], TableRelease>(std::make_unique_for_overwrite<double[]>(n).release());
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
