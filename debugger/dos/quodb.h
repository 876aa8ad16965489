// QUODB: the debugger's core on the DOS console, with the SYSTEM command and the heap-statistics line.
#pragma once

#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::debugger {

[[noreturn]] void quodb_main(const Arguments& arguments, Bus& bus);

} // namespace kaldran::debugger
