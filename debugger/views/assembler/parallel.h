// Two instructions in one word.
#pragma once

#include "debugger/views/assembler/expression.h"

namespace kaldran::debugger {

// Which fields of the word a half's operands go to.
enum class PasmLayout : std::uint8_t {
    Unencodable,   // a pair of a later member of the family
    Load,          // indirect, register
    Operation,     // register and indirect in either order, destination
    RegisterFirst, // register, indirect, destination
    StoreLow,      // register, indirect in bits 7..0
    StoreHigh,     // register, indirect in bits 15..8
    LoadHigh,      // indirect in bits 15..8, register
    Multiply,      // two sources, R0 or R1
    AddSubtract,   // two sources, R2 or R3
};

// A parallel word while it is built. The layouts are in the order in which the halves were written.
struct PasmPair {
    std::uint32_t word;
    PasmLayout first;
    PasmLayout second;
    unsigned first_pattern = 0; // the P field that the first half of a multiply pair asks for
};

// None when the two cannot run side by side.
std::optional<PasmPair> pasm_par_pair(const PasmOpcode& first, const PasmOpcode& second);

// Reads the operands of the statement's half into the word.
void pasm_par_half(PasmStatement& statement, PasmPair& pair);

} // namespace kaldran::debugger
