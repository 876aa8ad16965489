// SETF, and the checks on the arguments that name a data type or a format.
#pragma once

#include "debugger/shell/language/command.h"

namespace kaldran::debugger {

void cmd_setf(CommandDef& command);

// FLIST is a hook for debugging the load driver, and does nothing.
void cmd_flist(CommandDef& command);

bool fmt_check_data_type(ArgDesc& argument);
bool fmt_check_letter(ArgDesc& argument);

} // namespace kaldran::debugger
