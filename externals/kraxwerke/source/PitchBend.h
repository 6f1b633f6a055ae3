#pragma once

#include <string>

namespace Kraxwerke {

// The pitch-wheel range, in seven steps of two semitones.
class PitchBend {
public:
    // From the range parameter's value: step floor(6c + 0.5) of c held to
    // 0..1. A NaN leaves the range as it was.
    void setFromParameter(double value);

    // "+/-" and the whole semitones of the range, e.g. "+/-2".
    std::string getText() const;

    double range = 2.0; // semitones, 2 * index
    int index = 1;      // 0 to 6
};

} // namespace Kraxwerke
