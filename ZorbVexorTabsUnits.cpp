// The about tab and the scope tab.

#include "ZorbVexor.h"

#include "IControls.h"
#include "IGraphics.h"
#include "UiScope.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"
#include "ZorbVexorLinks.h"
#include "ZorbVexorScopeControls.h"

using namespace Kraxwerke;

namespace {

// Both tabs centre their pictures on this column.
constexpr int kTabCentreX = 630;

enum AboutImage : int {
    kImageLogo = 10004,
    kImageCredits = 10005,
    kImageSiteIcon = 10006,
    kImageCommunityIcon = 10007,
    kImageFormatLogo = 10017,
};

// The about tab: the two eyes behind the logo's holes, the pictures' tops,
// the two links and the row of their captions.
constexpr IRECT kLeftEye{502, 194, 590, 238};
constexpr IRECT kRightEye{669, 194, 757, 238};
constexpr int kLogoTop = 35;
constexpr int kCreditsTop = 620;
constexpr int kFormatLogoTop = 690;
constexpr int kCommunityLinkX = 1050, kCommunityLinkY = 673;
constexpr int kSiteLinkX = 960, kSiteLinkY = 680;
constexpr int kCaptionTop = 675, kCaptionBottom = 691;

enum ScopeImage : int {
    kImageFilterEnvelopeTrace = 1005,
    kImageFreezeButton = 1009,
    kImageStyleButton = 1010,
    kImageLfo1Trace = 1014,
    kImageLfo2Trace = 1015,
    kImageLfo3Trace = 1016,
    kImageOutputTrace = 1023,
    kImageVolumeEnvelopeTrace = 1036,
    kImageWaveDisplay = 2015,
    kImageZoomDisplay = 2016,
    kImageZoomOut = 5002,
    kImageZoomIn = 5005,
};

// The scope tab: the display's top; below it the row of buttons, the freeze
// button at the row's top and indented from the display's left edge, every
// other button a little lower. The zoom group is placed from the display's
// right edge.
constexpr int kScopeTop = 90;
constexpr int kFreezeIndent = 10;
constexpr int kButtonDrop = 5;
constexpr int kStyleGap = 5;
constexpr int kZoomDisplayFromRight = 145, kZoomDisplayDrop = 2;
constexpr int kZoomOutFromRight = 165;
constexpr int kZoomInFromRight = 40;
// The text's box: its left edge from the display's right edge, its right
// edge that far left of the zoom picture's right end, and its rows.
constexpr int kZoomTextFromRight = 139, kZoomTextRightTrim = 149;
constexpr int kZoomTextTop = 11, kZoomTextBottom = 27;
constexpr char kZoomStartText[] = "100 %";

// The trace buttons, left to right.
struct TraceButton {
    int image;
    eKxScopeWaveformType type;
};
constexpr TraceButton kTraceButtons[] = {
    {kImageLfo1Trace, kKxScopeWaveLfo1},
    {kImageLfo2Trace, kKxScopeWaveLfo2},
    {kImageLfo3Trace, kKxScopeWaveLfo3},
    {kImageVolumeEnvelopeTrace, kKxScopeWaveVolumeEnvelope},
    {kImageFilterEnvelopeTrace, kKxScopeWaveFilterEnvelope},
    {kImageOutputTrace, kKxScopeWaveOutput},
};

// The left edge that centres a picture on the tabs' centre column.
int centredLeft(const IBitmap& picture)
{
    return kTabCentreX - picture.W / 2;
}

// A tab starts hidden: only the synthesis tab shows after the build.
void hideAll(IGraphics& graphics, const std::vector<int>& tabList)
{
    for (int idx : tabList)
        graphics.GetControl(idx)->Hide(true);
}

} // namespace

