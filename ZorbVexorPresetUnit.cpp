// The program bar, the information strip and the editor's tooltips.

#include "ZorbVexor.h"

#include "EditorTooltips.h"
#include "IControls.h"
#include "IGraphics.h"
#include "ParameterTags.h"
#include "SynthProgram.h"
#include "UiPresetMenu.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorImages.h"

#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

enum PresetUnitImageId : int {
    kImageBypassFx = 1002,
    kImageLoad = 1019,
    kImageNext = 1022,
    kImagePlay = 1024,
    kImagePrevious = 1027,
    kImageReset = 1030,
    kImageRestore = 1031,
    kImageSave = 1032,
    kImagePresetDisplay = 2012,
    kImageInfoDisplay = 2013,
};

// The program bar: the display with its two switches, then a row of five
// buttons that starts a gap right of the display.
constexpr int kMenuX = 705;
constexpr int kMenuY = 553;
constexpr int kButtonRowY = 554;
constexpr int kButtonRowGap = 30;
constexpr int kButtonSpacing = 2;
enum ButtonRowSlot : int { kSlotRestore, kSlotLoad, kSlotSave, kSlotPlay, kSlotBypass };
// Steps over the presets; neither changes the switch's behaviour.
constexpr int kPresetSwitchCount = 2;
constexpr bool kPresetSwitchFlag = false;

constexpr const char* kProgramFileExtensions = "kx bgp fxp";
constexpr const char* kLoadTooltip = "Load a saved program from a file.";
constexpr const char* kSaveTooltip = "Save the current program to a file.";

// The information strip, centred on the editor.
constexpr int kStripCentreX = 630;
constexpr int kStripY = 746;
constexpr int kStripTextTop = 761;
constexpr int kStripTextBottom = 777;
constexpr int kHostTextLeft = 15;
constexpr int kHostTextRight = 495;
constexpr int kResetButtonLeft = 536;
constexpr int kResetButtonY = 758;
constexpr int kLevelTextGap = 25;
constexpr int kLevelTextWidth = 220;
constexpr const char* kResetTooltip = "Reset the recorded peak signal levels.";

} // namespace

void ZorbVexor::initPresetUnit(const std::vector<PresetMenuGroup>& presetGroups,
                               const std::vector<SynthProgram>& programs)
{
    const IBitmap display = loadEditorImage(kImagePresetDisplay);
    const IBitmap previous = loadEditorImage(kImagePrevious);
    const IBitmap next = loadEditorImage(kImageNext);
    const IBitmap bypass = loadEditorImage(kImageBypassFx);
    const IBitmap restore = loadEditorImage(kImageRestore);
    const IBitmap load = loadEditorImage(kImageLoad);
    const IBitmap save = loadEditorImage(kImageSave);

    // Every button of the row is as wide as the bypass switch.
    const auto rowX = [&](ButtonRowSlot slot) {
        return kMenuX + display.W + kButtonRowGap + slot * (bypass.W + kButtonSpacing);
    };
    // One of the selector's two frames.
    const auto selectorRect = [&](ButtonRowSlot slot, const IBitmap& image) {
        return IRECT(rowX(slot), kButtonRowY, rowX(slot) + image.W, kButtonRowY + image.H / 2);
    };

    auto* loadSelector =
        new IKxFileSelector(this, selectorRect(kSlotLoad, load), -1, &load, kFileOpen, "", kProgramFileExtensions);
    loadSelector->SetTooltip(kLoadTooltip);
    auto* saveSelector =
        new IKxFileSelector(this, selectorRect(kSlotSave, save), -1, &save, kFileSave, "", kProgramFileExtensions);
    saveSelector->SetTooltip(kSaveTooltip);
    auto* previousSwitch = new IKxPresetSwitch(this, kMenuX - previous.W, kMenuY, -1, kPresetSwitchCount, &previous,
                                               kPresetSwitchFlag, kKxSwitchDown);
    auto* nextSwitch = new IKxPresetSwitch(this, kMenuX + display.W, kMenuY, -1, kPresetSwitchCount, &next,
                                           kPresetSwitchFlag, kKxSwitchUp);
    auto* bypassSwitch = new ISwitchControl(this, rowX(kSlotBypass), kButtonRowY, Synth::kBypassFX, &bypass);
    auto* restoreButton = new IKxRestorePresetButton(this, rowX(kSlotRestore), kButtonRowY, -1, &restore);

    std::vector<std::string> descriptions;
    descriptions.reserve(programs.size());
    for (const SynthProgram& program : programs)
        descriptions.push_back(program.getDescription());
    mPresetMenu = new IKxPresetMenu(this, this, kMenuX, kMenuY, &labelStyle, &display, COLOR_TRANSPARENT);
    mPresetMenu->setPresetGroups(presetGroups);
    mPresetMenu->setPresetDescriptions(descriptions);

    const IBitmap play = loadEditorImage(kImagePlay);
    mPlayButton = new IKxPlayButton(this, rowX(kSlotPlay), kButtonRowY, -1, &play);

    for (IControl* control : {static_cast<IControl*>(previousSwitch), static_cast<IControl*>(nextSwitch),
                              static_cast<IControl*>(bypassSwitch), static_cast<IControl*>(restoreButton),
                              static_cast<IControl*>(loadSelector), static_cast<IControl*>(saveSelector),
                              static_cast<IControl*>(mPresetMenu), static_cast<IControl*>(mPlayButton)})
        attachToTab(control, &mPlugTabControls);
}

void ZorbVexor::initDisplayUnit()
{
    const IBitmap strip = loadEditorImage(kImageInfoDisplay);
    const IBitmap reset = loadEditorImage(kImageReset);
    const int x = kStripCentreX - strip.W / 2;
    const int levelLeft = x + kResetButtonLeft + reset.W + kLevelTextGap;

    attachToTab(new IBitmapControl(this, x, kStripY, &strip), &mPlugTabControls);
    // Each text keeps its own copy of the style.
    const IText hostStyle = leftLabelStyle;
    const IText levelStyle = leftLabelStyle;
    auto* hostInfoText = new IKxHostInfoText(
        this, IRECT(x + kHostTextLeft, kStripTextTop, x + kHostTextRight, kStripTextBottom), &hostStyle);
    auto* maxLevelText = new IKxMaxLevelText(
        this, IRECT(levelLeft, kStripTextTop, levelLeft + kLevelTextWidth, kStripTextBottom), &levelStyle);
    auto* resetButton = new IKxResetButton(this, x + kResetButtonLeft, kResetButtonY, -1, &reset);
    resetButton->SetTooltip(kResetTooltip);
    mHostInfoText = hostInfoText;
    mMaxLevelText = maxLevelText;
    attachToTab(hostInfoText, &mPlugTabControls);
    attachToTab(maxLevelText, &mPlugTabControls);
    attachToTab(resetButton, &mPlugTabControls);
}

void ZorbVexor::initTooltips()
{
    // After the parameter names were given, so the table's texts win.
    for (int i = 0; i < mGraphics->NControls(); ++i) {
        IControl* control = mGraphics->GetControl(i);
        for (const EditorTooltip& row : editorTooltipTable()) {
            if (control->ParamIdx() == row.tag) {
                control->SetTooltip(row.text);
                break;
            }
        }
    }
}
