#pragma once

#include "LfoTypes.h"

namespace Kraxwerke {

// One voice of the synthesizer. So far only the conversions of its LFO
// selectors between their enumerations, parameter values, factors and texts.
class Note {
public:
    static double getLfoModeSel(Types::eLfoSignalMode mode);
    static double getLfoTempoSyncSel(eLfoTempoSync index);
    // Cycles per beat of a tempo-sync index; 1 for off and unknown indices.
    static double getSyncFactor(int index);
    // "1.0x" for every index without a text of its own.
    static const char* getSyncString(int index);
};

} // namespace Kraxwerke
