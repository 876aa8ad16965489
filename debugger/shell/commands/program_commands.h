// The commands that load programs and find their modules and sources.
#pragma once

#include <string_view>

namespace kaldran::debugger {

struct CommandDef;

void cmd_load(CommandDef& command); // LOAD, SLOAD and RELOAD
void cmd_restart(CommandDef& command);
void cmd_mod(CommandDef& command);
void cmd_use(CommandDef& command);

// Loads the program named on the command line, whose directory becomes the first one searched for its sources.
void dbg_load_named_program(std::string_view name);

} // namespace kaldran::debugger
