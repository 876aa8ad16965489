// Reads one operand in any addressing mode and works out its field of the instruction word.
#pragma once

#include "debugger/views/assembler/expression.h"

namespace kaldran::debugger {

// What an instruction accepts in one place.
using PasmOperandSpec = std::uint32_t;

constexpr PasmOperandSpec kPasmOptional = 1U << 0;
constexpr PasmOperandSpec kPasmRegister = 1U << 1;
constexpr PasmOperandSpec kPasmImmediate = 1U << 2;
constexpr PasmOperandSpec kPasmDirect = 1U << 3;
constexpr PasmOperandSpec kPasmIndirect = 1U << 4;
constexpr PasmOperandSpec kPasmRelative = 1U << 5;
constexpr PasmOperandSpec kPasmLong = 1U << 6; // a 24-bit address
constexpr PasmOperandSpec kPasmAuxiliaryOnly = 1U << 7;
constexpr PasmOperandSpec kPasmAddressRegisterOnly = 1U << 8; // AR0 to SP
constexpr PasmOperandSpec kPasmShortIndirect = 1U << 9;       // displacement 0 or 1, in a field of 8 bits
constexpr PasmOperandSpec kPasmExpansionAllowed = 1U << 10;

// But for the first, each is the mode's bits as they stand in the upper half of the word.
enum PasmMode : std::uint16_t {
    PASM_MODE_MISSING = 0x001,
    PASM_MODE_REG = 0x000,
    PASM_MODE_DIRECT = 0x020,
    PASM_MODE_INDIRECT = 0x040,
    PASM_MODE_IMMEDIATE = 0x060,
    PASM_MODE_RELATIVE = 0x200,
};

struct PasmOperand {
    PasmMode mode = PASM_MODE_MISSING;
    std::uint32_t field = 0;  // a register's number, or the low bits of the word
    std::int32_t integer = 0; // an immediate before it was cut to its field

    bool is_missing() const { return mode == PASM_MODE_MISSING; }
    bool is_register() const { return mode == PASM_MODE_REG; }
    bool is_indirect() const { return mode == PASM_MODE_INDIRECT; }
};

// The statement's next operand, with the comma before it.
PasmOperand pasm_operand(PasmStatement& statement, PasmOperandSpec spec);

// The 24-bit address that opens the operands of BR and LDP; "@" before it is optional.
std::uint32_t pasm_operand_address(PasmStatement& statement);

// The 8-bit field of an indirect operand.
constexpr std::uint32_t pasm_short_indirect(unsigned mode, unsigned auxiliary)
{
    return mode << 3 | auxiliary;
}

} // namespace kaldran::debugger
