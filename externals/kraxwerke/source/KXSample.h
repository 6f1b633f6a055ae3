#pragma once

namespace Kraxwerke::Types {

// One stereo sample, passed and returned by value.
struct KXSample {
    double left;
    double right;
};

} // namespace Kraxwerke::Types
