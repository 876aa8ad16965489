// Places where a debugger for another target has work to do. This one has none.
#pragma once

#include <string_view>

namespace kaldran::debugger {

inline void dbg_hook_init() {}
inline void dbg_hook_startup() {}
inline void dbg_hook_quit() {}

// Each time the debugger looks for input.
inline void dbg_hook_poll() {}

// Sees every message.
inline void dbg_hook_output(std::string_view /*text*/) {}

} // namespace kaldran::debugger
