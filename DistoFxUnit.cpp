#include "DistoFxUnit.h"

#include "ParameterTags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kraxwerke {

namespace {

// Which stage of a chain each of the unit's parameters sets.
struct ParameterRoute {
    int tag;
    void (*apply)(DistortionFx& chain, double value);
};

constexpr ParameterRoute kRoutes[] = {
    {Synth::kDistortionOnOff, [](DistortionFx& c, double v) { c.setBypass(v == 0.0); }},
    {Synth::kDistortion, [](DistortionFx& c, double v) { c.getDistortion().setAmount(v); }},
    {Synth::kDistortionType, [](DistortionFx& c, double v) { c.getDistortion().setType(v); }},
    {Synth::kDistortionLoudness, [](DistortionFx& c, double v) { c.getDistortion().setDistoMode(v); }},
    {Synth::kDistortionInterpMode, [](DistortionFx& c, double v) { c.getDistortion().setInterpolation(v); }},
    {Synth::kDynShaper, [](DistortionFx& c, double v) { c.getDynShaper().setAmount(v); }},
    {Synth::kDynShaperInvert, [](DistortionFx& c, double v) { c.getDynShaper().setInvert(v != 0.0); }},
    {Synth::kDynShaperType, [](DistortionFx& c, double v) { c.getDynShaper().setType(v); }},
    {Synth::kDynShaperMode, [](DistortionFx& c, double v) { c.getDynShaper().setMode(v); }},
    {Synth::kDynShaperPosNegBoth, [](DistortionFx& c, double v) { c.getDynShaper().setApplyMode(v); }},
    {Synth::kQuantization, [](DistortionFx& c, double v) { c.getBitCrasher().setQuantization(v); }},
    {Synth::kSampleRate, [](DistortionFx& c, double v) { c.getSmpRateConverter().setSampleRateConversion(v); }},
    {Synth::kGate, [](DistortionFx& c, double v) { c.getNoiseGate().setThreshold(v); }},
};

// The actions that change the current curve.
bool changesCurve(int action)
{
    switch (action) {
    case Types::kDistoCurveRestore:
    case Types::kDistoCurveNormalize:
    case Types::kDistoCurveSmooth:
    case Types::kDistoCurveSmoothZeroCrossing:
    case Types::kDistoCurveAddNoise:
    case Types::kDistoCurveQuantize:
    case Types::kDistoCurveReset:
        return true;
    default:
        return false;
    }
}

// The curve display counts its points in 16 bits: a negative count must not
// wrap round to 65535, nor a large one to a small one.
uint16_t displayCount(int count)
{
    constexpr int kMax = std::numeric_limits<uint16_t>::max();
    return static_cast<uint16_t>(std::clamp(count, 0, kMax));
}

} // namespace

// The chains bind the catalogue before it is built, which is legal: they
// first read through it in init(). Named through the accessor, since the
// compiler takes the member named here for a read.
DistoFxUnit::DistoFxUnit()
    : mDisplayChain(getDataProvider())
    , mAudioChain(getDataProvider())
{
}

void DistoFxUnit::init()
{
    mDisplayChain.init();
    mAudioChain.init();
}

void DistoFxUnit::updateDistoGuiData(double* curveValues, int curveCount, double* waveValues, int waveCount)
{
    mDisplayChain.getDistortion().updateGUIData(curveValues, displayCount(curveCount), waveValues,
                                                displayCount(waveCount));
}

void DistoFxUnit::updateDynShaperGuiData(double* curveValues, int curveCount, double* waveValues, int waveCount)
{
    mDisplayChain.getDynShaper().updateGUIData(curveValues, curveCount, waveValues, waveCount);
}

void DistoFxUnit::setSampleRate(double rate)
{
    mDisplayChain.setSampleRate(rate);
    mAudioChain.setSampleRate(rate);
}

void DistoFxUnit::setBlockSize(int frames)
{
    mDisplayChain.setBlockSize(frames);
    mAudioChain.setBlockSize(frames);
}

void DistoFxUnit::setBypass(bool bypass)
{
    mDisplayChain.setBypass(bypass);
    mAudioChain.setBypass(bypass);
}

bool DistoFxUnit::setParameter(int tag, double value)
{
    // A NaN would switch the unit on and the inversion on (NaN != 0).
    if (!std::isfinite(value))
        return false;
    for (const ParameterRoute& route : kRoutes) {
        if (route.tag == tag) {
            route.apply(mDisplayChain, value);
            route.apply(mAudioChain, value);
            return true;
        }
    }
    return false;
}

void DistoFxUnit::applyCurveAction(int action)
{
    if (!changesCurve(action))
        return;
    // Applied once and copied: each distortion draws its own noise, so
    // applying "Add Noise" to both would make the curve that plays differ
    // from the one shown and saved.
    Distortion& shown = mDisplayChain.getDistortion();
    shown.dataAction(static_cast<Types::eDistoCurveAction>(action));
    mAudioChain.getDistortion().copyLutData(&shown);
}

} // namespace Kraxwerke
