#pragma once

#include "LargePages.h"
#include "OscillatorShared.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kraxwerke {

// One block of room for the tables of many sets, taken in turn and given
// back only with the block: a catalogue's tables fill it at start-up.
class WaveTableStorage {
public:
    explicit WaveTableStorage(std::size_t points);

    // n points, or null when the block has no room left for them.
    double* take(std::size_t n);
    // Gives back the memory of the room not taken so far (the block is
    // sized for the most the sets could need), keeping it available.
    void releaseRest();

private:
    OsMemory::LargePageBlock mBlock;
    std::size_t mCapacity = 0;
    std::size_t mUsed = 0;
};

// Frees a table of its own; one taken from a storage block stays there.
struct WaveTableRelease {
    bool owned = true;
    void operator()(double* p) const
    {
        if (owned)
            delete[] p;
    }
};

// The band-limited versions of one single-cycle waveform: entry 0 holds all
// the source's harmonics, each further entry half as many, and each may be
// played up to its top frequency (cycles per sample) without its highest
// harmonic passing two thirds of the sample rate.
class WaveTable {
public:
    static constexpr int kMaxTables = 32;

    using TableRelease = WaveTableRelease;

    struct Entry {
        double topFreq = 0.0;
        uint32_t waveTableLen = 0;
        std::unique_ptr<double[], TableRelease> waveTable;
    };

    WaveTable() = default;
    ~WaveTable() = default;
    WaveTable(const WaveTable&) = delete;
    WaveTable& operator=(const WaveTable&) = delete;

    // Pointer moves only: a set built elsewhere can be handed over on the
    // audio thread without allocating or freeing there.
    void swap(WaveTable& other) noexcept;

    void clear();

    // Where the entries added from now on take their points while it has
    // room (each its own allocation otherwise). The storage must outlive
    // every set its entries reach, swapped ones included. Not swapped.
    void setStorage(WaveTableStorage* storage) { mStorage = storage; }

    // Adds the band-limited tables of a cycle of n points (a power of two).
    // A source that yields anything non-finite adds nothing.
    void genTables(const double* source, unsigned n);

    // Entry 0's point at trunc(length * phase), no interpolation; 0 when the
    // set is empty or the phase lies outside 0 <= phase < 1.
    double getSample(double phase) const;

    // The steps of genTables. Both transform re/im in place.
    static void fillTables(WaveTable* set, double* re, double* im, unsigned n);
    static double makeWaveTables(WaveTable* set, unsigned n, double* re, double* im, double scale, double topFrequency);
    // makeWaveTables after its transform: the imaginary part, scaled (by
    // 0.999 over its peak when scale is 0), becomes the set's next entry.
    static double storeLevel(WaveTable* set, unsigned n, double* im, double scale, double topFrequency);

    // Stores the n points reversed. Returns the count, adding nothing, when
    // the set is full; 0 otherwise.
    int addWaveTable(unsigned n, const double* points, double topFrequency);

    int getNumWaveTables() const { return numWaveTables; }
    const Entry& getEntry(int i) const { return mWaveTables[i]; }

    // The first entry whose top frequency exceeds the increment (the last
    // when none does). `hint`, the entry chosen a sample earlier, is
    // confirmed by its two neighbouring tops while the tops ascend (they
    // always do when built from a source), so a steady pitch walks no list.
    int entryFor(double increment, int hint) const
    {
        const int last = numWaveTables - 1;
        if (mTopsAscend && hint >= 0 && hint <= last && (hint == 0 || increment >= mWaveTables[hint - 1].topFreq)
            && (hint == last || !(increment >= mWaveTables[hint].topFreq)))
            return hint;
        int i = 0;
        while (i < last && increment >= mWaveTables[i].topFreq)
            ++i;
        return i;
    }

private:
    uint16_t numWaveTables = 0;
    // False once an entry's top lies below (or is not comparable with) the
    // one before it.
    bool mTopsAscend = true;
    Entry mWaveTables[kMaxTables];
    WaveTableStorage* mStorage = nullptr;
};

inline void swap(WaveTable& a, WaveTable& b) noexcept
{
    a.swap(b);
}

} // namespace Kraxwerke

// Plays a WaveTable set at any pitch: picks the entry for the increment and
// reads it with linear interpolation.
class WaveTableOsc {
public:
    WaveTableOsc() = default;
    ~WaveTableOsc() = default;

    // Keeps the frequency: the increment is rescaled to the new rate.
    void setSampleRate(double sampleRate);
    double getFreqInHz() const { return mPhaseInc * mSampleRate; }

    // Wraps any x into 0 <= phase < 1.
    void sync(double x);
    void inc();
    double get() const;
    double getAndInc();
    // The cycle squeezed into the first `width` of the period, silent after.
    double getAndInc(double width);

    double getPhase() const { return mPhase; }
    double getSampleRate() const { return mSampleRate; }

    // Not owned: the waveform catalogue owns the sets. The voice points this
    // at the selected waveform's set and writes the increment directly.
    const Kraxwerke::WaveTable* mWaveTable = nullptr;
    double mPhaseInc = 0.0; // cycles per sample

private:
    double mPhase = 0.0;
    double mSampleRate = 44100.0;
    // The entry the last read chose: where the next one starts looking.
    mutable int mEntry = 0;

    double read(double phase, double increment) const;
};

// The reads are inline: a voice makes up to seven every sample.

inline void WaveTableOsc::inc()
{
    mPhase = Kraxwerke::truncFrac(mPhase + mPhaseInc);
}

inline double WaveTableOsc::read(double phase, double increment) const
{
    const Kraxwerke::WaveTable* set = mWaveTable;
    if (!set || set->getNumWaveTables() == 0)
        return 0.0;
    // Only a negative or NaN increment can move the phase out of the cycle.
    if (!(phase >= 0.0 && phase < 1.0))
        return 0.0;
    mEntry = set->entryFor(increment, mEntry);
    const Kraxwerke::WaveTable::Entry& e = set->getEntry(mEntry);
    const uint32_t len = e.waveTableLen;
    if (len == 0)
        return 0.0;
    const double y = phase * len;
    auto k = static_cast<uint32_t>(y);
    const double f = y - k;
    if (k >= len) // a phase a hair below 1 can round up to len
        k = 0;
    const uint32_t next = k + 1 < len ? k + 1 : 0;
    const double* p = e.waveTable.get();
    return p[k] + (p[next] - p[k]) * f;
}

inline double WaveTableOsc::get() const
{
    return read(mPhase, mPhaseInc);
}

inline double WaveTableOsc::getAndInc()
{
    const double v = get();
    inc();
    return v;
}

inline double WaveTableOsc::getAndInc(double width)
{
    return Kraxwerke::WidthWindow::sample(
        mPhase, mPhaseInc, width, [this] { return getAndInc(); },
        [this](double t, double dt) { return read(t, dt); });
}
