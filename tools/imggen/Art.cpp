/*
 * Builds the shared shapes, text and grain on a Cairo context. The shape helpers set their own
 * source and line width and mostly leave them changed, while text draws in whatever source is
 * current, so a caller sets the colour first. Measuring and drawing use the same font lookup and
 * the same advances, which is why a size picked by fitSize still fits when text draws it. The
 * grain pass works differently: it bypasses Cairo and edits the pixels of the target image, so it
 * affects only what has been painted before it.
 */
#include "Art.h"

#include "Fonts.h"

#include <algorithm>
#include <cmath>

namespace imggen {
namespace {

// Liberation Sans caps stand 0.729 em tall.
constexpr double kCapHeightEm = 0.729;

// Both textWidth and text get their font here, so measured and drawn widths agree. Callers use the
// result without destroying it.
cairo_scaled_font_t* scaled(Font font)
{
    lice::TextStyle style;
    style.sizePx = font.sizePx;
    style.bold = font.bold;
    style.quality = 0; // antialiased
    return lice::scaledFont(style);
}

// The text's UTF-8 characters, one string each.
std::vector<std::string> characters(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        // UTF-8 continuation bytes have 10 as their top two bits. A two-byte character such as C2
        // B7 therefore stays in one string, and n starts at 1 so that the loop moves on even over
        // malformed bytes.
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

double advance(cairo_scaled_font_t* f, const std::string& s)
{
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(f, s.c_str(), &e);
    return e.x_advance;
}

} // namespace

Rgb mix(Rgb a, Rgb b, double t)
{
    // Rounds to the nearest level: 100 to 200 at t = 0.25 gives 125. t is not clamped, so keep it
    // within 0 to 1.
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha); }

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void fillVertical(cairo_t* cr, double top, double bottom, Rgb from, Rgb to, bool preserve)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, top, 0.0, bottom);
    addStop(p, 0.0, from);
    addStop(p, 1.0, to);
    cairo_set_source(cr, p);
    // With preserve the path survives the fill, so the caller can stroke the same outline next.
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void hline(cairo_t* cr, double x0, double x1, int y, Rgb c, double alpha)
{
    // A one-pixel line centred on y + 0.5 fills pixel row y exactly; on a whole number it would
    // smear over two rows.
    cairo_move_to(cr, x0, y + 0.5);
    cairo_line_to(cr, x1, y + 0.5);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, c, alpha);
    cairo_stroke(cr);
}

void vline(cairo_t* cr, int x, double y0, double y1, Rgb c, double alpha)
{
    cairo_move_to(cr, x + 0.5, y0);
    cairo_line_to(cr, x + 0.5, y1);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, c, alpha);
    cairo_stroke(cr);
}

void well(cairo_t* cr, int x, int y, int w, int h)
{
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, tone::kWell);
    cairo_fill(cr);
    // A faint glow from the top edge, as if lit from above.
    cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0.0, hex(0x0E1216), 1.0);
    addStop(p, 0.5, tone::kWell, 1.0);
    addStop(p, 1.0, hex(0x040506), 1.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The dark and light lines stop one pixel short of each other, so the top right and bottom
    // left corner pixels keep the plain well colour.
    hline(cr, x, x + w - 1, y, tone::kBevelDark);
    vline(cr, x, y, y + h - 1, tone::kBevelDark);
    hline(cr, x + 1, x + w, y + h - 1, tone::kBevelLight);
    vline(cr, x + w - 1, y + 1, y + h, tone::kBevelLight);
}

void recessedField(cairo_t* cr, int x, int y, int w, int h)
{
    // Inset by half a pixel so that the one-pixel edge stroked below on the same path lies on
    // pixel centres.
    lice::roundedRectPath(cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0, 2.5);
    fillVertical(cr, y, y + h, hex(0x050608), hex(0x0B0D10), true);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(edge, 0.0, tone::kBevelDark);
    addStop(edge, 0.6, hex(0x1A1E22));
    addStop(edge, 1.0, tone::kBevelLight);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    // Inner shadow under the top edge.
    hline(cr, x + 2, x + w - 2, y + 1, tone::kBlack, 0.6);
}

