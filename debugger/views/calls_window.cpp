/*
 * Shows one text row per frame of the call stack and lets a click on a row bring that frame's
 * source line up in the file window. An update rebuilds the rows from scope_call_stack() and then
 * draws; the other messages go to the shared row handler, which is handed build_rows. The click
 * reads the stack again and takes the row number as the frame's index, so rows and frames must
 * keep the same order.
 */
#include "debugger/views/calls_window.h"

#include "debugger/program/symbols/scope.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/views/file_window.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kName = "CALLS";

void view_calls_select(TextWindow& window, FieldPosition position, const InputEvent& /*event*/)
{
    win_set_current(window, position);
    const std::span<const CallFrame> frames = scope_call_stack();
    // An empty stack still has one blank row, so a click can land where there is no frame.
    if (position.line >= std::ssize(frames))
        return;
    const CallFrame& frame = frames[position.line];
    if (frame.function == nullptr || frame.function->file == nullptr)
        return;
    if (view_file_show(*frame.function->file, scope_line_at(*frame.function, frame.pc).line))
        win_activate(view_file_window()->z_index);
}

void view_calls_fill_row(TextWindow& window, int row, const CallFrame& frame)
{
    // The numbers count down to 1 at the last row: three frames read 3, 2, 1.
    TextField& field = win_line_add_field(
        window.lines[row], {.label = pc_format("%2d: ", window.line_count() - row),
                            .value = frame.function != nullptr ? frame.function->name + "()" : "**UNKNOWN**",
                            .action = view_calls_select});
    field.value_width = std::max(window.interior.width - field.value_column, 0);
}

void build_rows(TextWindow& window)
{
    const std::span<const CallFrame> frames = scope_call_stack();
    const int frame_count = static_cast<int>(frames.size());
    // The cursor's distance from the top visible line has to be read before the rows are replaced.
    // It then becomes the new line number, limited to the window's height.
    const int cursor_row = window.current_line - window.first_line;
    win_alloc_lines(window, std::max(frame_count, 1));
    for (int row = 0; row < frame_count; ++row)
        view_calls_fill_row(window, row, frames[row]);
    window.current_line = std::min(cursor_row, window.interior.height - 1);
    win_keep_cursor(window);
}

} // namespace

void view_calls_open()
{
    if (win_find_by_name(kName) == nullptr)
        win_open(*win_kind_by_name(kName), {.handler = view_calls_handler, .flags = WIN_F_OFF});
}

void view_calls_handler(TextWindow& window, WindowMessage message)
{
    if (message == WIN_MSG_UPDATE) {
        build_rows(window);
        win_send(window, WIN_MSG_DRAW);
    } else {
        win_rows_handler(window, message, build_rows);
    }
}

void view_calls_show()
{
    if (TextWindow* window = win_find_by_name(kName))
        win_send(*window, WIN_MSG_UPDATE);
    else
        win_open(*win_kind_by_name(kName), {.handler = view_calls_handler});
}

} // namespace kaldran::debugger
