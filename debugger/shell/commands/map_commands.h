// The commands that keep the memory map.
#pragma once

namespace kaldran::debugger {

struct ArgDesc;
struct CommandDef;

void cmd_mr(CommandDef& command);
void cmd_ma(CommandDef& command);
void cmd_md(CommandDef& command);
void cmd_ml(CommandDef& command);
void cmd_map(CommandDef& command);

// The validator of MA's type.
bool map_check_attr_arg(ArgDesc& argument);

} // namespace kaldran::debugger
