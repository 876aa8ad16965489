// The dialog that asks for a command's arguments.
#pragma once

#include <string_view>

namespace kaldran::debugger {

struct CommandDef;

// Asks for every argument, offering the texts of their last use, and runs the command; one without arguments runs at
// once. False after Cancel.
bool cmd_arg_dialog(CommandDef& command);

// Likewise for a command of the active list; an unknown keyword does nothing.
void cmd_run_by_name(std::string_view keyword);

} // namespace kaldran::debugger
