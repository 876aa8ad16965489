// The profiler's breakpoints. Many areas may want one at the same address, so each is set once and counted.
#pragma once

#include "hardware/address.h"

#include <span>
#include <string_view>

namespace kaldran::debugger {

// False for address 0, and when the target refuses.
[[nodiscard]] bool prof_bp_add(WordAddress address);

// Nothing happens at an address without one.
void prof_bp_release(WordAddress address);

// All of them or none: a refusal is a fatal error of the run, with this message.
[[nodiscard]] bool prof_bp_add_each(std::span<const WordAddress> addresses, std::string_view message);
void prof_bp_release_each(std::span<const WordAddress> addresses);

// Also takes the host's own breakpoints out of the target.
void prof_bp_clear_all();

} // namespace kaldran::debugger
