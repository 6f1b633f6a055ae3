/*
 * Turns mouse events into normalised values for switches, knobs, faders, captions and file
 * selectors, and picks the bitmap frame or handle position that shows a value. Handlers change
 * mValue and then call SetDirty(true), which marks the control for redraw and pushes the value
 * into a bound parameter. Drawing reads the stored value, except for captions, which ask the
 * parameter for its text each time. The file selector pushes nothing and only shows whether its
 * prompt is open.
 */
#include "IControls.h"

#include "IGraphics.h"
#include "IParam.h"
#include "IPlugBase.h"
#include "Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond 1 by more than this, a stepped switch wraps to 0: three steps of 1/3
// must reach 1 without wrapping.
constexpr double kWrapTolerance = 1e-9;

// NaN needs its own test, since std::clamp would pass it through and converting it to an int is
// undefined.
double limited(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// The handle gives the fader its thickness and the length its extent along the travel. Without a
// handle the rectangle is empty.
IRECT faderRect(int x, int y, int length, const IBitmap& handle, EDirection direction)
{
    if (handle.Empty())
        return {x, y, x, y};
    if (direction == kHorizontal)
        return {x, y, x + length, y + handle.FrameHeight()};
    return {x, y, x + handle.W, y + length};
}

} // namespace

int FrameForValue(double value, int frames)
{
    if (frames <= 1)
        return 0;
    // Rounds to the nearest zero-based frame: 0.5 with 4 frames gives floor(0.5 * 3 + 0.5) = 2.
    return static_cast<int>(std::floor(limited(value) * (frames - 1) + 0.5));
}

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                               IChannelBlend::EBlendMethod blendMethod)
    : IControl(plug, IRECT(x, y, bitmap), paramIdx, blendMethod), mBitmap(bitmap ? *bitmap : IBitmap())
{
}

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, const IBitmap* bitmap,
                               IChannelBlend::EBlendMethod blendMethod)
    : IBitmapControl(plug, x, y, -1, bitmap, blendMethod)
{
}

bool IBitmapControl::Draw(IGraphics* graphics)
{
    // DrawBitmap counts frames from 1, hence the added 1.
    return graphics->DrawBitmap(mBitmap, mRECT, FrameForValue(mValue, mBitmap.N) + 1, &mBlend);
}

void ISwitchControl::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    // One press moves one frame: with 3 frames the value goes 0, 0.5, 1 and then wraps to 0. A
    // bitmap with a single frame toggles between 0 and 1.
    mValue += mBitmap.N > 1 ? 1.0 / (mBitmap.N - 1) : 1.0;
    if (mValue > 1.0 + kWrapTolerance)
        mValue = 0.0;
    SetDirty(true);
}

// Replaces the base class's return to the default value, so a quick second click steps the switch
// again.
void ISwitchControl::OnMouseDblClick(int x, int y, const IMouseMod& mod)
{
    OnMouseDown(x, y, mod);
}

void IContactControl::OnMouseUp(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mValue = 0.0;
    SetDirty(true);
}

// The gearing is a divisor in OnMouseDrag, so zero or a negative one falls back to the default.
IKnobMultiControl::IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                                     EDirection direction, double gearing)
    : IControl(plug, IRECT(x, y, bitmap), paramIdx), mBitmap(bitmap ? *bitmap : IBitmap()), mDirection(direction),
      mGearing(gearing > 0.0 ? gearing : kDefaultGearing)
{
}

bool IKnobMultiControl::Draw(IGraphics* graphics)
{
    return graphics->DrawBitmap(mBitmap, mRECT, FrameForValue(mValue, mBitmap.N) + 1, &mBlend);
}

void IKnobMultiControl::moveTo(double value)
{
    const double next = limited(value);
    // Dragging on past an end of the range pushes nothing more into the parameter.
    if (next == mValue)
        return;
    mValue = next;
    SetDirty(true);
}

void IKnobMultiControl::OnMouseDrag(int /*x*/, int /*y*/, int dX, int dY, const IMouseMod& mod)
{
    // An empty bitmap has no size to divide by.
    if (mBitmap.Empty())
        return;
    // Screen y grows downwards, so an upward drag has a negative dY and raises the value. With a
    // frame 40 pixels high and a gearing of 4, the full range takes 160 pixels, and 16 pixels up
    // add 0.1.
    double delta = mDirection == kVertical ? -dY / (mBitmap.FrameHeight() * mGearing) : dX / (mBitmap.W * mGearing);
    if (mod.S)
        delta /= kFineFactor;
    moveTo(mValue + delta);
}

void IKnobMultiControl::OnMouseWheel(int /*x*/, int /*y*/, const IMouseMod& mod, int d)
{
    // With few frames one notch moves one frame, for example 0.25 with 5 frames; mod.C takes
    // precedence and gives the fine step.
    double step = kWheelStep;
    if (mod.C)
        step = kFineWheelStep;
    else if (mBitmap.N >= 2 && mBitmap.N <= kMaxSteppedFrames)
        step = 1.0 / (mBitmap.N - 1);
    moveTo(mValue + d * step);
}

void IKnobMultiControl::OnMouseDblClick(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    // Uses the parameter's own default instead of mDefaultValue; an unbound knob stays as it is.
    if (const IParam* param = GetParam()) {
        mValue = param->GetNormalized(param->GetDefault());
        SetDirty(true);
    }
}

// The base class is built before mBitmap, so the rectangle has to come from the handle argument.
IFaderControl::IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, const IBitmap* handle,
                             EDirection direction, bool onlyHandle)
    : IControl(plug, faderRect(x, y, length, handle ? *handle : IBitmap(), direction), paramIdx),
      mBitmap(handle ? *handle : IBitmap()), mLength(length), mDirection(direction), mOnlyHandle(onlyHandle)
{
}

