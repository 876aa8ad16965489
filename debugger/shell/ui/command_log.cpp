// The log file of the COMMAND window, and DLOG.
#include "debugger/shell/language/command.h"
#include "debugger/shell/ui/command_window.h"
#include "platform/files.h"
#include "platform/text.h"

#include <optional>

namespace kaldran::debugger {
namespace {

std::optional<File> log_file;
bool log_lost = false;

// A log with a gap in it is worse than one that is known to have ended.
void check_written(bool written)
{
    if (written)
        return;
    log_file.reset();
    log_lost = true;
    cmd_printf(ERROR_MSG, "\rCannot write log file");
}

} // namespace

void cmd_log_write(std::string_view text)
{
    check_written(!log_file || log_file->write(text));
}

void cmd_log_flush()
{
    check_written(!log_file || log_file->flush());
}

bool cmd_log_lost()
{
    return log_lost;
}

void cmd_dlog(CommandDef& command)
{
    cmd_log_flush();
    log_file.reset();
    const std::string& name = command.args[0].text;
    if (name.empty() || equal_ignoring_case(name, "CLOSE"))
        return;
    const bool append = command.args[1].text.starts_with('a');
    log_file = File::open(name, append ? "a" : "w");
    if (!log_file)
        cmd_printf(ERROR_MSG, "\rCannot open log file");
}

} // namespace kaldran::debugger
