// The menu bar: drawing it, and opening its entries by key or mouse.
#include "debugger/shell/ui/argument_dialog.h"
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"

#include <algorithm>
#include <string>

namespace kaldran::debugger {
namespace {

constexpr int kLabelGap = 2;

MenuBar current_bar;

bool answers_to(const MenuBarEntry& entry, Key key)
{
    // A character as hot key is compared with the letter of an Alt combination, any other hot key
    // with the key code itself.
    return is_character_key(entry.hot_key) ? dbg_alt_key_letter(key) == entry.hot_key : key == entry.hot_key;
}

bool lies_under(const MenuBarEntry& entry, const InputEvent& event)
{
    return scr_point_in_rect(event.row, event.column, entry.rect);
}

// The result tells whether an enabled entry was found, whether or not it was opened. With run
// false a caller can therefore ask without any effect, as an open pull-down does during a drag.
template <typename Predicate>
bool offer(MenuBar bar, bool run, Predicate wanted)
{
    const auto found = std::ranges::find_if(bar, [&](const auto& entry) { return entry.enabled && wanted(entry); });
    if (found != bar.end() && run)
        menu_bar_open(bar, found - bar.begin());
    return found != bar.end();
}

void show_open(MenuBarEntry& entry, bool open)
{
    entry.open = open;
    menu_bar_draw_entry(entry);
}

// An event that cancels the action is left for the event loop.
bool released_on(const MenuBarEntry& entry)
{
    // Events are taken until the button is released on the entry, which confirms the action. A
    // key, or a mouse event elsewhere, cancels it.
    for (;;) {
        InputEvent& event = dbg_take_event(kAllEvents);
        if (event.is(kKeyEvents) || !lies_under(entry, event)) {
            event.consumed = false;
            return false;
        }
        if (event.is(kReleaseEvents))
            return true;
    }
}

void run_action(MenuBarEntry& entry)
{
    show_open(entry, true);
    // Started by key, the action runs at once. Started by mouse, it waits for the release, and the
    // entry stays highlighted meanwhile.
    if (!dbg_current_event().is(kMouseEvents) || released_on(entry)) {
        if (!entry.command.empty())
            cmd_run_by_name(entry.command);
        if (entry.callback != nullptr)
            entry.callback(entry);
    }
    show_open(entry, false);
}

// A new layout of the screen draws the bar with every entry closed.
Key pull_down(MenuBarEntry& entry)
{
    // The overlay has to live until menu_pulldown returns, as the screen can be laid out anew at
    // any time while the menu is open.
    const ScreenOverlay still_open([&entry] { show_open(entry, true); });
    // One column to the left makes room for the box's border, so the items start exactly below the
    // entry's label.
    return menu_pulldown(*entry.pulldown, entry.rect.row + 1, entry.rect.column - 1);
}

Key run_pulldown(MenuBarEntry& entry)
{
    show_open(entry, true);
    // Called before menu_open measures and places the items, so that changes it makes to them show
    // in the box.
    if (entry.callback != nullptr)
        entry.callback(entry);
    const Key ending = pull_down(entry);
    show_open(entry, false);
    return ending;
}

} // namespace

void menu_bar_draw(MenuBar bar)
{
    const MouseHidden hidden;
    scr_put_text(0, 0, scr_color(MENU_BAR), std::string(con_cols(), kBackgroundCharacter));
    // Each entry's rect is set here, so mouse hits depend on the bar having been drawn. A label of
    // 4 characters at column 1 ends before column 5, and the next one starts at column 7.
    int column = 1;
    for (MenuBarEntry& entry : bar) {
        entry.rect = {0, column, 1, static_cast<int>(entry.label.size())};
        show_open(entry, false);
        column = entry.rect.right() + kLabelGap;
    }
    current_bar = bar;
}

void menu_bar_draw_entry(const MenuBarEntry& entry)
{
    const MouseHidden hidden;
    const WindowRect& rect = entry.rect;
    scr_put_text(rect.row, rect.column, scr_color(entry.open ? MENU_HILITE : MENU_ENTRY), entry.label);
    // Only the first match in the label gets the hot colour; without a match the label stays
    // plain.
    if (const std::size_t hot = entry.label.find(static_cast<char>(entry.hot_key)); hot != std::string_view::npos) {
        scr_put_text(rect.row, rect.column + static_cast<int>(hot), scr_color(entry.open ? MENU_HICMD : MENU_CMD),
                     entry.label.substr(hot, 1));
    }
}

MenuBar menu_current_bar()
{
    return current_bar;
}

bool menu_bar_key(MenuBar bar, Key key, bool run)
{
    return offer(bar, run, [&](const MenuBarEntry& entry) { return answers_to(entry, key); });
}

bool menu_bar_mouse(MenuBar bar, const InputEvent& event, bool run)
{
    // An entry that is already open does not count. Dragging over it thus leaves its menu alone,
    // and only a move to another entry makes the menu give way.
    return offer(bar, run, [&](const MenuBarEntry& entry) { return !entry.open && lies_under(entry, event); });
}

void menu_bar_open(MenuBar bar, std::size_t index)
{
    dbg_current_event().consumed = true;
    if (bar[index].pulldown == nullptr) {
        run_action(bar[index]);
        return;
    }
    // Left and Right walk to the neighbouring pull-down. Going right from the last entry, or onto
    // an entry without a pull-down, ends the loop; Left on the first entry returns.
    while (index < bar.size() && bar[index].pulldown != nullptr) {
        const Key ending = run_pulldown(bar[index]);
        if (ending == kKeyRight)
            ++index;
        else if (ending == kKeyLeft && index > 0)
            --index;
        else
            return;
    }
}

} // namespace kaldran::debugger
