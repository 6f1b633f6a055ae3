#include "IGraphics.h"

#include "IPlugBase.h"

int IGraphics::AttachControl(IControl* control)
{
    mControls.emplace_back(control);
    return NControls() - 1;
}

IControl* IGraphics::GetControl(int idx) const
{
    return idx >= 0 && idx < NControls() ? mControls[static_cast<std::size_t>(idx)].get() : nullptr;
}

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized)
{
    if (!normalized) {
        const IParam* param = mPlug->GetParam(paramIdx);
        if (!param)
            return;
        value = param->GetNormalized(value);
    }
    for (const auto& control : mControls)
        if (control->ParamIdx() == paramIdx)
            control->SetValueFromPlug(value);
}

void IGraphics::tick()
{
    mPlug->OnGUITimerTick();
}
