// Finds the places where an instruction can pass control on, for the step engine and the profiler.
#pragma once

#include "debugger/shell_calls/shell_calls.h"
#include "hardware/address.h"

#include <optional>
#include <vector>

namespace kaldran::debugger {

// What the classifier has collected. An entry beyond a list's limit is dropped.
struct StepLists {
    // Branch targets from `span_start` up to `span_end` are left out; by default none is.
    WordAddress span_start;
    WordAddress span_end;

    std::vector<WordAddress> branch_targets;
    std::vector<WordAddress> return_sites; // returns, and branches through a register
    std::vector<WordAddress> call_targets;
    std::vector<WordAddress> indirect_call_sites;
};

// Adds the instruction at the address to the lists. With DISPLAY_C, the target of a plain CALL is added only when its
// source can be shown. The result is the address at which control falls through, which lies beyond the slots of a
// delayed conditional branch; nothing, after a message, when the instruction cannot be read.
std::optional<WordAddress> exec_classify(StepLists& lists, WordAddress address, DisplayMode mode);

bool exec_is_return_site(const StepLists& lists, WordAddress address);
bool exec_is_indirect_call_site(const StepLists& lists, WordAddress address);

// Where a transfer may continue. 0 stands for "nowhere".
struct TransferTarget {
    WordAddress target;
    WordAddress fall_through;
};

// For a conditional branch, call or return that the target is about to execute; nothing for any other instruction.
std::optional<TransferTarget> exec_transfer_target(WordAddress address);

} // namespace kaldran::debugger
