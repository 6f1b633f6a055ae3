#pragma once

#include "KxRandom.h"
#include "WaveTable.h"
#include "WaveformSources.h"
#include "WaveformTypes.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Kraxwerke {

// The 43 oscillator waveforms: their names and selector values, and the
// band-limited table sets the voices play. Built once (constructor,
// makeWaveforms, genTables) before audio starts; afterwards only a user
// waveform take-over changes one set, between blocks on the audio thread.
class WaveformProvider {
public:
    static constexpr unsigned kSeed = 1800;
    static constexpr const char* kEnvWorkingDirectory = "KRAXWERKE_BASSDRUM_VEXOR";

    WaveformProvider();
    virtual ~WaveformProvider();

    WaveformProvider(const WaveformProvider&) = delete;
    WaveformProvider& operator=(const WaveformProvider&) = delete;

    // Seeds the generator, computes the formula cycles, then offers the user
    // slots their start-up files.
    void makeWaveforms();
    // Rebuilds every table set from its source.
    void genTables();

    // --- Names and selector values.
    static double getWaveformSel(Types::eWaveform index);
    // Index 0 and every index outside 0..42 give "Sine".
    static const char* getWaveformText(Types::eWaveform index);
    static const char* getWaveformText(double selection);
    // "01: Sine" .. "43: User16".
    static std::string getWaveformItemName(Types::eWaveform index);
    // Exact and case-sensitive, with a few older spellings; anything else 0.
    static Types::eWaveform getWaveformType(const char* text);
    // floor(42 v + 0.5); a non-finite value or an index outside 0..42 gives 0.
    static int getWaveformIndex(double selection);

    double getPrevWaveform(double selection) const;
    double getNextWaveform(double selection) const;
    float getPrevWaveform(float selection) const;
    float getNextWaveform(float selection) const;
    const char* getSubWaveformText(double selection) const;

    // --- User waveforms.
    void LoadWaveforms();
    // ".wav" anywhere in the path reads a WAVE file, any other path raw
    // doubles. False (table unchanged) for a null path or table, or a file
    // that cannot be read.
    bool LoadWaveform(const char* path, double* table, int n);
    bool LoadWaveformRAW(const char* path, double* table, int n);
    bool LoadWaveformWAVE(const char* path, double* table, int n);

    // True for the user slots.
    bool canLoadWaveform(double selection) const;
    // Editor thread: reads the file and prepares the set for the audio side.
    // Ignored while a previous load waits for take-over.
    void loadWaveformAction(double selection, const char* path);
    // Audio thread, start of a block: hands the prepared set over. Pointer
    // moves only; never allocates or frees.
    void updateLoadedWaveform();
    bool isWaveformPending() const { return mPending.load(std::memory_order_acquire); }

    // Null or empty: the environment variable's value, when it is set.
    void setWorkingDirectory(const char* dir);
    const std::string& getWorkingDirectory(const char* unused = nullptr) const;
    // "<dir>/waveforms/userNN.raw", or relative when dir is empty.
    std::string getUserWaveformPath(int slot) const;

    // --- Editor data.
    // n display points of one cycle from the given phase. No allocation.
    void updateGUIData(double selection, double phase, double* out, int n);
    // 4096 values with ten decimals, separated by "," without blanks.
    std::string getWaveDataString(double selection);
    // The same in two steps: the values, which read the tables, and their
    // text, which needs nothing of this object.
    std::vector<double> getWaveData(double selection);
    static std::string waveDataText(const std::vector<double>& values);
    // The data line is not read back.
    bool setWaveDataString(const char* text);

    // --- Exports.
    bool saveWaveformToHeader(const char* path, const double* values, int n) const;
    void saveWaveform(const char* path, const double* values, int n) const;

    // --- Read access for the voices and for checks.
    // A valid index's set; set 0 for anything else.
    const WaveTable& getWaveTable(int index) const;
    const KxWaveForms& getFormulaWaveforms() const { return *mWaveForms; }
    // Slot 1..16; slot 1 for anything else.
    const WaveformCycle& getUserWaveform(int slot) const;
    // The cycle a set is built from; null for the sets built from none.
    const double* sourceOf(int index) const;

private:
    const std::string mFolderName = "waveforms";
    // First, so it outlives every set whose entries it holds.
    std::unique_ptr<WaveTableStorage> mTableStorage;
    std::array<WaveTable, Types::kNumWaveforms> mWaveTables;
    std::string mWorkingDirectory;
    std::unique_ptr<KxWaveForms> mWaveForms;
    std::unique_ptr<WaveformCycle> mScratch;
    std::unique_ptr<WaveformCycle> mStaging;
    std::atomic<bool> mPending{false};
    double mPendingSelection = 0.0;

    KxRandom mRandom;
    std::unique_ptr<std::array<WaveformCycle, Waveforms::kNumUserSlots>> mUserWaveforms;
    // The set built from the staging table; after a take-over it holds the
    // replaced entries until the editor side releases them.
    WaveTable mStagingSet;

    double noiseDraw(); // -1..1
};

} // namespace Kraxwerke
