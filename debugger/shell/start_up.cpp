/*
 * Brings the debugger up and hands control to its main loop. dbg_main parses the options first,
 * because the screen's size and the choice of profiler or debugger depend on them. The screen and
 * the COMMAND window come before the target, so that errors in connecting have a place to appear.
 * startup_size, noted before the first resize, is what dbg_restore_startup_screen returns to, both
 * when memory runs out and for callers elsewhere.
 */
#include "debugger/shell/start_up.h"

#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/source_cache.h"
#include "debugger/shell/commands/command_table.h"
#include "debugger/shell/commands/debug_menus.h"
#include "debugger/shell/commands/default_windows.h"
#include "debugger/shell/commands/session_commands.h"
#include "debugger/shell/event_loop.h"
#include "debugger/shell/heap/heap.h"
#include "debugger/shell/language/aliases.h"
#include "debugger/shell/language/history.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/option_reader.h"
#include "debugger/shell/screen_config/screen_config.h"
#include "debugger/shell/settings/hooks.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/target/control/host_target.h"

namespace kaldran::debugger {
namespace {

constexpr std::string_view kOutOfMemory = ">> Out of memory, Aborting";
constexpr int kOutOfMemoryRow = 10;

ScreenSize startup_size;

void heap_show_stats()
{
    // dbg_main sets the level from the options only just before the main loop.
    if (dbg_shell().debug_level != 0 && dbg_build().show_heap_stats != nullptr)
        dbg_build().show_heap_stats(DEBUG_MSG);
}

[[noreturn]] void abort_for_want_of_memory()
{
    con_mouse_hide();
    // Restoring clears the screen, so the message has to be written afterwards.
    dbg_restore_startup_screen();
    con_goto(kOutOfMemoryRow, 0);
    con_put_string(kOutOfMemory);
    tgt_stop_emulator();
    cmd_log_flush();
    // The debugger's screen goes when the program does; this text stays.
    throw FatalError(std::string(kOutOfMemory));
}

void install_heap_recovery()
{
    // Static, so that the list outlives this call; memory may run short much later.
    static constexpr void (*kSacrifices[])() = {cmd_history_clear, cmd_drop_hidden_lines, cmd_free_arg_texts};
    heap_set_recovery({sym_release_cache, kSacrifices, heap_show_stats, abort_for_want_of_memory});
}

void apply_options(const DebuggerOptions& options)
{
    dbg_options() = options;
    path_source_dirs().insert(path_source_dirs().end(), options.source_dirs.begin(), options.source_dirs.end());
    dbg_shell().profiler_mode = options.profiler;
    if (options.minimal_display)
        dbg_choose_mode(DISPLAY_MINIMAL);
}

// After SIGTERM the console quits at its next input operation, when no request to the target is half done.
void dbg_install_signals()
{
    ignore_interrupts();
    defer_termination();
}

void dbg_screen_init(const DebuggerOptions& options)
{
    startup_size = con_get_size();
    // The options' size, 25 by 80 unless -b changed it, is used with -b or when no valid file is
    // found.
    if (!options.load_screen_config || !scr_load_config())
        con_request_size({options.screen_rows, options.screen_columns});
    // What con_set_size returns becomes the requested size, in place of the one asked for.
    con_request_size(con_set_size(con_requested_size()));
    con_open();
    con_clear(scr_color(BACKGROUND), kBackgroundCharacter);
    con_mouse_init();
    // The range takes the last row and column, not the counts, so 25 rows give 0 to 24. It must
    // follow the sizing.
    con_mouse_set_range(0, 0, con_rows() - 1, con_cols() - 1);
    con_mouse_show();
}

void dbg_open_command_window()
{
    cmd_open_window();
    cmd_banner();
}

void set_up_commands()
{
    alias_define_builtins();
    if (dbg_shell().profiler_mode) {
        // No null check is needed: read_named_option sets the profiler option only when the build
        // has a profiler.
        dbg_build().profiler->enter();
    } else {
        cmd_set_active_list(cmd_debug_list());
        menu_bar_draw(menu_debug_bar());
    }
}

} // namespace

void dbg_main(const Arguments& arguments, const DebuggerBuild& build, const ConsoleBackEnd& console, Bus& bus)
{
    dbg_set_build(build);
    const DebuggerOptions options = dbg_parse_options(arguments, environment_value("D_OPTIONS").value_or(""), build);
    apply_options(options);
    con_attach(console, {scr_relayout, scr_needed_size, dbg_quit});
    dbg_install_signals();
    dbg_screen_init(options);
    dbg_open_command_window();
    // The abort routine restores startup_size, so this must come after dbg_screen_init.
    install_heap_recovery();

    tgt_attach_bus(bus);
    const bool connected = tgt_start_emulator();
    dbg_report_target_errors(ErrorReport::Everything);
    dbg_hook_init();
    dbg_hook_startup();
    set_up_commands();
    src_cache_init(build.limits_source_size ? SourceSizes::Limited : SourceSizes::Any);
    // Without a connection the windows and the script are left out, but the main loop still serves
    // the user.
    if (connected) {
        dbg_open_default_windows();
        dbg_startup_script();
    }

    // Set after the script has run, so this value replaces any level set before.
    dbg_shell().debug_level = options.debug_level;
    dbg_main_loop();
}

void dbg_restore_startup_screen()
{
    con_clear(kPlainAttribute, ' ');
    con_set_size(startup_size);
}

} // namespace kaldran::debugger
