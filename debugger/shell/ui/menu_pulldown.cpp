// An open pull-down menu, until an item is chosen or it is left.
#include "debugger/shell/ui/argument_dialog.h"
#include "debugger/shell/ui/menu_boxes.h"
#include "debugger/shell/ui/painter.h"
#include "platform/text.h"

namespace kaldran::debugger {
namespace {

// A submenu goes on top of the stack and the menu loop continues. Any other item empties the stack
// before its command or callback runs, so these find the screen restored, and the loop ends once
// they return.
void choose(MenuStack& stack, MenuItem& item)
{
    if (item.submenu != nullptr) {
        menu_open_submenu(stack, item);
        return;
    }
    menu_flash(stack.back());
    menu_close(stack);
    if (!item.command.empty())
        cmd_run_by_name(item.command);
    if (item.callback != nullptr)
        item.callback(item);
}

// Closes the deeper submenus and redraws the menu that is now on top, whose selection may have
// changed without being drawn.
void return_to(MenuStack& stack, std::size_t depth)
{
    menu_close(stack, depth);
    if (!stack.empty())
        menu_draw(stack.back());
}

// The empty stack ends menu_pulldown, and the event stays available to whoever takes the next one.
void hand_back(MenuStack& stack, InputEvent& event)
{
    menu_close(stack);
    event.consumed = false;
}

void on_drag(MenuStack& stack, InputEvent& event)
{
    // Only asks whether another entry is under the mouse. That entry must not open before this
    // menu has left the screen.
    if (menu_bar_mouse(menu_current_bar(), event, false)) {
        hand_back(stack, event);
        return;
    }
    const std::optional<MenuHit> hit = menu_hit_item(stack, event.row, event.column);
    if (!hit)
        return;
    if (hit->selection_changed)
        return_to(stack, hit->depth);
    // Only in the topmost menu: if the submenu is already open, further drag events on the mark
    // must not open it again.
    if (hit->on_submenu_mark && hit->depth == stack.size())
        menu_open_submenu(stack, *hit->item);
}

void on_release(MenuStack& stack, const InputEvent& event)
{
    const std::optional<MenuHit> hit = menu_hit_item(stack, event.row, event.column);
    // A release outside every box keeps the menu open, as when a click on the bar has just opened
    // it. The pointer moves onto the selected item instead.
    if (!hit) {
        if (const MenuItem* selected = stack.back().selected)
            con_mouse_set_pos(selected->rect.row, selected->rect.column + 1);
        return;
    }
    if (hit->item == nullptr)
        return;
    if (hit->selection_changed)
        return_to(stack, hit->depth);
    // The depths differ only when the item's own submenu is already open. A changed selection has
    // just cut the stack to this depth, so its item is chosen.
    if (hit->depth == stack.size())
        choose(stack, *hit->item);
}

void on_press(MenuStack& stack, InputEvent& event)
{
    const std::optional<MenuHit> hit = menu_hit_item(stack, event.row, event.column);
    // A press outside closes everything, while one on an item merely selects it; choosing waits
    // for the release.
    if (!hit)
        hand_back(stack, event);
    else if (hit->item != nullptr)
        return_to(stack, hit->depth);
}

MenuItem* item_with_hot_letter(Menu& items, Key key)
{
    // The letter works both plain and with Alt, and the comparison below ignores case.
    const char letter = is_character_key(key) ? to_upper(static_cast<char>(key)) : dbg_alt_key_letter(key);
    for (MenuItem& item : items) {
        if (item.hot_letter == 0)
            break;
        if (!item.disabled && to_upper(item.hot_letter) == letter)
            return &item;
    }
    return nullptr;
}

void on_key(MenuStack& stack, Key key)
{
    MenuFrame& top = stack.back();
    if (key == kKeyUp || key == kKeyDown) {
        if (key == kKeyUp ? menu_prev_item(top) : menu_next_item(top))
            menu_draw(top);
    } else if (key == kKeyEscape) {
        // Goes back one level. With only the pull-down itself open, this empties the stack and
        // ends the menu.
        return_to(stack, stack.size() - 1);
    } else if (MenuItem* item = key == kKeyEnter ? top.selected : item_with_hot_letter(*top.items, key)) {
        // Enter without a selection, or a key that matches no item, never gets here and has no
        // effect.
        top.selected = item;
        menu_draw(top);
        // This can enlarge or empty the stack, so top must not be used afterwards.
        choose(stack, *item);
    }
}

} // namespace

Key menu_pulldown(Menu& items, int row, int column)
{
    MenuStack stack;
    menu_open(stack, items, row, column);
    // Declared after the stack that it refers to, so it is unregistered before the stack goes
    // away.
    const ScreenOverlay boxes([&stack] { menu_redraw(stack); });
    while (!stack.empty()) {
        InputEvent& event = dbg_take_event(kAllEvents);
        if (event.is(kDragEvents)) {
            on_drag(stack, event);
        } else if (event.is(kReleaseEvents)) {
            on_release(stack, event);
        } else if (event.is(kPressEvents)) {
            on_press(stack, event);
        } else if (event.key == kKeyLeft || event.key == kKeyRight) {
            // Closes all submenus as well; menu_bar_open then moves to the neighbouring entry.
            menu_close(stack);
            return event.key;
        } else {
            on_key(stack, event.key);
        }
    }
    return 0;
}

} // namespace kaldran::debugger
