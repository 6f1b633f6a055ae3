#pragma once

// Parameter sets and parameter descriptions of the filter-design layer.

namespace Dsp {

// Parameter identifiers; a design lists the ones it has, in its own order.
enum ParamId {
    idSampleRate = 0,
    idFrequency = 1,   // cutoff or centre, Hz
    idQ = 2,
    idBandwidth = 3,   // octaves
    idBandwidthHz = 4,
    idGain = 5,        // dB
    idOrder = 7,
    idRippleDb = 8,
};

constexpr int kMaxParameters = 8;

// One value per parameter index of a design (not per identifier).
struct Params {
    double value[kMaxParameters] = {};

    double& operator[](int index) { return value[index]; }
    double operator[](int index) const { return value[index]; }
    bool operator==(const Params&) const = default;
};

// How a 0..1 control value maps to the parameter's own unit.
enum class Mapping {
    None, // the control value is the native value
    Real, // min + v·(max − min)
    Log,  // min·(max/min)^v
    Pow2, // 2^(min + v·(max − min)), min and max being exponents
};

struct ParamInfo {
    int id = -1;
    double minimum = 0.0;
    double maximum = 0.0;
    double defaultValue = 0.0;
    Mapping mapping = Mapping::None;

    // Neither direction clamps: callers rely on control values beyond 0..1.
    double toNativeValue(double v) const;
    double toControlValue(double x) const;

    double Real_toNativeValue(double v) const;
    double Real_toControlValue(double x) const;
    double Log_toNativeValue(double v) const;
    double Log_toControlValue(double x) const;
    double Pow2_toNativeValue(double v) const;
    double Pow2_toControlValue(double x) const;

    static ParamInfo defaultSampleRateParam();
    static ParamInfo defaultCutoffFrequencyParam();
    static ParamInfo defaultQParam();
    static ParamInfo defaultBandwidthParam();
    static ParamInfo defaultBandwidthHzParam();
    static ParamInfo defaultGainParam();
    static ParamInfo defaultOrderParam(int maxOrder);
    static ParamInfo defaultRippleDbParam();

    // The description of an identifier; order descriptions take maxOrder.
    static ParamInfo forId(int id, int maxOrder);
};

} // namespace Dsp