void ZorbVexor::initAboutTab()
{
    const IBitmap credits = loadEditorImage(kImageCredits);
    const IBitmap formatLogo = loadEditorImage(kImageFormatLogo);
    const IBitmap logo = loadEditorImage(kImageLogo);
    const IBitmap siteIcon = loadEditorImage(kImageSiteIcon);
    const IBitmap communityIcon = loadEditorImage(kImageCommunityIcon);

    // The eyes show only through the logo's transparent holes: they are
    // drawn first, and every redraw of theirs draws the logo again.
    mVuEyeLeft = new IKxVuEyeDrawer(this, kLeftEye, mMeterFollower, true);
    mVuEyeRight = new IKxVuEyeDrawer(this, kRightEye, mMeterFollower, false);
    attachToTab(mVuEyeLeft, &mAboutTabControls);
    attachToTab(mVuEyeRight, &mAboutTabControls);
    attachToTab(new IBitmapControl(this, centredLeft(credits), kCreditsTop, &credits), &mAboutTabControls);
    attachToTab(new IBitmapControl(this, centredLeft(formatLogo), kFormatLogoTop, &formatLogo), &mAboutTabControls);
    attachToTab(new IBitmapControl(this, centredLeft(logo), kLogoTop, &logo), &mAboutTabControls);

    // One address each, no second one to fall back on, no window title.
    auto* site = new IKxUrlButton(this, kSiteLinkX, kSiteLinkY, -1, &siteIcon, ZorbVexorLinks::kSiteAddress, "");
    auto* community = new IKxUrlButton(this, kCommunityLinkX, kCommunityLinkY, -1, &communityIcon,
                                       ZorbVexorLinks::kCommunityAddress, "");
    attachToTab(community, &mAboutTabControls);
    attachToTab(site, &mAboutTabControls);
    // The captions lie over the icons' top rows; texts take no mouse events,
    // so a click there still reaches the link.
    attachToTab(new ITextControl(this, IRECT(kSiteLinkX, kCaptionTop, kSiteLinkX + siteIcon.W, kCaptionBottom),
                                 &labelStyle, ZorbVexorLinks::kSiteCaption),
                &mAboutTabControls);
    attachToTab(new ITextControl(this,
                                 IRECT(kCommunityLinkX, kCaptionTop, kCommunityLinkX + communityIcon.W, kCaptionBottom),
                                 &labelStyle, ZorbVexorLinks::kCommunityCaption),
                &mAboutTabControls);

    hideAll(*mGraphics, mAboutTabControls);
}

void ZorbVexor::initScopeTab()
{
    const IBitmap display = loadEditorImage(kImageWaveDisplay);
    const IBitmap zoomDisplay = loadEditorImage(kImageZoomDisplay);
    const IBitmap freeze = loadEditorImage(kImageFreezeButton);
    const IBitmap zoomOut = loadEditorImage(kImageZoomOut);
    const IBitmap zoomIn = loadEditorImage(kImageZoomIn);
    const IBitmap style = loadEditorImage(kImageStyleButton);

    // Everything is placed from the pictures' sizes.
    const int displayLeft = centredLeft(display);
    const int displayRight = displayLeft + display.W;
    const int rowTop = kScopeTop + display.H;
    const int buttonTop = rowTop + kButtonDrop;
    const int freezeLeft = displayLeft + kFreezeIndent;

    mFreezeButton = new IKxFreezeButton(this, freezeLeft, rowTop, &freeze);
    auto* zoomText =
        new IZoomTextControl(this,
                             IRECT(displayRight - kZoomTextFromRight, rowTop + kZoomTextTop,
                                   displayRight - kZoomTextRightTrim + zoomDisplay.W, rowTop + kZoomTextBottom),
                             &zoomTextStyle, kZoomStartText);
    mZoomText = zoomText;

    attachToTab(new IBitmapControl(this, displayLeft, kScopeTop, &display), &mScopeTabControls);
    attachToTab(new IBitmapControl(this, displayRight - kZoomDisplayFromRight, rowTop + kZoomDisplayDrop, &zoomDisplay),
                &mScopeTabControls);
    // The buttons created below take their first state from the display.
    mWaveDrawer = new IKxWaveDrawer(this, this, mScope.points(), displayLeft, kScopeTop, &display);
    attachToTab(mWaveDrawer, &mScopeTabControls);
    attachToTab(mFreezeButton, &mScopeTabControls);
    attachToTab(new IKxZoomSwitch(this, displayRight - kZoomOutFromRight, buttonTop, &zoomOut, kKxZoomOut),
                &mScopeTabControls);
    attachToTab(new IKxZoomSwitch(this, displayRight - kZoomInFromRight, buttonTop, &zoomIn, kKxZoomIn),
                &mScopeTabControls);
    attachToTab(zoomText, &mScopeTabControls);

    // The style button follows the freeze button; each trace button starts
    // where the picture before it ends.
    const int styleLeft = freezeLeft + freeze.W + kStyleGap;
    int left = styleLeft + style.W;
    for (const TraceButton& trace : kTraceButtons) {
        const IBitmap picture = loadEditorImage(trace.image);
        attachToTab(new IKxScopeWaveSelectionButton(this, left, buttonTop, &picture, trace.type), &mScopeTabControls);
        left += picture.W;
    }
    attachToTab(new IKxScopeHollowFilledSelectionButton(this, styleLeft, buttonTop, &style), &mScopeTabControls);

    hideAll(*mGraphics, mScopeTabControls);
}
