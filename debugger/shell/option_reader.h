// Reads the debugger's options: the words of the command line, then those of D_OPTIONS.
#pragma once

#include "debugger/shell/settings/build.h"
#include "debugger/shell/settings/options.h"

#include <span>
#include <string>
#include <string_view>

namespace kaldran::debugger {

// The smallest screen on which the COMMAND window shows a line of output and a prompt with room to type.
constexpr int kMinScreenRows = 5;
constexpr int kMinScreenColumns = 20;

// No word is an error: what is not an option of this build is passed over. The value read last holds.
DebuggerOptions dbg_parse_options(std::span<const std::string> arguments, std::string_view d_options,
                                  const DebuggerBuild& build);

} // namespace kaldran::debugger
