// QUODB's console: text video memory, the BIOS keyboard and the DOS mouse driver.
#pragma once

#include "debugger/shell/console/console.h"

namespace kaldran::debugger {

// Its screen has 80 columns and 25, 43 or 50 rows; any other size gives 25 rows.
const ConsoleBackEnd& dos_console();

} // namespace kaldran::debugger
