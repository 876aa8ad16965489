#include "debugger/shell/ui/command_window.h"

#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/settings/hooks.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell/ui/command_line.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/code_page.h"
#include "platform/full_screen.h"
#include "platform/screen.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr int kOutputLines = 60;
constexpr int kNewestLine = kOutputLines - 1;

struct Messages {
    TextWindow* window = nullptr;
    bool sound = false;
};

Messages messages;

// The first line shown while the newest is in the last output row.
int first_line_at_bottom(const TextWindow& window)
{
    return kOutputLines - window.interior.height;
}

void scroll_to_bottom(TextWindow& window)
{
    window.first_line = first_line_at_bottom(window);
    window.current_line = kNewestLine;
}

// The interior leaves out the input row. The line in the last output row stays there.
void fit_interior(TextWindow& window)
{
    const int end_of_view = window.first_line + window.interior.height;
    win_compute_interior(window);
    window.interior.height = std::max(inside_frame(window.rect).height - 1, 0);
    window.first_line = std::clamp(end_of_view - window.interior.height, 0, first_line_at_bottom(window));
    window.current_line = std::min(std::max(window.current_line, window.first_line), kNewestLine);
}

void cmd_window_key(TextWindow& window, const InputEvent& event)
{
    if (!cmd_edit_line(window, event.key))
        win_default_key(window, event);
}

void take_input(TextWindow& window)
{
    dbg_current_event().consumed = true;
    const InputEvent event = dbg_current_event();
    if (event.is(kKeyEvents))
        cmd_window_key(window, event);
    else
        win_default_mouse(window, event);
}

TextField message_field(ScreenElement color, std::string_view text)
{
    TextField field = {.value_color = color};
    if (const std::size_t tab = text.find('\t'); tab != std::string_view::npos) {
        field.label = text.substr(0, tab);
        text.remove_prefix(tab + 1);
    }
    field.value = text;
    field.value_width = static_cast<int>(text.size());
    return field;
}

bool fits_on_newest_line(const TextWindow& window, const TextField& field)
{
    const std::vector<TextField>& fields = window.lines[kNewestLine].fields;
    return fields.empty() ||
           fields.back().value_end() + std::ssize(field.label) + field.value_width < window.interior.width;
}

void show_message(TextWindow& window, TextField field, bool new_line)
{
    const bool scrolled_back = window.first_line != first_line_at_bottom(window);
    scroll_to_bottom(window);
    new_line = new_line || !fits_on_newest_line(window, field);
    if (new_line)
        window.lines[win_recycle_line(window, Direction::Down)].fields.clear();
    win_line_add_field(window.lines[kNewestLine], std::move(field));

    if (scrolled_back)
        win_draw_lines(window, 0, window.interior.height);
    else if (new_line)
        win_show_shift(window, 1);
    else
        win_draw_line(window, kNewestLine);
}

// Every line of output is logged as a comment, so that a log can be run as a script.
void log_message(std::string_view text, bool new_line)
{
    std::string entry = new_line ? "\n;" : " ";
    for (const char character : text) {
        entry += character;
        if (character == '\n')
            entry += ';';
    }
    cmd_log_write(entry);
    dbg_hook_output(new_line ? "\n" : " ");
    dbg_hook_output(text);
}

// Nothing shows the COMMAND window when standard output is not a terminal, so its errors go to the error stream too,
// each as a line of its own.
void echo_unseen_error(ScreenElement color, std::string_view text)
{
    if (color != ERROR_MSG || !full_screen_unseen())
        return;
    std::string line(text);
    std::erase(line, '\t');
    print_error("%s\n", line);
}

} // namespace

TextWindow& cmd_open_window()
{
    cmd_set_prompt(dbg_options().prompt);
    messages.window = win_open(*win_kind_by_name("COMMAND"), {.handler = cmd_window_handler});
    return *messages.window;
}

TextWindow* cmd_window()
{
    return messages.window;
}

void cmd_window_handler(TextWindow& window, WindowMessage message)
{
    switch (message) {
    case WIN_MSG_CREATE:
        win_default_handler(window, message);
        win_alloc_lines(window, kOutputLines);
        fit_interior(window);
        return scroll_to_bottom(window);
    case WIN_MSG_INPUT:
        return take_input(window);
    case WIN_MSG_RESIZE:
    case WIN_MSG_MOVED:
        return fit_interior(window);
    case WIN_MSG_DRAW:
        win_default_handler(window, message);
        return cmd_draw_input(window);
    case WIN_MSG_UPDATE:
        return;
    case WIN_MSG_CURSOR:
        return scr_set_caret(std::max(std::min(window.current_line - window.first_line, window.interior.height - 1), 0),
                             0);
    default:
        return win_default_handler(window, message);
    }
}

void cmd_print(ScreenElement color, std::string_view text)
{
    const bool new_line = text.starts_with('\r');
    if (new_line)
        text.remove_prefix(1);
    echo_unseen_error(color, text);
    if (messages.window != nullptr) {
        show_message(*messages.window, message_field(color, utf8_to_pc_text(text)), new_line);
        if (color == ERROR_MSG && messages.sound)
            con_beep();
    }
    log_message(text, new_line);
}

void cmd_set_title(std::string_view title)
{
    if (messages.window == nullptr)
        return;
    messages.window->title = title;
    win_send(*messages.window, WIN_MSG_DRAW);
}

void cmd_maximize_window()
{
    if (messages.window != nullptr)
        win_maximize(*messages.window);
}

void cmd_set_sound(bool on)
{
    messages.sound = on;
}

// The newest line may be growing further up the stack, and those in view may be being drawn.
void cmd_drop_hidden_lines()
{
    if (messages.window == nullptr)
        return;
    for (int line = 0; line < std::min(messages.window->first_line, kNewestLine); ++line)
        messages.window->lines[line] = {};
}

void cmd_version_report()
{
    cmd_printf(FIELD_TEXT, "\rCore debugger version %s", "3.34");
    for (const std::string_view line : dbg_build().report)
        cmd_printf(FIELD_TEXT, "\r%s", line);
    cmd_printf(FIELD_TEXT, "\r");
}

void cmd_cls(CommandDef& /*command*/)
{
    TextWindow& window = *messages.window;
    for (TextLine& line : window.lines)
        line = {};
    scroll_to_bottom(window);
    win_send(window, WIN_MSG_DRAW);
}

void cmd_prompt(CommandDef& command)
{
    cmd_set_prompt(command.args[0].text.substr(0, kMaxCommandLength) + ' ');
    cmd_draw_input(*messages.window);
}

} // namespace kaldran::debugger
