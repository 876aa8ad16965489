// The profiler in the FILE and DISASSEMBLY windows: its row markers, and picking areas and stop-points with the mouse.
#pragma once

#include "debugger/views/code_rows.h"

namespace kaldran::debugger {

// A left click marks: a line by two clicks on it, a range by its first and last row. On a marked area it enables or
// disables. A right click cancels the pick, unmarks the area, or else adds or removes a stop-point.
const ProfilerRowHooks& prof_row_hooks();

// Forgets a first click that still waits for its second.
void prof_pick_cancel();

} // namespace kaldran::debugger
