// The commands that reach the host's folders and its command interpreter.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void cmd_dir(CommandDef& command);
void cmd_chdir(CommandDef& command);
void cmd_system(CommandDef& command);

} // namespace kaldran::debugger
