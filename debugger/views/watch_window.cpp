#include "debugger/views/watch_window.h"

#include "debugger/program/expr/value_field.h"
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kName = "WATCH";
constexpr int kMaxGrownRows = 10;

void view_watch_edit_cb(TextWindow& window, FieldPosition position, const InputEvent& /*event*/)
{
    win_set_current(window, position);
    if (expr_is_editable(*window.field(position).subject))
        win_edit_field(window, position);
    else
        cmd_printf(ERROR_MSG, "\rCannot edit field");
}

TextWindow* open_window(const std::string& name)
{
    WindowKind& kind = *win_kind_by_name(kName);
    if (const NamedWindowLayout* saved = win_find_named_layout(name))
        kind.layout = saved->layout;
    TextWindow* window = win_open(kind, {.handler = view_watch_handler, .name = name});
    win_stagger_layout(kind.layout);
    return window;
}

void append_row(TextWindow& window, TextField field)
{
    const int number = window.line_count() + 1;
    win_line_add_field(window.lines.emplace_back(TextLine{pc_format("%2d: ", number)}), std::move(field));
}

// A window that the user has made too small for its rows stays as it is.
void grow_for_new_row(TextWindow& window)
{
    const int rows = window.interior.height;
    if (window.line_count() != rows + 1 || rows >= kMaxGrownRows || window.rect.bottom() >= scr_desktop().bottom())
        return;
    ++window.rect.height;
    win_compute_interior(window);
    scr_build_owner_map();
}

int last_page_start(const TextWindow& window)
{
    return std::max(window.line_count() - window.interior.height, 0);
}

} // namespace

std::string view_watch_name(std::string_view window_name)
{
    return window_name.empty() ? std::string(kName) : pc_format("%s %s", kName, to_upper(window_name));
}

TextWindow* view_watch_find(std::string_view window_name)
{
    return win_find_by_name(view_watch_name(window_name));
}

void view_watch_add(std::string_view label, const ExprNode& expression, FormatLetter letter,
                    std::string_view window_name)
{
    TextWindow* window = view_watch_find(window_name);
    if (!window)
        window = open_window(view_watch_name(window_name));
    if (!window)
        return;

    TextField field{
        .label = pc_format("%-s ", label), .subject = expr_copy_tree(expression), .action = view_watch_edit_cb};
    ctype_init_field(field, expression.type, letter);
    append_row(*window, std::move(field));
    grow_for_new_row(*window);
    window->first_line = last_page_start(*window);
    win_set_current(*window, {.line = window->line_count() - 1});
    if (window->has(WIN_F_COVERED | WIN_F_HIDDEN))
        win_activate(window->z_index);
    else
        win_send(*window, WIN_MSG_DRAW);
}

void view_watch_delete(std::int32_t index, std::string_view window_name)
{
    TextWindow* window = view_watch_find(window_name);
    if (!window || index < 1 || index > window->line_count())
        return cmd_printf(ERROR_MSG, "\rInvalid watch delete");
    if (window->line_count() == 1)
        return view_watch_clear(window);

    // The rows are numbered afresh.
    std::vector<TextLine> rows = std::exchange(window->lines, {});
    rows.erase(rows.begin() + index - 1);
    for (TextLine& row : rows)
        append_row(*window, std::move(row.fields.front()));
    if (window->current_line >= index - 1 && window->current_line > 0)
        --window->current_line;
    win_send(*window, WIN_MSG_RESIZE);
    win_send(*window, WIN_MSG_DRAW);
}

void view_watch_clear(TextWindow* window)
{
    if (window)
        win_close(*window);
}

void view_watch_close_all()
{
    for (const auto& window : win_list()) {
        if (window->name.starts_with(kName))
            view_watch_clear(window.get());
    }
}

void view_watch_handler(TextWindow& window, WindowMessage message)
{
    if (message != WIN_MSG_RESIZE)
        return win_default_handler(window, message);
    win_compute_interior(window);
    window.first_line = std::min(window.first_line, last_page_start(window));
    win_keep_cursor(window);
}

} // namespace kaldran::debugger
