#pragma once

// The scope display: paints the plug-in's ring of scope points in two lanes.

#include "CircularBuffer.h"
#include "IControls.h"
#include "IScopeController.h"
#include "VisSample.h"

class IPlugBase;

namespace Kraxwerke {

// The scope's traces, as the trace buttons name them.
enum eKxScopeWaveformType : int {
    kKxScopeWaveLfo1 = 1,
    kKxScopeWaveLfo2 = 2,
    kKxScopeWaveLfo3 = 3,
    kKxScopeWaveVolumeEnvelope = 4,
    kKxScopeWaveFilterEnvelope = 5,
    kKxScopeWaveOutput = 6,
};

// Paints the last points of the scope ring, oldest on the left: the output
// (left channel in the upper lane, right in the lower) and the modulation
// signals (the same value in both lanes), each trace switched on or off.
// The picture only gives the size; the background is a control of its own.
// It reads the ring without a lock while the audio thread writes it, and
// never paints outside its own rectangle.
class IKxWaveDrawer : public IBitmapControl
{
public:
    static constexpr int kInset = 5;

    IKxWaveDrawer(IPlugBase* plug, IScopeController* scopeController, const CircularBuffer<Types::VisSample>& points,
                  int x, int y, const IBitmap* bitmap,
                  IChannelBlend::EBlendMethod blendMethod = IChannelBlend::kBlendNone);

    // The wheel zooms.
    bool HandlesMouse() const override { return true; }
    void OnMouseWheel(int x, int y, const IMouseMod& mod, int d) override;
    bool Draw(IGraphics* graphics) override;

    // Hollow, half filled, filled, then hollow again.
    void nextDrawMode();
    // The frame of the three-frame style button: mode x 0.5.
    double getDrawModeValue() const { return mDrawMode * 0.5; }

    // Types outside 1..6 read as off and are not stored.
    bool isTraceOn(eKxScopeWaveformType type) const;
    void setTraceOn(eKxScopeWaveformType type, bool on);

    const IRECT& GetInnerRECT() const { return mInner; }
    double GetUpperCentre() const { return mInner.T + mUpperCentreOffset; }
    double GetLowerCentre() const { return mInner.T + mLowerCentreOffset; }
    double GetScale() const { return mScale; }

protected:
    struct Trace;
    static const Trace sTraces[];
    // The field of a trace's switch; null outside 1..6.
    bool IKxWaveDrawer::*traceSwitch(eKxScopeWaveformType type) const;
    void drawTrace(IGraphics& graphics, const Trace& trace, uint16_t writeIndex, uint16_t capacity) const;

    int mDrawMode = kKxScopeDrawHalfFilled;
    bool mLfo1On = true;
    bool mLfo2On = true;
    bool mLfo3On = true;
    bool mFilterEnvelopeOn = false;
    bool mVolumeEnvelopeOn = false;
    bool mOutputOn = true;
    double mUpperCentreOffset = 0.0;
    double mLowerCentreOffset = 0.0;
    IRECT mInner;
    double mScale = 0.0;
    IScopeController* mScopeController;
    const CircularBuffer<Types::VisSample>& mPoints;
};

} // namespace Kraxwerke
