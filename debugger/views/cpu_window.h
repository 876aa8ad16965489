// The CPU window: the registers, flowed into as many rows as its width needs. Each can be edited in place.
#pragma once

#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

// Opens it without drawing.
void view_cpu_open();
void view_cpu_handler(TextWindow& window, WindowMessage message);

} // namespace kaldran::debugger
