// The window background, the control panel, the wordmarks, the logo, the
// about tab's icons and the badges.

#include "Art.h"
#include "Catalogue.h"
#include "PanelLayout.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace imggen {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr int kBandRows = 17;     // the top band; the cyan line lies on this row
constexpr int kTabBarTop = 789;   // the lighter bar behind the tabs
constexpr double kBoxRadius = 6.0;
constexpr unsigned kBackgroundSeed = 1260;
constexpr unsigned kPanelSeed = 1200;
constexpr int kGrainLevels = 2;

struct P {
    double x, y;
};

// A closed or open path through the points with every corner rounded.
void roundedPath(cairo_t* cr, const std::vector<P>& pts, double radius, bool closed)
{
    // Each corner is cut back along both of its edges and bridged by a curve; the straight edges
    // arise from the line to the next corner's cut. Any earlier path on the context is discarded,
    // and the new one is left for the caller to fill or stroke.
    const size_t n = pts.size();
    auto toward = [](P a, P b, double d) {
        // The cut is capped at half the edge, so the curves at its two ends cannot overlap: a
        // radius of 6 on an edge of 8 becomes 4. Coinciding points give t = 0 instead of a
        // division by zero.
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double t = len > 0.0 ? std::min(d, len / 2.0) / len : 0.0;
        return P{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    cairo_new_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const P v = pts[i];
        // The two ends of an open path have only one neighbour, so they stay sharp.
        const bool corner = closed || (i > 0 && i + 1 < n);
        if (!corner) {
            i == 0 ? cairo_move_to(cr, v.x, v.y) : cairo_line_to(cr, v.x, v.y);
            continue;
        }
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: for i =
        // 0 and n = 4 the previous point is 3.
        const P a = toward(v, pts[(i + n - 1) % n], radius), b = toward(v, pts[(i + 1) % n], radius);
        i == 0 ? cairo_move_to(cr, a.x, a.y) : cairo_line_to(cr, a.x, a.y);
        // A quadratic curve with the corner as its control point, written as the cubic that Cairo
        // takes: each cubic control point lies two thirds of the way from a curve end to the
        // corner. It is close to a circular arc but not equal to one.
        cairo_curve_to(cr, (a.x + 2 * v.x) / 3, (a.y + 2 * v.y) / 3, (b.x + 2 * v.x) / 3, (b.y + 2 * v.y) / 3, b.x, b.y);
    }
    if (closed)
        cairo_close_path(cr);
}

// Outline points through pixel centres of an inclusive rectangle.
std::vector<P> corners(const lice::Rect& r)
{
    // Listed around the rectangle from the top left. With the half-pixel shift, a 1-pixel stroke
    // covers exactly the rectangle's outer columns and rows, for example 72 and 684.
    return {{r.l + 0.5, r.t + 0.5}, {r.r + 0.5, r.t + 0.5}, {r.r + 0.5, r.b + 0.5}, {r.l + 0.5, r.b + 0.5}};
}

void boxFill(cairo_t* cr, double top, double bottom)
{
    // Fills the current path and, through the last argument, keeps it, so that boxStroke can
    // outline the same shape.
    fillVertical(cr, top, bottom, mix(tone::kBox, tone::kWhite, 0.012), mix(tone::kBox, tone::kBlack, 0.08), true);
}

void boxStroke(cairo_t* cr)
{
    // Strokes whatever path is current and consumes it, so the next shape starts from an empty
    // path.
    setColor(cr, tone::kBoxBorder);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void sectionBoxes(cairo_t* cr, Rgb titleColour)
{
    const Font title{9, true};
    // Coordinates here are the window's, so the caller must have shifted the context. The dividers
    // come last because they cross the fields, whose fills would otherwise cover them.
    for (const SectionBox& box : kSectionBoxes) {
        roundedPath(cr, corners(box.rect), kBoxRadius, true);
        boxFill(cr, box.rect.t, box.rect.b);
        boxStroke(cr);
        setColor(cr, titleColour);
        // The table gives the top of the capitals but text is placed by its baseline, hence the
        // added capital height, rounded to keep the baseline on a whole pixel.
        text(cr, box.title, title, box.titleX, box.titleY + std::round(capHeight(title)), Anchor::Left, 0.8);
    }
    for (const Field& field : kFields) {
        // The outline with a nook never reads the nook's top, and it needs the nook's right edge
        // to equal the main part's (both 1196 in the table), or the right side would slant.
        const lice::Rect m = field.main, k = field.nook;
        std::vector<P> outline = corners(m);
        if (!k.empty()) // the nook hangs below the field's right end
            outline = {{m.l + 0.5, m.t + 0.5}, {m.r + 0.5, m.t + 0.5}, {k.r + 0.5, k.b + 0.5},
                       {k.l + 0.5, k.b + 0.5}, {k.l + 0.5, m.b + 0.5}, {m.l + 0.5, m.b + 0.5}};
        roundedPath(cr, outline, kBoxRadius, true);
        // One gradient runs down to the nook's bottom, so no step shows where the two parts meet.
        boxFill(cr, m.t, k.empty() ? m.b : k.b);
        // With a top edge, the path kept by the fill is stroked as it is. Without one, an open
        // path of left, bottom and right sides replaces it; its ends at m.t - 0.5 are 630.5 for
        // the table's field, the row of the bottom edges of the boxes above.
        if (field.topEdge) {
            boxStroke(cr);
            continue;
        }
        cairo_new_path(cr);
        roundedPath(cr, {{m.l + 0.5, m.t - 0.5}, {m.l + 0.5, m.b + 0.5}, {m.r + 0.5, m.b + 0.5}, {m.r + 0.5, m.t - 0.5}},
                    kBoxRadius, false);
        boxStroke(cr);
    }
    for (const Divider& d : kDividers) {
        cairo_move_to(cr, d.x0 + 0.5, d.y0 + 0.5);
        cairo_line_to(cr, d.x1 + 0.5, d.y1 + 0.5);
        boxStroke(cr);
    }
}

void glowStroke(cairo_t* cr, Rgb c, double width)
{
    // Widest and faintest first, so the opaque core ends up on top: a width of 2 gives strokes of
    // 8, 4.4 and 2. Each pass keeps the path for the next, which is why it has to be cleared after
    // the loop.
    for (const auto& [w, a] : {std::pair{width * 4.0, 0.10}, std::pair{width * 2.2, 0.22}, std::pair{width, 1.0}}) {
        setColor(cr, c, a);
        cairo_set_line_width(cr, w);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

} // namespace

void paintBackground(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb cyan = f.picture.look.accent;
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    fillVertical(cr, 0, f.height, tone::kBackgroundTop, tone::kBackgroundBottom);
    cairo_rectangle(cr, 0, 0, f.width, kBandRows);
    fillVertical(cr, 0, kBandRows, hex(0x111418), hex(0x08090B));
    // The grain follows both gradients but precedes the cyan line, the captions and the tab bar,
    // which are painted over it.
    grain(cr, 0, 0, f.width, f.height, kGrainLevels, kBackgroundSeed);
    hline(cr, 0, f.width, kBandRows, cyan);
    // The glow fades out over the four rows below the line, 18 to 21; the gradient's end points
    // have to match this rectangle.
    cairo_rectangle(cr, 0, kBandRows + 1, f.width, 4);
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, kBandRows + 1, 0, kBandRows + 5);
    addStop(glow, 0.0, cyan, 0.25);
    addStop(glow, 1.0, cyan, 0.0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    const Font small{10, true};
    // Centres the capitals in the band: if they were 7 pixels high, the baseline would be (17 + 7)
    // / 2 = 12, with 5 rows free above and below.
    const double baseline = std::round((kBandRows + capHeight(small)) / 2.0);
    setColor(cr, cyan);
    text(cr, "ZORBVEXOR", small, 12, baseline, Anchor::Left, 2.0);
    setColor(cr, hex(0x8A9098));
    text(cr, "KRAXWERKE", small, f.width - 12, baseline, Anchor::Right, 2.0);

    cairo_rectangle(cr, 0, kTabBarTop, f.width, f.height - kTabBarTop);
    fillVertical(cr, kTabBarTop, f.height, hex(0x1E2227), hex(0x15181C));
    hline(cr, 0, f.width, kTabBarTop, tone::kBevelLight);
    hline(cr, 0, f.width, kTabBarTop + 1, tone::kWhite, 0.03);
}

void paintControls(const Frame& f)
{
    cairo_t* cr = f.cr;
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    setColor(cr, tone::kPanel);
    cairo_fill(cr);
    grain(cr, 0, 0, f.width, f.height, kGrainLevels, kPanelSeed);
    cairo_save(cr);
    // Turns window coordinates into the picture's own: a box corner at (72, 52) lands on (42, 34).
    cairo_translate(cr, -kPanelX, -kPanelY);
    sectionBoxes(cr, f.picture.look.accent);
    cairo_restore(cr);
}

void paintWordmark(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Font big{28, true}, small{10, true};
    const double cx = f.width / 2.0;
    // The last argument leaves the letters as a path instead of painting them, so they can take a
    // gradient and then a thin dark outline. The gradient ends at row 27, the baseline.
    text(cr, "ZORBVEXOR", big, cx, 27, Anchor::Centre, 3.0, true);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 7, 0, 27);
    addStop(p, 0.0, mix(f.picture.look.accent, tone::kWhite, 0.5));
    addStop(p, 1.0, mix(f.picture.look.accent, tone::kBlack, 0.35));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, tone::kBlack, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    setColor(cr, hex(0x8A9098));
    text(cr, "BASS · KICK · DESIGN TOOL", small, cx, 43, Anchor::Centre, 2.2);
}

void paintLogo(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb cyan = f.picture.look.accent;
    // An angular mask, symmetric about the line between the two eye holes.
    constexpr double kAxis = 739.0;
    // The right half from top to bottom, in fixed pixel coordinates that do not scale with the
    // frame. The first and last points lie on the axis, x = 739 / 2 = 369.5.
    const std::vector<P> half = {{369.5, 38}, {560, 70}, {652, 150}, {640, 232}, {560, 302}, {440, 342}, {369.5, 374}};
    std::vector<P> mask = half;
    // Walks back up the half and mirrors each point, so {440, 342} becomes {299, 342}. The two
    // points on the axis are skipped, as their mirror images would repeat them; 7 points thus make
    // an outline of 12.
    for (auto it = half.rbegin() + 1; it != half.rend() - 1; ++it)
        mask.push_back({kAxis - it->x, it->y});
    // Without a current point Cairo treats the first line as a move, so clearing the path first is
    // what starts the polygon at its first point.
    auto polygon = [cr](const std::vector<P>& pts) {
        cairo_new_path(cr);
        for (const P& p : pts)
            cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
    };
    polygon(mask);
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, 38, 0, 374);
    addStop(metal, 0.0, hex(0x2E343C));
    addStop(metal, 0.45, hex(0x1A1E23));
    addStop(metal, 1.0, hex(0x0C0E11));
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);

    // Facets: lighter plates over the brow and the cheeks, and a centre ridge.
    const std::vector<std::vector<P>> plates = {
        {{369.5, 38}, {560, 70}, {520, 128}, {369.5, 138}},
        {{560, 70}, {652, 150}, {560, 148}, {520, 128}},
        {{560, 302}, {440, 342}, {369.5, 374}, {369.5, 250}, {500, 236}},
    };
    for (const auto& plate : plates)
        for (const bool mirrored : {false, true}) {
            // A copy, because mirroring changes the points in place and the plate itself is
            // constant.
            std::vector<P> pts = plate;
            if (mirrored)
                for (P& p : pts)
                    p.x = kAxis - p.x;
            polygon(pts);
            setColor(cr, tone::kWhite, 0.045);
            cairo_fill_preserve(cr);
            setColor(cr, cyan, 0.16);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
    // The plates have replaced the path, so the mask is built again; its glow goes over their
    // edges.
    polygon(mask);
    glowStroke(cr, cyan, 2.0);

    // The eye holes, cut clean through, each ringed in cyan.
    const std::vector<std::vector<P>> eyes = {{{242, 159}, {242, 203}, {330, 203}}, {{409, 203}, {497, 203}, {497, 159}}};
    for (const auto& eye : eyes) {
        polygon(eye);
        glowStroke(cr, cyan, 1.6);
        // Shrunk by about a pixel toward the triangle's middle.
        const P mid{(eye[0].x + eye[1].x + eye[2].x) / 3.0, (eye[0].y + eye[1].y + eye[2].y) / 3.0};
        std::vector<P> hole;
        for (const P& p : eye) {
            // Each corner moves 2 pixels along its line to the middle, so the sides move in by
            // less than that and part of the ring survives around the hole.
            const double len = std::hypot(p.x - mid.x, p.y - mid.y);
            hole.push_back({p.x + (mid.x - p.x) * 2.0 / len, p.y + (mid.y - p.y) * 2.0 / len});
        }
        polygon(hole);
        cairo_save(cr);
        // Clearing makes the pixels fully transparent whatever the source colour. It must follow
        // the fills and the glow, and the restore must come before the lettering, which would
        // otherwise erase as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    const Font word{64, true};
    text(cr, "KRAXWERKE", word, 369.5, 436, Anchor::Centre, 6.0, true);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 389, 0, 436);
    addStop(p, 0.0, hex(0xF0F4F6));
    addStop(p, 1.0, hex(0x8E98A3));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Runs from x = 180 to 559, which centres it on the axis, 7 pixels below the baseline.
    cairo_rectangle(cr, 180, 443, 379, 2);
    setColor(cr, cyan, 0.8);
    cairo_fill(cr);
}

void paintTeamText(const Frame& f)
{
    cairo_t* cr = f.cr;
    setColor(cr, hex(0xD8DDE2));
    text(cr, "ZORBVEXOR — BASS AND KICK SYNTHESIZER", {14, true}, f.width / 2.0, 24, Anchor::Centre, 1.5);
    setColor(cr, f.picture.look.accent, 0.85);
    text(cr, "DESIGNED AND BUILT BY KRAXWERKE", {11, true}, f.width / 2.0, 47, Anchor::Centre, 2.0);
}

// The two link icons leave their top rows to a caption.
constexpr int kIconCaptionRows = 16;

void paintGlobe(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb ink = mix(f.picture.look.accent, hex(0x8A9098), 0.35);
    // Centred in the space below the caption rows: a height of 64 gives cy = 16 + 24 = 40. The
    // radius is fixed and does not follow the frame.
    const double cx = f.width / 2.0, cy = kIconCaptionRows + (f.height - kIconCaptionRows) / 2.0, r = 18.0;
    cairo_arc(cr, cx, cy, r, 0, kTau);
    setColor(cr, f.picture.look.accent, 0.07);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, ink);
    for (const double k : {0.0, 0.5, 0.85}) { // meridians as ellipses
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A scale of 0 would make the matrix singular and put the context into an error state;
        // 0.02 gives an ellipse 0.72 pixels wide that reads as a straight line. Restoring before
        // the stroke keeps the pen round, as only the path is squeezed.
        cairo_scale(cr, std::max(k, 0.02), 1.0);
        cairo_arc(cr, 0, 0, r, 0, kTau);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    for (const double lat : {-0.5, 0.0, 0.5}) {
        // Half the chord at that height, so the line ends on the circle: lat = 0.5 lies 10.8 below
        // the centre and gives sqrt(324 - 116.64) = 14.4.
        const double y = cy + lat * r * 1.2, half = std::sqrt(r * r - (y - cy) * (y - cy));
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, kTau);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, f.picture.look.accent);
    cairo_stroke(cr);
}

