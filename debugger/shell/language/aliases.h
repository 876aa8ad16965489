// Aliases: words that stand for one or more commands. In an alias's text ';' separates commands, "%1" to "%9" are the
// comma-separated parameters of the typed line, and "%%" is a '%'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kaldran::debugger {

struct CommandDef;

enum class AliasKind { User, BuiltIn };

struct AliasEntry {
    std::string name; // in upper case
    std::string text;
    AliasKind kind = AliasKind::User;
};

// The alias that the line's first word names, or null. It is valid until an alias is defined or removed.
const AliasEntry* alias_find(std::string_view line);

// Replaces an alias of the same name.
void alias_define(std::string_view name, std::string_view text, AliasKind kind);
void alias_define_builtins();

// The index counts in the order of definition.
void alias_remove(std::size_t index);
void alias_remove_all(AliasKind kind);

// Parameter 1 follows the line's first word; 0 is that word together with parameter 1.
std::string_view alias_get_param(std::string_view line, std::size_t number);

// False, and nothing happens, when the line does not begin with an alias.
bool alias_expand_and_run(std::string_view line);

enum class AliasListing { All, User, BuiltIn };

void alias_list(AliasListing which);

void cmd_alias(CommandDef& command);
void cmd_unalias(CommandDef& command);

} // namespace kaldran::debugger
