#include "debugger/shell/commands/host_commands.h"

#include "debugger/shell/language/command.h"
#include "debugger/shell/language/lexer/paths.h"
#include "platform/file_names.h"
#include "platform/folders.h"

namespace kaldran::debugger {
namespace {

constexpr int kYearsPerCentury = 100;

std::string listing_pattern(std::string_view argument)
{
    const std::string_view file = file_part(argument);
    const std::string path = path_absolute(argument);
    return file.empty() || file == "." || file == ".." ? path_join(path, "*.*") : path;
}

void print_entry(const FolderEntry& entry)
{
    const LocalTime& time = entry.modified;
    cmd_printf(FIELD_TEXT, "\r%-14s  %s  %02d-%02d-%02d  %02d:%02d:%02d", entry.name,
               entry.is_folder ? "<dir>   " : pc_format("%-8lld", entry.size), time.month, time.day,
               time.year % kYearsPerCentury, time.hour, time.minute, time.second);
}

} // namespace

void cmd_dir(CommandDef& command)
{
    const std::string pattern = listing_pattern(command.args[0].text);
    const std::vector<FolderEntry> entries = list_folder(pattern);
    if (entries.empty())
        return;
    for (const FolderEntry& entry : entries) {
        print_entry(entry);
        if (dbg_poll_abort(kAllEvents, kAbortKey))
            return;
    }
    cmd_printf(FIELD_TEXT, "\r     %ld File(s)   %lld bytes free", entries.size(),
               free_disk_space(folder_part(pattern)));
    cmd_print(FIELD_TEXT, "\r");
}

void cmd_chdir(CommandDef& command)
{
    const ArgDesc& path = command.args[0];
    if (!path.given)
        cmd_printf(FIELD_TEXT, "\rCurrent directory:\t%s", path_current_dir());
    else if (!change_folder(path_absolute(path.text)))
        cmd_print(ERROR_MSG, "\r Cannot change directory");
}

void cmd_system(CommandDef& command)
{
    if (const CommandHandler run = dbg_build().system)
        run(command);
    else
        cmd_print(ERROR_MSG, "\rCannot perform system command");
}

} // namespace kaldran::debugger
