#include "debugger/shell_calls/shell_calls.h"

namespace kaldran::debugger {

ShellState& dbg_shell()
{
    static ShellState state;
    return state;
}

void dbg_raise_updates(UpdateFlags changes)
{
    dbg_shell().pending |= changes;
}

void dbg_request_mode(DisplayMode mode)
{
    UpdateFlags& pending = dbg_shell().pending;
    pending = (pending & ~kDisplayModes) | mode;
}

void dbg_choose_mode(DisplayMode mode)
{
    dbg_shell().user_mode = mode;
    dbg_request_mode(mode);
}

// The windows read the pending bits while they update, so these are cleared last.
void dbg_flush_updates()
{
    if (dbg_shell().pending != 0)
        win_apply_updates(dbg_shell().pending);
    dbg_shell().pending = 0;
}

} // namespace kaldran::debugger
