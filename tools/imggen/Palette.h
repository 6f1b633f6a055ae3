#pragma once

// The editor's colours as the pictures use them: the product palette's accents
// and the dark base tones of the pictures' look.

namespace imggen {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

constexpr Rgb hex(unsigned v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }

namespace accent {
constexpr Rgb kCyan{127, 255, 255};
constexpr Rgb kGreen{127, 255, 127};
constexpr Rgb kSpringGreen{127, 255, 0};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kWf{160, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kOrange{255, 127, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kDarkRed{127, 0, 0};
constexpr Rgb kGray{127, 127, 127};
constexpr Rgb kDarkGray{63, 63, 63};
constexpr Rgb kWarmWhite{255, 250, 250};
// Colours the button table names on its own.
constexpr Rgb kFilterEnvBlue{127, 127, 255};
constexpr Rgb kLfo1{0, 100, 255};
constexpr Rgb kLfo2{0, 220, 255};
constexpr Rgb kLfo3{0, 255, 100};
constexpr Rgb kIcyCyan{170, 235, 255};
} // namespace accent

namespace tone {
constexpr Rgb kBackgroundTop = hex(0x0B0D10);
constexpr Rgb kBackgroundBottom = hex(0x14171B);
constexpr Rgb kPanel = hex(0x15181C);
constexpr Rgb kBox = hex(0x1B1F24);
constexpr Rgb kBoxBorder = hex(0x2B3036);
constexpr Rgb kWell = hex(0x06080A);
constexpr Rgb kBevelDark = hex(0x000000);
constexpr Rgb kBevelLight = hex(0x2E3338);
constexpr Rgb kGrid = hex(0x121A20);
constexpr Rgb kKnobTrack = hex(0x2A2E33);
constexpr Rgb kKnobLight = hex(0x4A5058);
constexpr Rgb kKnobDark = hex(0x15181B);
constexpr Rgb kButtonTop = hex(0x2B2F35);
constexpr Rgb kButtonBottom = hex(0x1D2024);
constexpr Rgb kButtonBorder = hex(0x3C4148);
constexpr Rgb kButtonLabel = hex(0xA0A6AD);
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
} // namespace tone

} // namespace imggen
