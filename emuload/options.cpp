#include "emuload/options.h"

#include "platform/screen.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kaldran::emuload {
namespace {

constexpr std::string_view kUsageLines[] = {
    "  EMULOAD <-options> filename.out",           " -h        Help, print options",
    " -b        Clear .bss section with zeros",    " -q        Quiet (no banner)",
    " -n        No execution after load",          " -p xxxx   Use host I/O address supplied",
    " -v        Verbose (print debug information",
};

struct Switch {
    char letter;
    bool Options::*flag;
};

constexpr Switch kSwitches[] = {
    {'b', &Options::clear_bss},
    {'n', &Options::no_run},
    {'q', &Options::quiet},
    {'v', &Options::verbose},
};

// The hexadecimal number with which the text begins.
std::optional<Port> parse_base(std::string_view text)
{
    text = trimmed(text);
    if (starts_with_ignoring_case(text, "0x"))
        text.remove_prefix(2);
    Port base = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), base, 16);
    return error == std::errc() ? std::optional(base) : std::nullopt;
}

std::optional<Port> default_base(std::string_view defaults)
{
    const std::string text = to_lower(defaults);
    const std::size_t option = std::min(text.find("-p"), text.find("/p"));
    return option == std::string::npos ? std::nullopt : parse_base(defaults.substr(option + 2));
}

} // namespace

Options parse_options(const Arguments& arguments, std::string_view defaults)
{
    Options options{.io_base = default_base(defaults).value_or(kDefaultScanBase)};
    for (std::size_t next = 0; next < arguments.size();) {
        const std::string& argument = arguments[next++];
        if (!argument.starts_with('-')) {
            options.file_name = argument;
            continue;
        }
        for (const char letter : to_lower(argument)) {
            if (letter == 'h')
                return {.usage = Usage::Asked};
            if (letter == 'p') {
                const auto base = next < arguments.size() ? parse_base(arguments[next++]) : std::nullopt;
                if (!base)
                    return {.usage = Usage::Needed};
                options.io_base = *base;
            }
            if (const auto* row = std::ranges::find(kSwitches, letter, &Switch::letter); row != std::end(kSwitches))
                options.*row->flag = true;
        }
    }
    return options;
}

void print_usage()
{
    print("%-50s\n\n", " ******QDSP30 SCAN BASED LOADER OPTIONS*******");
    for (const std::string_view line : kUsageLines)
        print("%-50s\n", line);
}

} // namespace kaldran::emuload
