/*
 * Turns a parameter value into a stepped bend range and its label; 0.25 gives step floor(1.5 +
 * 0.5) = 2, which is 4 semitones.
 */
#include "PitchBend.h"

#include "NumberText.h"

#include <cmath>

namespace Kraxwerke {

void PitchBend::setFromParameter(double value)
{
    if (std::isnan(value))
        return;
    // Clamping first keeps infinities out of the int conversion.
    double c = value < 1.0 ? value : 1.0;
    if (c < 0.0)
        c = 0.0;
    index = static_cast<int>(std::floor(6.0 * c + 0.5));
    range = 2.0 * index;
}

std::string PitchBend::getText() const
{
    char digits[32];
    // Adding 0.0 keeps a truncated -0 from showing its sign.
    NumberText::formatFixed(digits, sizeof digits, std::trunc(range) + 0.0, 0);
    return std::string("+/-") + digits;
}

} // namespace Kraxwerke
