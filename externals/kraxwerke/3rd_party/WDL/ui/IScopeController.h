#pragma once

namespace Kraxwerke {

// Scope drawing styles; any other stored value is none of them.
enum eKxScopeDrawMode : int {
    kKxScopeDrawHollow = 0,
    kKxScopeDrawHalfFilled = 1,
    kKxScopeDrawFilled = 2,
};

// The scope tab's controls: freeze, zoom and the stored drawing settings.
class IScopeController {
public:
    virtual void setFreeze(bool freeze) = 0;
    // Steps the zoom by amount / 10 in or out.
    virtual void zoomScope(bool in, double amount) = 0;
    virtual eKxScopeDrawMode getDrawMode() = 0;
    virtual void setDrawMode(eKxScopeDrawMode mode) = 0;
    virtual bool doDrawInputSignal() = 0;
    virtual bool doDrawOutputSignal() = 0;
    virtual void setDrawInputSignal(double value) = 0;
    virtual void setDrawOutputSignal(double value) = 0;

    virtual ~IScopeController() = default;
};

} // namespace Kraxwerke
