// Every command of the debugger, with its arguments and its handler.
#pragma once

#include "debugger/shell/language/command.h"

#include <span>

namespace kaldran::debugger {

constexpr ArgKind kIntegerArg = ARG_EXPR | ARG_INTEGER;
constexpr ArgKind kOptionalIntegerArg = kIntegerArg | ARG_OPTIONAL;

// The commands of debug mode that this build has.
CommandList cmd_debug_list();

// The commands that profiler mode shares with debug mode, followed by its own.
CommandList cmd_profiler_list(std::span<CommandDef> own_commands);

} // namespace kaldran::debugger
