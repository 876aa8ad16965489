#include "boards/tool/emulator_base.h"

#include "platform/program.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>

namespace kaldran::boards {

std::optional<Port> parse_emulator_base(std::string_view text)
{
    text = trimmed(text);
    if (starts_with_ignoring_case(text, "0x"))
        text.remove_prefix(2);
    Port base = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), base, 16);
    return error == std::errc() ? std::optional(base) : std::nullopt;
}

std::optional<Port> d_options_emulator_base()
{
    const std::string options = to_upper(environment_value("D_OPTIONS").value_or(""));
    const std::size_t option = std::min(options.find("-P"), options.find("/P"));
    if (option == std::string::npos)
        return std::nullopt;
    return parse_emulator_base(std::string_view(options).substr(option + 2));
}

} // namespace kaldran::boards
