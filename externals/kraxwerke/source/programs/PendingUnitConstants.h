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

} // namespace Kraxwerke
