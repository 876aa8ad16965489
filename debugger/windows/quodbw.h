// QUODBW: the debugger's core in a window, with PATCH and the profiler.
#pragma once

#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::debugger {

// Returns only when the window class cannot be registered.
int con_win_main(const Arguments& arguments, Bus& bus);

} // namespace kaldran::debugger
