/*
 * Keeps two maps from resource number to table entry, filled by registration and read by the find
 * functions, which return null for an unknown number.
 */
#include "SwellResource.h"

#include <map>

namespace {

struct Registry {
    std::map<int, const DialogResource*> dialogs;
    std::map<int, const MenuResource*> menus;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

template <class Map>
auto find(const Map& map, int number) -> typename Map::mapped_type
{
    const auto found = map.find(number);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

void SWELL_RegisterResources(std::span<const DialogResource> dialogs, std::span<const MenuResource> menus)
{
    // The loop must go by reference: the map keeps the address of the caller's own table entry,
    // and a copy would be gone after the iteration.
    for (const auto& dialog : dialogs)
        registry().dialogs[dialog.number] = &dialog;
    for (const auto& menu : menus)
        registry().menus[menu.number] = &menu;
}

const DialogResource* SWELL_FindDialogResource(int number) { return find(registry().dialogs, number); }

const MenuResource* SWELL_FindMenuResource(int number) { return find(registry().menus, number); }
