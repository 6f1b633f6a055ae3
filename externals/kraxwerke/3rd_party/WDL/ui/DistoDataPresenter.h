#pragma once

#include "DistortionTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Kraxwerke {

// One curve type as the distortion type menu lists it.
struct DistoDataItem {
    explicit DistoDataItem(Types::eDistortionType itemType);

    // The numbered name: "18: Transistor".
    std::string getName() const;

    Types::eDistortionType type;
    // The display name; "Distortion" for a value that names no type.
    std::string name;
};

// A group of curve types, shown as one submenu.
struct DistoDataSection {
    // The index in items of the first item of the type, or -1.
    int hasItem(Types::eDistortionType itemType) const;

    std::string name;
    // How many items come before this section's first one in menu order.
    int position = 0;
    std::vector<DistoDataItem> items;
};

// The menu's model: its own items are the top level ("Basic Section"), the
// further sections are the submenus, and together they hold every type once.
class DistoDataPresenter : public DistoDataSection {
public:
    DistoDataPresenter();

    DistoDataPresenter(const DistoDataPresenter&) = delete;
    DistoDataPresenter& operator=(const DistoDataPresenter&) = delete;

    // The value + 1 with at least two digits, ": ", the name.
    static std::string getDistoItemName(Types::eDistortionType itemType);
    // The own items and every section's.
    int getNumberOfItems() const;
    // Null outside 0 .. section count - 1.
    const DistoDataSection* getSection(int number) const;
    int getSectionCount() const { return static_cast<int>(sections.size()); }
    // The type's place in menu order; the item count for a type found nowhere.
    int getIndex(Types::eDistortionType itemType) const;

    // The submenus in menu order.
    std::vector<std::unique_ptr<DistoDataSection>> sections;

private:
    void init();
};

} // namespace Kraxwerke
