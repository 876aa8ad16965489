// The word of a single instruction.
#pragma once

#include "debugger/views/assembler/expression.h"

namespace kaldran::debugger {

// Reads the operands that follow the mnemonic, and stops at the first token that is none of theirs.
std::uint32_t pasm_encode(PasmStatement& statement);

} // namespace kaldran::debugger
