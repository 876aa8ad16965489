/*
 * Answers the window messages that a kind does not handle itself, and keeps a window's place,
 * lines and picture in step. win_default_handler hands each message to a helper here, to the
 * cursor code or to the window manager. The rect comes from the layout for the current display
 * mode, the interior is derived from the rect, and lines are then built to suit the interior, so
 * that order has to be kept. Lines reach the screen through win_draw_lines, which draws with the
 * window as the target of the owner map.
 */
#include "debugger/shell/ui/text_window.h"

#include "debugger/program/expr/value_field.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// Fields must run from left to right, as win_line_add_field places them: column marks how far the
// line is drawn, and the gap before the next field is filled with blanks.
void draw_fields(const TextLine& line, int width)
{
    scr_set_color(line.label_color);
    scr_put_string(line.label);
    int column = static_cast<int>(line.label.size());
    for (const TextField& field : line.fields) {
        if (column >= width)
            break;
        scr_set_color(BLANKS);
        scr_put_char_n(' ', field.start_column - column);
        scr_set_color(field.label_color);
        scr_put_padded(field.label, field.value_column - field.start_column);
        scr_set_color(field.value_color);
        scr_put_padded(field.value, field.value_width);
        column = field.value_end();
    }
}

void draw(TextWindow& window)
{
    win_draw_frame(window, window.z_index == 1);
    win_draw_lines(window, 0, window.interior.height);
}

void refresh_fields(TextWindow& window)
{
    for (int line = 0; line < window.line_count(); ++line) {
        bool changed = false;
        // The |= refreshes every field of the line; a short-circuiting || would skip the rest
        // after the first change.
        for (TextField& field : window.lines[line].fields)
            changed |= ctype_refresh_field(field);
        if (changed)
            win_draw_line(window, line);
    }
}

void create(TextWindow& window)
{
    // The rect must be set before the interior is derived from it, and the window listed before
    // the owner map is built, so that the map takes it in.
    win_apply_mode(window);
    win_compute_interior(window);
    win_list_push(window);
    scr_build_owner_map();
}

void save_layout(TextWindow& window)
{
    WindowKind* const kind = win_kind_named(window.name);
    if (kind == nullptr)
        return;
    if (!window.has(WIN_F_OFF))
        win_store_mode_rect(window);
    kind->layout = window.layout;
}

void take_input(TextWindow& window)
{
    dbg_current_event().consumed = true;
    const InputEvent event = dbg_current_event();
    if (event.is(EV_KEY))
        win_default_key(window, event);
    else if (event.is(kMouseEvents))
        win_default_mouse(window, event);
}

} // namespace

void win_default_handler(TextWindow& window, WindowMessage message)
{
    // A window that is off answers just these two messages: creation settles whether it is on in
    // the current mode, and its layout is saved even when it is not shown.
    if (window.has(WIN_F_OFF) && message != WIN_MSG_CREATE && message != WIN_MSG_SAVE_LAYOUT)
        return;
    switch (message) {
    case WIN_MSG_INPUT:
        return take_input(window);
    case WIN_MSG_RESIZE:
        win_compute_interior(window);
        return win_send(window, WIN_MSG_CURSOR);
    case WIN_MSG_DRAW:
        return draw(window);
    case WIN_MSG_UPDATE:
        return refresh_fields(window);
    case WIN_MSG_CLOSE:
        return win_close(window);
    case WIN_MSG_DEACTIVATE:
    case WIN_MSG_ACTIVATE:
        return win_draw_frame(window, message == WIN_MSG_ACTIVATE);
    case WIN_MSG_CURSOR:
        return win_place_cursor(window);
    case WIN_MSG_CREATE:
        return create(window);
    case WIN_MSG_MOVED:
        return win_compute_interior(window);
    case WIN_MSG_SAVE_LAYOUT:
        return save_layout(window);
    case WIN_MSG_DESTROY:
        return win_destroy(window);
    case WIN_MSG_SCROLL_BACK:
    case WIN_MSG_SCROLL_FWD:
        return;
    }
}

