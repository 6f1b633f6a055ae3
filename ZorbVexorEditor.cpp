// The editor's frame: the graphics object, the build order every unit builder
// drops its controls into, the tab buttons and the tab switching.

#include "ZorbVexor.h"

#include "AudioBlockMarker.h"
#include "IControls.h"
#include "IGraphics.h"
#include "SynthProgram.h"
#include "UiControls.h"
#include "ZorbVexorImages.h"

#include <cassert>
#include <memory>
#include <mutex>
#include <utility>

using namespace Kraxwerke;

namespace {

constexpr int kPanelTop = 18;
constexpr int kWordmarkX = 80;
constexpr int kWordmarkY = 627;
constexpr int kBadgeX = 70;
constexpr int kBadgeY = 792;

// The three tab buttons share this row and stand 85 pixels apart.
constexpr int kTabButtonY = 793;
constexpr int kPlugTabButtonX = 502;
constexpr int kScopeTabButtonX = 587;
constexpr int kAboutTabButtonX = 672;

constexpr const char* kPlugTabTooltip = "Show the synthesis and effects controls.";
constexpr const char* kScopeTabTooltip = "View the synthesized audio waveform.";
constexpr const char* kAboutTabTooltip = "Show information about the plug-in and its host.";

constexpr int kLabelSize = 11;
constexpr int kZoomTextSize = 12;

// The editor's styles differ only in size, colour and alignment; font, weight and the
// non-antialiased quality are fixed here for all of them.
IText editorTextStyle(int size, const IColor& color, IText::EAlign align)
{
    return IText(size, color, UI::Const::KxDefaultFont, IText::kStyleNormal, align, 0,
                 IText::kQualityNonAntiAliased);
}

} // namespace

// Hands a plain pointer to the caller, who then owns the object. buildEditor makes its own
// graphics object instead of calling this.
IGraphics* MakeGraphics(IPlugStandalone* plug, int width, int height, int fps)
{
    auto* graphics = new IGraphics(plug, width, height, fps);
    graphics->SetBundleID(ZorbVexor::kBundleID);
    return graphics;
}

// Order matters throughout: graphics object, background, styles, then the controls from back to
// front, and only at the end the hand-over to the plug-in base.
void ZorbVexor::buildEditor(const std::vector<PresetMenuGroup>& presetGroups,
                            const std::vector<SynthProgram>& programs)
{
    // Owned here until the plug-in base takes it, so a failing builder leaks
    // nothing.
    auto graphics = std::make_unique<IGraphics>(this, kEditorWidth, kEditorHeight, 0);
    graphics->SetBundleID(kBundleID);
    // Set before the first picture is loaded, as loadEditorImage and attachToTab both work through
    // this pointer. It does not own the object.
    mGraphics = graphics.get();

    // Control 0, drawn first and in no tab's list.
    if (const EditorImage* background = findEditorImage(kImageBackground))
        mGraphics->AttachBackground(background->id, editorImagePath(*background).c_str());

    const IBitmap panel = loadEditorImage(kImagePanel);
    const IBitmap wordmark = loadEditorImage(kImageWordmark);

    // The unit builders pass these styles to their controls, so they must be filled in before the
    // first builder runs.
    labelStyle = editorTextStyle(kLabelSize, COLOR_WHITE, IText::kAlignCenter);
    zoomTextStyle = editorTextStyle(kZoomTextSize, COLOR_WHITE, IText::kAlignCenter);
    leftLabelStyle = editorTextStyle(kLabelSize, COLOR_WHITE, IText::kAlignNear);
    rightLabelStyle = editorTextStyle(kLabelSize, COLOR_WHITE, IText::kAlignFar);
    noteModeStyle = editorTextStyle(kLabelSize, COLOR_KX_NOTE_MODE, IText::kAlignCenter);
    lfoMenuStyle = editorTextStyle(kLabelSize, COLOR_KX_WHITE, IText::kAlignCenter);

    // A missing panel picture has width 0 and stands at the middle.
    attachToTab(new IBitmapControl(this, (kEditorWidth - panel.W) / 2, kPanelTop, &panel), &mPlugTabControls);

    initTabControls();

    // The order of these calls fixes the control indexes and the drawing order, so swapping two
    // units can change what covers what where they overlap.
    initPitchEnvUnit();
    initOsc1Unit();
    initOsc2Unit();
    initOsc3Unit();
    initVolumeEnvUnit();
    initFilterEnvUnit();
    initUnisonUnit();
    initFmModulationUnit();
    initAmModulationUnit();
    initGlobalTransposeUnit();
    initSubOscUnit();
    initPitchBendUnit();
    initFilterUnit();
    initModFxUnit();
    initDistoUnit();
    initEqUnit();
    initTempoDelayUnit();
    initOutputUnit();
    initPresetUnit(presetGroups, programs);
    initDisplayUnit();

    attachToTab(new IBitmapControl(this, kWordmarkX, kWordmarkY, &wordmark), &mPlugTabControls);
    const IBitmap badge = loadEditorImage(kImageBadge);
    // No list is given, so showTab never touches the badge and it stays on every tab.
    attachToTab(new IBitmapControl(this, kBadgeX, kBadgeY, &badge), nullptr);

    initAboutTab();
    initScopeTab();

    // From here on the unique_ptr is empty, so the remaining calls go through mGraphics.
    AttachGraphics(graphics.release());
    mGraphics->EnableTooltips(true);
    mGraphics->AssignParamNameToolTips();
    // Runs after the parameter names are assigned, so a tooltip set here is the one that remains.
    initTooltips();
}

