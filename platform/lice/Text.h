#pragma once

#include "Fonts.h"

#include <string>
#include <string_view>
#include <vector>

namespace lice {

// One laid-out line: its text, the left end of its baseline and its advance.
struct TextLine {
    std::string text;
    int x = 0;
    int baseline = 0;
    int width = 0;
};

// The text as Cairo accepts it: every byte that belongs to no valid UTF-8
// sequence, and every noncharacter (U+FDD0..U+FDEF, U+xxFFFE, U+xxFFFF),
// becomes U+FFFD. Cairo refuses such text by putting the shared scaled font
// into an error state, after which every text of that style draws nothing.
std::string drawableUtf8(std::string_view text);

// The drawable text (above) split into lines at "\n"; the first baseline at
// the box's top + ascent, each next one a line height lower; each line aligned
// on its own within the box's width (centred lines rounded down). Text is
// never clipped to the box.
std::vector<TextLine> layoutText(const TextStyle& style, std::string_view text, const Rect& box);

// The union of the lines' advance boxes, widened by 2 pixels on every side:
// every pixel that drawing the text may touch lies inside.
Rect measureText(const TextStyle& style, std::string_view text, const Rect& box);
Rect textBounds(const TextStyle& style, const std::vector<TextLine>& lines);

} // namespace lice
