// The SYSTEM command: runs a host command, or the user's interactive shell.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void dos_cmd_system(CommandDef& command);

} // namespace kaldran::debugger
