/*
 * Adds an echo about one beat long to a stereo signal, with the spread scaling the delay of each
 * side. Each sample first reads the lines, then sends input plus feedback through a low-pass and
 * writes the result at the shared write position, so every trip round the loop is filtered again.
 * Delay targets are taken once per block and reached by crossfading between two read points, while
 * amount and feedback glide per sample. Counts of silent samples and of zeros written tell
 * process() when a block can skip the full path.
 */
#include "TempoDelay.h"

#include "LookUp.h"
#include "RestCheck.h"
#include "StereoPair.h"
#include "UnitSetting.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {
constexpr double kLineSeconds = 4.0;
constexpr double kCrossfadeSeconds = 0.02;
constexpr int kMinCrossfadeSamples = 2;
constexpr double kSmoothingSeconds = 0.005;
// A glide this close to its target is taken as there.
constexpr double kSettleTolerance = 1e-12;
constexpr double kMinRate = 1000.0;
constexpr double kMaxRate = 768000.0;
// Below 1 BPM the beat is held at this length.
constexpr double kLongestBeatSeconds = 60.0;
// Levels below this count as silence in the feedback loop; after this many
// such samples in a row the loop is parked at 0.
constexpr double kSilenceLevel = 1e-24;
constexpr int kSilenceSamples = 64;

// The extra element makes the longest delay, length - 1, a full four seconds: 176400 samples of
// 176401 at 44100 Hz.
int lineLengthFor(double rate) { return int(kLineSeconds * rate) + 1; }

// Smoothstep: 0 at u = 0, 1 at u = 1, flat at both ends.
double smoothstep(double u) { return (3.0 - 2.0 * u) * u * u; }

// The snap at the end gives the exact target value, which skipAtRest() needs because it compares
// bits.
void glide(double& value, double target, double coefficient)
{
    value += coefficient * (target - value);
    if (std::abs(target - value) <= kSettleTolerance)
        value = target;
}
} // namespace

TempoDelay::TempoDelay()
    : mLineLength(lineLengthFor(mSampleRate))
    , mLineLeft(std::size_t(mLineLength), 0.0)
    , mLineRight(std::size_t(mLineLength), 0.0)
{
    // Comes before reset(), which copies the crossfade length into the counter to mark that no
    // fade is running.
    setRateLaws(mSampleRate);
    for (KxFilterPaulKellett* f : {&mDumpFilterLeft, &mDumpFilterRight}) {
        f->setFilterMode(kFilterModeLowPass);
        // The filter's own resonance is already kDelayRezo.
        f->updateTargets(kDelayCutoff);
    }
    reset();
}

void TempoDelay::setRateLaws(double rate)
{
    mCrossfadeLength = std::max(kMinCrossfadeSamples, int(kCrossfadeSeconds * rate));
    // The counter runs from 0 to length - 1, so dividing by length - 1 brings the last weight to
    // 1. At 44100 Hz that is 882 samples and a step of 1/881; the minimum of 2 keeps the divisor
    // above 0.
    mCrossfadeStep = 1.0 / (mCrossfadeLength - 1);
    mCrossfadeCounter = mCrossfadeLength;
    mSmoothing = 1.0 - std::exp(-1.0 / (kSmoothingSeconds * rate));
}

void TempoDelay::setSampleRate(double rate)
{
    // Written so that NaN fails too.
    if (!(rate >= kMinRate && rate <= kMaxRate))
        return;
    const int length = lineLengthFor(rate);
    if (length != mLineLength) {
        mLineLength = length;
        mLineLeft.assign(std::size_t(length), 0.0);
        mLineRight.assign(std::size_t(length), 0.0);
    }
    // The dump cutoff and the delays set in reset() are worked out from mSampleRate, so the base
    // call has to come before them.
    AudioProcessingUnit::setSampleRate(rate);
    setRateLaws(rate);
    updateDumpCutoff();
    mDumpFilterLeft.setSampleRate(rate);
    mDumpFilterRight.setSampleRate(rate);
    reset();
}

void TempoDelay::setTempo(double bpm)
{
    if (!std::isfinite(bpm) || bpm <= 0.0 || bpm == mTempo)
        return;
    mTempo = bpm;
    mBeatLength = bpm < 1.0 ? kLongestBeatSeconds : 60.0 / bpm;
}

void TempoDelay::setAmount(double amount)
{
    holdSetting(amount, 0.0, 1.0, mAmount);
}

void TempoDelay::setFeedback(double feedback)
{
    holdSetting(feedback, 0.0, kMaxFeedback, mFeedback);
}

void TempoDelay::setDump(double dump)
{
    if (holdSetting(dump, 0.0, 1.0, mDump))
        updateDumpCutoff();
}

