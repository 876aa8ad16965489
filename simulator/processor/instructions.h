// The instruction set: the handler and the time of each word.
#pragma once

#include "simulator/processor/core.h"

#include <cstdint>

namespace kaldran::sim {

// Loads, stores and arithmetic. Null for any other instruction.
Handler data_handler(InstructionWord word);

// Branches, calls, repeats, waits and signals. Null for any other instruction, and for those that do nothing.
Handler control_handler(InstructionWord word);

// A conditional transfer takes as long whether or not it is taken.
std::uint32_t instruction_cycles(InstructionWord word);

constexpr std::uint32_t kInterruptCycles = 4;

// Whether the word at PC would do nothing but come back to itself.
bool branches_to_itself(const Core& core);

} // namespace kaldran::sim
