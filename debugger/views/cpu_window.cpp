/*
 * Lays the registers out as editable fields from left to right and starts a new row when the next
 * field would not fit the window's width. build_rows makes the rows and goes to the shared row
 * handler with each message. A field gets its text from the expression node of its register.
 */
#include "debugger/views/cpu_window.h"

#include "debugger/program/expr/value_field.h"
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/registers.h"

namespace kaldran::debugger {
namespace {

constexpr std::string_view kRegisters[] = {
    "PC",  "SP",  "R0",  "R1",  "R2",  "R3", "R4", "R5", "R6", "R7", "AR0", "AR1", "AR2", "AR3", "AR4",
    "AR5", "AR6", "AR7", "IR0", "IR1", "ST", "RC", "RS", "RE", "DP", "BK",  "IE",  "IF",  "IOF",
};

constexpr int kNameWidth = 4;
constexpr int kValueWidth = 8;

void view_cpu_add_field(TextLine& line, std::string_view name)
{
    // A name the lookup does not know falls back to the row of the PC.
    const RegisterRow row = reg_lookup(name).value_or(kRowPc);
    const bool floating = reg_table()[row].type.is_floating();
    ctype_refresh_field(win_line_add_field(line, {.label = pc_format("%-*s", kNameWidth, name),
                                                  .value_width = kValueWidth,
                                                  .subject = expr_register_node(row),
                                                  .format_code = kFormatCellHexWord,
                                                  .edit_class = floating ? EditClass::Text : EditClass::Hexadecimal,
                                                  .action = win_edit_action}));
}

bool has_room(const TextLine& line, int width)
{
    // A further field needs 1 + 4 + 8 = 13 columns after the end of the last one: if that ends at
    // 12, a width of 25 has room and 24 has not. An empty row takes its first field at any width;
    // otherwise a very narrow window would begin with a blank row.
    return line.fields.empty() || line.fields.back().value_end() + 1 + kNameWidth + kValueWidth <= width;
}

void build_rows(TextWindow& window)
{
    // has_room looks at the last row, so one must exist before the loop.
    win_alloc_lines(window, 1);
    for (const std::string_view name : kRegisters) {
        if (!has_room(window.lines.back(), window.interior.width))
            window.lines.emplace_back();
        view_cpu_add_field(window.lines.back(), name);
    }
    win_set_current(window, {0, 0});
}

} // namespace

void view_cpu_open()
{
    win_open(*win_kind_by_name("CPU"), {.handler = view_cpu_handler, .flags = WIN_F_OFF});
}

void view_cpu_handler(TextWindow& window, WindowMessage message)
{
    win_rows_handler(window, message, build_rows);
}

} // namespace kaldran::debugger
