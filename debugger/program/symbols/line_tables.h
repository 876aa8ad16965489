// The functions' line tables in a module's object file. Each reader is false when a table is damaged.
#pragma once

#include "debugger/program/symbols/modules.h"

namespace kaldran::debugger {

// Gives every function its number of lines and the addresses of the first and the last.
[[nodiscard]] bool sym_finish_lines(ObjectModule& module);

// Leaves the table present, and empty when it cannot be read.
[[nodiscard]] bool sym_load_lines(FunctionSym& function);

} // namespace kaldran::debugger
