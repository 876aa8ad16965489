// The PROFILE window: a header row, and below it the data view. A click on the header changes the column.
#pragma once

#include "debugger/shell/ui/window.h"

#include <string_view>

namespace kaldran::debugger {

void view_prof_open();
void view_prof_handler(TextWindow& window, WindowMessage message);

// These do nothing before the window has been opened.
void view_prof_update();
void view_prof_activate();

// In place of the header, until the next update.
void view_prof_status(std::string_view text);

// Turns the busy indicator by one step.
void view_prof_busy();

} // namespace kaldran::debugger
