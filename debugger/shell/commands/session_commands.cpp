/*
 * Ends the debugger, prints its banner and target revision, and handles a few session switches.
 * Quitting follows a fixed order: input stops, the mouse and screen are let go, the console closes
 * and the quit hook runs, and only then is the emulator stopped, the log flushed and the process
 * ended.
 */
#include "debugger/shell/commands/session_commands.h"

#include "debugger/shell/commands/execution_commands.h"
#include "debugger/shell/console/console.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/settings/hooks.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/target/control/host_target.h"
#include "platform/program.h"

namespace kaldran::debugger {

// A run whose log is incomplete has not done all it was asked to.
void dbg_exit(int exit_code)
{
    tgt_stop_emulator();
    // Comes before the question about lost output, so that a failure in this last write counts
    // too. An exit code of 0 then becomes 1, while a code such as 2 is kept.
    cmd_log_flush();
    exit_program(exit_code == 0 && cmd_log_lost() ? 1 : exit_code);
}

void dbg_quit()
{
    const DebuggerBuild& build = dbg_build();
    // A build may leave this and release_screen null, and the step is then skipped.
    if (build.stop_input != nullptr)
        build.stop_input();
    con_mouse_hide();
    if (build.release_screen != nullptr)
        build.release_screen();
    con_exit();
    dbg_hook_quit();
    dbg_exit(0);
}

void cmd_quit(CommandDef&)
{
    dbg_quit();
}

void cmd_banner()
{
    cmd_printf(FIELD_HILITE, "\r%s %s", "QDSP3x Debugger", "Version 5.11");
    cmd_printf(FIELD_HILITE, "\r%s", kMakerLine);
}

void cmd_target_info()
{
    TargetRevisionInfo info;
    // If the target gives no revision, only the closing line break is printed.
    if (tgt_access(TGT_REVISION, {.revision = &info})) {
        for (const std::string& text : {info.silicon_text, info.revision_text}) {
            if (!text.empty())
                cmd_printf(FIELD_HILITE, "\r%s", text);
        }
    }
    cmd_print(FIELD_HILITE, "\r");
}

void cmd_version(CommandDef& command)
{
    cmd_banner();
    cmd_target_info();
    if (command.args[0].text == "+")
        cmd_version_report();
}

void cmd_debug(CommandDef& command)
{
    const std::string& flag = command.args[0].text;
    // Each "on" raises the level by one, so two give 2, and one "off" returns it to 0. Mixed case
    // such as "On" has no effect.
    if (flag == "on" || flag == "ON")
        ++dbg_shell().debug_level;
    else if (flag == "off" || flag == "OFF")
        dbg_shell().debug_level = 0;
}

void cmd_safehalt(CommandDef& command)
{
    if (const std::optional<bool> on = cmd_on_off(command.args[0]))
        cmd_set_safe_halt(*on);
}

void cmd_pause(CommandDef&)
{
    cmd_log_flush();
    con_read_key();
}

} // namespace kaldran::debugger
