// NETHOST resets and loads the root board of a KALDRAN-31 network, and then serves its program.
#pragma once

#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::nethost {

// Returns the exit status, or ends through exit_program.
int nethost_main(Bus& bus, const Arguments& arguments);

} // namespace kaldran::nethost
