#pragma once

#include "AudioProcessingUnit.h"
#include "OscFilterBank.h"

#include <string>

namespace Kraxwerke {

// An oscillator's pair of filters, chosen independently from the twelve
// types and blended by a smoothed balance (0 = left only, 1 = right only).
class OscFilterUnit : public AudioProcessingUnit {
public:
    static constexpr double kDefaultFilterCutoff = 1.0;
    static constexpr double kDefaultFilterResonance = 0.0;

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
        // Flushed: towards 0 the glide would end stuck on a subnormal value.
        mBalance = flushTiny(mBalance * mBalanceA + mBalanceTarget * mBalanceOneMinusA);
        return right * mBalance + (1.0 - mBalance) * left;
    }

    double getBalance() const { return mBalance; }

    std::string getLeftFilterTypeText() const;
    std::string getRightFilterTypeText() const;
    std::string getLeftFilterShortText() const;
    std::string getRightFilterShortText() const;

private:
    double mLeftTypeSel = 0.0;
    double mRightTypeSel = 3.0 / 11.0;
    double mBalanceTarget = 1.0;
    double mBalanceA = 0.99;
    double mBalanceOneMinusA = 1.0 - 0.99;
    double mBalance = 0.0;
    OscFilterBank mLeftBank;
    OscFilterBank mRightBank;
    IKxFilter* mLeftFilter = nullptr;
    IKxFilter* mRightFilter = nullptr;
};

} // namespace Kraxwerke
