// The COMMAND window: the last lines of output, the input row below them, and the log file that copies both.
#pragma once

#include "debugger/shell/ui/window.h"

#include <string_view>

namespace kaldran::debugger {

struct CommandDef;

// Opens it; from then on it shows every message.
TextWindow& cmd_open_window();

// Null before it has been opened.
TextWindow* cmd_window();
void cmd_window_handler(TextWindow& window, WindowMessage message);

// Draws the window with this text after its name, such as "[RUNNING...]".
void cmd_set_title(std::string_view title);

// While it is on, errors beep.
void cmd_set_sound(bool on);

// For want of memory: empties the lines that have scrolled out of view.
void cmd_drop_hidden_lines();

void cmd_log_write(std::string_view text);

// Brings the log file up to date; done whenever the debugger waits for the user, and at exit.
void cmd_log_flush();

// Some of what was meant for a log file could not be written.
bool cmd_log_lost();

// The build lines of VERSION.
void cmd_version_report();

void cmd_cls(CommandDef& command);
void cmd_prompt(CommandDef& command);
void cmd_dlog(CommandDef& command);

} // namespace kaldran::debugger
