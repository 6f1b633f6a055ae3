#pragma once

#include <algorithm>
#include <cstdint>

namespace lice {

// Straight (not premultiplied) 8-bit colour.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

// Pixel rectangle: fills and blits cover [l, r) x [t, b).
struct Rect {
    int l = 0, t = 0, r = 0, b = 0;

    int width() const { return r - l; }
    int height() const { return b - t; }
    bool empty() const { return r <= l || b <= t; }
    bool contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }

    Rect intersect(const Rect& o) const
    {
        Rect c{std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
        return c.empty() ? Rect{} : c;
    }

    // The smallest rectangle holding both; an empty side is ignored.
    Rect unite(const Rect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(l, o.l), std::min(t, o.t), std::max(r, o.r), std::max(b, o.b)};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace lice
