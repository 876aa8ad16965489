// The step engine. The DSP can only step single instructions, so stepping by line or over a call is a run to
// temporary breakpoints.
#pragma once

#include "debugger/shell_calls/shell_calls.h"

namespace kaldran::debugger {

enum class StepKind { Into, Over };

// One step: by source line with DISPLAY_C inside a C function, else by instruction. False when it failed, was halted
// by the user or ended at a breakpoint. Updates the current PC and the last stop status, but not the call stack.
[[nodiscard]] bool exec_step_line(StepKind kind, DisplayMode mode);

} // namespace kaldran::debugger
