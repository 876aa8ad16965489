// Keeping the windows on the desktop when they are zoomed or the screen changes its size.
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

bool can_zoom(const TextWindow& window)
{
    // Either flag alone rules out zooming, since a zoom changes both place and size.
    return !window.has(WIN_F_NO_MOVE | WIN_F_NO_RESIZE);
}

bool is_zoomed(const TextWindow& window)
{
    // Judged by size alone, with no flag kept, so a window that was dragged to the size of the
    // desktop counts as zoomed too.
    return same_size(window.rect, scr_desktop());
}

void zoom_to(TextWindow& window, const WindowRect& rect)
{
    window.rect = rect;
    win_clip_rect(window.rect);
    win_send(window, WIN_MSG_MOVED);
    win_send(window, WIN_MSG_RESIZE);
    win_redraw_all();
    // The pointer lands on the corner cell, where another click makes win_mouse_frame toggle the
    // zoom back.
    con_mouse_set_pos(window.rect.row, window.rect.column);
}

} // namespace

void win_clip_rect(WindowRect& rect)
{
    // An empty rect means no place in that mode. Clamping would move it to the desktop's first row
    // and make it look like a real one.
    if (rect == WindowRect{})
        return;
    const WindowRect desktop = scr_desktop();
    // The size is cut first, because std::clamp needs a lower bound that is not above the upper
    // one. On a desktop from row 1 to bottom 25, a rect of height 10 at row 20 moves to row 15.
    rect.height = std::min(rect.height, desktop.height);
    rect.width = std::min(rect.width, desktop.width);
    rect.row = std::clamp(rect.row, desktop.row, desktop.bottom() - rect.height);
    rect.column = std::clamp(rect.column, desktop.column, desktop.right() - rect.width);
}

void win_clip_layout(WindowLayout& layout)
{
    win_clip_rect(layout.asm_rect);
    win_clip_rect(layout.mixed_rect);
    win_clip_rect(layout.c_rect);
}

void win_clip_all()
{
    for (const auto& window : win_list()) {
        win_clip_layout(window->layout);
        win_apply_mode(*window);
    }
}

void win_maximize(TextWindow& window)
{
    // A second zoom would overwrite saved_rect with the zoomed rect and lose the way back.
    if (!can_zoom(window) || is_zoomed(window))
        return;
    window.saved_rect = window.rect;
    zoom_to(window, scr_desktop());
}

void win_restore_size(TextWindow& window)
{
    // saved_rect is still empty when the window reached this size without win_maximize.
    if (can_zoom(window) && is_zoomed(window) && window.saved_rect.height != 0 && window.saved_rect.width != 0)
        zoom_to(window, window.saved_rect);
}

void win_toggle_zoom(TextWindow& window)
{
    if (is_zoomed(window))
        win_restore_size(window);
    else
        win_maximize(window);
}

ScreenSize scr_needed_size()
{
    ScreenSize needed = {.rows = 2, .columns = 0};
    for (const auto& window : win_list()) {
        if (!window->has(dbg_shell().mode))
            continue;
        win_store_mode_rect(*window);
        // Places do not count, as win_clip_rect can move a window but would have to shrink one
        // that is too large. The rows above the desktop are added: a height of 17 with the desktop
        // at row 1 needs 18 rows.
        needed.rows = std::max(needed.rows, window->rect.height + scr_desktop().row);
        needed.columns = std::max(needed.columns, window->rect.width);
    }
    return needed;
}

void scr_relayout()
{
    win_clip_all();
    if (cmd_window() == nullptr)
        return;
    // The owner map comes before the messages, so that handlers work with the new places, and the
    // overlays come last, on top of everything else.
    scr_build_owner_map();
    win_send_shown(WIN_MSG_RESIZE);
    win_send_shown(WIN_MSG_DRAW);
    scr_paint_background(scr_screen());
    menu_bar_draw(menu_current_bar());
    win_send(win_active(), WIN_MSG_CURSOR);
    scr_redraw_overlays();
}

} // namespace kaldran::debugger
