#pragma once

#include <numbers>

namespace Kraxwerke {

// π and its power-of-two multiples are exact scalings of the double π, so
// each equals the rounded decimal literal of its value.
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kHalfPi = kPi / 2.0;
inline constexpr double kQuarterPi = kPi / 4.0;

// ln 1000, the span of a three-decade exponential sweep. Written out
// because std::log is not constexpr.
inline constexpr double kLn1000 = 6.907755278982137;

// Per-sample coefficient of the control glides (amounts, balance, volume and
// pan): a time constant of 1 / -ln(0.9777) = 44.3 samples, 1 ms at 44100 Hz.
inline constexpr double kControlGlide = 0.9777;

static_assert(kTwoPi == 6.283185307179586 && kHalfPi == 1.5707963267948966 && kQuarterPi == 0.7853981633974483);

} // namespace Kraxwerke
