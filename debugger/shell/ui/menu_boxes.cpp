/*
 * Lays out, draws and closes the boxes of open menus, which form a stack with the menu under the
 * bar at the bottom. Opening a menu gives its items their rects, saves the cells below the box and
 * only then draws it; closing puts those cells back from the top down. The selection is a pointer
 * into the caller's item vector, so that vector must not grow or shrink while its menu is open.
 * Functions that move the selection do not draw, which leaves the redrawing to their caller.
 */
#include "debugger/shell/ui/menu_boxes.h"

#include "debugger/shell/ui/painter.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr char kSeparatorLeft = '\xC3';
constexpr char kSeparatorRight = '\xB4';
constexpr int kFlashes = 3;
constexpr std::chrono::milliseconds kFlashTime{5};

int longest_label(const Menu& items)
{
    // Disabled items take no room, so they do not widen the box either.
    std::size_t longest = 0;
    for (const MenuItem& item : items) {
        if (!item.disabled)
            longest = std::max(longest, item.label.size());
    }
    return static_cast<int>(longest);
}

// A separator is dropped when the item on either side of it is disabled. Layout and drawing both
// ask here, so the row left free is the row that gets the line.
bool has_separator(const Menu& items, std::size_t index)
{
    const bool next_disabled = index + 1 < items.size() && items[index + 1].disabled;
    return items[index].separator_follows && !items[index].disabled && !next_disabled;
}

// Gives each item its rect, and returns that of the box.
WindowRect lay_out(Menu& items, int top, int column, bool hangs_from_bar)
{
    const int width = longest_label(items);
    // Without a top edge the first item stands in the box's own first row. Three items hanging
    // from row 1 fill rows 1 to 3 and the bottom edge is row 4, a height of 4; a submenu at row 5
    // with two items fills rows 6 and 7 and is also 4 high.
    int row = hangs_from_bar ? top : top + 1;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // A disabled item gets an empty rect and uses up no row.
        items[index].rect = items[index].disabled ? WindowRect{} : WindowRect{row++, column + 1, 1, width};
        if (has_separator(items, index))
            ++row;
    }
    return {top, column, row + 1 - top, width + 2};
}

// Prefers the item last pointed at, then the first enabled one. Null when every item is disabled,
// which the callers have to expect.
MenuItem* first_selection(Menu& items)
{
    MenuItem* first = nullptr;
    for (MenuItem& item : items) {
        if (item.disabled)
            continue;
        if (item.preselected)
            return &item;
        if (first == nullptr)
            first = &item;
    }
    return first;
}

void draw_box_row(const WindowRect& box, int row, char left, char middle, char right)
{
    scr_put_text(row, box.column, scr_color(MENU_BORDER), left + std::string(box.width - 2, middle) + right);
}

void draw_item(const MenuItem& item, bool selected)
{
    const Attribute plain = scr_color(selected ? MENU_HILITE : MENU_ENTRY);
    const Attribute hot = scr_color(selected ? MENU_HICMD : MENU_CMD);
    for (int place = 0; place < item.rect.width; ++place) {
        // Short labels are filled up with blanks so that the highlight spans the whole width of
        // the box.
        const char character = place < std::ssize(item.label) ? item.label[place] : ' ';
        scr_put_text(item.rect.row, item.rect.column + place, character == item.hot_letter ? hot : plain,
                     {&character, 1});
    }
}

bool move_selection(MenuFrame& frame, int step)
{
    if (frame.selected == nullptr)
        return false;
    Menu& items = *frame.items;
    // Steps over disabled items and does not wrap round: at either end the selection stays put and
    // the result is false. The index is signed because it may reach -1.
    for (auto index = frame.selected - items.data() + step; index >= 0 && index < std::ssize(items); index += step) {
        if (!items[index].disabled) {
            frame.selected = &items[index];
            return true;
        }
    }
    return false;
}

} // namespace

void menu_open(MenuStack& stack, Menu& items, int row, int column)
{
    const bool hangs_from_bar = stack.empty();
    const WindowRect rect = lay_out(items, row, column, hangs_from_bar);
    // The covered cells must be read before menu_draw paints over them.
    stack.push_back({&items, first_selection(items), rect, hangs_from_bar, scr_get_cells(rect)});
    menu_draw(stack.back());
}

