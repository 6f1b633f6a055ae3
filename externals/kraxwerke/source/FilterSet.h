#pragma once

#include "Dsp.h"
#include "FilterTypes.h"
#include "StateVariableFilter.h"

#include <array>
#include <memory>

namespace Kraxwerke {

// One filter of every kind for one slot of the filter effect unit, created
// once so that choosing a type only picks a pointer. The state-variable
// sections always follow rate, cutoff and resonance, whether in use or not.
class FilterSet {
public:
    template <class Design>
    using Smoothed = Dsp::SmoothedFilterDesign<Design, 2, Dsp::DirectFormII>;
    using RbjHighPass = Smoothed<Dsp::RBJ::Design::HighPass>;
    using RbjLowPass = Smoothed<Dsp::RBJ::Design::LowPass>;
    using RbjBandPass1 = Smoothed<Dsp::RBJ::Design::BandPass1>;
    using RbjBandStop = Smoothed<Dsp::RBJ::Design::BandStop>;
    using ChebyshevHighPass = Smoothed<Dsp::ChebyshevI::Design::HighPass<4>>;
    using ChebyshevLowPass = Smoothed<Dsp::ChebyshevI::Design::LowPass<4>>;
    using ButterworthBandPass = Smoothed<Dsp::Butterworth::Design::BandPass<2>>;
    using ButterworthBandStop = Smoothed<Dsp::Butterworth::Design::BandStop<2>>;

    using LowPass12 = StateVariableFilter<kSVLowPass, 2>;
    using HighPass12 = StateVariableFilter<kSVHighPass, 2>;
    using BandPass12 = StateVariableFilter<kSVBandPass, 2>;
    using Notch12 = StateVariableFilter<kSVNotch, 2>;
    using LowPass24 = StateVariableFilter24dB<kSVLowPass, 2>;
    using HighPass24 = StateVariableFilter24dB<kSVHighPass, 2>;

    static constexpr int kNumLibraryFilters = 10;
    // Every design starts with this glide; the unit sets its own later.
    static constexpr int kInitialTransitionSamples = 512;

    FilterSet() = default;
    ~FilterSet();
    // getFilter hands out pointers into the set.
    FilterSet(const FilterSet&) = delete;
    FilterSet& operator=(const FilterSet&) = delete;

    // Creates the ten designs (main thread, allocates) at their defaults.
    void init();
    // Releases the designs; getFilter gives null afterwards.
    void exit();
    void reset();
    void setSampleRate(double rate);

    // The library filter a type runs, or sets up for the state-variable
    // types; the RBJ low-pass for a value that names no type.
    Dsp::Filter* getFilter(Types::eFilterType type) const;

    // Every state-variable section, used or not.
    void setStateVariableCutoffHz(double hz);
    void setStateVariableResonance(double resonance);

    // Filters a block with the state-variable filter of a type; false when
    // the type is not a state-variable one.
    bool processStateVariable(Types::eFilterType type, double** block, int n);

    // The rest query (see Dsp::Filter::restingOutput) of a type's filter:
    // the state-variable section, or `current` for a library type.
    bool restingOutput(Types::eFilterType type, const Dsp::Filter* current, const double* in, double* out) const;

    const LowPass12& lowPass12() const { return mLowPass12; }
    const HighPass12& highPass12() const { return mHighPass12; }
    const BandPass12& bandPass12() const { return mBandPass12; }
    const Notch12& notch12() const { return mNotch12; }
    const LowPass24& lowPass24() const { return mLowPass24; }
    const HighPass24& highPass24() const { return mHighPass24; }

    const RbjHighPass* rbjHighPass() const { return mRbjHighPass; }
    const RbjLowPass* rbjLowPass() const { return mRbjLowPass; }
    const RbjBandPass1* rbjBandPass1() const { return mRbjBandPass1; }
    const RbjBandStop* rbjBandStop() const { return mRbjBandStop; }
    const ChebyshevHighPass* chebyshevHighPass12() const { return mChebyshevHighPass12; }
    const ChebyshevLowPass* chebyshevLowPass12() const { return mChebyshevLowPass12; }
    const ChebyshevHighPass* chebyshevHighPass24() const { return mChebyshevHighPass24; }
    const ChebyshevLowPass* chebyshevLowPass24() const { return mChebyshevLowPass24; }
    const ButterworthBandPass* butterworthBandPass() const { return mButterworthBandPass; }
    const ButterworthBandStop* butterworthBandStop() const { return mButterworthBandStop; }

private:
    // The designs' places in the list, in creation order.
    enum Slot : int {
        kSlotRbjHighPass,
        kSlotRbjLowPass,
        kSlotRbjBandPass1,
        kSlotRbjBandStop,
        kSlotChebyshevHighPass12,
        kSlotChebyshevLowPass12,
        kSlotChebyshevHighPass24,
        kSlotChebyshevLowPass24,
        kSlotButterworthBandPass,
        kSlotButterworthBandStop,
    };
    static_assert(kSlotButterworthBandStop + 1 == kNumLibraryFilters);

    template <class Design>
    Design* create(Slot slot);

    // Owning, in creation order.
    std::array<std::unique_ptr<Dsp::Filter>, kNumLibraryFilters> mFilters;
    LowPass12 mLowPass12;
    HighPass12 mHighPass12;
    BandPass12 mBandPass12;
    Notch12 mNotch12;
    LowPass24 mLowPass24;
    HighPass24 mHighPass24;
    // The same designs, typed.
    RbjHighPass* mRbjHighPass = nullptr;
    RbjLowPass* mRbjLowPass = nullptr;
    RbjBandPass1* mRbjBandPass1 = nullptr;
    RbjBandStop* mRbjBandStop = nullptr;
    ChebyshevHighPass* mChebyshevHighPass12 = nullptr;
    ChebyshevLowPass* mChebyshevLowPass12 = nullptr;
    ChebyshevHighPass* mChebyshevHighPass24 = nullptr;
    ChebyshevLowPass* mChebyshevLowPass24 = nullptr;
    ButterworthBandPass* mButterworthBandPass = nullptr;
    ButterworthBandStop* mButterworthBandStop = nullptr;
};

} // namespace Kraxwerke
