#include "debugger/shell/ui/command_line.h"

#include "debugger/shell/language/history.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/painter.h"
#include "platform/code_page.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// The keypad's 5 and + serve as Home and End too.
constexpr Key kKeyLineStart = 0x4C00;
constexpr Key kKeyLineEnd = 0x4E00;

struct CommandLine {
    std::string prompt;
    std::string text;
    std::size_t cursor = 0;
    bool inserting = false;
};

CommandLine input;

void replace_line(std::string text)
{
    input.text = std::move(text);
    input.cursor = input.text.size();
}

void type_character(char character)
{
    input.inserting = input.inserting && input.text.size() < kMaxCommandLength;
    if (input.cursor < kMaxCommandLength)
        input.text.replace(input.cursor++, input.inserting ? 0 : 1, 1, character);
}

void enter_line()
{
    const std::string line = input.text;
    cmd_log_write("\n" + line);
    cmd_printf(CMD_ECHO, "\r%s", line);
    if (!line.empty()) {
        cmd_execute(line);
        cmd_history_add(line);
        cmd_history_reset();
    }
    replace_line({});
}

// Where a key takes the cursor; nothing for other keys, and for those that the window may want.
std::optional<std::size_t> cursor_after(Key key)
{
    const std::size_t end = input.text.size();
    if (key == kKeyLeft && input.cursor > 0)
        return input.cursor - 1;
    if ((key == kKeyRight || key == control_key('L')) && input.cursor < end)
        return input.cursor + 1;
    if (key == kKeyLineStart || (key == kKeyHome && end > 0))
        return 0;
    if (key == kKeyLineEnd || (key == kKeyEnd && end > 0))
        return end;
    if (key == kKeyCtrlLeft)
        return win_word_left(input.cursor, input.text);
    if (key == kKeyCtrlRight)
        return win_word_right(input.cursor, input.text);
    return std::nullopt;
}

bool change_text(Key key)
{
    switch (key) {
    case kKeyBackspace:
        if (input.cursor > 0)
            input.text.erase(--input.cursor, 1);
        return true;
    case kKeyDelete:
        win_delete_character(input.text, input.cursor);
        return true;
    case control_key('K'):
        input.text.resize(input.cursor);
        return true;
    case kKeyTab:
        if (std::optional<std::string> older = cmd_history_step(HistoryStep::Older))
            replace_line(std::move(*older));
        return true;
    case kKeyShiftTab:
        replace_line(cmd_history_step(HistoryStep::Newer).value_or(""));
        return true;
    case kKeyEscape:
        replace_line({});
        return true;
    case kKeyEnter:
        enter_line();
        return true;
    default:
        return false;
    }
}

} // namespace

bool cmd_edit_line(TextWindow& window, Key key)
{
    if (is_printable_key(key)) {
        type_character(static_cast<char>(key));
    } else if (key == kKeyInsert) {
        input.inserting = !input.inserting;
    } else {
        if (const std::optional<std::size_t> cursor = cursor_after(key))
            input.cursor = *cursor;
        else if (!change_text(key))
            return false;
        input.inserting = false;
    }
    cmd_draw_input(window);
    return true;
}

void cmd_draw_input(TextWindow& window)
{
    const MouseHidden hidden;
    const DrawingTarget target(window);
    const std::string_view text = input.text;

    // A line that is too long for the row slides to the left, so that the cursor stays in view.
    const int cursor_column = static_cast<int>(input.prompt.size() + input.cursor);
    scr_goto(window.interior.height, std::min(window.interior.width - 1 - cursor_column, 0));
    scr_set_color(CMD_PROMPT);
    scr_put_string(input.prompt);
    scr_set_color(CMD_INPUT);
    scr_put_string(text.substr(0, input.cursor));
    scr_set_color(CMD_CURSOR);
    scr_put_padded(text.substr(input.cursor), 1);
    scr_set_color(CMD_INPUT);
    scr_put_string(text.substr(std::min(input.cursor + 1, text.size())));
    scr_clear_to_eol();
}

std::size_t cmd_input_length()
{
    return input.text.size();
}

void cmd_set_prompt(std::string_view prompt)
{
    input.prompt = utf8_to_pc_text(prompt);
}

} // namespace kaldran::debugger
