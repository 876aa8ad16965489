// The stop-points: the addresses at which a profile run ends.
#pragma once

#include "hardware/address.h"

namespace kaldran::debugger {

// A duplicate, or for deleting an address that is none, is ignored.
void prof_stop_add(WordAddress address);
void prof_stop_delete(WordAddress address);
void prof_stop_reset();
bool prof_stop_find(WordAddress address);

// Prints them in the order in which they were added.
void prof_stop_list();

// Sets their breakpoints, in place of those of the run before. A refusal is a fatal error of the run.
void prof_stop_bps();

// For when all profile breakpoints have been cleared.
void prof_stop_forget_bps();

} // namespace kaldran::debugger
