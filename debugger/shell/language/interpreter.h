// The command interpreter. Every command line ends up here, whether it was typed, read from a script, produced by an
// alias or built by a menu.
#pragma once

#include "debugger/shell/language/command.h"

#include <optional>
#include <string_view>

namespace kaldran::debugger {

// The most that can be typed, read from a script or expanded from an alias as one command.
constexpr std::size_t kMaxCommandLength = 131;

void cmd_set_active_list(CommandList list);

// In the active list, by exact comparison; null when there is none.
CommandDef* cmd_lookup(std::string_view keyword);

// True when an alias or a handler has run. When the line ends before a required argument, a dialog asks for them all.
bool cmd_execute(std::string_view line);

// Parses one argument from the lexer's current token on. A refusal has been reported, unless the argument was empty.
[[nodiscard]] bool cmd_parse_arg(ArgDesc& argument);

// Likewise from a text of its own, such as a dialog's field.
[[nodiscard]] bool cmd_parse_arg_text(ArgDesc& argument, std::string_view text);

// Whether the expression is only the name of a typedef or a tag.
bool cmd_names_type(const ExprNode& expression);

// The state that an argument of "ON" or "OFF", in any case, asks for; any other text is reported.
std::optional<bool> cmd_on_off(const ArgDesc& argument);

// Changes to a display mode in which the command can show its result, and flushes the pending updates.
void cmd_check_view_mode(const CommandDef& command);

// Runs a command whose arguments have been parsed: cmd_check_view_mode, then the handler.
void cmd_run_parsed(CommandDef& command);

// Stands while a command's arguments are asked for, parsed and used. Its end frees their expression trees.
class CommandInProgress {
public:
    explicit CommandInProgress(CommandDef& command);
    ~CommandInProgress();
    CommandInProgress(const CommandInProgress&) = delete;
    CommandInProgress& operator=(const CommandInProgress&) = delete;

private:
    CommandDef& command_;
};

// For want of memory: forgets the texts that the dialogs would offer. Those of a command in progress are kept.
void cmd_free_arg_texts();

} // namespace kaldran::debugger
