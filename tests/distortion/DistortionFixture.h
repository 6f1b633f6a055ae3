/*
 * Builds an initialised distortion unit on the shared curve provider and maps type numbers to
 * selector values.
 */
#pragma once

#include "Distortion.h"
#include "SharedProvider.h"

#include <memory>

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
