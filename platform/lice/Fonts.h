#pragma once

#include "LiceTypes.h"

#include <string>

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace lice {

// The framework's text quality value for non-antialiased text; every other
// value draws with grey antialiasing.
constexpr int kQualityNonAntialiased = 1;

enum class Align { Near, Centre, Far };

struct TextStyle {
    std::string family = "Helvetica";
    int sizePx = 11; // em size in pixels
    bool bold = false;
    bool italic = false;
    Color color{0, 0, 0, 255};
    Align align = Align::Centre;
    int quality = kQualityNonAntialiased;
};

// The font file fontconfig picks for a family and style.
struct FontMatch {
    std::string file;
    std::string family;
    int index = 0;
};
FontMatch resolveFont(const std::string& family, bool bold, bool italic);
// Fontconfig's own first choice for the family and style, without the
// editor's rule for the families whose layout assumes Liberation Sans.
FontMatch matchFamily(const std::string& family, bool bold, bool italic);

// Integer metrics of a style, as text is laid out with them.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
};
FontMetrics fontMetrics(const TextStyle& style);

// The shared scaled font of a style (family, style, size and quality), with the
// hinting and antialiasing that quality asks for; owned by the font cache.
cairo_scaled_font_t* scaledFont(const TextStyle& style);

} // namespace lice
