/*
 * Drives a stereo block and sends it through two parallel filters, whose outputs are blended by a
 * gliding balance and, during a bypass fade, mixed with the driven input. Cutoff and resonance are
 * stored and passed on to the two selected library filters and to the state-variable sections, so
 * a library filter chosen later has to be brought up to date by OnFilterTypeChanged. A filter's
 * type number, set and current pointer belong together, and selectType changes type and pointer as
 * one. setBlockSize must cover the longest block before process can handle it.
 */
#include "FilterUnit.h"

#include "FilterUti.h"
#include "RestCheck.h"
#include "StereoPair.h"

#include <algorithm>
#include <cmath>

namespace Kraxwerke {

namespace {

using namespace Types;

// 1.5^(x·slope + offset) is 10·2204^x, the library's cutoff scale from 10 to
// 22040 Hz: slope = log1.5(2204), offset = log1.5(10). Kept in this form,
// whose last digits differ from 10·2204^x.
constexpr double kCutoffLawBase = 1.5;
constexpr double kCutoffLawSlope = 18.985675996118587;
constexpr double kCutoffLawOffset = 5.6788735872675735;
constexpr double kMinCutoffHz = 20.0;
constexpr double kMaxCutoffHz = 21000.0;

struct TransitionSpeed {
    const char* name;
    int samples;
};

// "Medium" and "Fast" have always glided alike.
constexpr TransitionSpeed kTransitions[] = {
    {"Slow", 2048},
    {"Medium", 512},
    {"Fast", 512},
};
constexpr int kNumTransitions = int(std::size(kTransitions));
constexpr int kFastestTransition = kNumTransitions - 1;

bool isTransition(int index)
{
    return index >= 0 && index < kNumTransitions;
}

} // namespace

FilterUnit::FilterUnit()
{
    setBlockSize(kInitialBlockSize);
    initFilters();
}

FilterUnit::~FilterUnit() = default;

// The sets must be filled before getFilter is asked, as it gives null until then. The transition
// length must be stored before OnFilterTypeChanged hands it to the filters.
void FilterUnit::initFilters()
{
    mSet1.init();
    mSet2.init();
    mTransitionIndex = kInitialTransitionIndex;
    mTransitionSamples = kTransitions[mTransitionIndex].samples;
    mCurrent1 = mSet1.getFilter(static_cast<eFilterType>(mFilterType1));
    mCurrent2 = mSet2.getFilter(static_cast<eFilterType>(mFilterType2));
    OnFilterTypeChanged(mCurrent1, mFilterType1);
    OnFilterTypeChanged(mCurrent2, mFilterType2);
    reset();
}

void FilterUnit::init(const DistortionDataProvider& provider)
{
    mInputDrive.init(provider);
    mInputDrive.setDryWetThreshold(Saturator::kFastDryWetThreshold);
    mBalance = OnePoleSmoother::withCoefficient(kBalanceSmoothing, mBalance.value);
}

void FilterUnit::setSampleRate(double rate)
{
    if (!(rate > 0.0 && std::isfinite(rate)))
        return;
    AudioProcessingUnit::setSampleRate(rate);
    mSet1.setSampleRate(rate);
    mSet2.setSampleRate(rate);
}

void FilterUnit::setBlockSize(int n)
{
    // Old contents may be lost, since process refills both pairs for each block. Growing can move
    // the buffers, so no pointer into them may be kept across this call.
    for (ScratchPair* pair : {&mPair1, &mPair2}) {
        if (n > int(pair->left.size())) {
            pair->left.assign(std::size_t(n), 0.0);
            pair->right.assign(std::size_t(n), 0.0);
        }
    }
    mInputDrive.setBlockSize(n);
}

int FilterUnit::getBlockCapacity() const
{
    return int(std::min(mPair1.left.size(), mPair2.left.size()));
}

void FilterUnit::reset()
{
    mSet1.reset();
    mSet2.reset();
}

// current runs only for library types. For a state-variable type it is the companion design and is
// passed over.
void FilterUnit::filterPair(FilterSet& set, Dsp::Filter* current, int type, ScratchPair& pair, int n)
{
    double* channels[2] = {pair.left.data(), pair.right.data()};
    if (!set.processStateVariable(static_cast<eFilterType>(type), channels, n))
        current->process(n, channels);
}

void FilterUnit::process(double** block, int n)
{
    if (!hasBothChannels(block) || n <= 0)
        return;
    if (canSkipBlock() || n > getBlockCapacity() || !mCurrent1 || !mCurrent2)
        return;
    // A moving fade changes the output from sample to sample, so one constant could not stand for
    // the block.
    if (mSkipAtRest && !isFading() && skipAtRest(block, n))
        return;

    // The drive works in place, so the block then holds the dry part of a fade. Each filter needs
    // its own copy because it overwrites its input.
    mInputDrive.process(block, n);
    double* left = block[0];
    double* right = block[1];
    std::copy_n(left, n, mPair1.left.data());
    std::copy_n(right, n, mPair1.right.data());
    std::copy_n(left, n, mPair2.left.data());
    std::copy_n(right, n, mPair2.right.data());
    filterPair(mSet1, mCurrent1, mFilterType1, mPair1, n);
    filterPair(mSet2, mCurrent2, mFilterType2, mPair2, n);

    const double* left1 = mPair1.left.data();
    const double* right1 = mPair1.right.data();
    const double* left2 = mPair2.left.data();
    const double* right2 = mPair2.right.data();
    // A local copy, so the glide stays in registers.
    OnePoleSmoother balance = mBalance;
    const double target = mBalanceTarget;
    if (!isFading()) {
        // Settled at 1, the fade cannot move within the block.
        for (int i = 0; i < n; ++i) {
            // b is the share of filter 2: at 0.25 the output is a quarter of filter 2 and three
            // quarters of filter 1.
            const double b = balance.nextFlushed(target);
            left[i] = left2[i] * b + left1[i] * (1.0 - b);
            right[i] = right2[i] * b + right1[i] * (1.0 - b);
        }
    } else {
        // The dry part of the blend is the driven input.
        for (int i = 0; i < n; ++i) {
            const double b = balance.nextFlushed(target);
            const double wetLeft = left2[i] * b + left1[i] * (1.0 - b);
            const double wetRight = right2[i] * b + right1[i] * (1.0 - b);
            // The fade can end inside the block, hence the test for each sample.
            if (!isFading()) {
                left[i] = wetLeft;
                right[i] = wetRight;
            } else {
                const double f = mFade;
                left[i] = (1.0 - f) * left[i] + f * wetLeft;
                right[i] = (1.0 - f) * right[i] + f * wetRight;
            }
            advanceFade();
        }
    }
    // Without this the next block would start the glide again from the old value.
    mBalance = balance;
}

// Finds the block's one output value by asking each stage, in signal order, what it gives at rest
// for a constant input. If a stage cannot answer, the block stays unwritten and process takes its
// normal path.
bool FilterUnit::skipAtRest(double** block, int n)
{
    if (!isConstantStereoBlock(block, n) || !mBalance.isSettledFlushed(mBalanceTarget))
        return false;
    const double in[2] = {block[0][0], block[1][0]};
    double driven[2], out1[2], out2[2];
    if (!mInputDrive.restingOutput(in, driven) ||
        !mSet1.restingOutput(static_cast<eFilterType>(mFilterType1), mCurrent1, driven, out1) ||
        !mSet2.restingOutput(static_cast<eFilterType>(mFilterType2), mCurrent2, driven, out2))
        return false;
    // The blend of process(), at the settled balance.
    const double b = mBalance.value;
    // Must stay the same formula as in process, or the level would jump when blocks begin to be
    // skipped.
    const double out[2] = {out2[0] * b + out1[0] * (1.0 - b), out2[1] * b + out1[1] * (1.0 - b)};
    fillStereo(block, out, n);
    ++mRestBlocks;
    return true;
}

void FilterUnit::setCutoff(double x)
{
    if (!std::isfinite(x))
        return;
    // An x of 0.5 gives about 469 Hz. The ends of the scale lie outside the limits: 0 gives 10 Hz,
    // raised to 20, and 1 gives 22040 Hz, lowered to 21000.
    const double hz = x <= 1.0 ? std::pow(kCutoffLawBase, x * kCutoffLawSlope + kCutoffLawOffset) : x;
    setCutoffHz(std::clamp(hz, kMinCutoffHz, kMaxCutoffHz));
}

// mCutoff itself can lie below the floor: it starts at 1.0, and setCutoffHz stores any finite
// value it is given.
void FilterUnit::applyCutoff(Dsp::Filter* filter) const
{
    // Only a floor here: the designs hold their frequency below half the rate.
    if (filter)
        filter->setParamById(Dsp::idFrequency, std::max(kMinCutoffHz, mCutoff));
}

void FilterUnit::setCutoffHz(double hz)
{
    if (!std::isfinite(hz))
        return;
    mCutoff = hz;
    applyCutoff(mCurrent1);
    applyCutoff(mCurrent2);
    // The sections apply their own limits.
    mSet1.setStateVariableCutoffHz(hz);
    mSet2.setStateVariableCutoffHz(hz);
}

void FilterUnit::setRezo(double resonance)
{
    if (!std::isfinite(resonance))
        return;
    // Outside 0..1 some designs get NaN coefficients (a negative ripple, an
    // overflowing band), and the blend would keep that NaN for good.
    resonance = std::clamp(resonance, 0.0, 1.0);
    mResonance = resonance;
    setQHelper(mCurrent1, mFilterType1, resonance);
    setQHelper(mCurrent2, mFilterType2, resonance);
    mSet1.setStateVariableResonance(resonance);
    mSet2.setStateVariableResonance(resonance);
}

// For the Butterworth band-pass a control of 0 gives 0.5, 0.2 gives 0.4 and 1 gives 0; other types
// take the control as it is.
double FilterUnit::calcQValue(double value, int type)
{
    return type == kFilterButterworthBandPass12 ? (1.0 - value) * 0.5 : value;
}

void FilterUnit::setQHelper(Dsp::Filter* filter, int type, double value)
{
    const int index = FilterUti::getDefaultRezoId(filter);
    // A null filter ends here too, as the lookup answers -1 for it.
    if (index < 0)
        return;
    // The design's own scale maps the control value to its unit.
    filter->setParam(index, filter->getParamInfo(index).toNativeValue(calcQValue(value, type)));
}

void FilterUnit::OnFilterTypeChanged(Dsp::Filter* filter, int type)
{
    if (!filter)
        return;
    setQHelper(filter, type, mResonance);
    applyCutoff(filter);
    filter->doSetTransitionSamples(mTransitionSamples);
}

void FilterUnit::selectType(double selector, FilterSet& set, std::int32_t& type, Dsp::Filter*& current)
{
    if (!std::isfinite(selector))
        return;
    // A selector outside 0..1 can give -1 or 14, which is stored as it is while getFilter falls
    // back to the RBJ low-pass. Selector 0.31 gives type 4, a state-variable filter, with the RBJ
    // low-pass as its companion in current.
    type = FilterUti::getFilterTypeFromSel(selector);
    current = set.getFilter(static_cast<eFilterType>(type));
    OnFilterTypeChanged(current, type);
}

void FilterUnit::setFilterType1(double selector)
{
    selectType(selector, mSet1, mFilterType1, mCurrent1);
}

void FilterUnit::setFilterType2(double selector)
{
    selectType(selector, mSet2, mFilterType2, mCurrent2);
}

void FilterUnit::setFilterMix(double mix)
{
    if (std::isfinite(mix))
        mBalanceTarget = mix;
}

void FilterUnit::setFilterTransition(double selector)
{
    if (!std::isfinite(selector))
        return;
    // Rounds to the nearest of three steps: below 0.25 gives 0, from 0.25 to just under 0.75 gives
    // 1, and from there on 2. Limiting the selector first keeps the table index in range.
    mTransitionIndex = selector >= 0.0 ? int(std::floor(2.0 * std::min(selector, 1.0) + 0.5)) : 0;
    mTransitionSamples = kTransitions[mTransitionIndex].samples;
    for (Dsp::Filter* current : {mCurrent1, mCurrent2})
        if (current)
            current->doSetTransitionSamples(mTransitionSamples);
}

double FilterUnit::getFilterTransition() const
{
    return mTransitionIndex * 0.5;
}

const char* FilterUnit::getFilterTransitionText() const
{
    return kTransitions[isTransition(mTransitionIndex) ? mTransitionIndex : kFastestTransition].name;
}

// Left and right in these names mean filter 1 and filter 2, not the stereo channels.
const char* FilterUnit::getLeftFilterTypeText() const
{
    return FilterUti::getFilterModeText(static_cast<eFilterType>(mFilterType1));
}

const char* FilterUnit::getRightFilterTypeText() const
{
    return FilterUti::getFilterModeText(static_cast<eFilterType>(mFilterType2));
}

const char* FilterUnit::getLeftFilterShortText() const
{
    return FilterUti::getFilterModeShortText(static_cast<eFilterType>(mFilterType1));
}

const char* FilterUnit::getRightFilterShortText() const
{
    return FilterUti::getFilterModeShortText(static_cast<eFilterType>(mFilterType2));
}

// For a state-variable type this is the RBJ companion, not the section that filters.
Dsp::Filter* FilterUnit::getSelectedDSPFilterL() const
{
    return mSet1.getFilter(static_cast<eFilterType>(mFilterType1));
}

Dsp::Filter* FilterUnit::getSelectedDSPFilterR() const
{
    return mSet2.getFilter(static_cast<eFilterType>(mFilterType2));
}

// Reads what the design holds, which differs from mCutoff when the floor has raised it.
double FilterUnit::getCutoffFreqHz() const
{
    if (!mCurrent1)
        return 0.0;
    const int index = mCurrent1->findParamId(Dsp::idFrequency);
    return index < 0 ? 0.0 : mCurrent1->getParams()[index];
}

} // namespace Kraxwerke
