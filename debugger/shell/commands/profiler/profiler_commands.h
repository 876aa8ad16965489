// The commands that only profiler mode has.
#pragma once

#include "debugger/shell/language/command.h"

#include <span>

namespace kaldran::debugger {

std::span<CommandDef> prof_commands();

} // namespace kaldran::debugger
