#pragma once

// The scope tab's own controls: freeze, drawing style, trace switches and
// zoom. They reach the scope display through the plug-in, which keeps the
// only one, and mark only themselves dirty: the display shows a change at
// its next redraw.

#include "IControls.h"
#include "UiScope.h"

class ZorbVexor;

// Freezes the scope and releases it, click by click.
class IKxFreezeButton : public ISwitchControl
{
public:
    IKxFreezeButton(ZorbVexor* plug, int x, int y, const IBitmap* bitmap);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    bool isFrozen() const { return mFrozen; }

private:
    ZorbVexor* mPlugin;
    bool mFrozen = false;
};

// Steps the display's style: hollow, half filled, filled (frames 1 to 3).
class IKxScopeHollowFilledSelectionButton : public ISwitchControl
{
public:
    // Starts at the display's style when the display exists.
    IKxScopeHollowFilledSelectionButton(ZorbVexor* plug, int x, int y, const IBitmap* bitmap);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    ZorbVexor* mPlugin;
};

// Switches one trace of the display on or off.
class IKxScopeWaveSelectionButton : public ISwitchControl
{
public:
    // The LFO and output buttons start as the display's switch; the two
    // envelope buttons start off.
    IKxScopeWaveSelectionButton(ZorbVexor* plug, int x, int y, const IBitmap* bitmap,
                                Kraxwerke::eKxScopeWaveformType type);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    bool isOn() const { return mOn; }
    Kraxwerke::eKxScopeWaveformType getType() const { return mType; }

private:
    ZorbVexor* mPlugin;
    bool mOn = false;
    Kraxwerke::eKxScopeWaveformType mType;
};

enum eKxZoom : int { kKxZoomIn = 0, kKxZoomOut = 1 };

// One zoom step per click, four with the right button; pressed until release.
class IKxZoomSwitch : public IContactControl
{
public:
    static constexpr double kStep = 1.0;
    static constexpr double kRightButtonStep = 4.0;

    IKxZoomSwitch(ZorbVexor* plug, int x, int y, const IBitmap* bitmap, eKxZoom zoom);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    ZorbVexor* mPlugin;
    eKxZoom mZoom;
};

// The zoom percentage; the plug-in rewrites it on every zoom step. The wheel
// over it zooms as over the display.
class IZoomTextControl : public ITextControl
{
public:
    IZoomTextControl(ZorbVexor* plug, const IRECT& rect, const IText* text, const char* str);

    bool HandlesMouse() const override { return true; }
    void OnMouseWheel(int x, int y, const IMouseMod& mod, int d) override;

private:
    ZorbVexor* mPlugin;
};
