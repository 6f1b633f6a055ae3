/*
 * Turns mouse clicks and wheel moves on the scope tab into calls on the plug-in or its wave
 * display. The click handlers update the control's own value and mark it dirty even when there is
 * no plug-in or display to call. The style button reads its value back from the display, while the
 * freeze and trace buttons keep their own state and pass it on.
 */
#include "ZorbVexorScopeControls.h"

#include "ZorbVexor.h"

using namespace Kraxwerke;

namespace {

double onOffValue(bool on)
{
    return on ? 1.0 : 0.0;
}

// Wheel up zooms in.
void zoomByWheel(ZorbVexor* plug, int d)
{
    // The sign of d picks the direction and its size the amount: -3 zooms out by 3. A d of 0 takes
    // the second branch with an amount of 0.
    if (!plug)
        return;
    if (d > 0)
        plug->zoomScope(true, d);
    else
        plug->zoomScope(false, -static_cast<double>(d));
}

} // namespace

IKxFreezeButton::IKxFreezeButton(ZorbVexor* plug, int x, int y, const IBitmap* bitmap)
    : ISwitchControl(plug, x, y, bitmap), mPlugin(plug)
{
}

void IKxFreezeButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mFrozen = !mFrozen;
    if (mPlugin)
        mPlugin->setFreeze(mFrozen);
    mValue = onOffValue(mFrozen);
    SetDirty(true);
}

IKxScopeHollowFilledSelectionButton::IKxScopeHollowFilledSelectionButton(ZorbVexor* plug, int x, int y,
                                                                         const IBitmap* bitmap)
    : ISwitchControl(plug, x, y, bitmap), mPlugin(plug)
{
    // Without a display the value stays as the base class set it.
    if (const IKxWaveDrawer* drawer = mPlugin ? mPlugin->getWaveDrawer() : nullptr)
        mValue = drawer->getDrawModeValue();
}

void IKxScopeHollowFilledSelectionButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    if (IKxWaveDrawer* drawer = mPlugin ? mPlugin->getWaveDrawer() : nullptr) {
        drawer->nextDrawMode();
        // Read back after the step, so the button shows the display's mode and needs no count of
        // its own.
        mValue = drawer->getDrawModeValue();
    }
    SetDirty(true);
}

IKxScopeWaveSelectionButton::IKxScopeWaveSelectionButton(ZorbVexor* plug, int x, int y, const IBitmap* bitmap,
                                                         eKxScopeWaveformType type)
    : ISwitchControl(plug, x, y, bitmap), mPlugin(plug), mType(type)
{
    const IKxWaveDrawer* drawer = mPlugin ? mPlugin->getWaveDrawer() : nullptr;
    switch (mType) {
    case kKxScopeWaveLfo1:
    case kKxScopeWaveLfo2:
    case kKxScopeWaveLfo3:
    case kKxScopeWaveOutput:
        // With no display yet, the trace counts as off.
        mOn = drawer && drawer->isTraceOn(mType);
        break;
    default:
        mOn = false;
        break;
    }
    mValue = onOffValue(mOn);
}

void IKxScopeWaveSelectionButton::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mOn = !mOn;
    mValue = onOffValue(mOn);
    // mOn has flipped even if there is no display; the display then hears of the state at a later
    // click.
    if (IKxWaveDrawer* drawer = mPlugin ? mPlugin->getWaveDrawer() : nullptr)
        drawer->setTraceOn(mType, mOn);
    SetDirty(true);
}

IKxZoomSwitch::IKxZoomSwitch(ZorbVexor* plug, int x, int y, const IBitmap* bitmap, eKxZoom zoom)
    : IContactControl(plug, x, y, bitmap), mPlugin(plug), mZoom(zoom)
{
}

void IKxZoomSwitch::OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& mod)
{
    mValue = 1.0;
    if (mPlugin)
        mPlugin->zoomScope(mZoom == kKxZoomIn, mod.R ? kRightButtonStep : kStep);
    SetDirty(true);
}

IZoomTextControl::IZoomTextControl(ZorbVexor* plug, const IRECT& rect, const IText* text, const char* str)
    : ITextControl(plug, rect, text, str), mPlugin(plug)
{
}

void IZoomTextControl::OnMouseWheel(int /*x*/, int /*y*/, const IMouseMod& /*mod*/, int d)
{
    zoomByWheel(mPlugin, d);
}
