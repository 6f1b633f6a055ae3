#pragma once

#include "DistortionDataProvider.h"

// One curve catalogue for every test in the process: building it takes a
// while, and the tests that use it only read it.
inline Kraxwerke::DistortionDataProvider& sharedProvider()
{
    static Kraxwerke::DistortionDataProvider provider;
    return provider;
}
