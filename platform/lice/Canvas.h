#pragma once

#include "Surface.h"
#include "Text.h"

#include <span>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace lice {

// A point names a pixel: (x, y) is that pixel's centre.
struct Point {
    float x = 0.0f, y = 0.0f;
};

// Draws on a surface. Every primitive blends source-over with the opacity
// (colour or pixel alpha / 255) x weight x multiplier, weights limited to 0..1
// (NaN counts as 0), and touches nothing outside the surface and the current
// clip rectangle. Non-finite coordinates draw nothing.
class Canvas {
public:
    explicit Canvas(Surface& surface);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The surface with every pixel written so far marked for Cairo.
    Surface& surface()
    {
        settlePixels();
        return mSurface;
    }

    // Clips nest: each one is intersected with the one before.
    void pushClip(const Rect& clip);
    void popClip();
    Rect clip() const { return mClips.back(); }

    // Applies to everything drawn after it (greyed controls).
    void setMultiplier(float multiplier);
    float multiplier() const { return mMultiplier; }

    // The rectangle `from` of `source` with its top left at (x, y).
    void blit(const Surface& source, const Rect& from, int x, int y, float weight = 1.0f);
    void fillRect(const Rect& area, Color color, float weight = 1.0f);

    // Non-antialiased lines round both ends to pixels and light a Bresenham line
    // with both ends; antialiased ones are 1-pixel strokes between the centres.
    void line(float x1, float y1, float x2, float y2, Color color, float weight = 1.0f, bool antialias = false);

    // Outlines run through pixel centres, with r and b inclusive.
    void rect(const Rect& area, Color color, float weight = 1.0f);
    void roundRect(const Rect& area, float radius, Color color, float weight = 1.0f, bool antialias = false);
    void fillRoundRect(const Rect& area, float radius, Color color, float weight = 1.0f, bool antialias = false);

    // Radians from +x, growing clockwise on screen.
    void arc(float cx, float cy, float radius, float fromRadians, float toRadians, Color color, float weight = 1.0f,
             bool antialias = false);
    void fillCircle(float cx, float cy, float radius, Color color, float weight = 1.0f, bool antialias = false);

    // Non-antialiased fills cover the pixels whose centres lie inside.
    void polygon(std::span<const Point> points, Color color, float weight = 1.0f, bool antialias = false);
    void fillPolygon(std::span<const Point> points, Color color, float weight = 1.0f, bool antialias = false);

    // Returns the painted bounds (see measureText); clipped only by the canvas.
    Rect drawText(const TextStyle& style, std::string_view text, const Rect& box, float weight = 1.0f);
    Rect measureText(const TextStyle& style, std::string_view text, const Rect& box) const
    {
        return lice::measureText(style, text, box);
    }

private:
    double opacity(uint8_t alpha, float weight) const;
    // Saves the Cairo state and sets clip, antialiasing and source colour;
    // false (and nothing to restore) when nothing would be drawn.
    bool begin(Color color, float weight, bool antialias);
    void end();
    // begin() with the closed outline of at least `least` usable points as the path.
    bool beginPolygon(std::span<const Point> points, size_t least, Color color, float weight, bool antialias);
    // Direct pixel writes: Cairo's pending drawing is flushed before the
    // first of them, and what they wrote is marked dirty once, before Cairo
    // draws again or the canvas ends, not after every line.
    uint8_t* pixelsForWriting();
    void wrotePixels(const Rect& area) { mWritten = mWritten.unite(area); }
    void settlePixels();
    void pixelLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Color color, double alpha);
    // Rows yTop to yBottom (inclusive) of column x.
    void verticalRun(int64_t x, int64_t yTop, int64_t yBottom, Color color, double alpha);

    Surface& mSurface;
    cairo_t* mCr = nullptr;
    std::vector<Rect> mClips;
    float mMultiplier = 1.0f;
    // Whether Cairo may have drawn since the last flush.
    bool mCairoDrew = true;
    // Written directly and not yet marked dirty.
    Rect mWritten;
};

} // namespace lice
