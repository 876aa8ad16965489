/*
 * Keeps a table of command aliases and runs the lines that start with one. alias_expand_and_run
 * finds the entry by the line's first word, cuts its text at each ';', puts the line's parameters
 * in and hands each resulting command to cmd_execute. Meanwhile the alias's name stands in
 * aliases.expanding, which stops an alias that leads back to itself. Names are compared exactly,
 * so they are brought to upper case before a search or a definition.
 */
#include "debugger/shell/language/aliases.h"

#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/language/lexer/lexer.h"
#include "platform/search.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kMaxAliasWord = 19;
constexpr std::string_view kEveryAlias = "*";

// The bare ones take over the rest of the typed line, while the last three place its parameters:
// "MEM1 100,20" becomes "mem 100,20,MEM1".
constexpr std::pair<std::string_view, std::string_view> kBuiltInAliases[] = {
    {"E", "eval"},   {"REST", "restart"},        {"RET", "return"},          {"CD", "chdir"},
    {"MEM0", "mem"}, {"MEM1", "mem %1,%2,MEM1"}, {"MEM2", "mem %1,%2,MEM2"}, {"MEM3", "mem %1,%2,MEM3"},
};

struct Aliases {
    std::vector<AliasEntry> entries;
    // By name, because an alias's own commands may redefine or remove it.
    std::vector<std::string> expanding;
} aliases;

auto find_by_name(std::string_view name)
{
    return std::ranges::find(aliases.entries, name, &AliasEntry::name);
}

// Text that is all blanks gives an empty view; without the min, substr would be handed npos and
// throw.
std::string_view skip_blanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::string_view first_word(std::string_view line)
{
    const std::string_view text = skip_blanks(line);
    return text.substr(0, text.find_first_of(kBlanks));
}

// The blank before the rest stays, so that run_commands can append the result to a command as it
// is.
std::string_view after_first_word(std::string_view line)
{
    return skip_blanks(line).substr(first_word(line).size());
}

struct Expansion {
    std::string command;
    bool used_parameter = false;
};

// All the digits make one number, so "%12" is parameter 12, and a parameter that the line lacks
// becomes nothing. "%%1" comes out as "%1", because both signs are taken at once and the digit is
// then plain text. A '%' before anything else is copied.
Expansion substitute_parameters(std::string_view text, std::string_view line)
{
    Expansion expansion;
    while (!text.empty()) {
        std::size_t taken = 1;
        if (text.size() > 1 && text[0] == '%' && is_digit(text[1])) {
            std::size_t number = line.size(); // stands when the digits are out of range: no line has so many
            taken = std::from_chars(text.data() + 1, text.data() + text.size(), number).ptr - text.data();
            expansion.command += alias_get_param(line, number);
            expansion.used_parameter = true;
        } else {
            expansion.command += text.front();
            taken = text.starts_with("%%") ? 2 : 1;
        }
        text.remove_prefix(taken);
    }
    return expansion;
}

// The text is cut before the parameters go in, so a ';' inside a parameter does not start another
// command.
void run_commands(std::string_view text, std::string_view line)
{
    for (bool last = false; !last;) {
        const std::size_t end = text.find(';');
        last = end == std::string_view::npos;
        auto [command, used_parameter] = substitute_parameters(text.substr(0, end), line);
        // The last command takes the rest of the line if it has neither parameters nor arguments
        // of its own: with E standing for "eval", "E x+1" runs "eval x+1".
        if (last && !used_parameter && skip_blanks(after_first_word(command)).empty())
            command += after_first_word(line);
        // The commands before the one that is too long have already run; those after it are
        // dropped.
        if (command.size() > kMaxCommandLength)
            return cmd_print(ERROR_MSG, "\rCommand Buffer Overflow");

        cmd_execute(command);
        dbg_report_target_errors(ErrorReport::UpToFatal);
        text.remove_prefix(last ? text.size() : end + 1);
    }
}

bool is_listed(const AliasEntry& entry, AliasListing which)
{
    return which == AliasListing::All || (which == AliasListing::User) == (entry.kind == AliasKind::User);
}

} // namespace

