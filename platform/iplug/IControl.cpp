/*
 * Moves values between controls, their bound parameters and the redraw, and works out how far a
 * text paints. A value from the plug-in only marks the control dirty, while one from the user is
 * also pushed into the parameter; keeping the two apart stops a shown value from being fed back.
 * Apart from setting the dirty flag, the work here belongs to the main thread, which the asserts
 * check.
 */
#include "IControl.h"

#include "AudioBlockMarker.h"
#include "IGraphics.h"
#include "IPlugBase.h"
#include "Text.h"

#include <cassert>

void IControl::SetDirty(bool push)
{
    // The release store pairs with the exchange in TakeDirty(), so what a thread wrote before
    // marking the control is visible to the redraw that takes the mark.
    mDirty.store(true, std::memory_order_release);
    if (push && mParamIdx >= 0) {
        assert(!AudioBlockMarker::isInsideBlock() && "a block may only mark unbound controls dirty");
        mPlug->SetParameterFromGUI(mParamIdx, mValue);
    }
}

IParam* IControl::GetParam() const
{
    return mPlug && mParamIdx >= 0 ? mPlug->GetParam(mParamIdx) : nullptr;
}

void IControl::SetValueFromPlug(double value)
{
    assert(!AudioBlockMarker::isInsideBlock() && "a block never sets a control's value");
    mValue = value;
    SetDirty(false);
}

void IControl::SetValueFromUserInput(double value)
{
    mValue = value;
    SetDirty(true);
}

void IControl::GrayOut(bool gray)
{
    assert(!AudioBlockMarker::isInsideBlock() && "a block never greys a control");
    mGrayed = gray;
    mDirty.store(true, std::memory_order_release);
    if (mGraphics)
        mGraphics->onControlStateChanged(*this);
}

void IControl::Hide(bool hide)
{
    assert(!AudioBlockMarker::isInsideBlock() && "a block never hides or shows a control");
    // The area is recorded before and after, so that what the control covered
    // is drawn again without it, or it is drawn where it appears.
    if (mGraphics)
        mGraphics->SetAreaDirty(mGraphics->areaOf(*this));
    mHidden = hide;
    if (mGraphics)
        mGraphics->onControlStateChanged(*this);
}

void IControl::PromptUserInput()
{
    if (mGraphics && mParamIdx >= 0)
        mGraphics->PromptUserInput(this, GetParam(), mRECT);
}

void IControl::OnMouseDblClick(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    // 0 is a valid default; only a negative one means there is none.
    if (mDefaultValue >= 0.0) {
        mValue = mDefaultValue;
        SetDirty(true);
    }
}

ITextControl::ITextControl(IPlugBase* plug, const IRECT& rect, const IText* text, const char* str)
    : IControl(plug, rect), mStr(str ? str : "")
{
    if (text)
        mText = *text;
}

void ITextControl::SetTextFromPlug(const char* text)
{
    assert(!AudioBlockMarker::isInsideBlock() && "a block never sets a text: it leaves data for the next tick");
    const char* next = text ? text : "";
    // An unchanged text causes no redraw, so this may be called at every tick.
    if (mStr == next)
        return;
    mStr = next;
    SetDirty(false);
}

bool ITextControl::Draw(IGraphics* graphics)
{
    IRECT painted;
    const bool drawn = graphics->DrawIText(mText, mStr, mRECT, &painted);
    // A draw to another surface must not replace the record of what is on the live one.
    if (graphics->IsDrawingLive())
        mPainted = painted;
    return drawn;
}

IRECT ITextControl::GetDrawBounds() const
{
    if (mRECT.Empty())
        return {};
    // Measures again only when one of these inputs differs from the last measurement.
    if (mStr != mMeasuredFor || !(mRECT == mMeasuredIn) || mText.mSize != mMeasuredStyle.mSize ||
        mText.mFont != mMeasuredStyle.mFont || mText.mStyle != mMeasuredStyle.mStyle ||
        mText.mQuality != mMeasuredStyle.mQuality || mText.mAlign != mMeasuredStyle.mAlign) {
        mMeasured = mStr.empty() ? IRECT() : IRECT::fromLice(lice::measureText(mText.toLice(), mStr, mRECT.toLice()));
        mMeasuredFor = mStr;
        mMeasuredIn = mRECT;
        mMeasuredStyle = mText;
    }
    // The old paint counts as well as the new text: if the last draw reached x = 80 and the new
    // text ends at 30, the area up to 80 must be redrawn to remove the rest.
    return mRECT.Union(mPainted).Union(mMeasured);
}
