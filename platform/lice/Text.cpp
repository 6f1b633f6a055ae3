/*
 * Turns raw bytes into text Cairo will take, then places it line by line. drawableUtf8 decodes
 * with sequenceAt and swaps what it cannot use for U+FFFD; layoutText cuts the result at line
 * feeds and measures each piece with the style's scaled font; textBounds joins the resulting
 * boxes, and measureText is the two in a row. textBounds must get the style the lines were laid
 * out with, since it takes ascent and descent from it again.
 */
#include "Text.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace lice {
namespace {

constexpr int kInkMargin = 2;
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF) with its code point,
// or 0 when the byte starts none.
size_t sequenceAt(std::string_view text, size_t at, char32_t& code)
{
    // Precondition: at is below text.size(), because the lead byte is read unchecked.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    // The length is tested first, so byte(1) is not read past the end of a cut-off sequence.
    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for length 2, 3 or 4. E2 82 AC
    // starts as 2, then becomes 0x82, then 0x20AC.
    code = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i)))
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return length;
}

bool noncharacter(char32_t code)
{
    // Masking with 0xFFFE drops the lowest bit and the plane, so U+FFFE, U+FFFF, U+1FFFE and
    // U+1FFFF all match.
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

int advance(cairo_scaled_font_t* font, const std::string& text)
{
    if (text.empty())
        return 0;
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(font, text.c_str(), &e);
    return static_cast<int>(std::lround(e.x_advance));
}

} // namespace

std::string drawableUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const size_t length = sequenceAt(text, at, code);
        if (length == 0) {
            out += kReplacement;
            // One byte is skipped, not a presumed sequence, so a valid character right after a bad
            // byte survives. A text ending in E2 82 yields two U+FFFD.
            ++at;
            continue;
        }
        if (noncharacter(code))
            out += kReplacement;
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::vector<TextLine> layoutText(const TextStyle& style, std::string_view raw, const Rect& box)
{
    cairo_scaled_font_t* font = scaledFont(style);
    const FontMetrics m = fontMetrics(style);
    const std::string drawable = drawableUtf8(raw);
    const std::string_view text = drawable;
    std::vector<TextLine> lines;
    int baseline = box.t + m.ascent;
    // Runs at least once: empty text gives one empty line, and "a\n" gives "a" and an empty line.
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        TextLine line;
        line.text = std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        line.width = advance(font, line.text);
        line.baseline = baseline;
        switch (style.align) {
        case Align::Near: line.x = box.l; break;
        // Floor, not integer division, which rounds towards zero: a line of 13 in a box of 10 is
        // shifted by -2, not -1.
        case Align::Centre: line.x = box.l + static_cast<int>(std::floor((box.width() - line.width) / 2.0)); break;
        case Align::Far: line.x = box.r - line.width; break;
        }
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
        baseline += m.lineHeight;
    }
    return lines;
}

Rect textBounds(const TextStyle& style, const std::vector<TextLine>& lines)
{
    const FontMetrics m = fontMetrics(style);
    Rect bounds;
    for (const TextLine& line : lines) {
        const Rect box{line.x - kInkMargin, line.baseline - m.ascent - kInkMargin, line.x + line.width + kInkMargin,
                       line.baseline + m.descent + kInkMargin};
        bounds = bounds.unite(box);
    }
    return bounds;
}

Rect measureText(const TextStyle& style, std::string_view text, const Rect& box)
{
    return textBounds(style, layoutText(style, text, box));
}

} // namespace lice
