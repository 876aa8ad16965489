// The commands that show and watch the values of expressions.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void cmd_eval(CommandDef& command);
void cmd_query(CommandDef& command); // "?"
void cmd_whatis(CommandDef& command);
void cmd_disp(CommandDef& command);
void cmd_expr(CommandDef& command);
void cmd_wa(CommandDef& command);
void cmd_wd(CommandDef& command);
void cmd_wr(CommandDef& command);

} // namespace kaldran::debugger
