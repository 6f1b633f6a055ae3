#pragma once

#include "DspCascade.h"

#include <bit>
#include <cstdint>

namespace Kraxwerke {

// What the units of the effect chain share to skip a block at rest. A unit
// is at rest when its state is a fixed point for a constant input (most
// often silence): each sample of the block would then give the same output
// and leave the state as it found it, so writing that output is the block,
// bit for bit.

using Dsp::sameBits;

// Every sample of the channel equals the first, bit for bit.
inline bool isConstantBlock(const double* x, int n)
{
    const std::uint64_t first = std::bit_cast<std::uint64_t>(x[0]);
    std::uint64_t differ = 0;
    for (int i = 1; i < n; ++i)
        differ |= std::bit_cast<std::uint64_t>(x[i]) ^ first;
    return differ == 0;
}

inline bool isConstantStereoBlock(const double* const* block, int n)
{
    return isConstantBlock(block[0], n) && isConstantBlock(block[1], n);
}

// Every sample is +0.
inline bool isZeroBlock(const double* x, int n)
{
    std::uint64_t any = 0;
    for (int i = 0; i < n; ++i)
        any |= std::bit_cast<std::uint64_t>(x[i]);
    return any == 0;
}

inline void fillStereo(double* const* block, const double* value, int n)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            block[c][i] = value[c];
}

} // namespace Kraxwerke
