// The DSP's registers as the debugger names them, and access to them. Reads and writes fail at once while the target
// is not connected; any other failure leaves its reason on the target error stack.
#pragma once

#include "debugger/program/coff/ctype_word.h"
#include "hardware/address.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kaldran::debugger {

struct RegisterDef {
    std::string_view name;
    CTypeWord type;
    std::uint16_t target_number;
    std::uint8_t width; // in bits
};

// An index into the register table. Rows 0 to 27 are also the numbers that instructions, register variables and save
// masks use. A row outside the table can be neither read nor written.
using RegisterRow = std::size_t;
constexpr RegisterRow kRowR1 = 1;
constexpr RegisterRow kRowAr3 = 11;
constexpr RegisterRow kRowDp = 16;
constexpr RegisterRow kRowSp = 20;
constexpr RegisterRow kRowPc = 28;
constexpr RegisterRow kRowF0 = 37;
constexpr RegisterRow kRowClk = 45;

// The two words of a 40-bit register, laid out as a DspFloat.
using ExtendedWords = std::array<std::uint32_t, 2>;

std::span<const RegisterDef> reg_table();

// The name may be in any case.
std::optional<RegisterRow> reg_lookup(std::string_view name);

// The row through which a register variable of this type is read: Fn for a floating-point value in Rn.
RegisterRow reg_float_view(RegisterRow row, CTypeWord type);

bool reg_is_pc(WordAddress address);

// Called before the evaluator reads or writes a register. This processor needs nothing done there.
void reg_hook_load(RegisterRow row);
void reg_hook_store(RegisterRow row);

// Of a 40-bit register, the first word.
std::optional<std::uint32_t> tgt_read_register(RegisterRow row);
std::optional<ExtendedWords> tgt_read_register40(RegisterRow row);

// Writing the PC also rebuilds the call stack.
[[nodiscard]] bool tgt_write_register(RegisterRow row, std::uint32_t value);
[[nodiscard]] bool tgt_write_register40(RegisterRow row, const ExtendedWords& value);

// Reads the PC and makes it the current PC, leaving the call stack as it is.
std::optional<WordAddress> tgt_read_pc();

} // namespace kaldran::debugger
