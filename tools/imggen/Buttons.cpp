// Buttons, switches, toggles, the power LED and the tab buttons.

#include "Art.h"
#include "Catalogue.h"

#include <cmath>
#include <numbers>

namespace imggen {
namespace {

constexpr double kRadius = 3.0;
constexpr int kLabelMargin = 2;
constexpr double kGlyphGap = 3.0;
// The middle strength of the lit fill. buttonBody adds 0.12 at the top and takes off 0.08 at the
// bottom, so the default runs from alpha 0.42 down to 0.22.
constexpr double kOnFill = 0.30;
constexpr double kBrightLabel = 0.7; // how far the lit label is mixed toward white

Rgb bright(Rgb accentColour) { return mix(accentColour, tone::kWhite, kBrightLabel); }

// Fills in the current source, so the caller sets the colour first. The fill also clears the path.
void triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The body every button shares: dark gradient, then a lit fill and border when on.
void buttonBody(const Frame& f, bool lit, double fill = kOnFill)
{
    cairo_t* cr = f.cr;
    const double w = f.width - 1.0, h = f.height - 1.0;
    // The half-pixel inset puts the border, stroked on this same outline at the end, on pixel
    // centres so that it stays sharp.
    lice::roundedRectPath(cr, 0.5, 0.5, w, h, kRadius);
    fillVertical(cr, 0, f.height, tone::kButtonTop, tone::kButtonBottom);
    if (lit) {
        // The gradient fill above consumed the path, so the outline is built again for the lit
        // layer.
        lice::roundedRectPath(cr, 0.5, 0.5, w, h, kRadius);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, f.height);
        addStop(p, 0.0, f.picture.look.accent, fill + 0.12);
        addStop(p, 1.0, f.picture.look.accent, fill - 0.08);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // A faint top sheen.
    hline(cr, 2.5, f.width - 2.5, 1, tone::kWhite, lit ? 0.18 : 0.07);
    // The border goes on last, over the edges of the fills and the ends of the sheen.
    lice::roundedRectPath(cr, 0.5, 0.5, w, h, kRadius);
    setColor(cr, lit ? f.picture.look.accent : tone::kButtonBorder, lit ? 0.95 : 1.0);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Width of a glyph drawn next to a label at a font size.
double glyphWidth(Glyph g, int size)
{
    // Scales with the font and rounds to whole pixels: at size 9 an arrow is 5 wide and the type
    // arrow 4. Zero means no glyph beside the label, and buttonLabel then drops the gap as well.
    switch (g) {
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight:
    case Glyph::Play: return std::round(size * 0.6);
    case Glyph::TypeArrow: return std::round(size * 0.45);
    default: return 0.0;
    }
}

void labelGlyph(cairo_t* cr, Glyph g, double x, double baseline, double cap, double w)
{
    // Glyphs span from the baseline to the cap line, so they stand as tall as the capitals beside
    // them; the type arrow is a pixel shorter at each end.
    const double top = baseline - cap, mid = baseline - cap / 2.0;
    switch (g) {
    case Glyph::ArrowLeft: triangle(cr, x + w, top, x + w, baseline, x, mid); break;
    case Glyph::ArrowRight:
    case Glyph::Play: triangle(cr, x, top, x, baseline, x + w, mid); break;
    case Glyph::TypeArrow: triangle(cr, x, top + 1.0, x, baseline - 1.0, x + w, mid); break;
    default: break;
    }
}

// The label (with its glyph) centred, shrunk until it fits with room to spare.
void buttonLabel(const Frame& f, const std::string& label, Rgb colour, double baselineShift = 0.0)
{
    const int base = f.height >= 25 ? 11 : 9;
    const Glyph g = f.picture.look.glyph;
    // Room is reserved for the glyph at the base size, and for the gap even when there is no
    // glyph. On a 48-pixel button with an arrow at base 9, the label may take 48 - 4 - 5 - 3 = 36
    // pixels before a smaller size is tried. The real glyph width is worked out again below for
    // the chosen size.
    int size = fitSize(label, f.width, glyphWidth(g, base) + kGlyphGap, kLabelMargin, {base, base - 1, base - 2, 7});
    const Font font{size, true};
    const double gw = glyphWidth(g, size), gap = gw > 0.0 ? kGlyphGap : 0.0;
    const double total = textWidth(label, font) + gw + gap;
    const double left = std::round((f.width - total) / 2.0);
    // Half the cap height below the middle centres the capitals. At height 20 and size 9 that is
    // 10 + 3.28, rounded to 13; a shift of -1.5 gives 12. Whole pixels keep the letters' feet
    // sharp.
    const double baseline = std::round(f.height / 2.0 + capHeight(font) / 2.0 + baselineShift);
    setColor(f.cr, colour);
    // These two glyphs stand before the label. The others follow it, and without a glyph the
    // second branch simply draws the centred text.
    const bool glyphFirst = g == Glyph::ArrowLeft || g == Glyph::Play;
    if (glyphFirst) {
        labelGlyph(f.cr, g, left, baseline, capHeight(font), gw);
        setColor(f.cr, colour);
        text(f.cr, label, font, left + gw + gap, baseline, Anchor::Left);
    } else {
        text(f.cr, label, font, left, baseline, Anchor::Left);
        labelGlyph(f.cr, g, left + total - gw, baseline, capHeight(font), gw);
    }
}

// A bar in the label text means that the states have their own names, which Frame::label splits at
// the same character.
bool labelsDiffer(const Frame& f) { return std::string(f.picture.look.label).find('|') != std::string::npos; }

void halfWaves(cairo_t* cr, const Frame& f, Rgb on, Rgb off)
{
    // Sign on the left, one sine period on the right; the halves the state
    // passes are lit.
    const bool pos = f.index != 1, neg = f.index != 0;
    const double cx = 10.5, cy = f.height / 2.0;
    setColor(cr, on);
    cairo_set_line_width(cr, 1.6);
    auto stroke = [cr](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    };
    // When both signs show, the plus moves up 2 pixels to leave room for the minus drawn 4.5 below
    // the centre.
    const double plusAt = f.index == 2 ? cy - 2.0 : cy;
    if (f.index != 1) {
        stroke(cx - 3.5, plusAt, cx + 3.5, plusAt);
        stroke(cx, plusAt - 3.5, cx, plusAt + 3.5);
    }
    if (f.index == 1)
        stroke(cx - 3.5, cy, cx + 3.5, cy);
    if (f.index == 2)
        stroke(cx - 3.5, cy + 4.5, cx + 3.5, cy + 4.5);
    const double x0 = 18.0, x1 = 42.0, amp = 6.0;
    for (int half = 0; half < 2; ++half) {
        const bool lit = half == 0 ? pos : neg;
        for (int i = 0; i <= 24; ++i) {
            // t runs from 0 to 0.5 in the first half and 0.5 to 1 in the second, so the two
            // strokes meet at x = 30. They are separate paths because each has its own colour and
            // width. The sine is subtracted since y grows downward.
            const double t = (half + i / 24.0) / 2.0;
            const double x = x0 + (x1 - x0) * t, y = cy - amp * std::sin(2.0 * std::numbers::pi * t);
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        setColor(cr, lit ? on : off, lit ? 1.0 : 0.8);
        cairo_set_line_width(cr, lit ? 1.6 : 1.0);
        cairo_stroke(cr);
    }
    hline(cr, x0, x1, static_cast<int>(cy), off, 0.7);
}

void scopeFill(cairo_t* cr, const Frame& f, Rgb on)
{
    // Hollow trace, half-filled bars, solid bars.
    constexpr int kBars = 13;
    // The half-pixel centre line keeps the middle sharp: a height of 25 gives 12.5.
    const double x0 = 16.0, step = 4.0, mid = std::floor(f.height / 2.0) + 0.5;
    std::vector<double> tops;
    // Thirteen bars cover one full sine period, with the peak at i = 3, the trough at i = 9 and
    // practically no height at 0, 6 and 12.
    for (int i = 0; i < kBars; ++i)
        tops.push_back(mid - 7.0 * std::sin(2.0 * std::numbers::pi * i / (kBars - 1)));
    if (f.index > 0)
        for (int i = 0; i < kBars; ++i) {
            const double x = x0 + i * step;
            // Bars rise above the middle or hang below it, so the upper end and the height are
            // worked out without regard to sign.
            cairo_rectangle(cr, x - 1.0, std::min(mid, tops[i]), 3.0, std::abs(tops[i] - mid));
            setColor(cr, on, f.index == 1 ? 0.35 : 0.95);
            cairo_fill(cr);
        }
    // State 0 has only the trace, state 1 the trace over faint bars, and state 2 only the strong
    // bars.
    if (f.index < 2) {
        for (int i = 0; i < kBars; ++i)
            i == 0 ? cairo_move_to(cr, x0 + 0.5, tops[i]) : cairo_line_to(cr, x0 + i * step + 0.5, tops[i]);
        setColor(cr, on);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
    hline(cr, x0 - 3.0, x0 + (kBars - 1) * step + 4.0, static_cast<int>(mid), on, 0.35);
}

} // namespace

void paintButton(const Frame& f)
{
    // With a name for each of three or more states there is no off state, so the button is lit in
    // every frame. A two-frame pair such as CLIP|LIMIT does not count as a selector, and its first
    // frame stays dark.
    const bool selector = labelsDiffer(f) && f.picture.frames > 2;
    const bool lit = selector || f.index > 0;
    const Rgb accentColour = f.picture.look.accent;
    // Later states of a multi-state button fill more strongly and count pips.
    const bool pips = f.picture.frames > 2 && !selector;
    // States 1, 2 and 3 fill at 0.3, 0.4 and 0.5. State 0 would come out at 0.2, but it is unlit
    // and the value goes unused.
    buttonBody(f, lit, kOnFill + (pips ? 0.1 * (f.index - 1) : 0.0));
    buttonLabel(f, f.label(), lit ? bright(accentColour) : tone::kButtonLabel, pips ? -1.5 : 0.0);
    if (pips) {
        const int count = f.picture.frames - 1;
        // Pips are 2 wide and 4 apart, so a row takes count * 4 - 2 pixels. Four frames give three
        // pips, 10 pixels wide, starting at x = 19 on a 48-pixel button.
        const double x0 = std::round(f.width / 2.0 - (count * 4 - 2) / 2.0);
        for (int i = 0; i < count; ++i) {
            cairo_rectangle(f.cr, x0 + 4 * i, f.height - 5, 2, 2);
            setColor(f.cr, i < f.index ? bright(accentColour) : tone::kButtonBorder);
            cairo_fill(f.cr);
        }
    }
}

void paintToggle(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool on = f.index > 0;
    const Rgb c = f.picture.look.accent;
    // The body is drawn unlit even when on, because a toggle adds its own fainter tint and border
    // below and leaves the strong colour to the LED.
    buttonBody(f, false);
    if (on) {
        lice::roundedRectPath(cr, 0.5, 0.5, f.width - 1.0, f.height - 1.0, kRadius);
        setColor(cr, c, 0.10);
        cairo_fill_preserve(cr);
        setColor(cr, c, 0.7);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    // A status LED on the left, the unit's name in its colour on the right.
    const double lx = 11.5, ly = f.height / 2.0;
    if (on) {
        // Painted before the LED itself, so the dot covers the middle of the halo and only the
        // soft rim shows.
        cairo_pattern_t* halo = cairo_pattern_create_radial(lx, ly, 0.0, lx, ly, 7.0);
        addStop(halo, 0.0, c, 0.55);
        addStop(halo, 1.0, c, 0.0);
        cairo_set_source(cr, halo);
        cairo_arc(cr, lx, ly, 7.0, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
    }
    cairo_arc(cr, lx, ly, 3.2, 0, 2 * std::numbers::pi);
    setColor(cr, on ? mix(c, tone::kWhite, 0.35) : mix(c, tone::kButtonBottom, 0.8));
    cairo_fill_preserve(cr);
    setColor(cr, tone::kBlack, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    const Font font{10, true};
    const double baseline = std::round(f.height / 2.0 + capHeight(font) / 2.0);
    setColor(cr, on ? mix(c, tone::kWhite, 0.15) : mix(c, hex(0x5A6068), 0.6));
    // Centres the name in the space right of the LED, from x = 20 to 4 pixels before the edge; at
    // width 80 that is x = 48.
    text(cr, f.label(), font, (20.0 + f.width - 4.0) / 2.0, baseline, Anchor::Centre, 0.6);
}

void paintGlyphButton(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Glyph g = f.picture.look.glyph;
    // These two glyphs show the state in their own drawing, so the body stays unlit and the ink
    // bright in each frame.
    const bool selector = g == Glyph::ScopeFill || g == Glyph::HalfWaves;
    const bool lit = !selector && f.index > 0;
    buttonBody(f, lit);
    const Rgb on = bright(f.picture.look.accent);
    const Rgb ink = lit || selector ? on : tone::kButtonLabel;
    const double cx = f.width / 2.0, cy = f.height / 2.0;
    setColor(cr, ink);
    switch (g) {
    case Glyph::TriangleLeft: triangle(cr, cx + 3.0, cy - 5.0, cx + 3.0, cy + 5.0, cx - 4.0, cy); break;
    case Glyph::TriangleRight: triangle(cr, cx - 3.0, cy - 5.0, cx - 3.0, cy + 5.0, cx + 4.0, cy); break;
    case Glyph::Minus: cairo_rectangle(cr, cx - 5.5, cy - 1.0, 11.0, 2.0); cairo_fill(cr); break;
    case Glyph::Plus:
        // Both bars go into one path and are filled once, so the square where they cross is not
        // painted twice.
        cairo_rectangle(cr, cx - 5.5, cy - 1.0, 11.0, 2.0);
        cairo_rectangle(cr, cx - 1.0, cy - 5.5, 2.0, 11.0);
        cairo_fill(cr);
        break;
    case Glyph::ScopeFill: scopeFill(cr, f, on); break;
    case Glyph::HalfWaves: halfWaves(cr, f, on, tone::kButtonBorder); break;
    default: break;
    }
}

void paintPowerLed(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool on = f.index > 0;
    const Rgb lime = f.picture.look.accent;
    // Half the width serves as the centre on both axes, so the frame has to be square.
    const double c = f.width / 2.0;
    constexpr double kTau = 2.0 * std::numbers::pi;
    if (on) {
        // The bezel, radius 7, is painted over the halo afterwards, so in a 20-pixel frame the
        // glow shows only between radius 7 and 10.
        cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 3.0, c, c, c);
        addStop(halo, 0.0, lime, 0.6);
        addStop(halo, 1.0, lime, 0.0);
        cairo_set_source(cr, halo);
        cairo_arc(cr, c, c, c, 0, kTau);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
    }
    // Bezel.
    cairo_arc(cr, c, c, 7.0, 0, kTau);
    cairo_pattern_t* bezel = cairo_pattern_create_linear(0, c - 7, 0, c + 7);
    addStop(bezel, 0.0, hex(0x4A5058));
    addStop(bezel, 1.0, hex(0x121417));
    cairo_set_source(cr, bezel);
    cairo_fill(cr);
    cairo_pattern_destroy(bezel);
    // Core.
    cairo_arc(cr, c, c, 5.0, 0, kTau);
    // The inner circle sits one pixel up and left of the centre, which makes the core look lit
    // from that side.
    cairo_pattern_t* core = cairo_pattern_create_radial(c - 1.0, c - 1.0, 0.5, c, c, 5.0);
    if (on) {
        addStop(core, 0.0, hex(0xE8FFE8));
        addStop(core, 0.35, lime);
        addStop(core, 1.0, mix(lime, tone::kBlack, 0.35));
    } else {
        addStop(core, 0.0, hex(0x2C4A2C));
        addStop(core, 1.0, hex(0x0B120B));
    }
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    // Glint.
    cairo_save(cr);
    cairo_translate(cr, c - 1.8, c - 2.2);
    // The scale turns a unit circle into an ellipse of radii 1.8 and 1.1. cairo_restore brings
    // back the matrix but keeps the path, so the fill below still has the ellipse.
    cairo_scale(cr, 1.8, 1.1);
    cairo_arc(cr, 0, 0, 1.0, 0, kTau);
    cairo_restore(cr);
    setColor(cr, tone::kWhite, on ? 0.55 : 0.18);
    cairo_fill(cr);
}

void paintTab(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool on = f.index > 0;
    const Rgb c = f.picture.look.accent;
    lice::roundedRectPath(cr, 0.5, 0.5, f.width - 1.0, f.height + 6.0, 4.0); // square bottom corners fall outside
    if (on)
        fillVertical(cr, 0, f.height, mix(tone::kButtonTop, c, 0.16), mix(tone::kButtonBottom, c, 0.05), true);
    else
        fillVertical(cr, 0, f.height, hex(0x202429), hex(0x181B1F), true);
    setColor(cr, on ? mix(tone::kBoxBorder, c, 0.5) : tone::kBoxBorder);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    if (on) {
        // At height 30 the bar fills rows 27 and 28, and the glow above it covers rows 20 to 26,
        // growing stronger until it meets the bar.
        cairo_rectangle(cr, 4, f.height - 3, f.width - 8, 2);
        setColor(cr, c);
        cairo_fill(cr);
        cairo_pattern_t* glow = cairo_pattern_create_linear(0, f.height - 10, 0, f.height - 3);
        addStop(glow, 0.0, c, 0.0);
        addStop(glow, 1.0, c, 0.22);
        cairo_rectangle(cr, 4, f.height - 10, f.width - 8, 7);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    const Font font{11, true};
    setColor(cr, on ? c : hex(0x7A8088));
    // Lifted one pixel from the true centre to balance the bar below: at height 30 the baseline
    // falls on 18.
    text(cr, f.label(), font, f.width / 2.0, std::round(f.height / 2.0 + capHeight(font) / 2.0 - 1.0), Anchor::Centre, 1.0);
}

} // namespace imggen
