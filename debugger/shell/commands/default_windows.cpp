#include "debugger/shell/commands/default_windows.h"

#include "debugger/program/symbols/scope.h"
#include "debugger/shell/commands/program_commands.h"
#include "debugger/shell/commands/session_commands.h"
#include "debugger/shell/language/scripts.h"
#include "debugger/shell/settings/build.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/host_target.h"
#include "debugger/views/calls_window.h"
#include "debugger/views/cpu_window.h"
#include "debugger/views/disassembly_window.h"
#include "debugger/views/file_window.h"
#include "debugger/views/memory_window.h"

namespace kaldran::debugger {
namespace {

bool default_windows_open = false;

void activate_command_window()
{
    win_activate(cmd_window()->z_index);
}

// -min holds for as long as no other mode is chosen. The start-up script's first line has already shown its request,
// and a load asks for no mode in it, so the pending request alone would lose it whenever there is a script.
bool minimal_kept()
{
    return dbg_shell().user_mode == DISPLAY_MINIMAL;
}

bool current_source_found()
{
    const FunctionSym* function = scope_function();
    return function != nullptr && function->has_source();
}

// The mode of the request, or the one shown when nothing is asked for.
DisplayMode requested_mode()
{
    const UpdateFlags request = dbg_shell().pending & kDisplayModes;
    dbg_shell().pending &= ~kDisplayModes;
    for (const DisplayMode mode : {DISPLAY_MIXED, DISPLAY_C, DISPLAY_ASM, DISPLAY_MINIMAL}) {
        if ((request & mode) != 0)
            return mode;
    }
    return dbg_shell().mode;
}

// After the script the code at the PC decides, whichever mode the script chose last: MIXED is kept, and otherwise C
// is shown where the current function's source is found.
DisplayMode mode_after_script()
{
    if (minimal_kept())
        return DISPLAY_MINIMAL;
    scope_walk_call_stack();
    if (requested_mode() == DISPLAY_MIXED)
        return DISPLAY_MIXED;
    return current_source_found() ? DISPLAY_C : DISPLAY_ASM;
}

// A load that asks for no source mode shows ASM, and one that asks for it where the source is missing shows MIXED.
DisplayMode mode_after_load()
{
    const DisplayMode requested = requested_mode();
    if (minimal_kept())
        return DISPLAY_MINIMAL;
    if (requested != DISPLAY_C && requested != DISPLAY_MIXED)
        return DISPLAY_ASM;
    return current_source_found() ? requested : DISPLAY_MIXED;
}

void lay_out_and_draw()
{
    for (const auto& window : win_list())
        win_apply_mode(*window);
    scr_build_owner_map();
    for (const auto& window : win_list()) {
        if (window->has(WIN_F_OFF))
            continue;
        for (const WindowMessage message : {WIN_MSG_RESIZE, WIN_MSG_UPDATE, WIN_MSG_DRAW})
            win_send(*window, message);
    }
    dbg_shell().pending = 0;
    activate_command_window();
    scr_paint_background(scr_desktop());
}

} // namespace

void dbg_open_default_windows()
{
    cmd_target_info();
    dbg_report_target_errors(ErrorReport::UpToFatal);

    // The minimal display is for a target whose memory must not be touched, so its windows open as if there were none.
    const bool connected = tgt_host().connected;
    tgt_host().connected = connected && dbg_shell().user_mode != DISPLAY_MINIMAL;
    view_dasm_open();
    view_file_open();
    if (dbg_shell().profiler_mode) {
        dbg_build().profiler->open_window();
    } else {
        view_mem_open();
        view_cpu_open();
        view_calls_open();
    }
    tgt_host().connected = connected;

    activate_command_window();
    default_windows_open = true;
}

bool dbg_default_windows_open()
{
    return default_windows_open;
}

void dbg_startup_script()
{
    take_startup_script(dbg_options().startup_script);
    dbg_report_target_errors(ErrorReport::UpToFatal);

    dbg_shell().mode = mode_after_script();
    if (const std::optional<std::string>& program = dbg_options().program) {
        dbg_load_named_program(*program);
        dbg_report_target_errors(ErrorReport::UpToFatal);
        dbg_shell().mode = mode_after_load();
    }
    lay_out_and_draw();
    dbg_report_target_errors(ErrorReport::UpToFatal);
}

} // namespace kaldran::debugger
