/*
 * Feeds the level meters, the maximum level text and the scope from audio blocks, and handles the
 * scope's settings. The block functions hand the samples to a follower and then mark controls
 * dirty, without drawing. The eyes and the scope are fed while their tab is visible; peak
 * detection ignores the tab.
 */
#include "ZorbVexor.h"

#include "UiScope.h"
#include "WholePart.h"

#include <cstdio>
#include <mutex>

using namespace Kraxwerke;

namespace {

// The idle hook lets the meters fall for this fraction of the release time.
constexpr double kIdleReleaseFraction = 1.0 / 20.0;

} // namespace

void ZorbVexor::detectMaxLevels(double* left, double* right, int nFrames)
{
    // The text is marked when the detector reports a change, so steady blocks cause no redraw.
    if (mPeaks.process(left, right, nFrames))
        markDirty(mMaxLevelText);
}

void ZorbVexor::feedDisplays(double** outputs, int nFrames)
{
    switch (mConfig.visibleTabIndex()) {
    case kAboutTab:
        vuMeterStep(outputs[0], outputs[1], nFrames);
        break;
    case kScopeTab:
        scopeStep(outputs[0], outputs[1], nFrames);
        break;
    default:
        break;
    }
}

void ZorbVexor::vuMeterStep(const double* left, const double* right, int nFrames)
{
    mMeterFollower.process(left, right, nFrames);
    markDirty(mVuEyeLeft);
    markDirty(mVuEyeRight);
}

void ZorbVexor::scopeStep(const double* left, const double* right, int nFrames)
{
    mScope.process(left, right, mModulationFrames.channel(0), mSideBusA.channel(0), mSideBusB.channel(0), nFrames,
                   GetSampleRate());
    markDirty(mWaveDrawer);
}

void ZorbVexor::ResetMaxLevels()
{
    const bool playing = isPlaying();
    mPeaks.resetMaxLevels(playing);
    // Without a stream the peaks are zeroed here and no block will follow to
    // show it.
    if (!playing)
        markDirty(mMaxLevelText);
}

void ZorbVexor::updateVuMeters()
{
    if (mConfig.visibleTabIndex() != kAboutTab)
        return;
    // The number of samples to release by: at 44100 Hz with a release time of 0.2 seconds it is
    // 441 per call.
    const double steps = mMeterFollower.getSampleRate() * mMeterFollower.getReleaseTime() * kIdleReleaseFraction;
    mMeterFollower.release(wholePart(steps));
    markDirty(mVuEyeLeft);
    markDirty(mVuEyeRight);
}

void ZorbVexor::setFreeze(bool freeze)
{
    // The release writes points, which must not interleave with a block's.
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    mScope.setFreeze(freeze);
}

void ZorbVexor::zoomScope(bool in, double amount)
{
    // The zoom takes effect even when there is no text to show it.
    const int percent = mScope.zoomScope(in, amount);
    if (mZoomText == nullptr)
        return;
    // Room enough for the longest int, a space, the percent sign and the closing zero, 14
    // characters together.
    char text[16];
    std::snprintf(text, sizeof(text), "%d %%", percent);
    mZoomText->SetTextFromPlug(text);
}

eKxScopeDrawMode ZorbVexor::getDrawMode()
{
    return static_cast<eKxScopeDrawMode>(wholePart(mConfig.scopeDrawMode));
}

void ZorbVexor::setDrawMode(eKxScopeDrawMode mode)
{
    mConfig.scopeDrawMode = mode;
}

bool ZorbVexor::doDrawInputSignal()
{
    return mConfig.scopeDrawInput == 1.0;
}

bool ZorbVexor::doDrawOutputSignal()
{
    return mConfig.scopeDrawOutput == 1.0;
}

void ZorbVexor::setDrawInputSignal(double value)
{
    mConfig.scopeDrawInput = value;
}

void ZorbVexor::setDrawOutputSignal(double value)
{
    mConfig.scopeDrawOutput = value;
}
