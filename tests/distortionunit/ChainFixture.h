#pragma once

#include "DistoFxUnit.h"
#include "DistortionFx.h"
#include "ParameterTags.h"
#include "TestSignals.h"

#include <vector>

// The five stages of a chain, wherever they live: inside a DistortionFx or
// as loose objects run by hand.
struct StageRefs {
    Kraxwerke::SmpRateConverter& reducer;
    Kraxwerke::BitCrasher& crusher;
    Kraxwerke::NoiseGate& gate;
    Kraxwerke::Distortion& distortion;
    Kraxwerke::DynShaper& shaper;
};

inline StageRefs stagesOf(Kraxwerke::DistortionFx& fx)
{
    return {fx.getSmpRateConverter(), fx.getBitCrasher(), fx.getNoiseGate(), fx.getDistortion(), fx.getDynShaper()};
}

// Every stage active: reducer 0.7, crusher 0.4, gate 0.5, distortion type
// 20 at amount 0.8 in mode 1, shaper amount 0.8 in mode 1.
inline void setAllActive(const StageRefs& s)
{
    s.reducer.setSampleRateConversion(0.7);
    s.crusher.setQuantization(0.4);
    s.gate.setThreshold(0.5);
    s.distortion.setType(20 / 42.0);
    s.distortion.setAmount(0.8);
    s.distortion.setDistoMode(0.5);
    s.shaper.setAmount(0.8);
    s.shaper.setMode(1 / 3.0);
}

// The same settings through the unit's parameters.
struct TagValue {
    int tag;
    double value;
};
namespace Tag = Kraxwerke::Synth;
inline constexpr TagValue kAllActiveParameters[] = {
    {Tag::kSampleRate, 0.7}, {Tag::kQuantization, 0.4}, {Tag::kGate, 0.5},
    {Tag::kDistortionType, 20 / 42.0}, {Tag::kDistortion, 0.8}, {Tag::kDistortionLoudness, 0.5},
    {Tag::kDynShaper, 0.8}, {Tag::kDynShaperMode, 1 / 3.0},
};

inline void setAllActive(Kraxwerke::DistoFxUnit& unit)
{
    for (const TagValue& p : kAllActiveParameters)
        unit.setParameter(p.tag, p.value);
}

// A stereo block of seeded noise, loud enough for every stage, with the
// right channel apart from the left.
struct StereoBlock {
    StereoBlock(int n, unsigned seed)
        : left(TestSignals::whiteNoise(n, 1.0, seed))
        , right(TestSignals::whiteNoise(n, 1.0, seed + 1000))
    {
    }
    int size() const { return static_cast<int>(left.size()); }
    std::vector<double> left, right;
};

// 0 .. 1 over n frames.
inline std::vector<double> ramp(int n)
{
    std::vector<double> r(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        r[static_cast<std::size_t>(i)] = static_cast<double>(i) / n;
    return r;
}
