// EMULOAD: loads a COFF program through the scan controller and starts it, without the debugger.
#pragma once

#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::emuload {

// Returns the exit status: 0, or -1 after any failure.
int emuload_main(Bus& bus, const Arguments& arguments);

} // namespace kaldran::emuload
