// The emulator's I/O base as the debugger's option -p gives it, for the tools that follow the debugger in this.
#pragma once

#include "platform/bus.h"

#include <optional>
#include <string_view>

namespace kaldran::boards {

// The hexadecimal number with which the text begins, after any spaces and with or without "0x".
std::optional<Port> parse_emulator_base(std::string_view text);

// The one after the first "-p" or "/p" in D_OPTIONS.
std::optional<Port> d_options_emulator_base();

} // namespace kaldran::boards
