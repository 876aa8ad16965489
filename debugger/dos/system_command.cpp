#include "debugger/dos/system_command.h"

#include "debugger/shell/console/console.h"
#include "debugger/shell/language/command.h"
#include "debugger/shell/start_up.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/events.h"
#include "platform/command.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

#include <cerrno>
#include <optional>

namespace kaldran::debugger {
namespace {

// The values of the "Immediate return" argument.
constexpr std::uint32_t kReturnAtOnce = 0;
constexpr std::uint32_t kWaitForKey = 1;
constexpr std::uint32_t kKeepScreen = 2;

// The command interpreter's own statuses for a command that it could not start.
constexpr int kNotExecutable = 126;
constexpr int kNotFound = 127;

// The host's error number, or 0 when the command has run, whatever else its exit status says.
int run(std::string_view command_line)
{
    cmd_log_flush();
    const std::optional<int> status = run_command(command_line);
    if (!status)
        return errno;
    return *status == kNotExecutable || *status == kNotFound ? ENOENT : 0;
}

void wait_for_key()
{
    put_text("\n\nType Carriage Return To Return To Debugger\n");
    bios_read_key();
    dbg_set_event_mask(kAllEvents);
}

} // namespace

void dos_cmd_system(CommandDef& command)
{
    const bool interactive = command.args[0].text.empty();
    const std::uint32_t mode = interactive ? kReturnAtOnce : command.args[1].number_or(kWaitForKey);
    con_mouse_hide();
    const SavedScreen screen = con_save_screen();
    if (mode != kKeepScreen) {
        dbg_restore_startup_screen();
        clear_screen();
    }

    if (interactive)
        put_text("\n\nType Exit To Return To Debugger\n");
    const int error = run(interactive ? shell_word(interactive_shell()) : command.args[0].text);
    if (error == 0 && mode == kWaitForKey)
        wait_for_key();

    con_set_size(con_requested_size());
    con_restore_screen(screen);
    con_mouse_show();
    if (error != 0)
        cmd_print(ERROR_MSG,
                  error == ENOMEM ? "\rNot enough memory for system shell" : "\rCannot perform system command");
}

} // namespace kaldran::debugger
