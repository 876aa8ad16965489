// The boxes of open menus. They are drawn straight onto the screen, and put back what they covered.
#pragma once

#include "debugger/shell/console/console.h"
#include "debugger/shell/ui/menus.h"

#include <optional>
#include <vector>

namespace kaldran::debugger {

struct MenuFrame {
    Menu* items = nullptr;
    MenuItem* selected = nullptr;
    WindowRect rect;
    bool hangs_from_bar = false; // and so has no top edge
    std::vector<Cell> covered;
};

// The menu that hangs from the bar, then its open submenus.
using MenuStack = std::vector<MenuFrame>;

void menu_open(MenuStack& stack, Menu& items, int row, int column);
void menu_open_submenu(MenuStack& stack, MenuItem& item);

// Closes the topmost menus until this many are left.
void menu_close(MenuStack& stack, std::size_t left_open = 0);

void menu_draw(const MenuFrame& frame);

// After the windows have been drawn anew under the boxes: each box takes what now lies under it, and is drawn on it.
void menu_redraw(MenuStack& stack);

void menu_flash(MenuFrame& frame);

// True when the selection has moved.
bool menu_prev_item(MenuFrame& frame);
bool menu_next_item(MenuFrame& frame);

struct MenuHit {
    std::size_t depth = 0;    // the number of menus up to and including the one that was hit
    MenuItem* item = nullptr; // null on a frame or a separator
    bool selection_changed = false;
    bool on_submenu_mark = false; // the last cell of an item that has a submenu
};

// Selects the item in that cell. Nothing when the cell lies outside every box.
std::optional<MenuHit> menu_hit_item(MenuStack& stack, int row, int column);

} // namespace kaldran::debugger
