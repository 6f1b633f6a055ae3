/*
 * Runs stereo samples through swept all-pass stages with feedback and adds the result to the dry
 * signal. The setters turn away unusable values and keep derived figures ready: the band edges as
 * shares of half the sample rate and the LFO step in radians per sample. The single-sample
 * process() turns these into one coefficient that both channels share, and the block overloads
 * call it for each sample unless the whole block can be skipped. While the depth rests at 0, the
 * LFO and the filter states stand still.
 */
#include "Phaser.h"

#include "DspConstants.h"
#include "IKxFilter.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

// A depth this small is inaudible; below it a falling depth goes idle.
constexpr double kDepthFloor = 1e-12;

double phaseStepFor(double rateSetting, double sampleRate)
{
    // The default setting of 0.1 means 2 Hz; at 44100 Hz that is a step of about 0.000285 radians.
    return rateSetting * kTwoPi * Phaser::kMaxPhaserRate / sampleRate;
}

} // namespace

Phaser::Phaser()
{
    // The normalised band and the phase step start at 0 in the header and get their first real
    // values here.
    Phaser::setSampleRate(mSampleRate);
}

void Phaser::setSampleRate(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        return;
    // A tiny positive rate can still overflow these quotients, so they are checked before a member
    // changes; a refused rate leaves the old set consistent.
    const double step = phaseStepFor(mRate, rate);
    const double lo = mMinHz / (rate / 2.0);
    const double hi = mMaxHz / (rate / 2.0);
    if (!std::isfinite(step) || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    mNormMin = lo;
    mNormMax = hi;
    mPhaseStep = step;
}

void Phaser::setRange(double minHz, double maxHz)
{
    if (!std::isfinite(minHz) || !std::isfinite(maxHz) || minHz > maxHz || minHz <= 0.0)
        return;
    const double lo = minHz / (mSampleRate / 2.0);
    const double hi = maxHz / (mSampleRate / 2.0);
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return;
    mMinHz = minHz;
    mMaxHz = maxHz;
    mNormMin = lo;
    mNormMax = hi;
}

void Phaser::setRate(double x)
{
    if (!std::isfinite(x))
        return;
    const double rate = std::clamp(x, 0.0, 1.0);
    const double step = phaseStepFor(rate, mSampleRate);
    if (!std::isfinite(step))
        return;
    mRate = rate;
    mPhaseStep = step;
}

void Phaser::setFeedback(double x)
{
    if (!std::isfinite(x))
        return;
    // An all-pass stage has unit gain, so a factor of at most 0.999 keeps the loop gain below 1
    // and lets the feedback die away.
    mFeedback = x > 1.0 ? kFeedbackFactor : kFeedbackFactor * std::max(x, 0.0);
}

void Phaser::setDepth(double x)
{
    if (std::isfinite(x))
        mDepth = std::clamp(x, 0.0, 1.0);
}

// One channel through the feedback loop and the six stages; returns the wet
// signal.
double Phaser::channel(double input, int ch, double k)
{
    double x = input + mFeedback * mFeedbackMemory[ch];
    double* z = &mStages[ch * kNumStages];
    for (int i = 0; i < kNumStages; ++i) {
        const double y = z[i] - k * x;
        z[i] = k * y + x;
        x = y;
    }
    mFeedbackMemory[ch] = x;
    return x;
}

Types::KXSample Phaser::process(Types::KXSample in)
{
    if (canSkipBlock())
        return in;
    if (isIdle()) {
        advanceFade();
        return in;
    }

    const double s = std::sin(mPhase);
    mPhase += mPhaseStep;
    if (mPhase >= kTwoPi) {
        // One subtraction does for a step below a full turn; fmod takes the larger steps of very
        // low sample rates.
        mPhase -= kTwoPi;
        if (mPhase >= kTwoPi)
            mPhase = std::fmod(mPhase, kTwoPi);
    }
    const double d = mNormMin + (mNormMax - mNormMin) * (s + 1.0) / 2.0;
    // At 44100 Hz, a break frequency of 440 Hz gives d = 0.01995 and k = 0.961; 1600 Hz gives k =
    // 0.865.
    const double k = (1.0 - d) / (1.0 + d);

    const double wetL = channel(in.left, 0, k);
    const double wetR = channel(in.right, 1, k);

    mDepthGlide.next(mDepth);
    // The glide only creeps towards 0, so it is put there by hand to let isIdle() become true.
    if (mDepth == 0.0 && mDepthGlide.value < kDepthFloor)
        mDepthGlide.value = 0.0;

    const double gain = mDepthGlide.value * mFade;
    const Types::KXSample out{in.left + wetL * gain, in.right + wetR * gain};
    advanceFade();

    // A silent tail would otherwise stick in subnormals, and one NaN or
    // infinite input would stay in the loop for good.
    for (double& z : mStages)
        z = flushState(z);
    for (double& m : mFeedbackMemory)
        m = flushState(m);
    return out;
}

template <typename Sample>
void Phaser::processBlock(Sample** inOut, int count)
{
    if (inOut == nullptr || inOut[0] == nullptr || inOut[1] == nullptr || count <= 0)
        return;
    // While the fade is still moving, an idle unit goes through the loop so that advanceFade() is
    // called.
    if (canSkipBlock() || (isIdle() && mFade == 1.0))
        return;
    Sample* left = inOut[0];
    Sample* right = inOut[1];
    for (int i = 0; i < count; ++i) {
        const Types::KXSample out = process(Types::KXSample{left[i], right[i]});
        left[i] = static_cast<Sample>(out.left);
        right[i] = static_cast<Sample>(out.right);
    }
}

void Phaser::process(double** inOut, int count)
{
    processBlock(inOut, count);
}

void Phaser::process(float** inOut, int count)
{
    processBlock(inOut, count);
}

} // namespace Kraxwerke