IRECT IFaderControl::GetHandleRECT() const
{
    if (mBitmap.Empty())
        return {};
    const double v = limited(mValue);
    if (mDirection == kHorizontal) {
        const int offset = static_cast<int>(v * (mLength - mBitmap.W));
        return {mRECT.L + offset, mRECT.T, mRECT.L + offset + mBitmap.W, mRECT.T + mBitmap.FrameHeight()};
    }
    // The value 1 is at the top. With a length of 100 and a handle 20 high, the travel is 80, and
    // 0.25 puts the handle 0.75 * 80 = 60 pixels down.
    const int offset = static_cast<int>((1.0 - v) * (mLength - mBitmap.FrameHeight()));
    return {mRECT.L, mRECT.T + offset, mRECT.L + mBitmap.W, mRECT.T + offset + mBitmap.FrameHeight()};
}

bool IFaderControl::Draw(IGraphics* graphics)
{
    return graphics->DrawBitmap(mBitmap, GetHandleRECT(), 1, &mBlend);
}

// The inverse of GetHandleRECT(), with the handle's centre at the pointer: for length 100 and
// height 20, a pointer 70 pixels down gives 1 - (70 - 10) / 80 = 0.25. A handle that fills the
// length has no travel and gives 0, which avoids a division by zero.
void IFaderControl::snapToPointer(int x, int y)
{
    double v = 0.0;
    if (mDirection == kHorizontal) {
        const int travel = mLength - mBitmap.W;
        v = travel > 0 ? (x - mRECT.L - mBitmap.W / 2.0) / travel : 0.0;
    } else {
        const int travel = mLength - mBitmap.FrameHeight();
        v = travel > 0 ? 1.0 - (y - mRECT.T - mBitmap.FrameHeight() / 2.0) / travel : 0.0;
    }
    mValue = limited(v);
    SetDirty(true);
}

void IFaderControl::OnMouseDown(int x, int y, const IMouseMod& /*mod*/)
{
    if (mOnlyHandle && !GetHandleRECT().Contains(x, y))
        return;
    snapToPointer(x, y);
}

void IFaderControl::OnMouseDrag(int x, int y, int /*dX*/, int /*dY*/, const IMouseMod& /*mod*/)
{
    snapToPointer(x, y);
}

void IFaderControl::OnMouseWheel(int /*x*/, int /*y*/, const IMouseMod& /*mod*/, int d)
{
    mValue = limited(mValue + d * kWheelStep);
    SetDirty(true);
}

void IFaderControl::OnMouseDblClick(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    if (const IParam* param = GetParam()) {
        mValue = param->GetNormalized(param->GetDefault());
        SetDirty(true);
    }
}

ICaptionControl::ICaptionControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IText* text,
                                 bool showParamLabel)
    : ITextControl(plug, rect, text), mShowParamLabel(showParamLabel)
{
    // ITextControl's constructor takes no parameter index, so it is set here.
    mParamIdx = paramIdx;
}

std::string ICaptionControl::captionText() const
{
    const IParam* param = GetParam();
    if (!param)
        return {};
    char display[64];
    param->GetDisplayForHost(param->Value(), false, display, sizeof(display));
    std::string text = display;
    const char* label = param->GetLabelForHost();
    if (mShowParamLabel && label && label[0]) {
        text += ' ';
        text += label;
    }
    return text;
}

bool ICaptionControl::Draw(IGraphics* graphics)
{
    // Replaces any text set through SetTextFromPlug().
    mStr = captionText();
    return ITextControl::Draw(graphics);
}

IRECT ICaptionControl::GetDrawBounds() const
{
    if (mRECT.Empty())
        return {};
    // mStr still holds the text of the last draw, while the parameter may have moved on. The
    // current text is therefore measured here and joined with the base class's bounds, which cover
    // the old one.
    const std::string text = captionText();
    const IRECT current =
        text.empty() ? IRECT() : IRECT::fromLice(lice::measureText(mText.toLice(), text, mRECT.toLice()));
    return ITextControl::GetDrawBounds().Union(current);
}

void ICaptionControl::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& mod)
{
    if (mod.L || mod.R)
        PromptUserInput();
}

void ICaptionControl::OnMouseDblClick(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    PromptUserInput();
}

IFileSelectorControl::IFileSelectorControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IBitmap* bitmap,
                                           EFileAction action, const char* dir, const char* extensions)
    : IControl(plug, rect, paramIdx), mBitmap(bitmap ? *bitmap : IBitmap()), mDir(dir ? dir : ""),
      mExtensions(extensions ? extensions : ""), mFileAction(action)
{
}

bool IFileSelectorControl::Draw(IGraphics* graphics)
{
    return graphics->DrawBitmap(mBitmap, mRECT, mState == kFSSelecting ? 2 : 1, &mBlend);
}

void IFileSelectorControl::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    if (!mGraphics)
        return;
    // Marked before the prompt, which does not return until it is answered: ticks that run
    // meanwhile can then draw the selecting frame. Neither mark pushes a value. The control must
    // outlive the prompt, since its members are used during and after it.
    mState = kFSSelecting;
    SetDirty(false);
    mGraphics->PromptForFile(&mFile, mFileAction, &mDir, mExtensions);
    mState = kFSNone;
    SetDirty(false);
}

void IFileSelectorControl::GetLastSelectedFileForPlug(std::string* file) const
{
    if (file)
        *file = mFile;
}

void IFileSelectorControl::SetLastSelectedFileFromPlug(const char* file)
{
    // Needs no redraw, because Draw() shows only the prompt's state and not the file.
    mFile = file ? file : "";
}