const AliasEntry* alias_find(std::string_view line)
{
    const auto entry = find_by_name(lex_upper(first_word(line).substr(0, kMaxAliasWord)));
    return entry == aliases.entries.end() ? nullptr : &*entry;
}

// An existing alias keeps its place, so the indexes of the others still hold, but it takes on the
// new kind as well as the new text.
void alias_define(std::string_view name, std::string_view text, AliasKind kind)
{
    AliasEntry entry{std::string(name), std::string(text), kind};
    if (const auto existing = find_by_name(name); existing != aliases.entries.end())
        *existing = std::move(entry);
    else
        aliases.entries.push_back(std::move(entry));
}

void alias_define_builtins()
{
    for (const auto& [name, text] : kBuiltInAliases)
        alias_define(name, text, AliasKind::BuiltIn);
}

void alias_remove(std::size_t index)
{
    aliases.entries.erase(aliases.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void alias_remove_all(AliasKind kind)
{
    std::erase_if(aliases.entries, [kind](const AliasEntry& entry) { return entry.kind == kind; });
}

// The result is a view into the line, empty when there are too few commas. For "MEM1 100, 20" and
// number 2, the rest is " 100, 20", one comma is passed, and " 20" is trimmed to "20".
std::string_view alias_get_param(std::string_view line, std::size_t number)
{
    std::string_view rest = number == 0 ? line : after_first_word(line);
    for (; number > 1; --number) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return {};
        rest.remove_prefix(comma + 1);
    }
    return trimmed(rest.substr(0, rest.find(',')));
}

bool alias_expand_and_run(std::string_view line)
{
    const AliasEntry* found = alias_find(line);
    if (found == nullptr)
        return false;
    // A copy, because the commands may redefine or remove this very entry while its text is still
    // being run. The line is copied below so that it too outlasts whatever they do.
    const AliasEntry alias = *found;
    if (contains(aliases.expanding, alias.name)) {
        cmd_print(ERROR_MSG, "\rAlias Loop");
        return true;
    }
    aliases.expanding.push_back(alias.name);
    run_commands(alias.text, std::string(line));
    aliases.expanding.pop_back();
    return true;
}

void alias_list(AliasListing which)
{
    cmd_print(FIELD_HILITE, "\r  Alias          \tCommand");
    cmd_printf(FIELD_HILITE, "\r%s         \t%s%s%s", kTableRule, kTableRule, kTableRule, kTableRule);
    for (const AliasEntry& entry : aliases.entries) {
        if (is_listed(entry, which))
            cmd_printf(FIELD_TEXT, "\r%-12s --> %s", entry.name, entry.text);
    }
}

// The name is checked against commands and built-in aliases before the text is looked at, so
// neither kind can be redefined or shown here.
void cmd_alias(CommandDef& command)
{
    const std::string name = lex_upper(command.args[0].text);
    const ArgDesc& text = command.args[1];
    const auto existing = find_by_name(name);
    const bool exists = existing != aliases.entries.end();

    if (name.empty())
        alias_list(AliasListing::User);
    else if (name == kEveryAlias)
        cmd_print(ERROR_MSG, "\rInvalid alias name");
    else if (cmd_lookup(name) != nullptr || (exists && existing->kind == AliasKind::BuiltIn))
        cmd_printf(ERROR_MSG, "\r\"%s\" is a command name", name);
    else if (text.given)
        alias_define(name, text.text, AliasKind::User);
    else if (exists)
        cmd_printf(FIELD_TEXT, "\r\"%s\" aliased as \"%s\"", name, existing->text);
    else
        cmd_printf(FIELD_TEXT, "\r\"%s\" not aliased", name);
}

void cmd_unalias(CommandDef& command)
{
    const std::string name = lex_upper(command.args[0].text);
    if (name.empty())
        return;
    // Only the user's aliases go; the built-in ones stay, and naming one of them below is answered
    // as not found.
    if (name == kEveryAlias)
        return alias_remove_all(AliasKind::User);

    const auto entry = find_by_name(name);
    if (entry == aliases.entries.end() || entry->kind != AliasKind::User)
        return cmd_printf(ERROR_MSG, "\rAlias '%s' not found", name);
    alias_remove(static_cast<std::size_t>(entry - aliases.entries.begin()));
}

} // namespace kaldran::debugger
