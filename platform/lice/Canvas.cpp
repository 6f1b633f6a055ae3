/*
 * Draws shapes, pictures and text on a surface, either through Cairo or by writing pixels
 * directly. Shapes and text go through Cairo between begin and end, blit sets Cairo up itself, and
 * lines without antialiasing go to pixelLine or verticalRun. Both ways share the surface, so each
 * hands over before the other works: pixelsForWriting flushes what Cairo drew, and settlePixels
 * reports the directly written area to it. Both respect the clip and the multiplier.
 */
#include "Canvas.h"

#include "CairoPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace lice {
namespace {

// Cairo holds coordinates in 24.8 fixed point; shapes reaching past this are
// refused rather than wrapped. Lines reaching past it are cut first, which also
// keeps the pixel stepper's products far inside 64 bits.
constexpr double kCairoSpan = 1 << 22;

// NaN is tested first because std::clamp would pass it through; as 0 it makes the drawing call do
// nothing.
float unitWeight(float w) { return std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 1.0f); }

bool finite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool withinCairo(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::abs(v) < kCairoSpan; });
}

// Liang–Barsky: clips the segment to the box; false when nothing is left.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double l, double t, double r, double b)
{
    // t0 and t1 bound the kept part as fractions of the segment. For x from 0 to 100 against a box
    // from 10 to 50, the left edge raises t0 to 0.1 and the right edge lowers t1 to 0.5, leaving x
    // 10 to 50.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - l, r - x1, y1 - t, b - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, u);
        else
            t1 = std::min(t1, u);
        if (t0 > t1)
            return false;
    }
    // The new start waits in ax and ay, because the end is still computed from the old x1 and y1.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

// Treats the four bytes alike, so channel order does not matter. With s 64, d 200 and inverse 191,
// the destination keeps (200 * 191 + 127) / 255 = 150 and the sum is 214; the cap at 255 stops a
// channel from carrying into the next.
uint32_t blendOver(uint32_t dst, uint32_t src, uint32_t inverse)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
    }
    return out;
}

// What the pixel writers put over each pixel: the premultiplied source and
// the share of the destination that remains.
struct PixelSource {
    uint32_t src;
    uint32_t inverse;
};

// Nothing when the opacity rounds to 0.
std::optional<PixelSource> pixelSource(Color color, double alpha)
{
    // An alpha of 0.251 becomes 64 and leaves 191 for the destination; below half of 1/255 the
    // result is 0 and the caller writes nothing.
    const auto a8 = static_cast<uint32_t>(std::lround(alpha * 255.0));
    if (a8 == 0)
        return std::nullopt;
    return PixelSource{premultiply({color.r, color.g, color.b, static_cast<uint8_t>(a8)}), 255 - a8};
}

void put(uint32_t& word, const PixelSource& source)
{
    word = source.inverse == 0 ? source.src : blendOver(word, source.src, source.inverse);
}

// Through pixel centres: (l, t) to (r, b) with both ends inclusive.
void pixelPath(cairo_t* cr, const Rect& r, float radius)
{
    // A one-pixel pen running through pixel centres covers whole pixels, so l 0 and r 9 light
    // columns 0 to 9.
    roundedRectPath(cr, r.l + 0.5, r.t + 0.5, r.width(), r.height(), radius);
}

} // namespace

Canvas::Canvas(Surface& surface) : mSurface(surface)
{
    if (!surface.empty())
        mCr = cairo_create(surface.cairo());
    // The surface's bounds stay at the bottom of the stack, so back() has an entry even after
    // unmatched pops.
    mClips.push_back(surface.bounds());
}

Canvas::~Canvas()
{
    settlePixels();
    if (mCr)
        cairo_destroy(mCr);
}

uint8_t* Canvas::pixelsForWriting()
{
    // Cairo may hold drawing back, so it is flushed before the pixels are touched; the flag saves
    // the flush on further direct writes in a row.
    if (mCairoDrew) {
        mSurface.flush();
        mCairoDrew = false;
    }
    return mSurface.data();
}

void Canvas::settlePixels()
{
    if (mWritten.empty())
        return;
    // Cairo must be told of pixels changed behind its back before it draws on the surface again,
    // or it may work from stale contents.
    mSurface.markDirty(mWritten);
    mWritten = {};
}

void Canvas::pushClip(const Rect& clip) { mClips.push_back(mClips.back().intersect(clip)); }

void Canvas::popClip()
{
    if (mClips.size() > 1)
        mClips.pop_back();
}

void Canvas::setMultiplier(float multiplier) { mMultiplier = unitWeight(multiplier); }

