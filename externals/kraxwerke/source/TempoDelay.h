#pragma once

#include "AudioProcessingUnit.h"
#include "KxFilterPaulKellett.h"

#include <vector>

namespace Kraxwerke {

// Stereo feedback delay of one beat, a little longer on one side and shorter
// on the other by the spread. Repeats are darkened by a low-pass inside the
// loop; tempo changes crossfade between read positions and amount and
// feedback glide. The bypass switch has no effect: the unit always runs.
class TempoDelay : public AudioProcessingUnit {
public:
    static constexpr double kDelayCutoff = 0.75;
    static constexpr double kDelayRezo = 0.0;
    static constexpr double kDelayFeedback = 0.5;
    static constexpr double kDelayAmount = 0.0;
    static constexpr double kDelaySpread = 0.5;
    static constexpr double kDelayTempo = 120.0;
    static constexpr double kMaxFeedback = 0.999;

    TempoDelay();

    void setSampleRate(double rate) override;
    void setBlockSize(int) {}
    void setTempo(double bpm);
    void setAmount(double amount);
    void setFeedback(double feedback);
    void setDump(double dump);
    void setStereoFx(double spread);

    void reset();
    void updateDumpCutoff();
    void getTargetDelays(double& left, double& right) const;
    // The sample written `delay` samples ago, interpolated; the current
    // sample is not yet written.
    double readDelay(const std::vector<double>& line, double delay) const;
    // One feedback-path sample: input plus fed-back delay through the dump
    // filter, with the silence counter that parks a near-silent loop at 0.
    double filterSample(KxFilterPaulKellett& filter, double input, double delayed, int& silenceCounter);
    void process(double** channels, int n);

    int getLineLength() const { return mLineLength; }
    int getCrossfadeLength() const { return mCrossfadeLength; }
    int getCrossfadeCounter() const { return mCrossfadeCounter; }
    double getCurrentDelayLeft() const { return mCurrentDelayLeft; }
    double getCurrentDelayRight() const { return mCurrentDelayRight; }
    double getNextDelayLeft() const { return mNextDelayLeft; }
    double getNextDelayRight() const { return mNextDelayRight; }
    double getSmoothedAmount() const { return mSmoothedAmount; }
    double getSmoothedFeedback() const { return mSmoothedFeedback; }
    double getAmount() const { return mAmount; }
    double getFeedback() const { return mFeedback; }
    double getTempo() const { return mTempo; }
    double getBeatLength() const { return mBeatLength; }
    double getSpreadLeft() const { return mSpreadLeft; }
    double getSpreadRight() const { return mSpreadRight; }
    const KxFilterPaulKellett& getDumpFilterLeft() const { return mDumpFilterLeft; }
    const KxFilterPaulKellett& getDumpFilterRight() const { return mDumpFilterRight; }

private:
    double mBeatLength = 60.0 / kDelayTempo;
    double mTempo = kDelayTempo;
    double mFeedback = kDelayFeedback;
    double mAmount = kDelayAmount;
    double mDump = kDelayCutoff;
    double mSpreadLeft = 1.0;
    double mSpreadRight = 1.0;
    int mLineLength = 0;
    std::vector<double> mLineLeft;
    std::vector<double> mLineRight;
    int mWritePosition = 0;
    double mCurrentDelayLeft = 0.0;
    double mCurrentDelayRight = 0.0;
    double mNextDelayLeft = 0.0;
    double mNextDelayRight = 0.0;
    int mCrossfadeLength = 2;
    int mCrossfadeCounter = 2;
    double mCrossfadeStep = 1.0;
    bool mStarted = false;
    double mSmoothing = 1.0;
    double mSmoothedAmount = kDelayAmount;
    double mSmoothedFeedback = kDelayFeedback;
    int mSilenceLeft = 0;
    int mSilenceRight = 0;
    // Samples written since the last one that was not +0 on either side,
    // held at the line's length: the reads of a delay d see only zeros once
    // this passes d + 1.
    int mZeroRun = 0;
    KxFilterPaulKellett mDumpFilterLeft;
    KxFilterPaulKellett mDumpFilterRight;

    void setRateLaws(double rate);
    // Runs a silent block at rest, if the unit is; see process().
    bool skipAtRest(const double* const* channels, int n, double targetLeft, double targetRight);
};

} // namespace Kraxwerke
