#include "IControl.h"

#include "AudioBlockMarker.h"
#include "IPlugBase.h"

#include <cassert>

void IControl::SetDirty(bool push)
{
    mDirty.store(true, std::memory_order_relaxed);
    if (push && mParamIdx >= 0) {
        assert(!AudioBlockMarker::isInsideBlock() && "a block may only mark unbound controls dirty");
        mPlug->SetParameterFromGUI(mParamIdx, mValue);
    }
}

void IControl::SetValueFromPlug(double value)
{
    mValue = value;
    SetDirty(false);
}

void ITextControl::SetTextFromPlug(const char* text)
{
    mText = text ? text : "";
    SetDirty(false);
}
