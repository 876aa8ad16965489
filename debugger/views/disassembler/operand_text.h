// The text of single operands, with the program's names in place of numbers where it has them.
#pragma once

#include "debugger/views/disassembler/disassembler.h"
#include "hardware/decode_table.h"

namespace kaldran::debugger {

// A word that passed dasm_is_instruction, and where it lies.
struct DasmInstruction {
    InstructionWord word;
    DasmDecodeRow row;
    WordAddress address;
    const DasmProgram& program;
};

// A number as the assembler writes it in hexadecimal: a 0, at least `digits` lower-case digits, and an H.
std::string dasm_hex_number(std::uint32_t value, int digits = 1);

std::string_view dasm_put_reg(unsigned code);
std::string dasm_put_indirect(const DasmInstruction& insn, IndirectOperand operand);

// The operand that the G field and bits 15..0 name.
std::string dasm_put_operand(const DasmInstruction& insn);
std::string dasm_put_float_operand(const DasmInstruction& insn);

// Both sources of a three-operand instruction.
std::string dasm_put_3op(const DasmInstruction& insn);

// The register or the relative target of a conditional branch.
std::string dasm_put_target(const DasmInstruction& insn, bool delayed);

// A code address by name, or else by number.
std::string dasm_put_address(WordAddress address, const DasmProgram& program);

// The fields of a parallel instruction.
struct DasmParallelOperands {
    std::string_view a;
    std::string_view b;
    std::string_view c;
    std::string high;
    std::string low;
};

DasmParallelOperands dasm_par_operands(const DasmInstruction& insn);

} // namespace kaldran::debugger
