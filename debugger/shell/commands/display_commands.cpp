/*
 * Carries out the commands that show source, disassembly, the call stack and the breakpoint list,
 * and those that choose the display mode. Handlers take their parsed arguments from the CommandDef
 * and pass the work to the view, symbol and breakpoint modules. Address lookups for source go
 * through source_function_at, so its callers can use the function's file without a test. The one
 * state kept here is the record of the last file shown from outside the program.
 */
#include "debugger/shell/commands/display_commands.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/program/symbols/source_cache.h"
#include "debugger/shell/language/command.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/views/calls_window.h"
#include "debugger/views/disassembly_window.h"
#include "debugger/views/file_window.h"

#include <algorithm>
#include <memory>

namespace kaldran::debugger {
namespace {

// The record of the last file shown that is no part of the program.
std::unique_ptr<SourceFile> foreign_file;

void show_foreign_file(std::string_view name)
{
    // The new record is built apart, so the previous one stays in place until the new file is on
    // show, and remains if that fails.
    auto file = std::make_unique<SourceFile>();
    file->path = name;
    if (view_file_show(*file, 1))
        foreign_file.swap(file);
    // After a successful swap this is the previous record, or null the first time; after a failure
    // it is the new one. Either way it is closed before the pointer frees it.
    if (file)
        src_close(file.get());
}

// Null also for a function without a source file.
FunctionSym* source_function_at(WordAddress address)
{
    FunctionSym* function = sym_function_at(address, FunctionKinds::WithAssembly);
    return function != nullptr && function->file != nullptr ? function : nullptr;
}

// Prints the address, then what is known of it: a label when no function with source covers it or
// the code is assembly, and the file and line when there is such a function.
void describe_breakpoint(WordAddress address)
{
    cmd_printf(FIELD_TEXT, "\r%08lx", address);
    FunctionSym* function = source_function_at(address);
    if (function == nullptr || function->is_assembly()) {
        if (const VariableSym* label = sym_label_at(function, address))
            cmd_printf(FIELD_TEXT, "  \t%s", label->name);
    }
    if (function == nullptr)
        return;

    // The word is "at" when the breakpoint stands on the line's first address and "in" when it
    // lies further on: with a line that starts at 0x100, 0x100 gives "at" and 0x102 gives "in".
    const LineSpan span = scope_line_at(*function, address);
    const std::string path = path_folded(function->file->path);
    if (function->is_assembly())
        cmd_printf(FIELD_TEXT, " at line %ld, \"%s\"", span.line, path);
    else
        cmd_printf(FIELD_TEXT, "  \tin %s, %s line %ld, \"%s\"", function->name, span.start == address ? "at" : "in",
                   span.line, path);
}

} // namespace

// Also called by cmd_addr with its own command, so the first argument of ADDR and DASM must stay
// of the same kind.
void cmd_dasm(CommandDef& command)
{
    view_dasm_show(command.args[0].address(), command.args[0].value.page);
}

// C mode shows the source only, ASM the disassembly only, and MIXED both. A line number below 1 is
// raised to 1, the first line of the file.
void cmd_addr(CommandDef& command)
{
    const WordAddress address = command.args[0].address();
    if (FunctionSym* function = source_function_at(address); function != nullptr && dbg_shell().mode != DISPLAY_ASM)
        view_file_show(*function->file, std::max(scope_line_at(*function, address).line, 1));
    if (dbg_shell().mode == DISPLAY_ASM || dbg_shell().mode == DISPLAY_MIXED)
        cmd_dasm(command);
}

// Files of the program are tried first, as they already have a lasting record; other names get a
// temporary one.
void cmd_file(CommandDef& command)
{
    const std::string& name = command.args[0].text;
    if (SourceFile* file = sym_find_source_file(name))
        view_file_show(*file, 1);
    else
        show_foreign_file(name);
}

void cmd_func(CommandDef& command)
{
    if (const FunctionSym* function = source_function_at(command.args[0].address()))
        view_file_show(*function->file, function->first_line);
}

void cmd_calls(CommandDef&)
{
    view_calls_show();
}

void cmd_bl(CommandDef&)
{
    if (bp_table().empty())
        return cmd_print(FIELD_TEXT, "\r-- No breakpoints currently set");
    cmd_print(FIELD_HILITE, "\r Address  \tSymbolic Information");
    cmd_printf(FIELD_HILITE, "\r%s  \t%s%s%s", kTableRule, kTableRule, kTableRule, kTableRule);
    for (const BreakpointEntry& breakpoint : bp_table())
        describe_breakpoint(breakpoint.address);
}

// The request for ASM must follow the choice of C, as it replaces the source display when there is
// no current function.
void cmd_c(CommandDef&)
{
    dbg_choose_mode(DISPLAY_C);
    if (scope_function() == nullptr)
        dbg_request_mode(DISPLAY_ASM);
}

void cmd_asm(CommandDef&)
{
    dbg_choose_mode(DISPLAY_ASM);
}

void cmd_mix(CommandDef&)
{
    dbg_choose_mode(DISPLAY_MIXED);
}

void cmd_minimal(CommandDef&)
{
    dbg_choose_mode(DISPLAY_MINIMAL);
}

} // namespace kaldran::debugger
