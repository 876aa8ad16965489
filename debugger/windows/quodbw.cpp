#include "debugger/windows/quodbw.h"

#include "debugger/shell/commands/patch_command.h"
#include "debugger/shell/commands/profiler/profiler_mode.h"
#include "debugger/shell/console/windows/key_injection.h"
#include "debugger/shell/console/windows/windows_console.h"
#include "debugger/shell/start_up.h"

namespace kaldran::debugger {
namespace {

constexpr std::string_view kReport[] = {
    "Compiled for : MSDOS",    "Compiled for : MS_WINDOWS",      "Compiled with: C I/O",
    "Compiled with: Profiler", "Compiled with: Patch Assembler",
};

} // namespace

int con_win_main(const Arguments& arguments, Bus& bus)
{
    if (!con_register_class())
        return 0;
    const DebuggerBuild quodbw{
        .max_rows = kMaxScreenRows,
        .max_columns = kMaxScreenColumns,
        .has_font_option = true,
        .report = kReport,
        .patch = cmd_patch,
        .profiler = &prof_mode(),
        .stop_input = con_unhook,
    };
    dbg_main(arguments, quodbw, windows_console(), bus);
}

} // namespace kaldran::debugger
