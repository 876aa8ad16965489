// Xlib ends a program on the spot when its window is destroyed from outside or the connection to the display breaks.
// A debugger that ended so would leave its traps in the target, so these events are only noted.
#pragma once

struct SDL_Window;

namespace kaldran {

// Comes before SDL starts its video. SDL puts back the handlers that it found when it stops, and a late answer to one
// of its requests can still be an error then.
void catch_display_errors();

void watch_display(SDL_Window* window);

// Once this is true, the window must be left alone.
bool display_lost();

} // namespace kaldran