void menu_open_submenu(MenuStack& stack, MenuItem& item)
{
    // Runs first, since it may change the submenu that is measured next.
    if (item.callback != nullptr)
        item.callback(item);
    const int width = longest_label(*item.submenu) + 2;
    // With 80 columns, an item ending at column 70 has room for a box 10 wide. Otherwise the box
    // moves left, to column 67 if it is 12 wide, and one row down so that the item itself stays
    // visible.
    if (item.rect.right() + width <= con_cols())
        menu_open(stack, *item.submenu, item.rect.row, item.rect.right());
    else
        menu_open(stack, *item.submenu, item.rect.row + 1, con_cols() - width - 1);
}

void menu_close(MenuStack& stack, std::size_t left_open)
{
    // The newest box goes first: its saved cells may hold part of the box below it.
    for (; stack.size() > left_open; stack.pop_back())
        scr_put_cells(stack.back().rect, stack.back().covered);
}

void menu_draw(const MenuFrame& frame)
{
    const MouseHidden hidden;
    const BorderSet& lines = scr_border_set(kSingleLineBorder);
    const WindowRect& box = frame.rect;
    const Menu& items = *frame.items;

    if (!frame.hangs_from_bar)
        draw_box_row(box, box.row, lines.top_left, lines.top, lines.top_right);
    for (std::size_t index = 0; index < items.size(); ++index) {
        const MenuItem& item = items[index];
        if (item.disabled)
            continue;
        draw_box_row(box, item.rect.row, lines.left, ' ', lines.right);
        draw_item(item, &item == frame.selected);
        if (has_separator(items, index))
            draw_box_row(box, item.rect.row + 1, kSeparatorLeft, lines.top, kSeparatorRight);
    }
    draw_box_row(box, box.bottom() - 1, lines.bottom_left, lines.bottom, lines.bottom_right);

    const MenuItem* selected = frame.selected;
    // A menu may reach beyond the screen, where the caret cannot go.
    if (selected != nullptr && scr_point_in_rect(selected->rect.row, selected->rect.column, scr_screen()))
        con_set_caret(selected->rect.row, selected->rect.column);
}

void menu_redraw(MenuStack& stack)
{
    // From the bottom up, because each box saves what the earlier ones have just drawn.
    for (MenuFrame& frame : stack) {
        frame.covered = scr_get_cells(frame.rect);
        menu_draw(frame);
    }
}

void menu_flash(MenuFrame& frame)
{
    MenuItem* other = nullptr;
    // The swap alternates between no selection and the chosen item. An even number of changes, 6
    // with three flashes, ends with the item selected again.
    for (int change = 0; change < 2 * kFlashes; ++change) {
        scr_pause(kFlashTime);
        std::swap(frame.selected, other);
        menu_draw(frame);
    }
}

bool menu_prev_item(MenuFrame& frame)
{
    return move_selection(frame, -1);
}

bool menu_next_item(MenuFrame& frame)
{
    return move_selection(frame, 1);
}

std::optional<MenuHit> menu_hit_item(MenuStack& stack, int row, int column)
{
    MenuHit hit = {.depth = stack.size()};
    // Searches from the topmost box down, as that is the one the user sees where boxes overlap.
    while (hit.depth > 0 && !scr_point_in_rect(row, column, stack[hit.depth - 1].rect))
        --hit.depth;
    if (hit.depth == 0)
        return std::nullopt;

    MenuFrame& frame = stack[hit.depth - 1];
    for (MenuItem& item : *frame.items) {
        // Also clears the mark on the menu's other items, so that at most the item hit is
        // preselected when the menu opens again.
        item.preselected = scr_point_in_rect(row, column, item.rect);
        if (item.preselected) {
            hit.item = &item;
            // The exchange selects the item and compares it with the former selection in one step;
            // a change still has to be drawn.
            hit.selection_changed = std::exchange(frame.selected, &item) != &item;
            hit.on_submenu_mark = item.submenu != nullptr && column == item.rect.right() - 1;
        }
    }
    return hit;
}

} // namespace kaldran::debugger
