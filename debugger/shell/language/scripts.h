// TAKE scripts: files of command lines, with IF and LOOP blocks.
#pragma once

#include <optional>
#include <string>

namespace kaldran::debugger {

struct CommandDef;

// Runs the named script, or else emuinit.cmd when there is one, or else init.cmd; without echo.
void take_startup_script(const std::optional<std::string>& name);

void cmd_take(CommandDef& command);
void cmd_take_abort(CommandDef& command);

} // namespace kaldran::debugger
