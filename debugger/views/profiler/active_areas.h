// The areas that the program is in, as a stack for each level: following it from stop to stop, keeping breakpoints
// wherever it can change areas next, and booking its cycles. A refused breakpoint is a fatal error of the run.
#pragma once

#include "debugger/views/profiler/area.h"

#include <cstdint>
#include <optional>

namespace kaldran::debugger {

// Sets the entry breakpoints of every area that can be entered now.
void prof_level_bps(CodeLevel level);

// Adds the cycles since the last stop to the active areas and to the totals.
void prof_account_cycles(std::uint32_t cycles);

// Leaves and enters the areas that a stop at the address calls for; a second call for the same stop changes nothing.
// `from` is the transfer that has just been run over. No area is entered once the run has ended.
void prof_hit(CodeLevel level, WordAddress address, std::optional<WordAddress> from = std::nullopt);

// Whether the innermost area has a control transfer at the address whose target is known only at run time.
bool prof_is_open_transfer(CodeLevel level, WordAddress address);

// The area is about to be deleted: takes it off the stack and releases its breakpoints.
void prof_stack_remove(ProfileArea& area);

// For when all profile breakpoints have been cleared: no area is active or armed any more.
void prof_stack_reset(CodeLevel level);

} // namespace kaldran::debugger
