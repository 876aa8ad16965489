// The mnemonics that the patch assembler knows.
#pragma once

#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

// Which operands an instruction takes: an index of PasmEncoderTable.
enum PasmClass : std::uint8_t {
    PASM_CLASS_NONE,
    PASM_CLASS_BR,
    PASM_CLASS_TRAP,
    PASM_CLASS_BCOND,
    PASM_CLASS_REG,
    PASM_CLASS_LDP,
    PASM_CLASS_RPTS,
    PASM_CLASS_MEM,
    PASM_CLASS_STORE,
    PASM_CLASS_LOAD,
    PASM_CLASS_UNARY,
    PASM_CLASS_ARITH2,
    PASM_CLASS_CMP2,
    PASM_CLASS_ARITH3,
    PASM_CLASS_CMP3,
    PASM_CLASS_DBCOND,
    PASM_CLASS_RPTB,
    PASM_CLASS_LDEP,
};

constexpr unsigned kPasmFloat = 0x20;   // its operands are floats
constexpr unsigned kPasmDelayed = 0x40; // a displacement counts from the end of the delay slots
constexpr unsigned kPasmHalf = 0x80;    // the low four bits of its code choose a half of a parallel pair
constexpr unsigned kPasmLowOne = 0x400; // the low half of its word is 1

struct PasmOpcode {
    std::string_view name; // without a condition
    PasmClass encoder;
    std::uint16_t code; // bits 31..16
    unsigned flags = 0;
};

// Builds the opcode list, unless that has been done. Whatever needs the list does so too.
void pasm_load_opcodes();

// In either case. Null for an unknown mnemonic.
const PasmOpcode* pasm_op_lookup(std::string_view mnemonic);

// The code of the instruction's three-operand form, or its own where it has none.
std::uint16_t pasm_par_code(const PasmOpcode& opcode);

} // namespace kaldran::debugger
