// The commands that show code and breakpoints, and choose the display mode.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void cmd_dasm(CommandDef& command);
void cmd_addr(CommandDef& command);
void cmd_file(CommandDef& command);
void cmd_func(CommandDef& command);
void cmd_calls(CommandDef& command);
void cmd_bl(CommandDef& command);
void cmd_c(CommandDef& command);
void cmd_asm(CommandDef& command);
void cmd_mix(CommandDef& command);
void cmd_minimal(CommandDef& command);

} // namespace kaldran::debugger
