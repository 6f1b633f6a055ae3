/*
 * Renders the sum of a sine and a looped drum table into both channels, replacing what they held.
 * The setters only change frequency, rate and switches, each refreshing the phase step where it
 * depends on them, and process carries the phase and table position from block to block.
 */
#include "FxTester.h"

#include "DspConstants.h"

#include <cmath>

namespace Kraxwerke {

FxTester::FxTester()
{
    updatePhaseStep();
}

void FxTester::setSampleRate(double rate)
{
    if (!(std::isfinite(rate) && rate > 0.0))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    mRate = rate;
    updatePhaseStep();
}

void FxTester::init() { mKickLength = kKickLoopLength; }

void FxTester::reset() { mKickLength = kKickLoopLength; }

void FxTester::setBlockSize(int n)
{
    if (n <= mCapacity)
        return;
    for (std::vector<double>& s : mScratch)
        s.assign(static_cast<std::size_t>(n), 0.0);
    mCapacity = n;
}

void FxTester::setTestSignalFreq(double x)
{
    // 0.5 gives 20 + 4990 = 5010 Hz, which calcSignalFreq maps back to 0.5.
    setTestSignalFreqHz(kTestSignalFrequencyMin + kTestSignalFrequencyMax * x);
}

double FxTester::calcSignalFreq(double hz) { return (hz - kTestSignalFrequencyMin) / kTestSignalFrequencyMax; }

void FxTester::setTestSignalFreqHz(double hz)
{
    mFrequency = hz;
    updatePhaseStep();
}

std::vector<double> FxTester::getTestFreqVector() { return {44.0, 100.0, 440.0, 1000.0, 2500.0, 9200.0}; }

void FxTester::process(double** out, double** /*unused*/, int n)
{
    // Returning here leaves the output as it was, not silenced.
    if (canSkipBlock() || n > mCapacity || !(mKickOn || mSineOn))
        return;
    if (!out || !out[0] || !out[1] || n <= 0)
        return;
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        if (mSineOn) {
            v += std::sin(kTwoPi * mPhase);
            mPhase += mPhaseStep;
        }
        if (mKickOn)
            v += g909Bassdrum[mKickPosition % kKickLoopLength];
        out[0][i] = v * mGain;
        out[1][i] = v * mGain;
        // The fade runs but does not scale this generator's output.
        advanceFade();
        // Runs 0 to 21484, then back to 0; it also moves while only the sine plays.
        mKickPosition = (mKickPosition + 1) % static_cast<std::uint64_t>(mKickLength);
    }
    mSampleCounter += n;
}

} // namespace Kraxwerke
