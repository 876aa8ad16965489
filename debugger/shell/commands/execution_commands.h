// The commands that connect to the target, make it run and set its breakpoints.
#pragma once

namespace kaldran::debugger {

struct CommandDef;

void cmd_reconnect(CommandDef& command);
void cmd_disconnect(CommandDef& command);
void cmd_run(CommandDef& command);
void cmd_go(CommandDef& command);
void cmd_runb(CommandDef& command);
void cmd_runf(CommandDef& command);
void cmd_step(CommandDef& command); // STEP, CSTEP, NEXT and CNEXT
void cmd_halt(CommandDef& command);
void cmd_return(CommandDef& command);
void cmd_reset(CommandDef& command);
void cmd_br(CommandDef& command);
void cmd_ba(CommandDef& command);
void cmd_bd(CommandDef& command);

// The menu bar's actions.
void cmd_menu_run();
void cmd_menu_step();
void cmd_menu_next();

// While it is on, only Esc halts a run; otherwise a mouse press does too.
void cmd_set_safe_halt(bool on);

} // namespace kaldran::debugger
