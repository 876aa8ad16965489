#include "platform/window/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kaldran {
namespace {

// SDL loads Xlib when it needs it, and so does this: a host without it still runs the programs.
using ErrorHandler = int (*)(void* display, void* error);
using BreakHandler = int (*)(void* display);
using ExitHandler = void (*)(void* display, void* data);

bool lost = false;

int note_loss()
{
    lost = true;
    return 0;
}

template <typename... Args>
void call_if_present(void* library, const char* name, Args... args)
{
    if (void* function = SDL_LoadFunction(library, name))
        reinterpret_cast<void (*)(Args...)>(function)(args...);
}

} // namespace

void watch_display(SDL_Window* window)
{
    lost = false;
    SDL_SysWMinfo system{};
    SDL_GetVersion(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11)
        return;
    void* const xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return;
    void* const display = system.info.x11.display;
    call_if_present<ErrorHandler>(xlib, "XSetErrorHandler", [](void*, void*) { return note_loss(); });
    call_if_present<BreakHandler>(xlib, "XSetIOErrorHandler", [](void*) { return note_loss(); });
    call_if_present<void*, ExitHandler, void*>(
        xlib, "XSetIOErrorExitHandler", display, [](void*, void*) {}, nullptr);
}

bool display_lost()
{
    return lost;
}

} // namespace kaldran
