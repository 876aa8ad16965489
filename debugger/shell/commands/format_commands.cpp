#include "debugger/shell/commands/format_commands.h"

#include "debugger/program/expr/formats.h"
#include "debugger/shell/language/lexer/lexer.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kAllTypes = "*";

void list_formats()
{
    cmd_print(FIELD_HILITE, "\r Type Format Defaults");
    cmd_printf(FIELD_HILITE, "\r%s%s%s", kTableRule, kTableRule, kTableRule);
    for (const DataTypeName& data_type : fmt_data_types())
        cmd_printf(FIELD_TEXT, "\r%-6s: %s", data_type.name, fmt_code_name(data_type.type));
}

} // namespace

void cmd_setf(CommandDef& command)
{
    const ArgDesc& data_type = command.args[0];
    const ArgDesc& format = command.args[1];
    if (!data_type.given)
        list_formats();
    else if (data_type.text == kAllTypes)
        fmt_restore_defaults();
    else if (format.given)
        fmt_set_current(fmt_data_types()[data_type.choice].type, format.letter());
}

void cmd_flist(CommandDef&) {}

bool fmt_check_data_type(ArgDesc& argument)
{
    const std::span<const DataTypeName> data_types = fmt_data_types();
    const std::string name = lex_lower(argument.text);
    const auto found = std::ranges::find(data_types, name, &DataTypeName::name);
    argument.choice = static_cast<std::uint32_t>(found - data_types.begin());
    if (found != data_types.end() || name == kAllTypes)
        return true;
    cmd_printf(ERROR_MSG, "\rUnrecognized data type: %s", name);
    return false;
}

bool fmt_check_letter(ArgDesc& argument)
{
    if (kFormatLetters.find(argument.letter()) != std::string_view::npos)
        return true;
    cmd_printf(ERROR_MSG, "\rUnrecognized format: %s", argument.text);
    return false;
}

} // namespace kaldran::debugger