void TempoDelay::setStereoFx(double spread)
{
    if (!std::isfinite(spread))
        return;
    const double m = std::min(spread, 1.0);
    // Spread 0.5 gives both sides the plain beat, 1 gives 1.125 left and 0.875 right, and 0 or
    // less swaps those two.
    const double c = m > 0.0 ? (m - 0.5) * 0.25 : -0.125;
    mSpreadLeft = 1.0 + c;
    mSpreadRight = 1.0 - c;
}

void TempoDelay::reset()
{
    std::fill(mLineLeft.begin(), mLineLeft.end(), 0.0);
    std::fill(mLineRight.begin(), mLineRight.end(), 0.0);
    mDumpFilterLeft.reset();
    mDumpFilterRight.reset();
    mWritePosition = 0;
    mSmoothedAmount = mAmount;
    mSmoothedFeedback = mFeedback;
    mSilenceLeft = 0;
    mSilenceRight = 0;
    // The whole line has just been zeroed, so the run of newest zero samples is as long as the
    // line.
    mZeroRun = mLineLength;
    getTargetDelays(mCurrentDelayLeft, mCurrentDelayRight);
    mNextDelayLeft = mCurrentDelayLeft;
    mNextDelayRight = mCurrentDelayRight;
    mCrossfadeCounter = mCrossfadeLength;
    // Lets the next process() call adopt the delays, amount and feedback set by then at once,
    // without a fade or glide.
    mStarted = false;
}

void TempoDelay::updateDumpCutoff()
{
    // 0.99, the filter's top, at 44100 Hz; above about 45 kHz the cap passes
    // 1 and the dump setting alone decides.
    const double rate = mSampleRate;
    const double cutoff = std::min(1.98 * rate / (0.99 * rate + 44541.0), mDump);
    for (KxFilterPaulKellett* f : {&mDumpFilterLeft, &mDumpFilterRight})
        if (f->getLastCutoff() != cutoff)
            f->updateTargets(cutoff);
}

void TempoDelay::getTargetDelays(double& left, double& right) const
{
    const double longest = mLineLength - 1;
    // The lower limit is 1 because the lines are read before the current sample is written: the
    // slot at the write position still holds the oldest sample.
    const auto limit = [longest](double d) { return std::isnan(d) ? longest : std::clamp(d, 1.0, longest); };
    const double beatSamples = mBeatLength * mSampleRate;
    left = limit(mSpreadLeft * beatSamples);
    right = limit(mSpreadRight * beatSamples);
}

double TempoDelay::readDelay(const std::vector<double>& line, double delay) const
{
    const int length = int(line.size());
    // Held to the line so that no delay can read outside it.
    if (!(delay >= 1.0))
        delay = 1.0;
    if (delay > length - 1)
        delay = length - 1;
    const int i = int(delay);
    const double f = delay - i;
    // With length 10, write position 2 and delay 3.25, p wraps from -1 to 9 and older is 8, giving
    // 0.25 of slot 8 and 0.75 of slot 9.
    int p = mWritePosition - i;
    if (p < 0)
        p += length;
    const int older = (p > 0 ? p : length) - 1;
    return f * line[std::size_t(older)] + (1.0 - f) * line[std::size_t(p)];
}

double TempoDelay::filterSample(KxFilterPaulKellett& filter, double input, double delayed, int& silenceCounter)
{
    // The return value goes into the line, so a non-finite one would come back with each echo; 0
    // is written instead and the filter is cleared.
    const double v = input + mSmoothedFeedback * delayed;
    if (!std::isfinite(v)) {
        filter.reset();
        silenceCounter = 0;
        return 0.0;
    }
    const double out = filter.step(v);
    if (!std::isfinite(out)) {
        filter.reset();
        silenceCounter = 0;
        return 0.0;
    }
    // Both sides of the filter must be quiet, since it can still ring after its input has stopped.
    if (std::abs(out) < kSilenceLevel && std::abs(v) < kSilenceLevel) {
        if (silenceCounter < kSilenceSamples)
            ++silenceCounter;
        // The counter stays at its limit, so each further quiet sample also returns an exact 0.
        // Those zeros let mZeroRun grow until skipAtRest() can act.
        if (silenceCounter == kSilenceSamples) {
            filter.reset();
            return 0.0;
        }
        return out;
    }
    silenceCounter = 0;
    return out;
}

