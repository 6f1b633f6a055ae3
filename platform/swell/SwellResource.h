#pragma once

// Dialog and menu resources, registered from constant tables.

#include <cstddef>
#include <span>

enum class ControlKind { groupBox, label, combo, checkBox, pushButton, defaultPushButton };

// A control of a dialog resource. Labels and group boxes have id 0.
struct DialogControl {
    ControlKind kind;
    int id;
    const char* text;
    int x;
    int y;
    int width;
    int height;
};

struct DialogResource {
    int number;
    const char* title;
    int flags;
    int width;
    int height;
    std::span<const DialogControl> controls;
};

// An item of a menu resource: a command (0 with a null text: a separator), or
// a submenu.
struct MenuItemResource {
    const char* text;
    int command;
    const MenuItemResource* submenu = nullptr;
    std::size_t submenuCount = 0;
};

struct MenuResource {
    int number;
    std::span<const MenuItemResource> items;
};

// The tables must outlive every window made from them. A number registered
// again replaces the earlier entry.
void SWELL_RegisterResources(std::span<const DialogResource> dialogs, std::span<const MenuResource> menus);
const DialogResource* SWELL_FindDialogResource(int number);
const MenuResource* SWELL_FindMenuResource(int number);
