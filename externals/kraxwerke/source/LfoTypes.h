#pragma once

namespace Kraxwerke {

namespace Types {

// Stored in a parameter as mode / 4.
enum eLfoSignalMode : int {
    kLfoModeSine = 0,
    kLfoModeSinePositive = 1,
    kLfoModeSineNegative = 2,
    kLfoModeSineAbsolute = 3,
    kLfoModeSineInverted = 4,
    kNumLfoSignalModes = 5,
};

} // namespace Types

// Stored in a parameter as index / 9; 0 leaves the rate free, the others run
// the LFO a fixed number of cycles per beat.
enum eLfoTempoSync : int {
    kLfoSyncOff = 0,
    kLfoSync1_16 = 1,
    kLfoSync1_8 = 2,
    kLfoSync1_4 = 3,
    kLfoSync1_2 = 4,
    kLfoSync1x = 5,
    kLfoSync2x = 6,
    kLfoSync4x = 7,
    kLfoSync8x = 8,
    kLfoSync16x = 9,
    kNumLfoTempoSyncs = 10,
};

} // namespace Kraxwerke
