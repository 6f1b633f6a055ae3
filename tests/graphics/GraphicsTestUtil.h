/*
 * Gives the graphics tests a ready demo editor and the means to compare what it draws. A test
 * changes the editor through DemoFixture, lets it redraw, and sets the live surface against
 * fullRender() or against colours computed from the bitmap with framePixel() and over(). The
 * comparison functions return assertion results that name the first differing pixel, so a failure
 * can be located without saving pictures.
 */
#pragma once

#include "DemoEditor.h"
#include "HeadlessPlatform.h"
#include "IGraphics.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gfx {

// A demo plug-in with its editor drawn once, as a window shows it first.
struct DemoFixture {
    DemoFixture()
    {
        // Drawing once and then emptying the log means that a test sees just the platform calls it
        // causes itself.
        g.RenderAll();
        platform.clearLog();
    }

    // The order of these members matters: the editor is built from the plug-in, and the two
    // references reach into the editor, so each needs the ones above it to exist.
    demo::DemoPlug plug;
    demo::DemoEditor editor = demo::buildDemoEditor(plug);
    IGraphics& g = *editor.graphics;
    HeadlessPlatform& platform = g.GetHeadlessPlatform();

    // The live surface as another full render draws it.
    lice::Surface fullRender()
    {
        // Draws into a surface of its own, so the live one stays as the partial redraws left it
        // and the two can be compared.
        lice::Surface full;
        g.RenderAllTo(full);
        return full;
    }

    void click(int x, int y, const IMouseMod& mod = IMouseMod(true))
    {
        g.OnMouseDown(x, y, mod);
        g.OnMouseUp(x, y, mod);
    }
};

inline std::string describe(lice::Color c)
{
    return '(' + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Every pixel of the area equal in both surfaces.
inline ::testing::AssertionResult sameArea(const lice::Surface& a, const lice::Surface& b, const IRECT& area)
{
    // Right and bottom edges are exclusive, so an empty area counts as equal.
    for (int y = area.T; y < area.B; ++y)
        for (int x = area.L; x < area.R; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(a.pixel(x, y))
                                                     << " and " << describe(b.pixel(x, y));
    return ::testing::AssertionSuccess();
}

// Whole surfaces equal, word for word.
inline ::testing::AssertionResult sameSurface(const lice::Surface& a, const lice::Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << "sizes differ";
    // The rows are read directly as words below, so pending drawing has to be finished on both
    // surfaces first. Whole rows are compared, and single pixels are searched only in a row that
    // differs.
    a.flush();
    b.flush();
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), sizeof(uint32_t) * static_cast<size_t>(a.width())) != 0)
            for (int x = 0; x < a.width(); ++x)
                if (a.row(y)[x] != b.row(y)[x])
                    return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): "
                                                         << describe(a.pixel(x, y)) << " and "
                                                         << describe(b.pixel(x, y));
    return ::testing::AssertionSuccess();
}

// Straight colour `top` over opaque `below`.
inline lice::Color over(lice::Color top, lice::Color below, double weight = 1.0)
{
    // The weight scales the alpha of the top colour. Opaque red at weight 0.35 over blue gives red
    // 255 x 0.35 = 89.25, rounded to 89, and blue 255 x 0.65 = 165.75, rounded to 166.
    const double a = top.a / 255.0 * weight;
    const auto mix = [a](int s, int d) { return static_cast<uint8_t>(std::lround(s * a + d * (1.0 - a))); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// The tolerance applies to each channel alone, alpha included, and not to their sum.
inline bool near(lice::Color a, lice::Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline IRECT whole(const lice::Surface& s)
{
    // Width and height serve as right and bottom because the rectangle starts at the origin and
    // excludes those edges.
    return {0, 0, s.width(), s.height()};
}

// The pixel at (x, y) of a bitmap's frame (counted from 1).
inline lice::Color framePixel(const IBitmap& bitmap, int frame, int x, int y)
{
    // Frames are stacked from top to bottom, so frame 33 of a bitmap with 40-pixel frames starts
    // at row 32 x 40 = 1280.
    return bitmap.mPicture.surface()->pixel(x, (frame - 1) * bitmap.FrameHeight() + y);
}

} // namespace gfx
