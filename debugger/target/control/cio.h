// The C I/O service: carries out on the host the file and console requests of the DSP program's run-time library.
// docs/c-io.md describes the protocol.
#pragma once

#include "hardware/address.h"

namespace kaldran::debugger {

enum class CioStop {
    Served = 1, // a request has been answered: let the program run on
    Exited = 2, // the program has ended
    Other = 3,
};

// With option -o, finds the loaded program's C I/O symbols and sets their breakpoints. True when the service is active.
bool cio_init();

// What a breakpoint stop at the address means. A request is served before this returns.
CioStop cio_check_stop(WordAddress address);

// To be called before the target is started. A run or step that does not serve requests may have stopped on one; the
// program gets its answer now, before it goes on.
void cio_serve_pending();

// The service is active and the address is the program's exit routine.
bool cio_is_exit(WordAddress address);

} // namespace kaldran::debugger
