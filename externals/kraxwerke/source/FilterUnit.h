#pragma once

#include "AudioProcessingUnit.h"
#include "DspConstants.h"
#include "FilterSet.h"
#include "FilterTypes.h"
#include "OnePoleSmoother.h"
#include "Saturator.h"

#include <cstdint>
#include <vector>

namespace Dsp {
class Filter;
}

namespace Kraxwerke {

class DistortionDataProvider;

// The filter effect: an input drive, then two filters of any of the fourteen
// types in parallel, blended by a smoothed balance (0 = filter 1 only,
// 1 = filter 2 only) and faded in and out by the bypass switch.
class FilterUnit : public AudioProcessingUnit {
public:
    static constexpr double kDefaultFilterCutoff = 1.0;
    static constexpr double kDefaultFilterResonance = 0.0;

    FilterUnit();
    ~FilterUnit() override;
    // The current filters point into the unit's own sets.
    FilterUnit(const FilterUnit&) = delete;
    FilterUnit& operator=(const FilterUnit&) = delete;

    void init(const DistortionDataProvider& provider);
    // A rate that is not a positive finite number is ignored.
    void setSampleRate(double rate) override;
    // Grows the scratch buffers (main thread); never shrinks them.
    void setBlockSize(int n);
    // Clears every filter's state; the balance carries over.
    void reset();
    // In place. A block longer than the block size is left untouched.
    void process(double** block, int n);

    // Every setter ignores NaN and infinite values.
    // 0..1 as a position on the cutoff scale, above 1 in Hz; held to 20..21000.
    void setCutoff(double x);
    void setCutoffHz(double hz);
    // Held to 0..1.
    void setRezo(double resonance);
    // Selectors 0..1 as stored in parameters. The chosen filter keeps its
    // state and glides from its last parameters.
    void setFilterType1(double selector);
    void setFilterType2(double selector);
    void setFilterMix(double mix);
    void setFilterTransition(double selector);

    // Sets what the resonance control sets on a library filter of a type.
    static void setQHelper(Dsp::Filter* filter, int type, double value);
    // The resonance control as a type's filter reads it: the Butterworth
    // band-pass narrows as the control rises.
    static double calcQValue(double value, int type);

    double getFilterTransition() const;
    const char* getFilterTransitionText() const;
    const char* getLeftFilterTypeText() const;
    const char* getRightFilterTypeText() const;
    const char* getLeftFilterShortText() const;
    const char* getRightFilterShortText() const;
    Dsp::Filter* getSelectedDSPFilterL() const;
    Dsp::Filter* getSelectedDSPFilterR() const;
    // Current library filter 1's frequency; 0 without one.
    double getCutoffFreqHz() const;
    // Gives a newly chosen library filter the stored resonance, cutoff and
    // transition length.
    void OnFilterTypeChanged(Dsp::Filter* filter, int type);

    Saturator& getInputDrive() { return mInputDrive; }
    const Saturator& getInputDrive() const { return mInputDrive; }

    int getFilterType1() const { return mFilterType1; }
    int getFilterType2() const { return mFilterType2; }
    double getCutoff() const { return mCutoff; }
    double getResonance() const { return mResonance; }
    double getBalanceTarget() const { return mBalanceTarget; }
    double getBalance() const { return mBalance.value; }
    double getBalanceCoefficient() const { return mBalance.a; }
    int getTransitionSamples() const { return mTransitionSamples; }
    int getBlockCapacity() const;
    const FilterSet& getFilterSet1() const { return mSet1; }
    const FilterSet& getFilterSet2() const { return mSet2; }

private:
    // The balance glide before init, and from init on (half way after 31
    // samples).
    static constexpr double kConstructionBalanceSmoothing = 0.99;
    static constexpr double kBalanceSmoothing = kControlGlide;
    static constexpr int kInitialBlockSize = 1024;
    static constexpr int kInitialTransitionIndex = 2;

    struct ScratchPair {
        std::vector<double> left;
        std::vector<double> right;
    };

    void initFilters();
    void selectType(double selector, FilterSet& set, std::int32_t& type, Dsp::Filter*& current);
    void applyCutoff(Dsp::Filter* filter) const;
    static void filterPair(FilterSet& set, Dsp::Filter* current, int type, ScratchPair& pair, int n);
    // Writes the block and returns true when the unit is at rest for it.
    bool skipAtRest(double** block, int n);

    double mCutoff = kDefaultFilterCutoff;
    double mResonance = kDefaultFilterResonance;
    double mBalanceTarget = 1.0;
    std::int32_t mFilterType1 = Types::kFilterRbjLowPass;
    std::int32_t mFilterType2 = Types::kFilterChebyshevHighPass12;
    OnePoleSmoother mBalance = OnePoleSmoother::withCoefficient(kConstructionBalanceSmoothing, 0.0);
    ScratchPair mPair1;
    ScratchPair mPair2;
    FilterSet mSet1;
    FilterSet mSet2;
    Dsp::Filter* mCurrent1 = nullptr;
    Dsp::Filter* mCurrent2 = nullptr;
    std::int32_t mTransitionIndex = kInitialTransitionIndex;
    std::int32_t mTransitionSamples = FilterSet::kInitialTransitionSamples;
    Saturator mInputDrive{Types::kFuzzyFilterDrive};
};

} // namespace Kraxwerke
