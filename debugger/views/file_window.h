// The FILE window: one source file, following the line of the current scope. A click toggles a breakpoint.
#pragma once

#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

// Opens it without drawing.
void view_file_open();
void view_file_handler(TextWindow& window, WindowMessage message);

// Shows the file with that line in view. False, and nothing changes, when the file cannot be read.
bool view_file_show(SourceFile& file, int line);

// Null before it has been opened.
TextWindow* view_file_window();

} // namespace kaldran::debugger
