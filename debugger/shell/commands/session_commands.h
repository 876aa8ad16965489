// The commands that concern the debugger itself.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void cmd_quit(CommandDef& command);
void cmd_version(CommandDef& command);
void cmd_debug(CommandDef& command);
void cmd_safehalt(CommandDef& command);
void cmd_pause(CommandDef& command);

void cmd_banner();
void cmd_target_info();

// What QUIT does, for those who have no command to run.
[[noreturn]] void dbg_quit();

} // namespace kaldran::debugger
