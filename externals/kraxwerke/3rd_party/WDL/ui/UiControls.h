#pragma once

// The maker's control library: the palette, the default font and the base
// controls the editor is made of. It stands on the framework layer, so it
// compiles into the plug-in library, never into `kraxwerke`.

#include "IControl.h"
#include "IControls.h"
#include "IGraphicsStructs.h"
#include "IPopupMenu.h"
#include "ITabController.h"
#include "PlugConfig.h"

#include <optional>
#include <string>
#include <vector>

class IPlugBase;

namespace Kraxwerke {

// The palette, written once so every file sees the same values.
inline constexpr IColor COLOR_KX_CYAN(255, 127, 255, 255);
inline constexpr IColor COLOR_KX_GREEN(255, 127, 255, 127);
inline constexpr IColor COLOR_KX_SPRINGGREEN(255, 127, 255, 0);
inline constexpr IColor COLOR_KX_LIME(255, 0, 255, 0);
inline constexpr IColor COLOR_KX_WF(255, 160, 255, 255);
inline constexpr IColor COLOR_KX_YELLOW(255, 255, 255, 0);
inline constexpr IColor COLOR_KX_ORANGE(255, 255, 127, 0);
inline constexpr IColor COLOR_KX_RED(255, 255, 0, 0);
inline constexpr IColor COLOR_KX_DARK_RED(255, 127, 0, 0);
inline constexpr IColor COLOR_KX_GRAY(255, 127, 127, 127);
inline constexpr IColor COLOR_KX_DARK_GRAY(255, 63, 63, 63);
inline constexpr IColor COLOR_KX_WHITE(255, 255, 250, 250);
inline constexpr IColor COLOR_KX_OVERLAY_GREEN(127, 0, 255, 0);
inline constexpr IColor COLOR_KX_OVERLAY_RED(127, 255, 0, 0);
inline constexpr IColor COLOR_KX_OVERLAY_DARK_GRAY(127, 63, 63, 63);
inline constexpr IColor COLOR_KX_OVERLAY_BLACK(127, 0, 0, 0);
inline constexpr IColor COLOR_KX_OVERLAY_WHITE(127, 255, 255, 255);
inline constexpr IColor COLOR_KX_HIGHLIGHT(100, 175, 175, 175);
inline constexpr IColor COLOR_KX_HIGHLIGHT_FRAME(255, 150, 150, 150);
inline constexpr IColor COLOR_KX_HIGHLIGHT_FRAME_SMOOTH(255, 125, 125, 125);
inline constexpr IColor COLOR_KX_NOTE_MODE(255, 255, 255, 255);

namespace UI::Const {
inline constexpr char KxDefaultFont[] = "Helvetica";
} // namespace UI::Const

// A two-frame picture button that selects one of the editor's tabs. Only the
// button of the visible tab shows its pressed frame.
class IKxTabButton : public ISwitchControl {
public:
  IKxTabButton(IPlugBase *plug, ITabController *tabController, int x, int y,
               int paramIdx, PlugTabs tab, const IBitmap *bitmap);
  ~IKxTabButton() override = default;

  // Position and keys do not matter: any press selects the tab, again too.
  void OnMouseDown(int x, int y, const IMouseMod &mod) override;

  // The tab handlers switch the other buttons off with this.
  void SetActive(bool active);

  PlugTabs GetTab() const { return mTab; }

protected:
  ITabController *mTabController;
  PlugTabs mTab;
};

// Base of every drop-down selector: a background picture, the current choice
// as one line of text and a translucent highlight. A click builds the menu
// once, marks the current value and lets the subclass turn a choice into a
// parameter change.
class IKxDropDownMenu : public IControl {
public:
  struct KxSubSection {
    int firstValue = 0;
    int slotTag = 0;
    IPopupMenu *subMenu = nullptr; // not owned
  };

  // What a pop-up gave back: nothing, an item of the main menu, or the value
  // a submenu item stands for.
  struct Choice {
    enum Kind { kNone, kTopLevel, kValue };
    Kind kind = kNone;
    int index = -1; // kTopLevel: the item's position in the main menu
    int value = -1; // kValue: firstValue + the chosen index
  };

  static constexpr int kTextEntryLength = 253;
  static constexpr float kHighlightWeight = 0.2f;
  static constexpr int kFrameCornerRadius = 3;

  // A null text style gives "Arial" 14, black, left-aligned.
  IKxDropDownMenu(IPlugBase *plug, int x, int y, const IText *text,
                  const IBitmap *bitmap, const IColor &textBgColor);
  ~IKxDropDownMenu() override;

  void OnMouseDown(int x, int y, const IMouseMod &mod) override;
  void OnMouseOver(int x, int y, const IMouseMod &mod) override;
  void OnMouseOut() override;
  IRECT GetDrawBounds() const override;

  bool Draw(IGraphics *graphics) override = 0;
  virtual void doPopupMenu() = 0;
  virtual void checkCurrentPreset() = 0;
  virtual void displayMenuAndWaitForUserAction() = 0;

  const IBitmap &GetBitmap() const { return mBitmap; }
  const IRECT &GetTextRect() const { return mTextRect; }
  const IRECT &GetFrameRect() const { return mFrameRect; }
  const IRECT &GetHighlightRect() const { return mHighlightRect; }
  const std::string &GetDisplayText() const { return mDisplayText; }
  bool IsMouseOver() const { return mMouseOver; }

protected:
  void DrawBackground(IGraphics *graphics);
  // Steps 3 to 5 of every draw: keep at most `limit` bytes of the text
  // without splitting a character, fill the text rectangle, draw the text.
  void DrawDisplayText(IGraphics *graphics, const char *text, int limit);
  bool DrawHighlightOverlay(IGraphics *graphics);
  void resetChosenAndUncheckItems();

  // Shows mMainMenu at the control and locates the chosen item.
  Choice popUpAndLocateChoice();
  // Locates a choice in a menu the pop-up returned (null when dismissed).
  Choice locateChoice(const IPopupMenu *returned) const;

  IBitmap mBitmap;
  std::string mDisplayText;
  IColor mTextBgColor;
  IRECT mTextRect;
  IColor mFrameColor = COLOR_KX_HIGHLIGHT_FRAME_SMOOTH;
  IColor mHighlightColor = COLOR_KX_HIGHLIGHT;
  IRECT mFrameRect;
  IRECT mHighlightRect;
  IChannelBlend mHighlightBlend{IChannelBlend::kBlendNone, kHighlightWeight};
  bool mMouseOver = false;
  IPopupMenu mMainMenu;
  std::vector<KxSubSection> mSubSections;
};

} // namespace Kraxwerke
