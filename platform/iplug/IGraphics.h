#pragma once

#include "IControl.h"

#include <memory>
#include <vector>

class IPlugBase;

// The editor's graphics object without a window: it owns the controls and
// carries parameter values to them.
class IGraphics {
public:
    explicit IGraphics(IPlugBase* plug) : mPlug(plug) {}
    virtual ~IGraphics() = default;

    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    IPlugBase* GetPlug() const { return mPlug; }

    // Takes ownership; returns the control's index.
    int AttachControl(IControl* control);
    IControl* GetControl(int idx) const;
    int NControls() const { return static_cast<int>(mControls.size()); }

    // Gives every control bound to the parameter the value, normalised through
    // the parameter unless it already is, and marks it for redraw.
    void SetParameterFromPlug(int paramIdx, double value, bool normalized);

    // Main thread, from the redraw timer.
    void tick();

private:
    IPlugBase* mPlug;
    std::vector<std::unique_ptr<IControl>> mControls;
};
