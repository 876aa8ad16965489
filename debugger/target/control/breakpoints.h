// The host's breakpoint table. Each change is passed on to the target, which plants the traps.
#pragma once

#include "debugger/program/symbols/symbols.h"
#include "hardware/address.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kaldran::debugger {

constexpr std::size_t kMaxBreakpoints = 200;

enum BreakpointType : std::uint16_t {
    BP_TYPE_LINE = 1, // set on a line of the FILE window
    BP_TYPE_USER = 2,
    BP_TYPE_TEMP = 4, // lives for one run or step
    BP_TYPE_CIO = 16,
};

struct BreakpointEntry {
    BreakpointType type;
    WordAddress address;
};

// In the order of setting.
std::span<const BreakpointEntry> bp_table();

// These report their own failures, or leave them on the target error stack. Setting a breakpoint where there is one
// fails silently. Clearing is refused during a real-time run.
bool bp_set(WordAddress address, BreakpointType type);
bool bp_clear(WordAddress address);
bool bp_clear_range(WordAddress from, WordAddress to); // `to` is exclusive
bool bp_clear_all();                                   // raises no update

std::optional<std::size_t> bp_find(WordAddress address);
bool bp_any_in_range(WordAddress from, WordAddress to);

// The index of the line in the file's breakpoint lines.
std::optional<std::size_t> bp_line_find(const SourceFile& file, int line);

// Plants a temporary breakpoint at each address that has no breakpoint, up to the first failure.
[[nodiscard]] bool bp_set_temporary(std::span<const WordAddress> addresses);

// Also marks the end of a real-time run.
void bp_clear_temporary();

} // namespace kaldran::debugger
