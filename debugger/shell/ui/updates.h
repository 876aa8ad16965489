// The update scheduler, which turns change bits and mode requests into window messages.
#pragma once

#include "debugger/shell_calls/shell_calls.h"

namespace kaldran::debugger {

// For a window that is being updated: whether any of these changes is pending or being applied.
bool win_update_concerns(UpdateFlags changes);

} // namespace kaldran::debugger
