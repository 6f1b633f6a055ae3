/*
 * Runs the tab buttons and the part that drop-down selectors share: layout, hover state, drawing
 * and reading a pop-up's result. A press on a tab button goes to the tab controller, while a click
 * on a selector goes to the subclass through doPopupMenu. The subclass fills mMainMenu and
 * mSubSections; popUpAndLocateChoice then shows the menu, and locateChoice uses those same records
 * to turn the returned menu into a position or a value.
 */
#include "UiControls.h"

#include "IGraphics.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cstddef>

namespace Kraxwerke {

IKxTabButton::IKxTabButton(IPlugBase *plug, ITabController *tabController,
                           int x, int y, int paramIdx, PlugTabs tab,
                           const IBitmap *bitmap)
    : ISwitchControl(plug, x, y, paramIdx, bitmap),
      mTabController(tabController), mTab(tab) {
  if (tab == kPlugTab)
    mValue = 1.0;
}

void IKxTabButton::OnMouseDown(int /*x*/, int /*y*/,
                               const IMouseMod & /*mod*/) {
  // Set before the handler runs, so a handler that calls SetActive on this button has the last
  // word.
  mValue = 1.0;
  if (mTabController) {
    switch (mTab) {
    case kPlugTab:
      mTabController->onPlugTab();
      break;
    case kScopeTab:
      mTabController->onScopeTab();
      break;
    case kAboutTab:
      mTabController->onAboutTab();
      break;
    }
  }
  SetDirty(true);
}

// Changes the picture only and never calls the tab controller, so a tab handler can use it on
// other buttons without starting another tab change.
void IKxTabButton::SetActive(bool active) {
  mValue = active ? 1.0 : 0.0;
  SetDirty(true);
}

} // namespace Kraxwerke

namespace {

// The style of a menu built without one.
IText defaultMenuText() {
  return IText(IText::kDefaultSize, COLOR_BLACK, "Arial", IText::kStyleNormal,
               IText::kAlignNear);
}

} // namespace

namespace Kraxwerke {

IKxDropDownMenu::IKxDropDownMenu(IPlugBase *plug, int x, int y,
                                 const IText *text, const IBitmap *bitmap,
                                 const IColor &textBgColor)
    : IControl(plug, IRECT(x, y, bitmap), -1),
      mBitmap(bitmap ? *bitmap : IBitmap()), mTextBgColor(textBgColor) {
  mText = text ? *text : defaultMenuText();
  mTextEntryLength = kTextEntryLength;

  // Integer division truncates toward zero, also for a text taller than the
  // picture: the text rectangle then reaches beyond the control.
  const int t = (mRECT.B - mRECT.T - mText.mSize) / 2 + 1;
  // A 20 pixel picture with size 14 text gives t = 4 and a text rectangle 12 high. A 10 pixel
  // picture gives t = -1, one pixel beyond the control at top and bottom.
  mTextRect = IRECT(mRECT.L, mRECT.T + t, mRECT.R, mRECT.B - t);
  mFrameRect = IRECT(mRECT.L, mRECT.T, mRECT.R - 1, mRECT.B - 1);
  mHighlightRect = mFrameRect;

  mMainMenu.SetPrefix(0);
}

// The submenus belong to the subclass, which releases them itself.
IKxDropDownMenu::~IKxDropDownMenu() = default;

void IKxDropDownMenu::OnMouseDown(int /*x*/, int /*y*/,
                                  const IMouseMod & /*mod*/) {
  // The redraw is requested after the menu has closed, so it already shows the new choice.
  doPopupMenu();
  SetRedraw();
  SetDirty(true);
}

void IKxDropDownMenu::OnMouseOver(int /*x*/, int /*y*/,
                                  const IMouseMod & /*mod*/) {
  mMouseOver = true;
  SetRedraw();
  SetDirty(true);
}

void IKxDropDownMenu::OnMouseOut() {
  mMouseOver = false;
  SetRedraw();
  SetDirty(true);
}

IRECT IKxDropDownMenu::GetDrawBounds() const {
  // A text style taller than the picture fills a text rectangle beyond it.
  return mRECT.Union(mTextRect);
}

void IKxDropDownMenu::DrawBackground(IGraphics *graphics) {
  graphics->DrawBitmap(mBitmap, mRECT, 1, &mBlend);
}

void IKxDropDownMenu::DrawDisplayText(IGraphics *graphics, const char *text,
                                      int limit) {
  // A negative limit becomes 0 here; cast directly to size_t it would be a huge length and cut
  // nothing.
  mDisplayText = utf8Prefix(text ? text : "",
                            static_cast<std::size_t>(std::max(limit, 0)));
  graphics->FillIRect(mTextBgColor, mTextRect);
  if (!mDisplayText.empty())
    graphics->DrawIText(mText, mDisplayText, mTextRect);
}

bool IKxDropDownMenu::DrawHighlightOverlay(IGraphics *graphics) {
  graphics->FillIRect(mHighlightColor, mHighlightRect, &mHighlightBlend);
  if (mMouseOver) {
    graphics->FillIRect(mHighlightColor, mHighlightRect, &mHighlightBlend);
    graphics->RoundRect(mFrameColor, mFrameRect, &mBlend, kFrameCornerRadius,
                        true);
  }
  return true;
}

// The menus outlive a pop-up, so the last choice and its check mark would still be there at the
// next one. Call this before marking the current value, since it removes that mark too.
void IKxDropDownMenu::resetChosenAndUncheckItems() {
  const auto reset = [](IPopupMenu &menu) {
    menu.SetChosenItemIdx(-1);
    for (int i = 0; i < menu.NItems(); ++i)
      menu.CheckItem(i, false);
  };
  reset(mMainMenu);
  for (const KxSubSection &section : mSubSections)
    if (section.subMenu)
      reset(*section.subMenu);
}

IKxDropDownMenu::Choice IKxDropDownMenu::popUpAndLocateChoice() {
  IGraphics *graphics = GetGUI();
  if (!graphics)
    return {};
  return locateChoice(graphics->CreateIPopupMenu(mMainMenu, mRECT));
}

IKxDropDownMenu::Choice
IKxDropDownMenu::locateChoice(const IPopupMenu *returned) const {
  if (!returned)
    return {};
  const int index = returned->GetChosenItemIdx();
  const IPopupMenu::Item *item = returned->GetItem(index);
  // An index without an item, or an item that can't be chosen, counts as no choice, just like a
  // dismissed menu.
  if (!item || !item->IsChoosable())
    return {};
  if (returned == &mMainMenu)
    return {.kind = Choice::kTopLevel, .index = index};
  // The menu's address tells which section was used: item 2 of a section with firstValue 5 gives
  // value 7. A menu without a record gives kNone.
  for (const KxSubSection &section : mSubSections)
    if (section.subMenu == returned)
      return {.kind = Choice::kValue, .value = section.firstValue + index};
  return {};
}

} // namespace Kraxwerke
