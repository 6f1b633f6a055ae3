#include "UiControls.h"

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

void IKxTabButton::SetActive(bool active) {
  mValue = active ? 1.0 : 0.0;
  SetDirty(true);
}

} // namespace Kraxwerke
