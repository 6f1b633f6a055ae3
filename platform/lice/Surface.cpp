/*
 * Owns one Cairo image surface and gives bounds-checked, straight-colour access to its
 * premultiplied words. Pixel writes here keep one order: flush Cairo's pending drawing, change the
 * words, mark the changed area dirty. An empty surface has a null pointer and zero sizes, which
 * the null and bounds checks turn into no-ops.
 */
#include "Surface.h"

#include <cairo.h>

#include <cstring>
#include <utility>

namespace lice {

// Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. At alpha 255 a
// channel is unchanged.
uint32_t premultiply(Color c)
{
    auto mul = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
    return (static_cast<uint32_t>(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

Color unpremultiply(uint32_t word)
{
    const uint32_t a = word >> 24;
    if (a == 0)
        return {0, 0, 0, 0};
    // The clamp covers words whose channel exceeds their alpha. The round trip is not exact: 200
    // at alpha 128 is stored as 100, which gives (25500 + 64) / 128 = 199.
    auto div = [&](uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
    return {div((word >> 16) & 0xFF), div((word >> 8) & 0xFF), div(word & 0xFF), static_cast<uint8_t>(a)};
}

Surface::Surface(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo returns an error object, not null, on failure, and it still has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    mSurface = s;
    mWidth = width;
    mHeight = height;
    mStride = cairo_image_surface_get_stride(s);
}

Surface::~Surface() { release(); }

void Surface::release()
{
    if (mSurface)
        cairo_surface_destroy(mSurface);
    mSurface = nullptr;
    mWidth = mHeight = mStride = 0;
}

Surface::Surface(const Surface& other) : Surface(other.mWidth, other.mHeight)
{
    // Equal width and format give equal strides, so one memcpy covers all rows. If the allocation
    // failed, the copy stays empty.
    if (mSurface && other.mSurface) {
        other.flush();
        std::memcpy(data(), other.data(), static_cast<size_t>(mStride) * static_cast<size_t>(mHeight));
        cairo_surface_mark_dirty(mSurface);
    }
}

Surface& Surface::operator=(const Surface& other)
{
    if (this != &other) {
        // Copied before the old surface is released; if that allocation fails, this surface ends
        // up empty.
        Surface copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Surface::Surface(Surface&& other) noexcept
    : mSurface(std::exchange(other.mSurface, nullptr)), mWidth(std::exchange(other.mWidth, 0)),
      mHeight(std::exchange(other.mHeight, 0)), mStride(std::exchange(other.mStride, 0))
{
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    // Without this test a self-move would destroy the surface and then take back null.
    if (this != &other) {
        release();
        mSurface = std::exchange(other.mSurface, nullptr);
        mWidth = std::exchange(other.mWidth, 0);
        mHeight = std::exchange(other.mHeight, 0);
        mStride = std::exchange(other.mStride, 0);
    }
    return *this;
}

uint8_t* Surface::data() { return mSurface ? cairo_image_surface_get_data(mSurface) : nullptr; }
const uint8_t* Surface::data() const { return mSurface ? cairo_image_surface_get_data(mSurface) : nullptr; }

void Surface::flush() const
{
    if (mSurface)
        cairo_surface_flush(mSurface);
}

void Surface::markDirty(const Rect& area)
{
    const Rect a = area.intersect(bounds());
    if (mSurface && !a.empty())
        cairo_surface_mark_dirty_rectangle(mSurface, a.l, a.t, a.width(), a.height());
}

Color Surface::pixel(int x, int y) const
{
    if (!bounds().contains(x, y))
        return {0, 0, 0, 0};
    flush();
    return unpremultiply(row(y)[x]);
}

void Surface::setPixel(int x, int y, Color c)
{
    if (!bounds().contains(x, y))
        return;
    flush();
    row(y)[x] = premultiply(c);
    markDirty({x, y, x + 1, y + 1});
}

void Surface::fill(Color c)
{
    if (!mSurface)
        return;
    flush();
    const uint32_t word = premultiply(c);
    for (int y = 0; y < mHeight; ++y)
        std::fill_n(row(y), mWidth, word);
    cairo_surface_mark_dirty(mSurface);
}

} // namespace lice
