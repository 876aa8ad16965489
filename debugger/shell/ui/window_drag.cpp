/*
 * Handles a mouse press on a window's frame, and moves or sizes windows with the arrow keys.
 * win_mouse_frame picks zoom, move, scroll or resize from the place of the press. The mouse loop
 * and the key loop both work on a copy of the rect, pass it through a Reshape function that keeps
 * it within bounds, and show it as an Outline; the window gets the result at the end. After a
 * mouse drag that changed the rect, the window is told and the screen redrawn.
 */
#include "debugger/shell/ui/window_drag.h"

#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/clock.h"

#include <algorithm>
#include <chrono>

namespace kaldran::debugger {
namespace {

using namespace std::chrono_literals;

constexpr int kGripRows = 2;
constexpr int kGripColumns = 4;
constexpr std::chrono::milliseconds kFirstScrollDelay = 200ms;

// Gives the rect after its top-left (moved) or bottom-right (resized) corner has gone this far, within the desktop.
using Reshape = WindowRect (*)(WindowRect rect, int rows, int columns);

WindowRect moved(WindowRect rect, int rows, int columns)
{
    rect.row += rows;
    rect.column += columns;
    win_clip_rect(rect);
    return rect;
}

WindowRect resized(WindowRect rect, int rows, int columns)
{
    // The minimum is applied last, so it wins over the edge of the desktop. A height of 10 dragged
    // up by 20 rows gives -10, and then 3.
    rect.height = std::max(std::min(rect.height + rows, scr_desktop().bottom() - rect.row), kMinWindowHeight);
    rect.width = std::max(std::min(rect.width + columns, scr_desktop().right() - rect.column), kMinWindowWidth);
    return rect;
}

// A box drawn over the screen, which is put back as the box moves on.
class Outline {
public:
    Outline() : screen_(con_save_screen()) {}
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    ~Outline() { scr_restore_box(screen_, shown_); }

    void show(const WindowRect& rect)
    {
        // The saved screen still holds what was under the old box, so restoring from it first
        // leaves one box at a time.
        scr_restore_box(screen_, shown_);
        shown_ = rect;
        scr_draw_box(scr_color(WIN_BORDER), scr_border_styles().outline, rect);
    }

private:
    SavedScreen screen_;
    WindowRect shown_;
};

// Keeps the mouse where the corner that it holds can follow.
void confine_mouse(const WindowRect& rect, const InputEvent& press, Reshape reshape)
{
    // Reshaping by a whole screen either way finds the extremes, and the corner's travel is added
    // to the pressed cell. When a window at row 10 with height 10 is resized from a press in row
    // 18, its least bottom is 13, so the mouse can go up to row 18 + 13 - 20 = 11.
    const WindowRect least = reshape(rect, -kMaxScreenRows, -kMaxScreenColumns);
    const WindowRect most = reshape(rect, kMaxScreenRows, kMaxScreenColumns);
    con_mouse_set_range(press.row + least.bottom() - rect.bottom(), press.column + least.right() - rect.right(),
                        press.row + most.bottom() - rect.bottom(), press.column + most.right() - rect.right());
}

// True when the window's rect has changed.
bool drag_outline(TextWindow& window, Reshape reshape)
{
    const InputEvent press = dbg_current_event();
    const WindowRect start = window.rect;
    WindowRect rect = start;
    confine_mouse(start, press, reshape);
    Outline outline;
    for (InputEvent event = dbg_take_event(kAllEvents); event.is(kDragEvents); event = dbg_take_event(kAllEvents)) {
        // Measured from the start and not from the last rect, so that clipping at an edge does not
        // add up and the corner stays in step with the mouse.
        rect = reshape(start, event.row - press.row, event.column - press.column);
        outline.show(rect);
    }
    dbg_set_event_mask(kAllEvents);
    // Undoes confine_mouse, whose range would otherwise outlast the drag.
    con_mouse_set_range(0, 0, con_rows() - 1, con_cols() - 1);
    window.rect = rect;
    return rect != start;
}

void steer_outline(TextWindow& window, Reshape reshape)
{
    WindowRect rect = window.rect;
    Outline outline;
    Key key = 0;
    while (key != kKeyEnter && key != kKeyEscape) {
        outline.show(rect);
        key = dbg_take_event(kKeyEvents).key;
        // Each difference is -1, 0 or 1. Enter and Esc give 0 for both, so the last reshape takes
        // no further step.
        const int rows = int{key == kKeyDown} - int{key == kKeyUp};
        const int columns = int{key == kKeyRight} - int{key == kKeyLeft};
        rect = reshape(rect, rows, columns);
    }
    dbg_set_event_mask(kAllEvents);
    window.rect = rect;
}

void win_drag_move(TextWindow& window)
{
    if (!drag_outline(window, moved))
        return;
    win_send(window, WIN_MSG_MOVED);
    win_redraw_all();
    const WindowRect& rect = window.rect;
    dbg_trace("\rNEW LOC:x:%d,y:%d,xs:%d,ys:%d", rect.column, rect.row, rect.width, rect.height);
}

void win_drag_resize(TextWindow& window)
{
    if (!drag_outline(window, resized))
        return;
    scr_build_owner_map();
    win_send(window, WIN_MSG_RESIZE);
    win_redraw_all();
}

// False as soon as the button is released, or a key is pressed.
bool button_held_for(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    // The body runs before the time is checked, so the button is polled even when the delay has
    // shrunk to 0.
    do {
        rest(1ms);
        const InputEvent* event = dbg_read_event(kAllEvents | kNoWait);
        if (event != nullptr && !event->is(kDragEvents))
            return false;
    } while (std::chrono::steady_clock::now() < end);
    return true;
}

void win_drag_scroll(TextWindow& window, Direction direction)
{
    win_move_cursor(window, direction);
    // The scrolling speeds up while the button is held: in whole milliseconds the delay goes 200,
    // 100, 50, 25, 12, 6, 3, 1, 0.
    for (auto delay = kFirstScrollDelay; button_held_for(delay); delay /= 2)
        win_move_cursor(window, direction);
    dbg_set_event_mask(kAllEvents);
}

} // namespace

void win_mouse_frame(int slot)
{
    TextWindow& window = win_at_slot(slot);
    dbg_current_event().consumed = true;
    const InputEvent press = dbg_current_event();
    const WindowRect rect = window.rect;
    const bool on_top = press.row == rect.row;
    const bool on_left = press.column == rect.column;
    const bool on_scroll_bar = press.column == rect.right() - 1 && scr_has_scroll_arrows(window);
    const bool on_grip = press.row >= rect.bottom() - kGripRows && press.column >= rect.right() - kGripColumns;

    // The order of the tests matters. The corner cell lies on both edges and must not start a
    // move, and an arrow of the scroll bar that lies within the grip scrolls instead of resizing.
    if (on_top && on_left) {
        if (dbg_await_click())
            win_toggle_zoom(window);
    } else if (on_top || on_left) {
        if (!window.has(WIN_F_NO_MOVE))
            win_drag_move(window);
    } else if (on_scroll_bar && press.row == scr_up_arrow_row(window)) {
        win_drag_scroll(window, Direction::Up);
    } else if (on_scroll_bar && press.row == scr_down_arrow_row(window)) {
        win_drag_scroll(window, Direction::Down);
    } else if (on_grip && !window.has(WIN_F_NO_RESIZE)) {
        win_drag_resize(window);
    }
}

void cmd_move_keys(TextWindow& window)
{
    steer_outline(window, moved);
}

void cmd_size_keys(TextWindow& window)
{
    steer_outline(window, resized);
}

} // namespace kaldran::debugger
