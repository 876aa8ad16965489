// The event loop: routes each key and mouse event to the menu bar or a window, then reports and updates.
#pragma once

namespace kaldran::debugger {

// Waits for one event and deals with it.
void dbg_handle_event();

[[noreturn]] void dbg_main_loop();

} // namespace kaldran::debugger
