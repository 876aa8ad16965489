// Moving, resizing, zooming and scrolling a window by its frame, and moving an outline of it with the keys.
#pragma once

#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

// Acts on the current event, a press on the frame of the window in that slot, and consumes it.
void win_mouse_frame(int slot);

// The arrow keys change an outline until Enter or Esc makes it the window's rect. The window is not told.
void cmd_move_keys(TextWindow& window);
void cmd_size_keys(TextWindow& window);

} // namespace kaldran::debugger
