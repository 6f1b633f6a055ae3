// Knob strips: a 270-degree track from 7:30 to 4:30, the value arc in the
// unit's accent, a shaded body and a pointer; detent knobs mark each position.

#include "Art.h"
#include "Catalogue.h"
#include "Surface.h"

#include <cmath>
#include <numbers>

namespace imggen {
namespace {

constexpr double kPi = std::numbers::pi;
// Radians clockwise from +x: 7:30 is 0.75 pi, the sweep 1.5 pi, 12 o'clock 1.5 pi.
constexpr double kStart = 0.75 * kPi;
constexpr double kSweep = 1.5 * kPi;
constexpr double kTop = 1.5 * kPi;
// Proportions of the frame size N.
constexpr double kOuter = 0.47;       // nothing is drawn beyond
constexpr double kTrackWidth = 0.08;
constexpr double kBody = 0.36;
constexpr double kPointerFrom = 0.12;
constexpr double kPointerTo = 0.34;
constexpr int kSmoothFrames = 128; // fewer frames means a detent knob

// The parts that do not move, drawn once per strip: the track under the value
// arc, and the body (with its shadow) over it.
struct KnobLayers {
    lice::Surface under, over;
};

KnobLayers layers(const Frame& f)
{
    const double n = f.width, c = n / 2.0;
    const double trackWidth = kTrackWidth * n, ring = kOuter * n - trackWidth / 2.0;
    KnobLayers out{lice::Surface(f.width, f.height), lice::Surface(f.width, f.height)};

    cairo_t* cr = cairo_create(out.under.cairo());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, c, c, ring, kStart, kStart + kSweep);
    setColor(cr, tone::kKnobTrack);
    cairo_set_line_width(cr, trackWidth);
    cairo_stroke(cr);
    cairo_destroy(cr);

    // A drop shadow, a lit disc, a dark rim and a top highlight.
    cr = cairo_create(out.over.cairo());
    const double body = kBody * n;
    cairo_arc(cr, c, c + 0.03 * n, body + 0.5, 0, 2 * kPi);
    setColor(cr, tone::kBlack, 0.55);
    cairo_fill(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(c - 0.12 * n, c - 0.16 * n, 0.02 * n, c, c, body);
    addStop(shade, 0.0, tone::kKnobLight);
    addStop(shade, 1.0, tone::kKnobDark);
    cairo_arc(cr, c, c, body, 0, 2 * kPi);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_arc(cr, c, c, body - 0.5, 0, 2 * kPi);
    setColor(cr, hex(0x0A0B0D));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, body - 1.5, 1.15 * kPi, 1.85 * kPi);
    setColor(cr, tone::kWhite, 0.12);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace

void paintKnob(const Frame& f)
{
    // Each strip is drawn by one thread from its first frame to its last.
    thread_local const Picture* cachedFor = nullptr;
    thread_local KnobLayers cached;
    if (cachedFor != &f.picture || f.index == 0) {
        cached = layers(f);
        cachedFor = &f.picture;
    }
    cairo_t* cr = f.cr;
    const double n = f.width, c = n / 2.0;
    const Rgb accentColour = f.picture.look.accent;
    const double v = f.value();
    const double angle = kStart + v * kSweep;
    const double trackWidth = kTrackWidth * n;
    const double ring = kOuter * n - trackWidth / 2.0;
    const bool detents = f.picture.frames < kSmoothFrames;

    cairo_set_source_surface(cr, cached.under.cairo(), 0, 0);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

    // Value arc: a soft glow, then the crisp arc.
    const double from = f.picture.look.bipolar ? kTop : kStart;
    const double lo = std::min(from, angle), hi = std::max(from, angle);
    if (hi - lo > 1e-6) {
        // The glow spreads inward only: nothing reaches past the outer radius.
        const struct {
            double radius, width, alpha;
        } strokes[] = {{ring - 0.9 * trackWidth, trackWidth, 0.18}, {ring, trackWidth, 1.0}};
        for (const auto& s : strokes) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c, s.radius, lo, hi);
            setColor(cr, accentColour, s.alpha);
            cairo_set_line_width(cr, s.width);
            cairo_stroke(cr);
        }
    }
    if (detents) {
        for (int i = 0; i < f.picture.frames; ++i) {
            const double a = kStart + kSweep * i / (f.picture.frames - 1);
            cairo_arc(cr, c + ring * std::cos(a), c + ring * std::sin(a), std::max(1.0, trackWidth * 0.45), 0, 2 * kPi);
            setColor(cr, i == f.index ? tone::kWhite : i < f.index ? mix(accentColour, tone::kWhite, 0.4) : hex(0x6A7078));
            cairo_fill(cr);
        }
    }

    cairo_set_source_surface(cr, cached.over.cairo(), 0, 0);
    cairo_paint(cr);

    const std::string digit = f.label();
    if (!digit.empty()) {
        const Font font{static_cast<int>(std::round(0.26 * n)), true};
        setColor(cr, mix(accentColour, tone::kWhite, 0.3));
        text(cr, digit, font, c, std::round(c + capHeight(font) / 2.0), Anchor::Centre);
    }

    // Pointer.
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double from0 = digit.empty() ? kPointerFrom : 0.22;
    cairo_move_to(cr, c + dx * from0 * n, c + dy * from0 * n);
    cairo_line_to(cr, c + dx * kPointerTo * n, c + dy * kPointerTo * n);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.8, 0.065 * n));
    setColor(cr, mix(accentColour, tone::kWhite, 0.2));
    cairo_stroke(cr);
}

} // namespace imggen
