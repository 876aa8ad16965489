// The profile run: a chain of benchmark runs from one profile breakpoint to the next, up to a stop-point, Esc or a
// failure. The breakpoints stay in the target afterwards, so that the run can be resumed.
#pragma once

#include "debugger/views/profiler/run_state.h"

#include <cstdint>

namespace kaldran::debugger {

// The number of stops after which the view is refreshed. With 0 only the busy indicator moves; below 0, nothing.
using UpdateRate = std::int32_t;

// Restarts the program, runs it to the address and profiles from there.
void prof_start(WordAddress start, UpdateRate rate, ProfileMode mode);
void prof_resume(bool clear_data, UpdateRate rate);

// Takes every breakpoint out of the target and forgets the active areas.
void prof_reset_all();

} // namespace kaldran::debugger