double Canvas::opacity(uint8_t alpha, float weight) const
{
    return alpha / 255.0 * unitWeight(weight) * mMultiplier;
}

// Sets Cairo up for one shape. True means the caller must draw and then call end; false means no
// state was saved, so end must not be called.
bool Canvas::begin(Color color, float weight, bool antialias)
{
    const Rect c = clip();
    const double a = opacity(color.a, weight);
    if (!mCr || c.empty() || a <= 0.0)
        return false;
    settlePixels();
    mCairoDrew = true;
    cairo_save(mCr);
    cairo_rectangle(mCr, c.l, c.t, c.width(), c.height());
    // cairo_clip also clears the path, so the caller starts with an empty one.
    cairo_clip(mCr);
    cairo_set_antialias(mCr, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(mCr, 1.0);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgba(mCr, color.r / 255.0, color.g / 255.0, color.b / 255.0, a);
    return true;
}

void Canvas::end() { cairo_restore(mCr); }

void Canvas::blit(const Surface& source, const Rect& from, int x, int y, float weight)
{
    const Rect src = from.intersect(source.bounds());
    const double a = opacity(255, weight);
    if (!mCr || source.empty() || src.empty() || a <= 0.0)
        return;
    // Cutting the source area moves the target by the same amount: with from.l at -3 and x at 10,
    // the first real column lands on 13.
    const Rect dst = Rect{x + (src.l - from.l), y + (src.t - from.t), 0, 0};
    const Rect area = Rect{dst.l, dst.t, dst.l + src.width(), dst.t + src.height()}.intersect(clip());
    if (area.empty())
        return;
    settlePixels();
    mCairoDrew = true;
    cairo_save(mCr);
    cairo_rectangle(mCr, area.l, area.t, area.width(), area.height());
    cairo_clip(mCr);
    cairo_set_source_surface(mCr, source.cairo(), dst.l - src.l, dst.t - src.t);
    cairo_pattern_set_filter(cairo_get_source(mCr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(mCr, a);
    cairo_restore(mCr);
}

void Canvas::fillRect(const Rect& area, Color color, float weight)
{
    const Rect a = area.intersect(clip());
    if (a.empty() || !begin(color, weight, false))
        return;
    cairo_rectangle(mCr, a.l, a.t, a.width(), a.height());
    cairo_fill(mCr);
    end();
}

void Canvas::line(float x1, float y1, float x2, float y2, Color color, float weight, bool antialias)
{
    const Rect c = clip();
    const double alpha = opacity(color.a, weight);
    // Non-finite ends are refused before the conversion to integers, which would be undefined for
    // them.
    if (!finite({x1, y1, x2, y2}) || c.empty() || alpha <= 0.0 || !mCr)
        return;
    double ax = x1, ay = y1, bx = x2, by = y2;
    // Far ends are cut at a margin around the clip first, so they cost nothing.
    const bool far = !withinCairo({x1, y1, x2, y2});
    // After the half-pixel shift below, the uneven margins put each cut end 1.5 pixels outside the
    // clip, so its cap stays out of sight.
    if ((antialias || far) && !clipSegment(ax, ay, bx, by, c.l - 2.0, c.t - 2.0, c.r + 1.0, c.b + 1.0))
        return;
    if (antialias) {
        if (!begin(color, weight, true))
            return;
        cairo_move_to(mCr, ax + 0.5, ay + 0.5);
        cairo_line_to(mCr, bx + 0.5, by + 0.5);
        cairo_stroke(mCr);
        end();
        return;
    }
    auto pixel = [](double v) { return static_cast<int64_t>(std::floor(v + 0.5)); };
    pixelLine(pixel(ax), pixel(ay), pixel(bx), pixel(by), color, alpha);
}

// Pixel i of n along the major axis sits at minor offset
// floor((2 i dMinor + dMajor) / (2 dMajor)), so any stretch of the line can be
// stepped on its own: clipping cuts the step range, never the slope.
void Canvas::pixelLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Color color, double alpha)
{
    if (x0 == x1) {
        verticalRun(x0, std::min(y0, y1), std::max(y0, y1), color, alpha);
        return;
    }
    const Rect c = clip();
    // m is the coordinate that moves by one every step and n the other; sm and sn carry their
    // directions, so the step counts stay non-negative.
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const int64_t dMaj = std::abs(xMajor ? x1 - x0 : y1 - y0), dMin = std::abs(xMajor ? y1 - y0 : x1 - x0);
    const int64_t sm = (xMajor ? x1 - x0 : y1 - y0) < 0 ? -1 : 1, sn = (xMajor ? y1 - y0 : x1 - x0) < 0 ? -1 : 1;
    const int64_t mLo = xMajor ? c.l : c.t, mHi = (xMajor ? c.r : c.b) - 1;
    const int64_t nLo = xMajor ? c.t : c.l, nHi = (xMajor ? c.b : c.r) - 1;

    // From (0, 0) to (5, 2), dMaj is 5 and dMin is 2, so steps 0 to 5 give (4i + 5) / 10 = 0, 0,
    // 1, 1, 2, 2.
    auto minorStep = [&](int64_t i) { return dMaj == 0 ? 0 : (2 * i * dMin + dMaj) / (2 * dMaj); };
    // Steps whose major coordinate is inside.
    int64_t iLo = std::max<int64_t>(0, sm > 0 ? mLo - m0 : m0 - mHi);
    int64_t iHi = std::min<int64_t>(dMaj, sm > 0 ? mHi - m0 : m0 - mLo);
    // Of those, the steps whose minor coordinate is inside: the minor step
    // never decreases along the line, so both ends are found by bisection.
    const int64_t qLo = sn > 0 ? nLo - n0 : n0 - nHi, qHi = sn > 0 ? nHi - n0 : n0 - nLo;
    // The minor step grows by at most one per major step, so a line passing these tests has at
    // least one pixel inside.
    if (iLo > iHi || minorStep(iHi) < qLo || minorStep(iLo) > qHi)
        return;
    // Finds the first step whose minor offset reaches qLo; the search after it finds the last one
    // not past qHi.
    for (int64_t hi = iHi; iLo < hi;) {
        const int64_t mid = iLo + (hi - iLo) / 2;
        if (minorStep(mid) >= qLo)
            hi = mid;
        else
            iLo = mid + 1;
    }
    for (int64_t lo = iLo; lo < iHi;) {
        // Rounded up: with lo and iHi one apart, a mid equal to lo would keep the loop from
        // ending.
        const int64_t mid = lo + (iHi - lo + 1) / 2;
        if (minorStep(mid) <= qHi)
            lo = mid;
        else
            iHi = mid - 1;
    }

    const std::optional<PixelSource> source = pixelSource(color, alpha);
    if (!source)
        return;
    uint8_t* const pixels = pixelsForWriting();
    const long stride = mSurface.stride();
    // Running remainder of the minor-step division, so the loop only adds.
    const int64_t twoMaj = 2 * std::max<int64_t>(dMaj, 1);
    // Same numerator as minorStep(iLo), so the loop starts on the pixel the whole line would have
    // lit there.
    const int64_t start = 2 * iLo * dMin + dMaj;
    int64_t q = start / twoMaj, rem = start % twoMaj;
    for (int64_t i = iLo; i <= iHi; ++i) {
        const int64_t m = m0 + sm * i, n = n0 + sn * q;
        const int x = static_cast<int>(xMajor ? m : n), y = static_cast<int>(xMajor ? n : m);
        uint32_t& word = reinterpret_cast<uint32_t*>(pixels + y * stride)[x];
        put(word, *source);
        rem += 2 * dMin;
        // One subtraction is enough, because 2 * dMin never exceeds twoMaj.
        if (rem >= twoMaj) {
            rem -= twoMaj;
            ++q;
        }
    }
    // The first and last pixels span the touched area.
    const int64_t mA = m0 + sm * iLo, mB = m0 + sm * iHi, nA = n0 + sn * minorStep(iLo), nB = n0 + sn * minorStep(iHi);
    const int64_t xA = xMajor ? mA : nA, xB = xMajor ? mB : nB, yA = xMajor ? nA : mA, yB = xMajor ? nB : mB;
    wrotePixels({static_cast<int>(std::min(xA, xB)), static_cast<int>(std::min(yA, yB)),
                 static_cast<int>(std::max(xA, xB)) + 1, static_cast<int>(std::max(yA, yB)) + 1});
}

// The pixels the stepper would light for one column, without its stepping:
// the scope's bars and the editor's vertical rules are all of this kind.
void Canvas::verticalRun(int64_t x, int64_t yTop, int64_t yBottom, Color color, double alpha)
{
    const Rect c = clip();
    yTop = std::max<int64_t>(yTop, c.t);
    yBottom = std::min<int64_t>(yBottom, c.b - 1);
    // Past this test the whole run lies inside the clip, so the loops below need no bounds checks.
    if (x < c.l || x >= c.r || yTop > yBottom)
        return;
    const std::optional<PixelSource> source = pixelSource(color, alpha);
    if (!source)
        return;
    const long stride = mSurface.stride();
    uint8_t* row = pixelsForWriting() + yTop * stride + x * static_cast<long>(sizeof(uint32_t));
    const int64_t rows = yBottom - yTop + 1;
    if (source->inverse == 0) {
        for (int64_t i = 0; i < rows; ++i, row += stride)
            *reinterpret_cast<uint32_t*>(row) = source->src;
    } else {
        for (int64_t i = 0; i < rows; ++i, row += stride)
            put(*reinterpret_cast<uint32_t*>(row), *source);
    }
    wrotePixels({static_cast<int>(x), static_cast<int>(yTop), static_cast<int>(x) + 1, static_cast<int>(yBottom) + 1});
}

void Canvas::rect(const Rect& area, Color color, float weight) { roundRect(area, 0.0f, color, weight, false); }

void Canvas::roundRect(const Rect& area, float radius, Color color, float weight, bool antialias)
{
    // The edges are inclusive, so r equal to l is accepted.
    if (area.r < area.l || area.b < area.t || !finite({radius}) || !begin(color, weight, antialias))
        return;
    pixelPath(mCr, area, radius);
    cairo_stroke(mCr);
    end();
}

void Canvas::fillRoundRect(const Rect& area, float radius, Color color, float weight, bool antialias)
{
    if (area.empty() || !finite({radius}) || !begin(color, weight, antialias))
        return;
    // The fill covers whole pixels: the path runs along pixel edges.
    cairo_translate(mCr, -0.5, -0.5);
    // The shift above cancels pixelPath's half pixel; end undoes it with the rest of the state.
    pixelPath(mCr, area, radius);
    cairo_fill(mCr);
    end();
}

void Canvas::arc(float cx, float cy, float radius, float fromRadians, float toRadians, Color color, float weight,
                 bool antialias)
{
    const std::initializer_list<float> values = {cx, cy, radius, fromRadians, toRadians};
    if (!finite(values) || !withinCairo(values) || radius < 0.0f || !begin(color, weight, antialias))
        return;
    cairo_new_sub_path(mCr);
    // y grows downwards, so angles run clockwise on screen from the right; Cairo raises an end
    // angle below the start by full turns.
    cairo_arc(mCr, cx + 0.5, cy + 0.5, radius, fromRadians, toRadians);
    cairo_stroke(mCr);
    end();
}

void Canvas::fillCircle(float cx, float cy, float radius, Color color, float weight, bool antialias)
{
    const std::initializer_list<float> values = {cx, cy, radius};
    if (!finite(values) || !withinCairo(values) || radius <= 0.0f || !begin(color, weight, antialias))
        return;
    cairo_arc(mCr, cx + 0.5, cy + 0.5, radius, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(mCr);
    end();
}

bool Canvas::beginPolygon(std::span<const Point> points, size_t least, Color color, float weight, bool antialias)
{
    const bool usable = points.size() >= least && std::all_of(points.begin(), points.end(), [](const Point& p) {
        return finite({p.x, p.y}) && withinCairo({p.x, p.y});
    });
    if (!usable || !begin(color, weight, antialias))
        return false;
    // The path is empty after begin, so the first cairo_line_to acts as a move.
    for (const Point& p : points)
        cairo_line_to(mCr, p.x + 0.5, p.y + 0.5);
    cairo_close_path(mCr);
    return true;
}

void Canvas::polygon(std::span<const Point> points, Color color, float weight, bool antialias)
{
    // Two points already make a line to stroke, while fillPolygon asks for three to enclose an
    // area.
    if (!beginPolygon(points, 2, color, weight, antialias))
        return;
    cairo_stroke(mCr);
    end();
}

void Canvas::fillPolygon(std::span<const Point> points, Color color, float weight, bool antialias)
{
    if (!beginPolygon(points, 3, color, weight, antialias))
        return;
    cairo_fill(mCr);
    end();
}

Rect Canvas::drawText(const TextStyle& style, std::string_view text, const Rect& box, float weight)
{
    // Laid out before begin, so the bounds are returned even when nothing is drawn, as with a
    // weight of 0.
    const std::vector<TextLine> lines = layoutText(style, text, box);
    if (begin(style.color, weight, style.quality != kQualityNonAntialiased)) {
        cairo_set_scaled_font(mCr, scaledFont(style));
        for (const TextLine& line : lines) {
            cairo_move_to(mCr, line.x, line.baseline);
            cairo_show_text(mCr, line.text.c_str());
        }
        end();
    }
    return textBounds(style, lines);
}

} // namespace lice
