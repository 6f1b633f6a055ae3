#pragma once

#include "LiceTypes.h"

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace lice {

// Premultiplied 8-bit channels (Cairo's ARGB32 word) from straight colour and back,
// both rounded to nearest.
uint32_t premultiply(Color c);
Color unpremultiply(uint32_t word);

// One Cairo ARGB32 image surface: premultiplied native-endian words, starting
// fully transparent. A failed allocation leaves an empty (0 x 0) surface.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    bool empty() const { return mSurface == nullptr; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int stride() const { return mStride; }
    Rect bounds() const { return {0, 0, mWidth, mHeight}; }

    // Raw words; flush() before reading them after Cairo drew, markDirty() after
    // writing them, so Cairo never works on stale data.
    uint8_t* data();
    const uint8_t* data() const;
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(data() + static_cast<long>(y) * mStride); }
    const uint32_t* row(int y) const { return reinterpret_cast<const uint32_t*>(data() + static_cast<long>(y) * mStride); }
    void flush() const;
    void markDirty(const Rect& area);

    // Straight alpha; outside the surface reads transparent and writes nothing.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);

    cairo_surface_t* cairo() const { return mSurface; }

private:
    void release();

    cairo_surface_t* mSurface = nullptr;
    int mWidth = 0, mHeight = 0, mStride = 0;
};

} // namespace lice
