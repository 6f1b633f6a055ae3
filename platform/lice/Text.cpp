#include "Text.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace lice {
namespace {

constexpr int kInkMargin = 2;

int advance(cairo_scaled_font_t* font, std::string_view text)
{
    if (text.empty())
        return 0;
    const std::string copy(text);
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(font, copy.c_str(), &e);
    return static_cast<int>(std::lround(e.x_advance));
}

} // namespace

std::vector<TextLine> layoutText(const TextStyle& style, std::string_view text, const Rect& box)
{
    cairo_scaled_font_t* font = scaledFont(style);
    const FontMetrics m = fontMetrics(style);
    std::vector<TextLine> lines;
    int baseline = box.t + m.ascent;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        TextLine line;
        line.text = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        line.width = advance(font, line.text);
        line.baseline = baseline;
        switch (style.align) {
        case Align::Near: line.x = box.l; break;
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
