/*
 * Converts the editor's value types into the drawing layer's colours and text styles, and does
 * rectangle arithmetic in which empty rectangles have rules of their own.
 */
#include "IGraphicsStructs.h"

#include <algorithm>
#include <utility>

namespace {

uint8_t channel(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

lice::Color toLiceColor(const IColor& color)
{
    return {channel(color.R), channel(color.G), channel(color.B), channel(color.A)};
}

// The sizes come from mPicture, since the argument has already been moved from; this needs
// mPicture declared before W and H.
IBitmap::IBitmap(lice::Bitmap picture, int frames)
    : mPicture(std::move(picture)), W(mPicture.width()), H(mPicture.height()), N(frames > 0 ? frames : 1)
{
}

IRECT::IRECT(int x, int y, const IBitmap* bitmap)
    : L(x), T(y), R(bitmap && !bitmap->Empty() ? x + bitmap->W : x),
      B(bitmap && !bitmap->Empty() ? y + bitmap->FrameHeight() : y)
{
}

IRECT IRECT::Intersect(const IRECT& r) const
{
    // Without this test, spans 0..10 and 20..30 would give L = 20 and R = 10, an inverted
    // rectangle.
    if (!Intersects(r))
        return {};
    return {std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B)};
}

IRECT IRECT::Union(const IRECT& r) const
{
    // Otherwise a default rectangle at 0, 0 would stretch the result to the origin.
    if (Empty())
        return r;
    if (r.Empty())
        return *this;
    return {std::min(L, r.L), std::min(T, r.T), std::max(R, r.R), std::max(B, r.B)};
}

IText::IText(int size, const IColor& color, const char* font, EStyle style, EAlign align, int orientation,
             EQuality quality, const IColor& textEntryBGColor, const IColor& textEntryFGColor)
    : mSize(size), mColor(color), mFont(font ? font : kDefaultFont), mStyle(style), mAlign(align),
      mOrientation(orientation), mQuality(quality), mTextEntryBGColor(textEntryBGColor),
      mTextEntryFGColor(textEntryFGColor)
{
}

lice::TextStyle IText::toLice() const
{
    lice::TextStyle style;
    style.family = mFont;
    style.sizePx = mSize;
    style.bold = mStyle == kStyleBold;
    style.italic = mStyle == kStyleItalic;
    style.color = toLiceColor(mColor);
    // Any alignment other than near or far becomes centred.
    style.align = mAlign == kAlignNear ? lice::Align::Near : mAlign == kAlignFar ? lice::Align::Far : lice::Align::Centre;
    style.quality = mQuality;
    return style;
}
