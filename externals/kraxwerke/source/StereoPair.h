#pragma once

namespace Kraxwerke {

// True when a block's pair of channel pointers is there, both of them.
inline bool hasBothChannels(double* const* pair)
{
    return pair != nullptr && pair[0] != nullptr && pair[1] != nullptr;
}

} // namespace Kraxwerke
