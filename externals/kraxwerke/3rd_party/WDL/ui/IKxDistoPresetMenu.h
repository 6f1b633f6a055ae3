#pragma once

#include "DistoDataPresenter.h"
#include "IDistoDataProvider.h"
#include "UiControls.h"

#include <memory>
#include <vector>

namespace Kraxwerke {

// The distortion type menu: the current type as "01: Linear", and a pop-up of
// twelve types at the top level and seven themed submenus. A choice writes
// the type / 42 into the distortion type parameter.
class IKxDistoPresetMenu : public IKxDropDownMenu {
public:
    // The longest closed text.
    static constexpr int kDisplayTextLimit = 40;
    // The selector's positions: one per type and a last one, 42, that names
    // no curve, so a choice writes type / 42.
    static constexpr int kTypePositions = Types::kNumDistortionTypes + 1;

    IKxDistoPresetMenu(IPlugBase* plug, IDistoDataProvider* distoDataProvider, int x, int y, const IText* text,
        const IBitmap* bitmap, const IColor& textBgColor);
    ~IKxDistoPresetMenu() override;

    // Without a provider only the background, and false.
    bool Draw(IGraphics* graphics) override;
    void doPopupMenu() override;
    // The top level first, then the first section that holds the type.
    void checkCurrentPreset() override;
    void displayMenuAndWaitForUserAction() override;

    const DistoDataPresenter& getPresenter() const { return *mPresenter; }

protected:
    // The type a finished pop-up chose, or -1 when none can be traced.
    int chosenType() const;

    IDistoDataProvider* mDistoDataProvider;
    std::unique_ptr<DistoDataPresenter> mPresenter;
    // One per section, made on the first pop-up.
    std::vector<std::unique_ptr<IPopupMenu>> mSectionMenus;
};

} // namespace Kraxwerke
