// Running, stepping and halting the target. Each call answers with the target's status afterwards, or with nothing
// when a request failed, whose reason is then on the target error stack.
#pragma once

#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/interface/target.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kaldran::debugger {

constexpr std::uint32_t kUntilHalted = 0;

constexpr std::string_view kUserHaltMessage = "\rUser halt";

// Starts the target for `count` instructions and returns at once.
std::optional<TargetStatus> exec_run(std::uint32_t count);

// Starts a run whose cycles register CLK will hold.
std::optional<TargetStatus> exec_run_bench();

// Both take the target out of the debugger's control until it is halted.
std::optional<TargetStatus> exec_run_free();
bool exec_release();

std::optional<TargetStatus> exec_halt();
std::optional<TargetStatus> exec_poll();

// Steps `count` instructions from the current PC and waits for them. An RPTS there counts as one with its repeats.
std::optional<TargetStatus> exec_step(std::uint32_t count);

// Polls while the status says running. Esc, or a mouse event of the classes, halts the target and adds
// TGT_ST_USER_HALT to the status; nothing is printed.
std::optional<TargetStatus> exec_wait_for_stop(std::optional<TargetStatus> status, EventMask abort_classes);

// Runs and waits as above, serving C I/O requests on the way, and reads the PC of the stop into the current PC.
std::optional<TargetStatus> exec_run_to_stop(EventMask abort_classes);

} // namespace kaldran::debugger
