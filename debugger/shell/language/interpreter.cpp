/*
 * Turns a command line into a handler call. cmd_execute offers the line to the aliases first, then
 * loads it into the lexer, finds the keyword in active_list and lets parse_arguments fill the
 * command's own argument descriptors before cmd_run_parsed calls the handler. The lexer and the
 * descriptors are shared state: text needed beyond the next token has to be copied, as the keyword
 * is, and a CommandInProgress has to stand for as long as the parsed trees are in use.
 */
#include "debugger/shell/language/interpreter.h"

#include "debugger/program/symbols/scope.h"
#include "debugger/shell/language/aliases.h"
#include "debugger/shell/language/lexer/lexer.h"
#include "debugger/shell/ui/argument_dialog.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

CommandList active_list;

// Any first token can be a keyword: "?" is one.
std::string keyword_of(const Token& token)
{
    // Names are folded to upper case and cmd_lookup compares exactly, so the active list must hold
    // such keywords in upper case.
    return token.code == TokenCode::NAME ? lex_upper(token.text) : std::string(lex_source(token.start, token.end));
}

enum class Arguments { Accepted, Refused, Missing };

Arguments parse_arguments(CommandDef& command)
{
    // Each pass starts on the keyword or on the comma after the previous argument, and
    // lex_next_token steps over it. EOL repeats, so optional arguments left over at the end of the
    // line still reach cmd_parse_arg.
    for (ArgDesc& argument : command.args) {
        const LexMode mode = argument.has(ARG_EXPR) ? LexMode::Expression : LexMode::PlainText;
        const bool line_ended = lex_next_token(mode).code == TokenCode::EOL;
        if (line_ended && !argument.has(ARG_OPTIONAL))
            return Arguments::Missing;
        if (!cmd_parse_arg(argument))
            return Arguments::Refused;

        // Without this "FILL start 4 9" would lose its 4 and clear nine words, and "FILL start,4 9" would lose its 9.
        if (const TokenCode next = lex_token().code; next != TokenCode::COMMA && next != TokenCode::EOL) {
            cmd_print(ERROR_MSG, "\rSyntax error");
            return Arguments::Refused;
        }
    }
    return Arguments::Accepted;
}

} // namespace

CommandInProgress::CommandInProgress(CommandDef& command) : command_(command)
{
    ++command_.uses;
}

CommandInProgress::~CommandInProgress()
{
    --command_.uses;
    for (ArgDesc& argument : command_.args)
        argument.tree.reset();
}

void cmd_set_active_list(CommandList list)
{
    active_list = std::move(list);
}

CommandDef* cmd_lookup(std::string_view keyword)
{
    const auto command = std::ranges::find(active_list, keyword, &CommandDef::keyword);
    return command == active_list.end() ? nullptr : *command;
}

bool cmd_execute(std::string_view line)
{
    if (alias_expand_and_run(line))
        return true;
    lex_set_line(line, LexMode::PlainText);
    if (lex_token().code == TokenCode::EOL)
        return false;

    const std::string keyword = keyword_of(lex_token());
    CommandDef* command = cmd_lookup(keyword);
    if (command == nullptr) {
        cmd_printf(ERROR_MSG, "\rCommand \"%s\" not found", keyword);
        return false;
    }

    // Stands before the parsing starts, so that it also covers the dialog and the handler; the
    // trees are freed whichever return is taken.
    const CommandInProgress in_progress(*command);
    const Arguments arguments = parse_arguments(*command);
    if (arguments == Arguments::Missing)
        return cmd_arg_dialog(*command);
    if (arguments == Arguments::Accepted)
        cmd_run_parsed(*command);
    return arguments == Arguments::Accepted;
}

void cmd_check_view_mode(const CommandDef& command)
{
    if (command.views == 0 || (command.views & dbg_shell().mode) != 0)
        return;
    // A function in scope decides between the two modes of a pair: C or mixed becomes C inside a
    // function and mixed outside one.
    const bool in_function = scope_function() != nullptr;
    if (command.views == (DISPLAY_C | DISPLAY_MIXED))
        dbg_choose_mode(in_function ? DISPLAY_C : DISPLAY_MIXED);
    else if (command.views == (DISPLAY_ASM | DISPLAY_MIXED))
        dbg_choose_mode(in_function ? DISPLAY_MIXED : DISPLAY_ASM);
    dbg_flush_updates();
}

void cmd_run_parsed(CommandDef& command)
{
    cmd_check_view_mode(command);
    command.handler(command);
}

void cmd_free_arg_texts()
{
    for (CommandDef* command : active_list) {
        if (command->uses > 0)
            continue;
        // Swapping with an empty temporary gives the buffer back, which clear() would normally
        // keep.
        for (ArgDesc& argument : command->args)
            std::string().swap(argument.text);
    }
}

} // namespace kaldran::debugger
