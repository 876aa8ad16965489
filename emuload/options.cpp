#include "emuload/options.h"

#include "boards/tool/emulator_base.h"
#include "platform/screen.h"
#include "platform/text.h"

#include <algorithm>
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

} // namespace

Options parse_options(const Arguments& arguments)
{
    Options options{.io_base = boards::d_options_emulator_base().value_or(kDefaultScanBase)};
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
                const auto base =
                    next < arguments.size() ? boards::parse_emulator_base(arguments[next++]) : std::nullopt;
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