// The lists hold indexes, not pointers, and showTab later passes them to GetControl. They stay
// valid only while no control is removed or reordered. A null list means the control belongs to no
// tab.
int ZorbVexor::attachToTab(IControl* control, std::vector<int>* tabList)
{
    const int idx = mGraphics->AttachControl(control);
    if (tabList != nullptr)
        tabList->push_back(idx);
    return idx;
}

IBitmap ZorbVexor::loadEditorImage(int id)
{
    // The leading :: selects the free function; without it the name would find this member, which
    // takes only an id.
    return ::loadEditorImage(*mGraphics, id);
}

void ZorbVexor::initTabControls()
{
    const IBitmap plugTab = loadEditorImage(kImagePlugTab);
    const IBitmap scopeTab = loadEditorImage(kImageScopeTab);
    const IBitmap aboutTab = loadEditorImage(kImageAboutTab);

    // Each button carries its PlugTabs value, which showTab compares with the shown tab to decide
    // which button is lit.
    mPlugTabButton = new IKxTabButton(this, this, kPlugTabButtonX, kTabButtonY, -1, kPlugTab, &plugTab);
    mScopeTabButton = new IKxTabButton(this, this, kScopeTabButtonX, kTabButtonY, -1, kScopeTab, &scopeTab);
    mAboutTabButton = new IKxTabButton(this, this, kAboutTabButtonX, kTabButtonY, -1, kAboutTab, &aboutTab);
    mPlugTabButton->SetTooltip(kPlugTabTooltip);
    mScopeTabButton->SetTooltip(kScopeTabTooltip);
    mAboutTabButton->SetTooltip(kAboutTabTooltip);

    // The buttons stay visible on every tab.
    attachToTab(mPlugTabButton, nullptr);
    attachToTab(mScopeTabButton, nullptr);
    attachToTab(mAboutTabButton, nullptr);
}

// The three tab operations all start here.
void ZorbVexor::showTab(PlugTabs tab)
{
    assert(!AudioBlockMarker::isInsideBlock() && "tabs change on the main thread, never inside a block");
    // Recorded before the check for an editor, so the choice is kept even when no graphics object
    // exists.
    mConfig.setVisibleTab(tab);

    if (mGraphics != nullptr) {
        const std::pair<PlugTabs, const std::vector<int>*> lists[] = {
            {kPlugTab, &mPlugTabControls}, {kScopeTab, &mScopeTabControls}, {kAboutTab, &mAboutTabControls}};
        // For kScopeTab, the scope list gets Hide(false) and the other two lists Hide(true).
        // Controls in no list keep their state.
        for (const auto& [listTab, list] : lists)
            for (int idx : *list)
                mGraphics->GetControl(idx)->Hide(listTab != tab);
    }

    // The tab's own button is switched on too: a loaded program file shows
    // its tab without a press, and the lit button must name the tab shown.
    for (IKxTabButton* button : {mPlugTabButton, mScopeTabButton, mAboutTabButton})
        if (button != nullptr)
            button->SetActive(button->GetTab() == tab);
}

void ZorbVexor::onPlugTab()
{
    showTab(kPlugTab);
}

void ZorbVexor::onScopeTab()
{
    showTab(kScopeTab);
    // Under the mutex, so the clearing never interleaves with a block's writes.
    std::lock_guard<std::recursive_mutex> lock(GetMutex());
    // LoadProgFromKX reaches this while already holding the mutex, which works only because the
    // mutex is recursive.
    mScope.clear();
}

void ZorbVexor::onAboutTab()
{
    showTab(kAboutTab);
}

void ZorbVexor::onTestTab() {}
