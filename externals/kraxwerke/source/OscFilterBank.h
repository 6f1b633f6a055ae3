#pragma once

#include "BiquadTweakedButterworth.h"
#include "IKxFilter.h"
#include "KxBypassFilter.h"
#include "KxFilterPaulKellett.h"
#include "NonlinearSallenKey.h"
#include "SimperTptSvf.h"
#include "StateVariableFilter.h"

#include <string>

namespace Kraxwerke {

namespace Types {
// The oscillator filter types, stored in parameters as type / 11.
enum eOscFilterType : int {
    kOscFilterPaulKellettLP = 0,
    kOscFilterPaulKellettHP = 1,
    kOscFilterPaulKellettBP = 2,
    kOscFilterButterworthHP = 3,
    kOscFilterButterworthLP = 4,
    kOscFilterStateVariableLP12 = 5,
    kOscFilterStateVariableHP12 = 6,
    kOscFilterStateVariableLP24 = 7,
    kOscFilterStateVariableHP24 = 8,
    kOscFilterSimperTptLP = 9,
    kOscFilterSallenKeyLP = 10,
    kOscFilterOff = 11,
    kNumOscFilterTypes = 12,
};
} // namespace Types

// One instance of every oscillator filter type, so that choosing a type only
// picks a pointer and every filter keeps its own state.
class OscFilterBank {
public:
    OscFilterBank() = default;
    // getFilter hands out pointers into the bank.
    OscFilterBank(const OscFilterBank&) = delete;
    OscFilterBank& operator=(const OscFilterBank&) = delete;

    void init();
    void setSampleRate(double rate);
    void reset();

    // Selector 0..1 as stored in parameters; type 0 and anything out of range
    // give the Kellett low-pass.
    IKxFilter* getFilter(double selector);
    IKxFilter* getDefaultFilterLeft() { return &mPaulKellettLP; }
    IKxFilter* getDefaultFilterRight() { return &mButterworthHP; }
    NonlinearSallenKey& sallenKeyLowPass() { return mSallenKeyLP; }
    // The Kellett filter that filter is, or null.
    KxFilterPaulKellett* kellett(const IKxFilter* filter)
    {
        for (KxFilterPaulKellett* k : {&mPaulKellettLP, &mPaulKellettHP, &mPaulKellettBP})
            if (filter == k)
                return k;
        return nullptr;
    }

    static constexpr double getFilterTypeSel(Types::eOscFilterType type) { return static_cast<double>(type) / 11.0; }
    // floor(11 * selector + 0.5), or -1 when that is not a type (also for
    // non-finite selectors).
    static int getFilterTypeFromSel(double selector);
    static std::string getFilterName(Types::eOscFilterType type);
    static std::string getFilterShortName(Types::eOscFilterType type);

private:
    KxFilterPaulKellett mPaulKellettLP;
    KxFilterPaulKellett mPaulKellettHP;
    KxFilterPaulKellett mPaulKellettBP;
    BiquadTweakedButterworthHP<double> mButterworthHP;
    BiquadTweakedButterworthLP<double> mButterworthLP;
    StateVariableFilter<kSVLowPass, 1> mStateVariableLP12;
    StateVariableFilter<kSVHighPass, 1> mStateVariableHP12;
    StateVariableFilter24dB<kSVLowPass, 1> mStateVariableLP24;
    StateVariableFilter24dB<kSVHighPass, 1> mStateVariableHP24;
    SimperTptSvf mSimperTptLP;
    NonlinearSallenKey mSallenKeyLP;
    KxBypassFilter mOff;

    IKxFilter* filterOfType(int type);
};

} // namespace Kraxwerke
