/*
 * Switches the shell into profiler mode and clears profiling state after a load. Entering replaces
 * the active command list, menu bar, aliases and row hooks. The functions are reached through one
 * constant record, whose after_load LOAD calls when profiler mode is on and the program has an
 * entry point.
 */
#include "debugger/shell/commands/profiler/profiler_mode.h"

#include "debugger/shell/commands/command_table.h"
#include "debugger/shell/commands/debug_menus.h"
#include "debugger/shell/commands/profiler/profiler_aliases.h"
#include "debugger/shell/commands/profiler/profiler_commands.h"
#include "debugger/shell/commands/profiler/profiler_menus.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/views/profiler/picking.h"
#include "debugger/views/profiler/profile_run.h"
#include "debugger/views/profiler/profile_window.h"

namespace kaldran::debugger {
namespace {

void prof_enter_mode()
{
    // Assigns the flag of each item, so one that was disabled before is enabled again unless it is
    // FILL or MS.
    for (MenuItem& item : menu_memory_items())
        item.disabled = item.command == "FILL" || item.command == "MS";
    cmd_set_active_list(cmd_profiler_list(prof_commands()));
    menu_bar_draw(prof_menu_bar());
    prof_define_aliases();
    view_set_profiler_hooks(prof_row_hooks());

    // Areas are picked in both code windows, whatever the code at the PC is.
    if (dbg_shell().user_mode != DISPLAY_MINIMAL) {
        dbg_shell().user_mode = DISPLAY_MIXED;
        dbg_request_mode(DISPLAY_MIXED);
    }
}

void prof_after_load()
{
    prof_reset_all();
    prof_pick_cancel();
    // Run in this order, after the direct resets above.
    for (const std::string_view line : {"UBAG", "SR", "VR"})
        cmd_execute(line);
}

constexpr ProfilerMode kProfilerMode = {prof_enter_mode, view_prof_open, prof_after_load};

} // namespace

const ProfilerMode& prof_mode()
{
    return kProfilerMode;
}

} // namespace kaldran::debugger
