#pragma once

#include "Distortion.h"
#include "DistortionDataProvider.h"

#include <memory>

// One catalogue for every test in the process: building it takes a while,
// and nothing here changes it.
inline Kraxwerke::DistortionDataProvider& sharedProvider()
{
    static Kraxwerke::DistortionDataProvider provider;
    return provider;
}

inline std::unique_ptr<Kraxwerke::Distortion> makeDistortion()
{
    auto d = std::make_unique<Kraxwerke::Distortion>(sharedProvider());
    d->init();
    return d;
}

// The selector value of a type.
inline double typeValue(int type)
{
    return type / 42.0;
}
