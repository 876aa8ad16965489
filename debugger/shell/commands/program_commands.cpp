/*
 * Loads programs, sets the PC to their entry point, and keeps track of the current module and the
 * source directories. Both ways of loading go through one helper that remembers the last success,
 * which lets a later load without a name repeat it. The list of source directories is shared: the
 * program named at start-up sets its first entry, and USE appends to it.
 */
#include "debugger/shell/commands/program_commands.h"

#include "debugger/program/symbols/modules.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/settings/options.h"
#include "debugger/target/control/registers.h"
#include "debugger/views/disassembly_window.h"
#include "platform/file_names.h"

#include <algorithm>
#include <tuple>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kMaxSourceDirs = 20;
// The length of the heading "Object modules", which the rule underlines.
constexpr std::size_t kModuleRuleLength = 14;

// What RELOAD loads when it is given no name; empty after a failed load.
struct LastProgram {
    std::string name;
    // Fixed at the time of the load. If a.out was loaded in /x and the current directory is now
    // /y, the name leads to /y/a.out, which differs, so /x/a.out is used.
    std::string path;

    // After CHDIR the name as it was typed would be another file's.
    const std::string& name_from_here() const { return path_absolute(name) == path ? name : path; }
} last_program;

bool load_and_remember(const LoadRequest& request)
{
    const bool loaded = sym_load_program(request);
    // A failure clears both fields, so the next load without a name is refused with "Filename
    // required".
    last_program = loaded ? LastProgram{request.name, path_absolute(request.name)} : LastProgram{};

    // A load that fails half-way has taken the old program's call stack and breakpoint lines with it.
    if (!loaded && sym_modules().empty())
        dbg_raise_updates(WIN_F_STACK | WIN_F_BREAKPOINTS);
    return loaded;
}

void list_modules()
{
    if (sym_modules().empty())
        return cmd_print(FIELD_TEXT, "\rNo modules loaded");
    cmd_print(FIELD_HILITE, "\rObject modules");
    cmd_printf(FIELD_HILITE, "\r%s", std::string(kModuleRuleLength, kTableRule.front()));
    for (const ObjectModule& module : sym_modules())
        cmd_printf(FIELD_TEXT, "\r%s", path_folded(module.path));
}

// A directory from the command line is shown as it was typed.
void list_source_dirs()
{
    for (const std::string& directory : path_source_dirs())
        cmd_printf(FIELD_TEXT, "\r%s", directory == path_absolute(directory) ? path_folded(directory) : directory);
}

// The same for every way of spelling one directory.
std::string identity_of(std::string_view directory)
{
    const std::string path = path_absolute(path_join(directory, "."));
    // A directory for which the host gives no path is still compared, by its absolute spelling.
    return host_path(path).value_or(path);
}

bool is_source_dir(std::string_view directory)
{
    // The projection converts each stored entry as well, so the list itself can keep the spelling
    // it was given.
    return std::ranges::find(path_source_dirs(), identity_of(directory), identity_of) != path_source_dirs().end();
}

} // namespace

void cmd_load(CommandDef& command)
{
    const ArgDesc& name = command.args[0];
    if (!name.given && last_program.name.empty())
        return cmd_print(ERROR_MSG, "\rFilename required");
    // The first letter of the keyword decides the parts: SLOAD takes symbols without code, RELOAD
    // code without symbols, LOAD both.
    if (!load_and_remember({.name = name.given ? name.text : last_program.name_from_here(),
                            .load_code = !command.keyword.starts_with('S'),
                            .load_symbols = !command.keyword.starts_with('R'),
                            .reload_same = !name.given}))
        return;

    view_dasm_refresh();
    if (dbg_shell().profiler_mode && sym_program_entry()) {
        dbg_build().profiler->after_load();
        // Has to follow after_load, which runs SR and would reset this stop-point again.
        cmd_execute("SA exit");
    }
}

void dbg_load_named_program(std::string_view name)
{
    const std::string program = path_default_ext(name, ".out");
    std::string& first_source_dir = path_source_dirs().front();
    // Set before the load and put back to "." if that fails. A name without a directory leaves the
    // entry alone.
    if (path_has_dir(program) && path_exists(program))
        first_source_dir = path_split(path_absolute(program)).directory;
    if (!load_and_remember({.name = program, .load_code = !dbg_options().symbols_only}))
        first_source_dir = ".";
}

// Without an entry point this does nothing and prints nothing.
void cmd_restart(CommandDef&)
{
    // A failure is on the target error stack.
    if (const std::optional<WordAddress> entry = sym_program_entry())
        std::ignore = tgt_write_register(kRowPc, entry->value);
}

void cmd_mod(CommandDef& command)
{
    const ArgDesc& name = command.args[0];
    if (!name.given)
        return list_modules();
    ObjectModule* module = sym_find_module(name.text);
    if (module == nullptr)
        return cmd_printf(FIELD_TEXT, "\rModule %s not found", name.text);
    sym_module_to_front(*module);
    cmd_printf(FIELD_TEXT, "\rCurrent object module is %s", path_folded(module->path));
}

void cmd_use(CommandDef& command)
{
    if (!command.args[0].given)
        return list_source_dirs();
    // Tested before the search for duplicates, so with 20 entries even a directory already listed
    // is refused.
    if (path_source_dirs().size() >= kMaxSourceDirs)
        return cmd_print(ERROR_MSG, "\rToo many paths");

    // Stored as an absolute path, so a later change of directory does not redirect it.
    const std::string directory = path_absolute(command.args[0].text);
    if (is_source_dir(directory))
        return;
    path_source_dirs().push_back(directory);
    if (src_search_missing_files())
        dbg_raise_updates(WIN_F_CODE);
}

} // namespace kaldran::debugger
