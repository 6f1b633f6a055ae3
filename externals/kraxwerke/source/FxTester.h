#pragma once

#include "AudioProcessingUnit.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Kraxwerke {

// A mono bass drum of about half a second; the generator loops its first
// kLength − 1 values.
inline constexpr int kBassdrumLength = 21486;
extern const std::array<double, kBassdrumLength> g909Bassdrum;

// Test signal for the effect chain: a sine, a looped bass drum, or both,
// the same on both channels.
class FxTester : public AudioProcessingUnit {
public:
    static constexpr double kTestSignalFrequencyMin = 20.0;
    static constexpr double kTestSignalFrequencyMax = 9980.0; // span above the minimum
    static constexpr double kTestSignalFrequencyDefault = 44.0;
    static constexpr std::int64_t kKickLoopLength = kBassdrumLength - 1;

    FxTester();

    void setSampleRate(double rate) override;

    void init();
    void reset();
    void setBlockSize(int n);

    // x in 0..1: 20..10000 Hz.
    void setTestSignalFreq(double x);
    static double calcSignalFreq(double hz);
    void setTestSignalFreqHz(double hz);
    double getTestSignalFreqHz() const { return mFrequency; }
    static std::vector<double> getTestFreqVector();

    void setKickSignal(bool on) { mKickOn = on; }
    void setTestSignal(bool on) { mSineOn = on; }

    std::int64_t getSampleCounter() const { return mSampleCounter; }
    int getBlockCapacity() const { return mCapacity; }

    // Writes both channels of `out`; `unused` is not read.
    void process(double** out, double** unused, int n);

private:
    void updatePhaseStep() { mPhaseStep = mFrequency / mRate; }

    double mPhase = 0.0; // cycles, not wrapped
    double mPhaseStep = 0.0;
    double mFrequency = kTestSignalFrequencyDefault;
    double mRate = 44100.0;
    std::vector<double> mScratch[2];
    int mCapacity = 0;
    std::int64_t mSampleCounter = 0;
    std::uint64_t mKickPosition = 0;
    std::int64_t mKickLength = kKickLoopLength;
    bool mKickOn = false;
    bool mSineOn = false;
    double mGain = 1.0;
};

} // namespace Kraxwerke
