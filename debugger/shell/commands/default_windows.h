// The windows that open once there is a target: at start-up, or else at the first successful RECONNECT.
#pragma once

namespace kaldran::debugger {

// Prints the target's revisions and opens the windows without drawing them. The COMMAND window stays the active one.
void dbg_open_default_windows();

bool dbg_default_windows_open();

// Runs the start-up script, loads the program named on the command line, chooses the display mode and draws it all.
void dbg_startup_script();

} // namespace kaldran::debugger
