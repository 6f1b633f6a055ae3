#pragma once

// Defaults that belong to units not yet in the library. The program record
// needs them now; each namespace moves into its unit's class, under the same
// names, when that unit arrives.

namespace Kraxwerke {

namespace ADSRConst {
constexpr double kDefaultAttack = 0.01;
constexpr double kDefaultDecay = 0.5;
constexpr double kDefaultSustain = 0.2;
constexpr double kDefaultRelease = 0.05;
constexpr double kDefaultDuration = 0.2;
constexpr double kDefaultShape = 0.3;
} // namespace ADSRConst

namespace SoftClipperConst {
constexpr int kDefaultMode = 1;
} // namespace SoftClipperConst

namespace OscFilterBankConst {
// The stored selector of oscillator filter type t (12 types).
constexpr double getFilterTypeSel(int t) { return t / 11.0; }
} // namespace OscFilterBankConst

} // namespace Kraxwerke
