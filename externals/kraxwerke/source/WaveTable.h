#pragma once

#include <cstdint>
#include <memory>

namespace Kraxwerke {

// The band-limited versions of one single-cycle waveform: entry 0 holds all
// the source's harmonics, each further entry half as many, and each may be
// played up to its top frequency (cycles per sample) without its highest
// harmonic passing two thirds of the sample rate.
class WaveTable {
public:
    static constexpr int kMaxTables = 32;

    struct Entry {
        double topFreq = 0.0;
        uint32_t waveTableLen = 0;
        std::unique_ptr<double[]> waveTable;
    };

    WaveTable() = default;
    ~WaveTable() = default;
    WaveTable(const WaveTable&) = delete;
    WaveTable& operator=(const WaveTable&) = delete;

    // Pointer moves only: a set built elsewhere can be handed over on the
    // audio thread without allocating or freeing there.
    void swap(WaveTable& other) noexcept;

    void clear();

    // Adds the band-limited tables of a cycle of n points (a power of two).
    // A source that yields anything non-finite adds nothing.
    void genTables(const double* source, unsigned n);

    // Entry 0's point at trunc(length * phase), no interpolation; 0 when the
    // set is empty or the phase lies outside 0 <= phase < 1.
    double getSample(double phase) const;

    // The steps of genTables. Both transform re/im in place.
    static void fillTables(WaveTable* set, double* re, double* im, unsigned n);
    static double makeWaveTables(WaveTable* set, unsigned n, double* re, double* im, double scale, double topFrequency);

    // Stores the n points reversed. Returns the count, adding nothing, when
    // the set is full; 0 otherwise.
    int addWaveTable(unsigned n, const double* points, double topFrequency);

    int getNumWaveTables() const { return numWaveTables; }
    const Entry& getEntry(int i) const { return mWaveTables[i]; }

private:
    uint16_t numWaveTables = 0;
    Entry mWaveTables[kMaxTables];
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

    double read(double phase, double increment) const;
};
