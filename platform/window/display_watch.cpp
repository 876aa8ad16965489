/*
 * Replaces Xlib's fatal error handlers with ones that set a shared flag, which display_lost
 * reports. The handlers go in before there is a window; watch_display then clears the flag and
 * adds the handler that needs the window's own display connection.
 */
#include "platform/window/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kaldran {
namespace {

using ErrorHandler = int (*)(void* display, void* error);
using BreakHandler = int (*)(void* display);
using ExitHandler = void (*)(void* display, void* data);

bool lost = false;

int note_loss()
{
    lost = true;
    return 0;
}

// SDL loads Xlib when it needs it, and so does this: a host without it still runs the programs.
template <typename... Args>
void call_xlib(const char* name, Args... args)
{
    // Without the library or the named function the call does nothing.
    static void* const xlib = SDL_LoadObject("libX11.so.6");
    if (void* function = xlib ? SDL_LoadFunction(xlib, name) : nullptr)
        reinterpret_cast<void (*)(Args...)>(function)(args...);
}

} // namespace

void catch_display_errors()
{
    call_xlib<ErrorHandler>("XSetErrorHandler", [](void*, void*) { return note_loss(); });
    call_xlib<BreakHandler>("XSetIOErrorHandler", [](void*) { return note_loss(); });
}

void watch_display(SDL_Window* window)
{
    lost = false;
    SDL_SysWMinfo system{};
    SDL_GetVersion(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11)
        return;
    const ExitHandler carry_on = [](void*, void*) {};
    // After a broken connection Xlib calls this handler once the error handler has returned, and
    // its default one ends the process.
    call_xlib<void*, ExitHandler, void*>("XSetIOErrorExitHandler", system.info.x11.display, carry_on, nullptr);
}

bool display_lost()
{
    return lost;
}

} // namespace kaldran
