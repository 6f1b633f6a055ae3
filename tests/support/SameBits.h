#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

// Equality to the bit: NaN equals the same NaN, and -0 differs from +0.
inline bool sameBits(const double* a, const double* b, std::size_t n)
{
    // memcmp may not be given null, which an empty vector's data() can be.
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

inline bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && sameBits(a.data(), b.data(), a.size());
}
