#pragma once

#include "ZorbVexorTestAccess.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// What the fuzz drivers require of the plug-in after each input.
namespace StateFuzz {

inline std::vector<uint8_t> serialized(ZorbVexor& plug)
{
    ByteChunk chunk;
    plug.SerializeState(&chunk);
    return std::vector<uint8_t>(chunk.GetBytes(), chunk.GetBytes() + chunk.Size());
}

// Empty when every parameter is finite and within its range and both
// chains' curves are finite and within -1..1.
inline std::string stateFault(ZorbVexor& plug)
{
    for (int tag = 0; tag < plug.NParams(); ++tag) {
        const IParam* param = plug.GetParam(tag);
        const double v = param->Value();
        if (!std::isfinite(v) || v < param->GetMin() || v > param->GetMax())
            return "parameter " + std::to_string(tag) + " is " + std::to_string(v);
    }
    Kraxwerke::DistoFxUnit& unit = ZorbVexorTestAccess::distoFxUnit(plug);
    for (const Kraxwerke::Distortion* d : {&unit.getDisplayChain().getDistortion(), &unit.getAudioChain().getDistortion()})
        for (int i = 0; i < Kraxwerke::Distortion::kCurvePoints; ++i) {
            const double v = d->getLutValue(i);
            if (!std::isfinite(v) || v < -1.0 || v > 1.0)
                return "curve point " + std::to_string(i) + " is " + std::to_string(v);
        }
    return {};
}

} // namespace StateFuzz
