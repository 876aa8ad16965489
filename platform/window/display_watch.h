// Xlib ends a program on the spot when its window is destroyed from outside or the connection to the display breaks.
// A debugger that ended so would leave its traps in the target, so these events are only noted.
#pragma once

struct SDL_Window;

namespace kaldran {

void watch_display(SDL_Window* window);

// Once this is true, the window must be left alone.
bool display_lost();

} // namespace kaldran
