/*
 * Paints the scope's ring of points as two stacked lanes and turns wheel movement into zoom
 * requests. The constructor fixes the lane geometry once, and the centre lines and the traces both
 * use it. For each frame, Draw takes the ring's write index and capacity, goes through the trace
 * table in order and hands the traces that are switched on to drawTrace, which walks the ring from
 * its oldest point, one pixel column per point. The draw mode and the trace switches are plain
 * state kept between frames, so a change shows at the next Draw.
 */
#include "UiScope.h"

#include "IGraphics.h"
#include "UiControls.h"

#include <algorithm>
#include <iterator>

namespace Kraxwerke {

namespace {

// The centre lines are a faint overlay.
constexpr float kCentreLineWeight = 0.5f;

// Keeps a value inside its lane: at -1 the upper lane reaches exactly the height that the lower
// lane reaches at +1, so louder input flattens at that border instead of running into the other
// lane.
double unitClamp(double v)
{
    return std::clamp(v, -1.0, 1.0);
}

} // namespace

// One trace: which values it shows in each lane and how it is painted.
struct IKxWaveDrawer::Trace {
    eKxScopeWaveformType type;
    // Pointers to members let drawTrace serve every row of the table. Signals with a single value
    // name the same field twice; only the output row names two different ones.
    double Types::VisSample::*upper;
    double Types::VisSample::*lower;
    IColor bright;
    IColor fill;
    // Filled-mode bars mirrored about the centre, else from the centre to the value.
    bool mirrored;
};

// In drawing order: later traces paint over earlier ones.
const IKxWaveDrawer::Trace IKxWaveDrawer::sTraces[] = {
    {.type = kKxScopeWaveLfo1,
     .upper = &Types::VisSample::modulation1,
     .lower = &Types::VisSample::modulation1,
     .bright = IColor(255, 0, 100, 255),
     .fill = IColor(255, 0, 50, 127),
     .mirrored = true},
    {.type = kKxScopeWaveLfo2,
     .upper = &Types::VisSample::modulation2,
     .lower = &Types::VisSample::modulation2,
     .bright = IColor(255, 0, 220, 255),
     .fill = IColor(255, 0, 100, 127),
     .mirrored = true},
    {.type = kKxScopeWaveLfo3,
     .upper = &Types::VisSample::modulation3,
     .lower = &Types::VisSample::modulation3,
     .bright = IColor(255, 0, 255, 100),
     .fill = IColor(255, 0, 127, 50),
     .mirrored = true},
    {.type = kKxScopeWaveVolumeEnvelope,
     .upper = &Types::VisSample::envelope1,
     .lower = &Types::VisSample::envelope1,
     .bright = IColor(255, 127, 127, 127),
     .fill = IColor(255, 32, 32, 32),
     .mirrored = false},
    {.type = kKxScopeWaveFilterEnvelope,
     .upper = &Types::VisSample::envelope2,
     .lower = &Types::VisSample::envelope2,
     .bright = IColor(255, 127, 127, 255),
     .fill = IColor(255, 40, 0, 224),
     .mirrored = false},
    {.type = kKxScopeWaveOutput,
     .upper = &Types::VisSample::outputLeft,
     .lower = &Types::VisSample::outputRight,
     .bright = COLOR_KX_WHITE,
     .fill = COLOR_KX_GRAY,
     .mirrored = true},
};

IKxWaveDrawer::IKxWaveDrawer(IPlugBase* plug, IScopeController* scopeController,
                             const CircularBuffer<Types::VisSample>& points, int x, int y, const IBitmap* bitmap,
                             IChannelBlend::EBlendMethod blendMethod)
    : IBitmapControl(plug, x, y, bitmap, blendMethod),
      mInner(mRECT.L + kInset, mRECT.T + kInset, mRECT.R - kInset, mRECT.B - kInset), mScopeController(scopeController),
      mPoints(points)
{
    // Integer division keeps the centres on whole pixels. With an inner height of 203, quarter is
    // 50: the centres lie 50 and 150 below the top, each lane swings 50 either way, and the 3
    // pixels left over stay unused at the bottom.
    const int quarter = (mInner.B - mInner.T) / 4;
    mUpperCentreOffset = quarter;
    mLowerCentreOffset = 3.0 * quarter;
    mScale = quarter;
}

void IKxWaveDrawer::OnMouseWheel(int /*x*/, int /*y*/, const IMouseMod& /*mod*/, int d)
{
    if (!mScopeController)
        return;
    // The direction travels in the flag and the amount as a magnitude, so d = -2 becomes
    // zoomScope(false, 2.0).
    if (d > 0)
        mScopeController->zoomScope(true, d);
    else
        mScopeController->zoomScope(false, -static_cast<double>(d));
}

void IKxWaveDrawer::nextDrawMode()
{
    switch (mDrawMode) {
    case kKxScopeDrawHollow:
        mDrawMode = kKxScopeDrawHalfFilled;
        break;
    case kKxScopeDrawHalfFilled:
        mDrawMode = kKxScopeDrawFilled;
        break;
    // Takes the filled mode and any unexpected value back to hollow, so the cycle cannot get
    // stuck.
    default:
        mDrawMode = kKxScopeDrawHollow;
        break;
    }
}

// The one place that ties a trace type to its switch; isTraceOn and setTraceOn both go through it,
// so a new trace needs its case here as well as a row in sTraces.
bool IKxWaveDrawer::*IKxWaveDrawer::traceSwitch(eKxScopeWaveformType type) const
{
    // Not the order of the fields: type 4 is the volume envelope.
    switch (type) {
    case kKxScopeWaveLfo1:
        return &IKxWaveDrawer::mLfo1On;
    case kKxScopeWaveLfo2:
        return &IKxWaveDrawer::mLfo2On;
    case kKxScopeWaveLfo3:
        return &IKxWaveDrawer::mLfo3On;
    case kKxScopeWaveVolumeEnvelope:
        return &IKxWaveDrawer::mVolumeEnvelopeOn;
    case kKxScopeWaveFilterEnvelope:
        return &IKxWaveDrawer::mFilterEnvelopeOn;
    case kKxScopeWaveOutput:
        return &IKxWaveDrawer::mOutputOn;
    }
    // Reached when an integer outside the enumerators was cast to the type. Both callers test for
    // null before they use the result.
    return nullptr;
}

bool IKxWaveDrawer::isTraceOn(eKxScopeWaveformType type) const
{
    bool IKxWaveDrawer::*field = traceSwitch(type);
    // The null test must come first, as applying a null member pointer is undefined. An unknown
    // type thus reads as off.
    return field && this->*field;
}

void IKxWaveDrawer::setTraceOn(eKxScopeWaveformType type, bool on)
{
    if (bool IKxWaveDrawer::*field = traceSwitch(type))
        this->*field = on;
}

bool IKxWaveDrawer::Draw(IGraphics* graphics)
{
    // Columns run as far as the ring is long, whatever the picture's width.
    IGraphics::ClipScope clip(*graphics, mRECT);
    const IChannelBlend centreBlend(IChannelBlend::kBlendNone, kCentreLineWeight);
    for (double centre : {GetUpperCentre(), GetLowerCentre()})
        graphics->DrawLine(COLOR_KX_OVERLAY_WHITE, static_cast<float>(mInner.L), static_cast<float>(centre),
                           static_cast<float>(mInner.R), static_cast<float>(centre), &centreBlend, false);

    // One write index for the whole frame, so every trace shows the same points.
    const uint16_t writeIndex = mPoints.writeIndex();
    const uint16_t capacity = mPoints.capacity();
    // drawTrace takes positions modulo the capacity, so an empty ring has to leave here; the
    // centre lines are already drawn by then.
    if (capacity == 0)
        return true;
    for (const Trace& trace : sTraces)
        if (isTraceOn(trace.type))
            drawTrace(*graphics, trace, writeIndex, capacity);
    return true;
}

void IKxWaveDrawer::drawTrace(IGraphics& graphics, const Trace& trace, uint16_t writeIndex, uint16_t capacity) const
{
    // What one lane carries from column to column: its centre height, the field it shows and the
    // height of the point before, from which the next segment starts.
    struct Lane {
        double centre;
        double Types::VisSample::*value;
        double previous;
    };
    // Positions walk in 16-bit arithmetic, as the ring's write index counts.
    auto pointAt = [&](int column) {
        // The write index is where the oldest point lies, so column 0 is the oldest and higher
        // columns are newer. With capacity 400 and write index 390, column 15 reads position 405 %
        // 400 = 5.
        return mPoints.at(static_cast<uint16_t>(static_cast<uint16_t>(writeIndex + column) % capacity));
    };
    const Types::VisSample oldest = pointAt(0);
    Lane lanes[2] = {{GetUpperCentre(), trace.upper, 0.0}, {GetLowerCentre(), trace.lower, 0.0}};
    // The first segment starts at the oldest point's own value.
    for (Lane& lane : lanes)
        lane.previous = lane.centre - unitClamp(oldest.*lane.value) * mScale;

    // Starts at 1 because column 0 only supplies the starting heights and gets no line of its own.
    for (int column = 1; column < capacity; ++column) {
        // Copied once per column, so both lanes are painted from the same reading of the point.
        const Types::VisSample point = pointAt(column);
        const float x = static_cast<float>(mInner.L + column);
        const IColor& colour = point.cleared ? COLOR_KX_OVERLAY_DARK_GRAY : trace.bright;
        for (Lane& lane : lanes) {
            const double v = unitClamp(point.*lane.value);
            // Screen heights grow downwards, hence the minus: with the centre at 150 and a scale
            // of 50, a value of 0.5 lands at 125, above the centre.
            const double y = lane.centre - v * mScale;
            switch (mDrawMode) {
            case kKxScopeDrawHollow:
                // Both ends share one x, so the curve is a row of vertical strokes, each joining
                // the previous point's height to this one's.
                graphics.DrawLine(colour, x, static_cast<float>(lane.previous), x, static_cast<float>(y));
                break;
            case kKxScopeDrawHalfFilled:
                // The fill goes first so that the bright stroke of the curve stays visible on top
                // of it.
                graphics.DrawLine(trace.fill, x, static_cast<float>(lane.centre), x, static_cast<float>(y));
                graphics.DrawLine(trace.bright, x, static_cast<float>(lane.previous), x, static_cast<float>(y));
                break;
            case kKxScopeDrawFilled:
                // A mirrored bar has the same extent for v and -v, so it shows only the size of
                // the signal; the envelopes keep their direction from the centre.
                if (trace.mirrored)
                    graphics.DrawLine(colour, x, static_cast<float>(lane.centre + v * mScale), x,
                                      static_cast<float>(lane.centre - v * mScale));
                else
                    graphics.DrawLine(colour, x, static_cast<float>(lane.centre), x, static_cast<float>(y));
                break;
            default:
                break;
            }
            // Updated in every mode, not only those that read it, and after the drawing, which
            // still needs the old height.
            lane.previous = y;
        }
    }
}

} // namespace Kraxwerke
