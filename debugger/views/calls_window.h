// The CALLS window: the call stack, innermost frame first. Selecting a frame shows its line in the FILE window.
#pragma once

#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

// Opens it without drawing, unless the CALLS command has opened it while there was no target.
void view_calls_open();
void view_calls_handler(TextWindow& window, WindowMessage message);

// Updates it, or opens it again after it has been closed.
void view_calls_show();

} // namespace kaldran::debugger
