#pragma once

#include "Surface.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace LiceTest {

// An opaque surface of one colour.
inline lice::Surface filled(int w, int h, lice::Color c)
{
    lice::Surface s(w, h);
    s.fill(c);
    return s;
}

inline bool near(lice::Color a, lice::Color b, int tolerance = 1)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline ::testing::AssertionResult pixelNear(const lice::Surface& s, int x, int y, lice::Color want, int tolerance = 1)
{
    const lice::Color got = s.pixel(x, y);
    if (near(got, want, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g)
                                         << ", " << int(got.b) << ", " << int(got.a) << "), want (" << int(want.r)
                                         << ", " << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
}

// Pixels of `after` that differ from `before`, counted, with their bounds.
struct Changes {
    int count = 0;
    lice::Rect bounds;
};
inline Changes changes(const lice::Surface& before, const lice::Surface& after)
{
    Changes c;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++c.count;
                c.bounds = c.bounds.unite({x, y, x + 1, y + 1});
            }
    return c;
}

} // namespace LiceTest
