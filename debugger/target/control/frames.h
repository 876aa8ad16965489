// Where the C calling convention keeps a caller's PC, frame pointer and registers.
//
//   caller     CALL f            pushes the return address
//   prologue   PUSH AR3
//              LDI  SP,AR3       AR3 is the frame pointer
//              ADDI size,SP      when the function has a frame
//              PUSH ...          one for each bit of the save mask
//   epilogue   LDI  *-AR3(1),R1  the return address
//              LDI  *AR3,AR3
//              POP  ...
//              SUBI size+2,SP
//              B    R1
#pragma once

#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/registers.h"

#include <cstddef>
#include <optional>

namespace kaldran::debugger {

// The innermost frame, without its function. Makes its PC the current PC and prints any pending target errors.
CallFrame reg_frame_start();

// The frame of the caller of `function`, which is running in `frame`; nothing when the target cannot be read.
std::optional<CallFrame> reg_frame_caller(const CallFrame& frame, const FunctionSym& function);

// Whether the function's epilogue has already given AR3 back to the caller when the PC stands at `pc`.
bool reg_frame_is_released(const FunctionSym& function, WordAddress pc);

// Where a function called from the frame with this index has saved that frame's value of a register; nothing while
// the register itself still holds it.
std::optional<WordAddress> reg_saved_slot(RegisterRow row, std::size_t frame_index);

} // namespace kaldran::debugger
