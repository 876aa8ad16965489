// Where the debugger begins, whichever build it is.
#pragma once

#include "debugger/shell/console/console.h"
#include "debugger/shell/settings/build.h"
#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::debugger {

// Reads the options, sets up the screen, connects to the target, runs the start-up script, loads the program named on
// the command line and serves the user until QUIT.
[[noreturn]] void dbg_main(const Arguments& arguments, const DebuggerBuild& build, const ConsoleBackEnd& console,
                           Bus& bus);

// Clears the screen and gives it the size that it had before the debugger started.
void dbg_restore_startup_screen();

} // namespace kaldran::debugger
