// What keys and the mouse do in a window that has no use of its own for them.
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/language/history.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"

namespace kaldran::debugger {
namespace {

void repeat_last_command()
{
    if (const std::optional<std::string> line = cmd_history_step(HistoryStep::Older)) {
        cmd_printf(CMD_ECHO, "\r%s", *line);
        cmd_execute(*line);
    }
    cmd_history_reset();
}

void cycle_display_mode()
{
    const DisplayMode chosen = dbg_shell().user_mode;
    if (chosen == DISPLAY_ASM)
        dbg_choose_mode(scope_function() != nullptr ? DISPLAY_C : DISPLAY_MIXED);
    else
        dbg_choose_mode(chosen == DISPLAY_C ? DISPLAY_MIXED : DISPLAY_ASM);
    dbg_set_event_mask(kKeyEvents);
}

void activate_next_window()
{
    const int count = win_count();
    const TextWindow* next = nullptr;
    const auto distance = [&](const TextWindow& window) {
        return (window.number - win_active().number + count) % count;
    };
    for (int slot = 2; slot <= count; ++slot) {
        const TextWindow& window = win_at_slot(slot);
        if (!window.has(WIN_F_OFF) && (next == nullptr || distance(window) < distance(*next)))
            next = &window;
    }
    if (next != nullptr)
        win_activate(next->z_index);
    else
        dbg_set_event_mask(kKeyEvents);
}

void run_action(TextWindow& window, FieldPosition position, const InputEvent& event)
{
    if (const TextField* field = win_field_at(window, position); field != nullptr && field->action != nullptr)
        field->action(window, position, event);
}

// A key that is held down repeats faster than a page can be fetched from the target.
void turn_page(TextWindow& window, Direction direction)
{
    dbg_set_event_mask(kKeyEvents);
    win_move_cursor(window, direction, window.interior.height);
}

std::optional<FieldPosition> field_under(TextWindow& window, const InputEvent& event)
{
    if (!scr_point_in_rect(event.row, event.column, window.interior))
        return std::nullopt;
    const int column = event.column - window.interior.column;
    FieldPosition position = {window.first_line + event.row - window.interior.row, 0};
    for (; const TextField* field = win_field_at(window, position); ++position.index) {
        if (column >= field->value_column && column < field->value_end() && win_field_fits(window, *field))
            return position;
    }
    return std::nullopt;
}

} // namespace

void win_default_key(TextWindow& window, const InputEvent& event)
{
    switch (event.key) {
    case function_key(2):
        return repeat_last_command();
    case function_key(3):
        return cycle_display_mode();
    case function_key(4):
        if (window.has(WIN_F_CLOSABLE))
            win_send(window, WIN_MSG_CLOSE);
        return;
    case function_key(6):
        return activate_next_window();
    case function_key(9):
        if (window.current_field)
            run_action(window, {window.current_line, *window.current_field}, event);
        return;
    case kKeyUp:
        return win_move_cursor(window, Direction::Up);
    case kKeyDown:
        return win_move_cursor(window, Direction::Down);
    case kKeyPageUp:
        return turn_page(window, Direction::Up);
    case kKeyPageDown:
        return turn_page(window, Direction::Down);
    case kKeyLeft:
    case kKeyCtrlLeft:
        return win_move_cursor(window, Direction::Left);
    case kKeyRight:
    case kKeyCtrlRight:
        return win_move_cursor(window, Direction::Right);
    default:
        return;
    }
}

void win_default_mouse(TextWindow& window, const InputEvent& event)
{
    if (!event.is(kPressEvents) || !dbg_await_click())
        return;
    const InputEvent release = dbg_current_event();
    if (const std::optional<FieldPosition> position = field_under(window, release))
        run_action(window, *position, release);
}

} // namespace kaldran::debugger
