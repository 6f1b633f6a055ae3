/*
 * Owns ten library filter designs and six state-variable filters, and leads from a filter type to
 * the one that does its work. init has to run before getFilter can give a filter, and exit ends
 * the life of each pointer it has handed out. The sample rate goes to both kinds, but cutoff and
 * resonance are passed here only to the state-variable filters; library designs get theirs from
 * the caller through the pointer.
 */
#include "FilterSet.h"

namespace Kraxwerke {

namespace {

using namespace Types;

// The order a design gets for each of the unit's types that use it.
constexpr double kOrder12dB = 2.0;
constexpr double kOrder24dB = 4.0;

} // namespace

FilterSet::~FilterSet()
{
    exit();
}

// mFilters takes ownership, and the result is the same object under its concrete type, valid only
// while the slot keeps it. Filling a slot again destroys the design that was there and leaves
// older pointers to it dangling.
template <class Design>
Design* FilterSet::create(Slot slot)
{
    auto design = std::make_unique<Design>(kInitialTransitionSamples);
    Design* typed = design.get();
    typed->setParams(typed->getDefaultParams());
    mFilters[slot] = std::move(design);
    return typed;
}

void FilterSet::init()
{
    mRbjHighPass = create<RbjHighPass>(kSlotRbjHighPass);
    mRbjLowPass = create<RbjLowPass>(kSlotRbjLowPass);
    mRbjBandPass1 = create<RbjBandPass1>(kSlotRbjBandPass1);
    mRbjBandStop = create<RbjBandStop>(kSlotRbjBandStop);
    mChebyshevHighPass12 = create<ChebyshevHighPass>(kSlotChebyshevHighPass12);
    mChebyshevLowPass12 = create<ChebyshevLowPass>(kSlotChebyshevLowPass12);
    mChebyshevHighPass24 = create<ChebyshevHighPass>(kSlotChebyshevHighPass24);
    mChebyshevLowPass24 = create<ChebyshevLowPass>(kSlotChebyshevLowPass24);
    mButterworthBandPass = create<ButterworthBandPass>(kSlotButterworthBandPass);
    mButterworthBandStop = create<ButterworthBandStop>(kSlotButterworthBandStop);

    // Each Chebyshev class serves two types, and only the order set here tells the 12 dB object
    // from the 24 dB one. This has to follow create, which loads the defaults.
    mChebyshevHighPass12->setParamById(Dsp::idOrder, kOrder12dB);
    mChebyshevLowPass12->setParamById(Dsp::idOrder, kOrder12dB);
    mChebyshevHighPass24->setParamById(Dsp::idOrder, kOrder24dB);
    mChebyshevLowPass24->setParamById(Dsp::idOrder, kOrder24dB);
    mButterworthBandPass->setParamById(Dsp::idOrder, kOrder12dB);
    mButterworthBandStop->setParamById(Dsp::idOrder, kOrder12dB);
}

void FilterSet::exit()
{
    for (auto& filter : mFilters)
        filter.reset();
    // The typed pointers own nothing and would otherwise still point at the freed designs.
    mRbjHighPass = nullptr;
    mRbjLowPass = nullptr;
    mRbjBandPass1 = nullptr;
    mRbjBandStop = nullptr;
    mChebyshevHighPass12 = nullptr;
    mChebyshevLowPass12 = nullptr;
    mChebyshevHighPass24 = nullptr;
    mChebyshevLowPass24 = nullptr;
    mButterworthBandPass = nullptr;
    mButterworthBandStop = nullptr;
}

void FilterSet::reset()
{
    mLowPass12.reset();
    mHighPass12.reset();
    mBandPass12.reset();
    mNotch12.reset();
    mLowPass24.reset();
    mHighPass24.reset();
    for (auto& filter : mFilters)
        if (filter)
            filter->reset();
}

void FilterSet::setSampleRate(double rate)
{
    for (auto& filter : mFilters)
        if (filter)
            filter->setParamById(Dsp::idSampleRate, rate);
    mLowPass12.setSampleRate(rate);
    mHighPass12.setSampleRate(rate);
    mBandPass12.setSampleRate(rate);
    mNotch12.setSampleRate(rate);
    mLowPass24.setSampleRate(rate);
    mHighPass24.setSampleRate(rate);
}

// Types and slots are numbered differently, hence the table: type 0 leads to slot 1, the RBJ
// low-pass. Types 4 and 6 lead there too, so changing among the three gives the same pointer.
Dsp::Filter* FilterSet::getFilter(eFilterType type) const
{
    // The state-variable types set up a companion that never runs.
    static constexpr Slot kSlotOfType[kNumFilterTypes] = {
        kSlotRbjLowPass,          kSlotRbjHighPass,         kSlotRbjBandPass1,
        kSlotRbjBandStop,         kSlotRbjLowPass,          kSlotRbjHighPass,
        kSlotRbjLowPass,          kSlotRbjHighPass,         kSlotChebyshevHighPass12,
        kSlotChebyshevHighPass24, kSlotChebyshevLowPass12,  kSlotChebyshevLowPass24,
        kSlotButterworthBandPass, kSlotButterworthBandStop,
    };
    // Tested before the table is read, since a stored type can be -1 or 14.
    const bool known = type >= 0 && type < kNumFilterTypes;
    return mFilters[known ? kSlotOfType[type] : kSlotRbjLowPass].get();
}

void FilterSet::setStateVariableCutoffHz(double hz)
{
    mLowPass12.setCutoffFrequency(hz);
    mHighPass12.setCutoffFrequency(hz);
    mBandPass12.setCutoffFrequency(hz);
    mNotch12.setCutoffFrequency(hz);
    mLowPass24.setCutoffFrequency(hz);
    mHighPass24.setCutoffFrequency(hz);
}

void FilterSet::setStateVariableResonance(double resonance)
{
    mLowPass12.setResonance(resonance);
    mHighPass12.setResonance(resonance);
    mBandPass12.setResonance(resonance);
    mNotch12.setResonance(resonance);
    mLowPass24.setResonance(resonance);
    mHighPass24.setResonance(resonance);
}

// Only the section of the given type advances; the others keep their state. On false the block is
// untouched, and the caller has to run the library filter.
bool FilterSet::processStateVariable(eFilterType type, double** block, int n)
{
    switch (type) {
    case kFilterStateVariableLowPass12: mLowPass12.process(block, n); return true;
    case kFilterStateVariableHighPass12: mHighPass12.process(block, n); return true;
    case kFilterStateVariableLowPass24: mLowPass24.process(block, n); return true;
    case kFilterStateVariableHighPass24: mHighPass24.process(block, n); return true;
    default: return false;
    }
}

// Has to pick the same filter as processStateVariable for each type, or a block skipped at rest
// would get a different value from a processed one. A null current counts as not at rest.
bool FilterSet::restingOutput(eFilterType type, const Dsp::Filter* current, const double* in, double* out) const
{
    switch (type) {
    case kFilterStateVariableLowPass12: return mLowPass12.restingOutput(in, out);
    case kFilterStateVariableHighPass12: return mHighPass12.restingOutput(in, out);
    case kFilterStateVariableLowPass24: return mLowPass24.restingOutput(in, out);
    case kFilterStateVariableHighPass24: return mHighPass24.restingOutput(in, out);
    default: return current != nullptr && current->restingOutput(in, out);
    }
}

} // namespace Kraxwerke
