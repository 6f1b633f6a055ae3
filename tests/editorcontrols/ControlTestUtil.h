/*
 * Helpers for control tests: pictures of solid colour built in memory, and comparisons of rendered
 * surfaces. A test draws a control over such a picture, then checks single pixels, counts the
 * changes between two renders or demands equality. The pixel and surface checks return gtest
 * assertion results whose message says what differed.
 */
#pragma once

#include "Bitmap.h"
#include "IGraphicsStructs.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ctl {

// A picture made in memory: one colour per frame, frames stacked vertically.
inline IBitmap framesBitmap(int width, int frameHeight, const std::vector<lice::Color>& frames)
{
    const int n = static_cast<int>(frames.size());
    // Two frames of 100 x 20 make a strip 100 wide and 40 high, with the second frame starting at
    // row 20.
    auto surface = std::make_shared<lice::Surface>(width, frameHeight * n);
    for (int f = 0; f < n; ++f)
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < width; ++x)
                surface->setPixel(x, f * frameHeight + y, frames[static_cast<size_t>(f)]);
    return IBitmap(lice::Bitmap(surface, n), n);
}

inline std::string describe(lice::Color c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Red, green and blue each within the tolerance of `grey`.
inline ::testing::AssertionResult greyNear(const lice::Surface& s, int x, int y, int grey, int tolerance)
{
    // Alpha is left out of the comparison and shown only in the message.
    const lice::Color c = s.pixel(x, y);
    if (std::abs(c.r - grey) <= tolerance && std::abs(c.g - grey) <= tolerance && std::abs(c.b - grey) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(c) << ", want grey "
                                         << grey << " +-" << tolerance;
}

// Pixels that differ between two renders of one size, counted, with bounds.
struct Changes {
    int count = 0;
    IRECT bounds;
};

inline Changes changes(const lice::Surface& before, const lice::Surface& after, const IRECT& within)
{
    Changes c;
    for (int y = within.T; y < within.B; ++y)
        for (int x = within.L; x < within.R; ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++c.count;
                // Right and bottom are exclusive, so one changed pixel at (3, 4) gives the bounds
                // (3, 4, 4, 5).
                c.bounds = c.bounds.Union({x, y, x + 1, y + 1});
            }
    return c;
}

// Whole surfaces equal, pixel for pixel.
inline ::testing::AssertionResult sameSurface(const lice::Surface& a, const lice::Surface& b)
{
    // Sizes go first, since the loops below read both surfaces with a's dimensions.
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): "
                                                     << describe(a.pixel(x, y)) << " and " << describe(b.pixel(x, y));
    return ::testing::AssertionSuccess();
}

} // namespace ctl
