// Turns one instruction word into a line of assembly text.
#pragma once

#include "hardware/address.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kaldran::debugger {

struct DasmSymbol {
    std::string name;
    WordAddress start;
};

// What the disassembler asks about the program under debug. As it stands it knows no symbols, and DP is 0.
class DasmProgram {
public:
    virtual ~DasmProgram() = default;

    // The value of DP.
    virtual std::uint32_t data_page() const { return 0; }

    // The variable, or the function, that holds the address.
    virtual std::optional<DasmSymbol> data_at(WordAddress) const { return std::nullopt; }
    virtual std::optional<DasmSymbol> function_at(WordAddress) const { return std::nullopt; }

    // A label at exactly the address: one of the function that holds it, or any symbol where no function does.
    virtual std::optional<std::string> label_at(WordAddress) const { return std::nullopt; }

    // The local with that frame offset in the function that holds the address.
    virtual std::optional<std::string> local_at_offset(WordAddress, int /*offset*/) const { return std::nullopt; }
};

// The label column, the mnemonic and the operands of the word at `address`, cut to `width` characters. Every word
// yields a line, and every instruction is one word long.
std::string dasm_format_insn(std::uint32_t word, WordAddress address, const DasmProgram& program = {},
                             std::size_t width = std::string::npos);

// The name of a code address: "function", "function.label" or "label". Where it has none, `with_number` gives
// "function+offset (number)" or the bare number.
std::optional<std::string> dasm_addr_text(WordAddress address, bool with_number, const DasmProgram& program);

} // namespace kaldran::debugger
