// The commands that arrange the windows and set the screen's colours, frames and sound.
#pragma once

namespace kaldran::debugger {

struct ArgDesc;
struct CommandDef;

void cmd_move(CommandDef& command);
void cmd_size(CommandDef& command);
void cmd_win(CommandDef& command);
void cmd_zoom(CommandDef& command);
void cmd_border(CommandDef& command);
void cmd_color(CommandDef& command); // COLOR and SCOLOR
void cmd_ssave(CommandDef& command);
void cmd_sconfig(CommandDef& command);
void cmd_sound(CommandDef& command);

// The validators of COLOR's first argument, and of the other four.
bool cmd_check_color_target(ArgDesc& argument);
bool cmd_check_color(ArgDesc& argument);

} // namespace kaldran::debugger
