// The PATCH command. Only a build that names it links the assembler.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void cmd_patch(CommandDef& command);

} // namespace kaldran::debugger