void grid(cairo_t* cr, int x, int y, int w, int h, double stepX, double stepY, Rgb c, double alpha)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, c, alpha);
    // Lines start one step in and stop short of the far edge: a width of 100 with step 25 gives
    // 25, 50 and 75. A step of zero or less turns the direction off instead of looping forever.
    for (double gx = x + stepX; stepX > 0 && gx < x + w - 0.5; gx += stepX) {
        cairo_move_to(cr, std::floor(gx) + 0.5, y);
        cairo_line_to(cr, std::floor(gx) + 0.5, y + h);
    }
    for (double gy = y + stepY; stepY > 0 && gy < y + h - 0.5; gy += stepY) {
        cairo_move_to(cr, x, std::floor(gy) + 0.5);
        cairo_line_to(cr, x + w, std::floor(gy) + 0.5);
    }
    // One stroke for all the lines, so a translucent colour does not double up where they cross.
    cairo_stroke(cr);
    cairo_restore(cr);
}

double textWidth(const std::string& s, Font font, double tracking)
{
    cairo_scaled_font_t* f = scaled(font);
    if (tracking == 0.0)
        return advance(f, s);
    const std::vector<std::string> chars = characters(s);
    double w = 0.0;
    for (const std::string& c : chars)
        w += advance(f, c);
    // Tracking counts only between characters, so three characters get two gaps. The empty case is
    // split off because size() - 1 would wrap to a huge number.
    return w + tracking * static_cast<double>(chars.empty() ? 0 : chars.size() - 1);
}

void text(cairo_t* cr, const std::string& s, Font font, double x, double baseline, Anchor anchor, double tracking, bool path)
{
    const double w = textWidth(s, font, tracking);
    double at = anchor == Anchor::Left ? x : anchor == Anchor::Centre ? x - w / 2.0 : x - w;
    cairo_set_scaled_font(cr, scaled(font));
    for (const std::string& c : tracking == 0.0 ? std::vector<std::string>{s} : characters(s)) {
        cairo_move_to(cr, at, baseline);
        if (path)
            cairo_text_path(cr, c.c_str());
        else
            cairo_show_text(cr, c.c_str());
        // Uses the same advance plus tracking that textWidth added up, so centred and
        // right-aligned text ends where it should.
        at += advance(scaled(font), c) + tracking;
    }
}

double capHeight(Font font) { return kCapHeightEm * font.sizePx; }

int fitSize(const std::string& s, int width, double extra, int margin, std::initializer_list<int> sizes)
{
    // The list must not be empty, since its last entry is read before anything is measured. Widths
    // are measured in bold.
    int chosen = *std::prev(sizes.end());
    for (const int size : sizes)
        if (textWidth(s, {size, true}) + extra <= width - 2 * margin) {
            chosen = size;
            break;
        }
    return chosen;
}

} // namespace imggen

#include "KxRandom.h"

#include <array>

namespace imggen {

constexpr int kGrainTile = 64;

void grain(cairo_t* cr, int x, int y, int w, int h, int amplitude, unsigned seed)
{
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    double ox = x, oy = y;
    // Only the corner goes through the context's matrix; w and h are taken as device pixels, so
    // the context may be shifted but not scaled.
    cairo_user_to_device(cr, &ox, &oy);
    const int x0 = static_cast<int>(ox), y0 = static_cast<int>(oy);
    const int stride = cairo_image_surface_get_stride(target);
    const int sw = cairo_image_surface_get_width(target), sh = cairo_image_surface_get_height(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    // One tile of grain, repeated: the eye sees no seam at this amplitude, and
    // the repeats keep the pictures small and quick to compress.
    Kraxwerke::KxRandom rng(seed);
    std::array<int, kGrainTile * kGrainTile> tile;
    // An amplitude of 3 takes the draw modulo 7, giving 0 to 6, and shifts it to -3 to 3.
    for (int& d : tile)
        d = rng.next() % (2 * amplitude + 1) - amplitude;
    // Rows and columns are cut to the surface, but the tile is indexed from the area's own corner,
    // so clipping does not shift the pattern.
    for (int row = std::max(0, y0); row < std::min(sh, y0 + h); ++row) {
        auto* word = reinterpret_cast<uint32_t*>(data + static_cast<long>(row) * stride);
        for (int col = std::max(0, x0); col < std::min(sw, x0 + w); ++col) {
            // One offset for all three channels keeps the grain neutral grey.
            const int d = tile[(row - y0) % kGrainTile * kGrainTile + (col - x0) % kGrainTile];
            uint32_t out = word[col] & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= static_cast<uint32_t>(std::clamp(static_cast<int>(word[col] >> shift & 0xFF) + d, 0, 255)) << shift;
            word[col] = out;
        }
    }
    // Pairs with the flush above: Cairo must finish drawing before the pixels are read, and must
    // be told that they changed behind its back.
    cairo_surface_mark_dirty(target);
}

} // namespace imggen
