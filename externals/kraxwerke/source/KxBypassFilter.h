#pragma once

#include "IKxFilter.h"

namespace Kraxwerke {

// The "no filter" choice: passes its input through untouched.
class KxBypassFilter final : public IKxFilter {
public:
    double process(double input, double, double) override { return input; }
    void setSampleRate(double) override {}
    void setFilterMode(eFilterMode) override {}
    void reset() override {}
};

} // namespace Kraxwerke
