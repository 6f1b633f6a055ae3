#pragma once

// Defaults that belong to units not yet in the library. The program record
// needs them now; each namespace moves into its unit's class, under the same
// names, when that unit arrives.

namespace Kraxwerke {

namespace RingModulatorConst {
constexpr double kMaxRingRate = 4000.0; // Hz at a normalised rate of 1
} // namespace RingModulatorConst

namespace PhaserConst {
constexpr double kMaxPhaserRate = 20.0; // Hz at a normalised rate of 1
} // namespace PhaserConst

namespace EqualizerConst {
constexpr double kDefaultBassAmount = 0.5; // the band unchanged
constexpr double k1dBEqAmount = 0.52;      // basic kicks: about +1 dB
constexpr double k2dBEqAmount = 0.542;     // hardcore kicks: about +2 dB
} // namespace EqualizerConst

} // namespace Kraxwerke
