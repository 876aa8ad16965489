// The DISASSEMBLY window: one instruction a row, following the PC. A click toggles a breakpoint.
#pragma once

#include "debugger/shell/ui/window.h"
#include "hardware/address.h"

#include <cstdint>

namespace kaldran::debugger {

// Opens it without drawing.
void view_dasm_open();
void view_dasm_handler(TextWindow& window, WindowMessage message);

// Puts the address into the first row. Like the next, it does nothing before the window has been opened.
void view_dasm_show(WordAddress address, std::int16_t page = 0);

// Reads and draws every row again, if the display mode shows the window.
void view_dasm_refresh();

} // namespace kaldran::debugger