// At rest, with +0 coming in, the full path reads only zeros, writes +0 to
// the line, resets both parked dump filters on every sample and gives +0
// out, leaving the block as it is: only the writes and the resets are done.
bool TempoDelay::skipAtRest(const double* const* channels, int n, double targetLeft, double targetRight)
{
    const bool settled = mCrossfadeCounter >= mCrossfadeLength && sameBits(mSmoothedAmount, mAmount) &&
                         sameBits(mSmoothedFeedback, mFeedback) && mSilenceLeft == kSilenceSamples &&
                         mSilenceRight == kSilenceSamples;
    if (!settled)
        return false;
    // A changed target starts a crossfade, which process() runs.
    if (!(mCurrentDelayLeft == targetLeft) || !(mCurrentDelayRight == targetRight))
        return false;
    // A read touches the samples int(delay) and int(delay) + 1 back: a delay of 100.4 needs the
    // newest 101 to be zero.
    const int reach = int(std::max(mCurrentDelayLeft, mCurrentDelayRight)) + 1;
    if (mZeroRun < reach || !isZeroBlock(channels[0], n) || !isZeroBlock(channels[1], n))
        return false;
    for (int i = 0; i < n; ++i) {
        // Older sound may still lie beyond the reach of the present delays. Overwriting it keeps
        // mZeroRun true and leaves nothing for a longer delay to pick up later.
        mLineLeft[std::size_t(mWritePosition)] = 0.0;
        mLineRight[std::size_t(mWritePosition)] = 0.0;
        if (++mWritePosition == mLineLength)
            mWritePosition = 0;
    }
    mZeroRun = std::min(mZeroRun + n, mLineLength);
    mDumpFilterLeft.reset();
    mDumpFilterRight.reset();
    ++mRestBlocks;
    return true;
}

void TempoDelay::process(double** channels, int n)
{
    if (n <= 0 || !hasBothChannels(channels))
        return;
    double targetLeft = 0.0;
    double targetRight = 0.0;
    getTargetDelays(targetLeft, targetRight);
    if (!mStarted) {
        mCurrentDelayLeft = targetLeft;
        mCurrentDelayRight = targetRight;
        mSmoothedAmount = mAmount;
        mSmoothedFeedback = mFeedback;
        mStarted = true;
    }
    if (mSkipAtRest && skipAtRest(channels, n, targetLeft, targetRight))
        return;
    double* left = channels[0];
    double* right = channels[1];
    for (int i = 0; i < n; ++i) {
        // A target that changes during a fade waits until that fade ends; the next sample then
        // starts a new one.
        bool fading = mCrossfadeCounter < mCrossfadeLength;
        // Written so that a NaN delay counts as changed.
        if (!fading && (!(mCurrentDelayLeft == targetLeft) || !(mCurrentDelayRight == targetRight))) {
            mNextDelayLeft = targetLeft;
            mNextDelayRight = targetRight;
            mCrossfadeCounter = 0;
            fading = true;
        }
        glide(mSmoothedAmount, mAmount, mSmoothing);
        glide(mSmoothedFeedback, mFeedback, mSmoothing);

        double yLeft = readDelay(mLineLeft, mCurrentDelayLeft);
        double yRight = readDelay(mLineRight, mCurrentDelayRight);
        if (fading) {
            const double w = smoothstep(mCrossfadeCounter * mCrossfadeStep);
            yLeft = w * readDelay(mLineLeft, mNextDelayLeft) + (1.0 - w) * yLeft;
            yRight = w * readDelay(mLineRight, mNextDelayRight) + (1.0 - w) * yRight;
            // The weight has just reached 1, so making the next delays current causes no jump.
            if (++mCrossfadeCounter == mCrossfadeLength) {
                mCurrentDelayLeft = mNextDelayLeft;
                mCurrentDelayRight = mNextDelayRight;
            }
        }

        const double inLeft = finiteOrZero(left[i]);
        const double inRight = finiteOrZero(right[i]);
        const std::size_t at = std::size_t(mWritePosition);
        const double writtenLeft = filterSample(mDumpFilterLeft, inLeft, yLeft, mSilenceLeft);
        const double writtenRight = filterSample(mDumpFilterRight, inRight, yRight, mSilenceRight);
        mLineLeft[at] = writtenLeft;
        mLineRight[at] = writtenRight;
        // One run serves both lines, so a nonzero sample on either side ends it.
        mZeroRun = isZeroBlock(&writtenLeft, 1) && isZeroBlock(&writtenRight, 1) ? std::min(mZeroRun + 1, mLineLength)
                                                                                 : 0;

        // The dry signal stays at full level; the amount scales only the echo, and the feedback
        // does not depend on it.
        left[i] = finiteOrZero(inLeft + yLeft * mSmoothedAmount);
        right[i] = finiteOrZero(inRight + yRight * mSmoothedAmount);

        if (++mWritePosition == mLineLength)
            mWritePosition = 0;
    }
}

} // namespace Kraxwerke
