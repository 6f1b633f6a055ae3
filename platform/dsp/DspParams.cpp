/*
 * Maps parameter values between a 0..1 control scale and native units, and builds the description
 * of each known identifier. The mapping stored in a description picks the formula pair, and the
 * two formulas of a pair undo each other.
 */
#include "DspParams.h"

#include <cmath>

namespace Dsp {

double ParamInfo::toNativeValue(double v) const
{
    switch (mapping) {
    case Mapping::Real: return Real_toNativeValue(v);
    case Mapping::Log: return Log_toNativeValue(v);
    case Mapping::Pow2: return Pow2_toNativeValue(v);
    case Mapping::None: break;
    }
    return v;
}

double ParamInfo::toControlValue(double x) const
{
    switch (mapping) {
    case Mapping::Real: return Real_toControlValue(x);
    case Mapping::Log: return Log_toControlValue(x);
    case Mapping::Pow2: return Pow2_toControlValue(x);
    case Mapping::None: break;
    }
    return x;
}

double ParamInfo::Real_toNativeValue(double v) const { return minimum + v * (maximum - minimum); }
double ParamInfo::Real_toControlValue(double x) const { return (x - minimum) / (maximum - minimum); }

// Equal control steps multiply the value by equal factors: from 10 to 22040, v = 0.5 gives about
// 469.
double ParamInfo::Log_toNativeValue(double v) const { return minimum * std::pow(maximum / minimum, v); }
// With a positive minimum x must be positive too: zero gives minus infinity, a negative x NaN.
double ParamInfo::Log_toControlValue(double x) const { return std::log(x / minimum) / std::log(maximum / minimum); }

double ParamInfo::Pow2_toNativeValue(double v) const { return std::pow(2.0, minimum + v * (maximum - minimum)); }
double ParamInfo::Pow2_toControlValue(double x) const { return (std::log2(x) - minimum) / (maximum - minimum); }

ParamInfo ParamInfo::defaultSampleRateParam() { return {idSampleRate, 8000.0, 192000.0, 44100.0, Mapping::None}; }
ParamInfo ParamInfo::defaultCutoffFrequencyParam() { return {idFrequency, 10.0, 22040.0, 2000.0, Mapping::Log}; }
// The bounds are exponents but the default is native: 0.7071 lies within 1/16..16 and has a
// control value near (−0.5 + 4) / 8 = 0.4375.
ParamInfo ParamInfo::defaultQParam() { return {idQ, -4.0, 4.0, 0.7071, Mapping::Pow2}; }
ParamInfo ParamInfo::defaultBandwidthParam() { return {idBandwidth, -4.0, 4.0, 1.0, Mapping::Pow2}; }
ParamInfo ParamInfo::defaultBandwidthHzParam() { return {idBandwidthHz, 10.0, 22040.0, 1000.0, Mapping::Log}; }
ParamInfo ParamInfo::defaultGainParam() { return {idGain, -24.0, 24.0, -6.0, Mapping::Real}; }
ParamInfo ParamInfo::defaultRippleDbParam() { return {idRippleDb, 0.001, 12.0, 0.01, Mapping::Real}; }

ParamInfo ParamInfo::defaultOrderParam(int maxOrder)
{
    // A maxOrder of 1 lowers the default to 1, which keeps it within the maximum.
    return {idOrder, 1.0, double(maxOrder), maxOrder < 2 ? 1.0 : 2.0, Mapping::None};
}

ParamInfo ParamInfo::forId(int id, int maxOrder)
{
    switch (id) {
    case idSampleRate: return defaultSampleRateParam();
    case idFrequency: return defaultCutoffFrequencyParam();
    case idQ: return defaultQParam();
    case idBandwidth: return defaultBandwidthParam();
    case idBandwidthHz: return defaultBandwidthHzParam();
    case idGain: return defaultGainParam();
    case idOrder: return defaultOrderParam(maxOrder);
    case idRippleDb: return defaultRippleDbParam();
    // An unknown identifier gets id −1 and Mapping::None, so its conversions return the value
    // unchanged.
    default: return {};
    }
}

} // namespace Dsp