void win_rows_handler(TextWindow& window, WindowMessage message, void (*build_rows)(TextWindow&),
                      void (*scroll)(TextWindow&, Direction))
{
    // A resize is not passed on, so build_rows has to compute the interior itself, as
    // win_alloc_lines does. On creation the default handler runs first, because the rows depend on
    // the interior it computes.
    if (message != WIN_MSG_RESIZE)
        win_default_handler(window, message);
    if (message == WIN_MSG_CREATE || message == WIN_MSG_RESIZE)
        build_rows(window);
    else if (message == WIN_MSG_SCROLL_BACK || message == WIN_MSG_SCROLL_FWD)
        scroll(window, message == WIN_MSG_SCROLL_BACK ? Direction::Up : Direction::Down);
}

// The record itself lasts for as long as a handler is still at work on it.
void win_destroy(TextWindow& window)
{
    win_send(window, WIN_MSG_SAVE_LAYOUT);
    window.lines.clear();
    window.content.reset();
}

void win_compute_interior(TextWindow& window)
{
    // A rect of zero width leaves both the interior and the stored rect as they were.
    if (window.rect.width == 0)
        return;
    window.interior = window.has(WIN_F_FRAMED) ? inside_frame(window.rect) : window.rect;
    win_store_mode_rect(window);
}

void win_apply_mode(TextWindow& window)
{
    const DisplayMode mode = dbg_shell().mode;
    // A window bound to other modes is switched off, while one that has neither this mode's flag
    // nor WIN_F_MODE_BOUND keeps its WIN_F_OFF as it was.
    if (window.has(mode))
        window.flags &= ~WIN_F_OFF;
    else if (window.has(WIN_F_MODE_BOUND))
        window.flags |= WIN_F_OFF;
    window.rect = window.layout.in_mode(mode);
}

void win_store_mode_rect(TextWindow& window)
{
    window.layout.in_mode(dbg_shell().mode) = window.rect;
}

void win_alloc_lines(TextWindow& window, int count)
{
    win_compute_interior(window);
    // Clearing first makes every line new, where resize alone would keep old contents. At least
    // one line results, even for an interior of height 0.
    window.lines.clear();
    window.lines.resize(std::max(count == 0 ? window.interior.height : count, 1));
    window.first_line = 0;
}

TextField& win_line_add_field(TextLine& line, TextField field)
{
    // After a line label of 4 characters, a field with a 3-character label starts at 4 and has its
    // value at 7; if that value is 8 wide, the next field starts at 16.
    field.start_column = line.fields.empty() ? static_cast<int>(line.label.size()) : line.fields.back().value_end() + 1;
    field.value_column = field.start_column + static_cast<int>(field.label.size());
    return line.fields.emplace_back(std::move(field));
}

void win_draw_lines(TextWindow& window, int first_row, int row_count)
{
    if (window.has(WIN_F_OFF | WIN_F_HIDDEN))
        return;
    const MouseHidden hidden;
    const DrawingTarget target(window);
    for (int row = std::max(first_row, 0); row < std::min(first_row + row_count, window.interior.height); ++row) {
        scr_goto(row, 0);
        // Rows beyond the last line get no fields but are still cleared below, so nothing old
        // stays on the screen.
        if (const int line = window.first_line + row; line >= 0 && line < window.line_count())
            draw_fields(window.lines[line], window.interior.width);
        scr_set_color(BLANKS);
        scr_clear_to_eol();
    }
}

void win_draw_line(TextWindow& window, int line)
{
    win_draw_lines(window, line - window.first_line, 1);
}

void win_draw_frame(TextWindow& window, bool active)
{
    const BorderStyles& styles = scr_border_styles();
    scr_draw_frame(scr_color(active ? WIN_HIBORDER : WIN_BORDER), window, active ? styles.active : styles.inactive);
}

} // namespace kaldran::debugger
