#pragma once

namespace Kraxwerke {

namespace Types {

// The filter effect unit's filter types, stored in a parameter as type / 13.
// The fixed int base keeps an out-of-range stored value well defined.
enum eFilterType : int {
    kFilterRbjLowPass = 0,
    kFilterRbjHighPass = 1,
    kFilterRbjBandPass1 = 2,
    kFilterRbjBandStop = 3,
    kFilterStateVariableLowPass12 = 4,
    kFilterStateVariableHighPass12 = 5,
    kFilterStateVariableLowPass24 = 6,
    kFilterStateVariableHighPass24 = 7,
    kFilterChebyshevHighPass12 = 8,
    kFilterChebyshevHighPass24 = 9,
    kFilterChebyshevLowPass12 = 10,
    kFilterChebyshevLowPass24 = 11,
    kFilterButterworthBandPass12 = 12,
    kFilterButterworthBandStop12 = 13,
    kNumFilterTypes = 14,
};

} // namespace Types

} // namespace Kraxwerke
