#include "debugger/shell/commands/map_commands.h"

#include "debugger/shell/language/command.h"
#include "debugger/target/control/memory_map.h"
#include "platform/text.h"

namespace kaldran::debugger {

void cmd_mr(CommandDef&)
{
    map_reset();
}

void cmd_ma(CommandDef& command)
{
    map_add({
        .start = command.args[0].address(),
        .length = command.args[1].number(),
        .attribute = static_cast<std::uint16_t>(command.args[2].choice),
    });
}

void cmd_md(CommandDef& command)
{
    map_delete(command.args[0].address(), 0);
}

void cmd_ml(CommandDef&)
{
    if (map_table().empty()) {
        cmd_print(FIELD_TEXT, "\r-- No maps currently configured");
        return;
    }
    constexpr std::string_view kRule = "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
    cmd_print(FIELD_HILITE, "\r Memory range        \tAttributes");
    cmd_printf(FIELD_HILITE, "\r%s%.9s  \t%s", kRule, kRule, kRule);
    for (const MapEntry& entry : map_table())
        cmd_printf(FIELD_TEXT, "\r%08lx - %08lx  \t%s", entry.start, entry.start + entry.length - 1,
                   map_attribute_text(entry.attribute));
}

void cmd_map(CommandDef& command)
{
    const std::string status = to_upper(command.args[0].text);
    if (status == "ON" || status == "OFF")
        map_enable(status == "ON");
    dbg_raise_updates(WIN_F_MEMORY);
}

bool map_check_attr_arg(ArgDesc& argument)
{
    const std::optional<std::uint16_t> attribute = map_parse_attribute(argument.text);
    if (!attribute)
        cmd_print(ERROR_MSG, "\r Invalid memory attribute");
    argument.choice = attribute.value_or(0);
    return attribute.has_value();
}

} // namespace kaldran::debugger
