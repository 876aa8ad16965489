// Places where a debugger for another target has work to do. This one has none.
#pragma once

#include <string_view>

namespace kaldran::debugger {

struct FunctionSym;

inline void dbg_hook_init() {}
inline void dbg_hook_startup() {}
inline void dbg_hook_quit() {}

// Each time the debugger looks for input.
inline void dbg_hook_poll() {}

// Sees every message.
inline void dbg_hook_output(std::string_view /*text*/) {}

// For debugging the load driver, while the debug level is on: after a load, and before and after a function's blocks
// or lines are read.
inline void dbg_hook_loaded() {}
inline void dbg_hook_function(const FunctionSym& /*function*/) {}

// What those have found wrong with the tables.
inline int dbg_hook_table_errors()
{
    return 0;
}

} // namespace kaldran::debugger
