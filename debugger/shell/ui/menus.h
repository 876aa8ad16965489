// The menu bar in row 0 and its pull-down menus.
#pragma once

#include "debugger/shell/ui/events.h"
#include "debugger/shell/ui/window_rect.h"

#include <span>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

struct MenuItem;
using Menu = std::vector<MenuItem>;

struct MenuItem {
    std::string_view label;
    char hot_letter = 0;      // as it stands in the label
    std::string_view command; // run through its argument dialog
    bool separator_follows = false;
    bool disabled = false;                      // neither shown nor selectable
    void (*callback)(MenuItem& item) = nullptr; // after the command, or before the submenu opens
    Menu* submenu = nullptr;
    bool preselected = false; // last pointed at with the mouse
    WindowRect rect;          // while its menu is open
};

struct MenuBarEntry {
    std::string_view label;
    Key hot_key = 0; // a function key, or the upper-case letter that is typed with Alt
    Menu* pulldown = nullptr;
    void (*callback)(MenuBarEntry& entry) = nullptr; // the action, or called before the pull-down opens
    std::string_view command;
    bool enabled = true;
    bool open = false;
    WindowRect rect;
};

using MenuBar = std::span<MenuBarEntry>;

// Also makes it the current bar, which must outlive its use.
void menu_bar_draw(MenuBar bar);
void menu_bar_draw_entry(const MenuBarEntry& entry);

// Empty until one has been drawn.
MenuBar menu_current_bar();

// Whether an entry answers to the key or lies under the mouse; with run it is opened as well.
bool menu_bar_key(MenuBar bar, Key key, bool run);
bool menu_bar_mouse(MenuBar bar, const InputEvent& event, bool run);
void menu_bar_open(MenuBar bar, std::size_t index);

// Runs a menu with its top-left cell there until it closes. Returns Left or Right when that key closed it, else 0.
Key menu_pulldown(Menu& items, int row, int column);

} // namespace kaldran::debugger