void paintBubble(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb c = f.picture.look.accent;
    const double top = kIconCaptionRows + 6.0;
    // A second bubble behind the first: people talking.
    lice::roundedRectPath(cr, 34.5, top, 34, 24, 7);
    setColor(cr, hex(0x8A9098), 0.15);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8A9098));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    lice::roundedRectPath(cr, 11.5, top + 8, 42, 28, 8);
    // The tail is a second, open part of the same path: filling closes it, while stroking draws
    // just its two slanted sides.
    cairo_move_to(cr, 20, top + 35);
    cairo_line_to(cr, 16, top + 43);
    cairo_line_to(cr, 29, top + 35);
    // The solid dark fill hides the bubble behind; the accent tint then goes over it, with the
    // path kept both times for the outline.
    setColor(cr, hex(0x101317));
    cairo_fill_preserve(cr);
    setColor(cr, c, 0.08);
    cairo_fill_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // The dots sit at x = 23.5, 32.5 and 41.5, the middle one at the front bubble's centre,
        // and reuse the outline's colour.
        cairo_arc(cr, 23.5 + 9 * i, top + 22, 2.2, 0, kTau);
        cairo_fill(cr);
    }
}

void paintBadge(const Frame& f)
{
    cairo_t* cr = f.cr;
    lice::roundedRectPath(cr, 0.5, 0.5, f.width - 1.0, f.height - 1.0, 6);
    // The path is kept for the border stroke.
    fillVertical(cr, 0, f.height, hex(0x23272C), hex(0x14171A), true);
    setColor(cr, tone::kButtonBorder);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    setColor(cr, f.picture.look.accent);
    text(cr, "ZORBVEXOR", {9, true}, f.width / 2.0, 19, Anchor::Centre, 3.0);
    setColor(cr, hex(0xC8CDD2));
    text(cr, f.label(), {10, true}, f.width / 2.0, 36, Anchor::Centre, 0.8);
}

void paintTag(const Frame& f)
{
    cairo_t* cr = f.cr;
    lice::roundedRectPath(cr, 0.5, 0.5, f.width - 1.0, f.height - 1.0, 3);
    setColor(cr, f.picture.look.accent, 0.08);
    cairo_fill_preserve(cr);
    setColor(cr, f.picture.look.accent, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    const Font font{11, true};
    setColor(cr, f.picture.look.accent);
    // Centres the capitals on the tag: a height of 20 with capitals of 8 gives a baseline of 14,
    // with 6 rows free on either side.
    text(cr, f.label(), font, f.width / 2.0, std::round(f.height / 2.0 + capHeight(font) / 2.0), Anchor::Centre, 0.5);
}

} // namespace imggen
