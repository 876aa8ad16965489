// Profiler mode, for the record of a build that has it.
#pragma once

#include "debugger/shell/settings/build.h"

namespace kaldran::debugger {

const ProfilerMode& prof_mode();

} // namespace kaldran::debugger
