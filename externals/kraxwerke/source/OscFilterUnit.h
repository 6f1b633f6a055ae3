#pragma once

#include "AudioProcessingUnit.h"
#include "Glide.h"
#include "OscFilterBank.h"

#include <string>

namespace Kraxwerke {

// An oscillator's pair of filters, chosen independently from the twelve
// types and blended by a smoothed balance (0 = left only, 1 = right only).
class OscFilterUnit : public AudioProcessingUnit {
public:
    static constexpr double kDefaultFilterCutoff = 1.0;
    static constexpr double kDefaultFilterResonance = 0.0;
    static constexpr double kBalanceGlide = 0.99;

    OscFilterUnit();
    ~OscFilterUnit() override;
    // The current filters point into the unit's own banks.
    OscFilterUnit(const OscFilterUnit&) = delete;
    OscFilterUnit& operator=(const OscFilterUnit&) = delete;

    void init();
    void setSampleRate(double rate) override;
    // Clears the filters; the smoothed balance carries over.
    void reset();

    // Selectors 0..1 as stored in parameters. The chosen filter keeps its state.
    void setFilterType1(double selector);
    void setFilterType2(double selector);
    void setFilterMix(double mix) { mBalanceTarget = mix; }

    double process(double input, double cutoff, double resonance)
    {
        // Both sides always run, so a later balance change blends in a
        // settled filter.
        const double left = mLeftFilter->process(input, cutoff, resonance);
        const double right = mRightFilter->process(input, cutoff, resonance);
        const double balance = mBalance.next(mBalanceTarget);
        return right * balance + (1.0 - balance) * left;
    }

    // The voice's fast rendering: each side's fast form, and a side whose
    // weight is exactly 0 left out. A side that was left out starts again
    // from a cleared state, as at a note's start: its weight then rises from
    // 0 by the balance glide, so the cleared state's transient is heard only
    // at that small weight.
    double processFast(double input, double cutoff, double resonance)
    {
        const double balance = mBalance.next(mBalanceTarget);
        if (balance == 0.0) {
            mRightSkipped = true;
            return runSide(mLeftFilter, mLeftSkipped, input, cutoff, resonance);
        }
        if (balance == 1.0) {
            mLeftSkipped = true;
            return runSide(mRightFilter, mRightSkipped, input, cutoff, resonance);
        }
        const double left = runSide(mLeftFilter, mLeftSkipped, input, cutoff, resonance);
        const double right = runSide(mRightFilter, mRightSkipped, input, cutoff, resonance);
        return right * balance + (1.0 - balance) * left;
    }

    double getBalance() const { return mBalance.value; }

    std::string getLeftFilterTypeText() const;
    std::string getRightFilterTypeText() const;
    std::string getLeftFilterShortText() const;
    std::string getRightFilterShortText() const;

private:
    double mLeftTypeSel = 0.0;
    double mRightTypeSel = 3.0 / 11.0;
    double mBalanceTarget = 1.0;
    Glide mBalance{.a = kBalanceGlide, .b = 1.0 - kBalanceGlide, .value = 0.0};
    OscFilterBank mLeftBank;
    OscFilterBank mRightBank;
    IKxFilter* mLeftFilter = nullptr;
    IKxFilter* mRightFilter = nullptr;
    bool mLeftSkipped = false;
    bool mRightSkipped = false;

    static double runSide(IKxFilter* filter, bool& skipped, double input, double cutoff, double resonance)
    {
        if (skipped) {
            filter->reset();
            skipped = false;
        }
        return filter->processFast(input, cutoff, resonance);
    }

};

} // namespace Kraxwerke
