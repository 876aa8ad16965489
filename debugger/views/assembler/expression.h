// The expression of an operand: one number, register or symbol, with at most one operator before it.
#pragma once

#include "debugger/views/assembler/opcodes.h"
#include "debugger/views/assembler/scanner.h"

namespace kaldran::debugger {

// One instruction, or one half of a parallel pair, while its operands are read.
struct PasmStatement {
    PasmScanner& scanner;
    const PasmLookup& lookup;
    WordAddress address;
    const PasmOpcode& opcode;
    bool second_half = false;
    bool float_mode = false; // numbers are floats, and only R0-R7 will do as registers
    unsigned operands_read = 0;

    void error(PasmMessage message) const { pasm_error(scanner, message); }
};

// The last three kinds exist only in later members of the family.
enum class PasmRegisterClass : std::uint8_t {
    Extended,
    Auxiliary,
    Control,
    InterruptControl,
    Expansion,
    UpperExtended
};

struct PasmRegister {
    unsigned number;
    PasmRegisterClass kind;
};

// Builds the list of register names, unless that has been done. Whatever needs the list does so too.
void pasm_load_registers();

// A register's name is all in lower case or all in upper case.
std::optional<PasmRegister> pasm_find_register(std::string_view name);

struct PasmValue {
    std::uint32_t value = 0; // in two's complement; a register's number; a float's word
    bool negative = false;
    bool is_symbol = false; // an address in the program, where others are absolute
    bool is_float = false;
    std::optional<PasmRegisterClass> register_class;
};

// Reads an expression, which must be followed by something that can end an operand.
PasmValue pasm_eval_operand(PasmStatement& statement);

// 5, 8, 16, 24 or 32: the narrowest field that holds the value.
unsigned pasm_value_width(const PasmValue& value);

} // namespace kaldran::debugger
