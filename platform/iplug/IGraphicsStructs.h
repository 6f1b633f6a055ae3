#pragma once

#include "Bitmap.h"
#include "Fonts.h"
#include "LiceTypes.h"

#include <string>

// The editor's value types: colours, rectangles, text styles, blends, mouse
// modifiers and pictures.

// Straight colour, alpha first; 255 is opaque.
struct IColor {
    int A = 255, R = 0, G = 0, B = 0;

    constexpr IColor() = default;
    constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

    friend constexpr bool operator==(const IColor&, const IColor&) = default;
};

inline constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
inline constexpr IColor COLOR_BLACK(255, 0, 0, 0);
inline constexpr IColor COLOR_GRAY(255, 127, 127, 127);
inline constexpr IColor COLOR_WHITE(255, 255, 255, 255);
inline constexpr IColor COLOR_RED(255, 255, 0, 0);
inline constexpr IColor COLOR_GREEN(255, 0, 255, 0);
inline constexpr IColor COLOR_BLUE(255, 0, 0, 255);
inline constexpr IColor COLOR_YELLOW(255, 255, 255, 0);
inline constexpr IColor COLOR_ORANGE(255, 255, 127, 0);
inline constexpr IColor DEFAULT_TEXT_COLOR(255, 0, 0, 0);
inline constexpr IColor DEFAULT_TEXT_ENTRY_BGCOLOR(255, 255, 255, 255);
inline constexpr IColor DEFAULT_TEXT_ENTRY_FGCOLOR(255, 0, 0, 0);

// The drawing layer's colour: channels limited to 0..255.
lice::Color toLiceColor(const IColor& color);

// A decoded picture seen as N equal vertical frames. An empty one (W = H = 0)
// stands for a picture that could not be loaded.
struct IBitmap {
    lice::Bitmap mPicture;
    int W = 0, H = 0, N = 1;

    IBitmap() = default;
    IBitmap(lice::Bitmap picture, int frames);

    int FrameHeight() const { return N > 0 ? H / N : H; }
    bool Empty() const { return W <= 0 || H <= 0; }
};

// Pixel rectangle, half-open: it covers L <= x < R and T <= y < B.
struct IRECT {
    int L = 0, T = 0, R = 0, B = 0;

    constexpr IRECT() = default;
    constexpr IRECT(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}
    // One frame of the bitmap with its top left at (x, y); 0 x 0 for an empty
    // or absent bitmap.
    IRECT(int x, int y, const IBitmap* bitmap);

    int W() const { return R - L; }
    int H() const { return B - T; }
    int MW() const { return (L + R) / 2; }
    int MH() const { return (T + B) / 2; }
    bool Empty() const { return R <= L || B <= T; }
    bool Contains(int x, int y) const { return x >= L && x < R && y >= T && y < B; }
    bool Contains(const IRECT& r) const { return !r.Empty() && r.L >= L && r.T >= T && r.R <= R && r.B <= B; }
    // Whether the two share a pixel.
    bool Intersects(const IRECT& r) const { return !Empty() && !r.Empty() && L < r.R && r.L < R && T < r.B && r.T < B; }
    // The shared part; empty when none.
    IRECT Intersect(const IRECT& r) const;
    // The smallest rectangle holding both; an empty side is ignored.
    IRECT Union(const IRECT& r) const;

    lice::Rect toLice() const { return {L, T, R, B}; }
    static IRECT fromLice(const lice::Rect& r) { return {r.l, r.t, r.r, r.b}; }

    friend constexpr bool operator==(const IRECT&, const IRECT&) = default;
};

// A text style. Orientation is kept but text is always drawn unrotated.
struct IText {
    enum EStyle { kStyleNormal, kStyleBold, kStyleItalic };
    enum EAlign { kAlignNear, kAlignCenter, kAlignFar };
    enum EQuality { kQualityDefault = 0, kQualityNonAntiAliased = 1, kQualityAntiAliased = 2 };

    static constexpr int kDefaultSize = 14;
    static constexpr const char* kDefaultFont = "Arial";

    int mSize = kDefaultSize;
    IColor mColor = DEFAULT_TEXT_COLOR;
    std::string mFont = kDefaultFont;
    EStyle mStyle = kStyleNormal;
    EAlign mAlign = kAlignCenter;
    int mOrientation = 0;
    EQuality mQuality = kQualityDefault;
    IColor mTextEntryBGColor = DEFAULT_TEXT_ENTRY_BGCOLOR;
    IColor mTextEntryFGColor = DEFAULT_TEXT_ENTRY_FGCOLOR;

    // A null font keeps the default one.
    explicit IText(int size = kDefaultSize, const IColor& color = DEFAULT_TEXT_COLOR, const char* font = nullptr,
                   EStyle style = kStyleNormal, EAlign align = kAlignCenter, int orientation = 0,
                   EQuality quality = kQualityDefault, const IColor& textEntryBGColor = DEFAULT_TEXT_ENTRY_BGCOLOR,
                   const IColor& textEntryFGColor = DEFAULT_TEXT_ENTRY_FGCOLOR);

    // The drawing layer's style.
    lice::TextStyle toLice() const;
};

// How a picture or fill is blended: plain source-over, scaled by the weight.
struct IChannelBlend {
    enum EBlendMethod { kBlendNone };

    EBlendMethod mMethod = kBlendNone;
    float mWeight = 1.0f;

    IChannelBlend(EBlendMethod method = kBlendNone, float weight = 1.0f) : mMethod(method), mWeight(weight) {}
};

// Buttons and keys held during a mouse event: left, right, Shift, Control, Alt.
struct IMouseMod {
    bool L = false, R = false, S = false, C = false, A = false;

    IMouseMod(bool l = false, bool r = false, bool s = false, bool c = false, bool a = false)
        : L(l), R(r), S(s), C(c), A(a)
    {
    }
};

enum EFileAction { kFileOpen = 0, kFileSave = 1 };

// Drag and fader direction.
enum EDirection { kVertical = 0, kHorizontal = 1 };
