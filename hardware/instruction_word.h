// The fields of a QDSP3x instruction word, and the register, condition and addressing-mode numbers they hold.
#pragma once

#include "hardware/address.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kaldran {

// Registers as an instruction word numbers them.
enum RegisterCode : std::uint8_t {
    kRegR0 = 0,
    kRegR7 = 7,
    kRegAr0 = 8,
    kRegAr3 = 11, // the frame register of C functions
    kRegAr7 = 15,
    kRegDp,
    kRegIr0,
    kRegIr1,
    kRegBk,
    kRegSp,
    kRegSt,
    kRegIe,
    kRegIf,
    kRegIof,
    kRegRs,
    kRegRe,
    kRegRc,
    kRegPc,
};

inline constexpr std::array<std::string_view, kRegPc + 1> DasmRegNames = {
    "R0",  "R1", "R2",  "R3",  "R4", "R5", "R6", "R7", "AR0", "AR1", "AR2", "AR3", "AR4", "AR5", "AR6",
    "AR7", "DP", "IR0", "IR1", "BK", "SP", "ST", "IE", "IF",  "IOF", "RS",  "RE",  "RC",  "PC",
};

constexpr unsigned kConditionAlways = 0;

inline constexpr std::array<std::string_view, 21> DasmCondNames = {
    "U",  "C",  "LS", "HI",  "NC", "Z",   "NZ", "N",    "LE",  "P",   "GE",
    "NN", "NV", "V",  "NUF", "UF", "NLV", "LV", "NLUF", "LUF", "ZUF",
};

// The G field: how bits 15..0 name the general operand.
enum class OperandMode : std::uint8_t { Register, Direct, Indirect, Immediate };

// An indirect mode number is one of these eight modifications, plus kIndirectByIr0 or kIndirectByIr1 when an index
// register stands for the displacement; two more modes follow the 24 combinations.
enum IndirectMode : std::uint8_t {
    kIndirectAdd,                   // *+ARn(d)
    kIndirectSubtract,              // *-ARn(d)
    kIndirectPreIncrement,          // *++ARn(d)
    kIndirectPreDecrement,          // *--ARn(d)
    kIndirectPostIncrement,         // *ARn++(d)
    kIndirectPostDecrement,         // *ARn--(d)
    kIndirectPostIncrementCircular, // *ARn++(d)%
    kIndirectPostDecrementCircular, // *ARn--(d)%
    kIndirectByIr0 = 8,
    kIndirectByIr1 = 16,
    kIndirectPlain = 24,       // *ARn
    kIndirectBitReversed = 25, // *ARn++(IR0)B
};

struct IndirectOperand {
    unsigned mode;
    unsigned auxiliary; // n of ARn
    unsigned displacement;
};

// Whole words with a meaning of their own.
constexpr std::uint32_t kNopWord = 0x0C800000;
constexpr std::uint32_t kSwiWord = 0x66000000;
constexpr std::uint32_t kIdle2Word = 0x06000001;
constexpr std::uint32_t kMaxspeedWord = 0x10800000;
constexpr std::uint32_t kLopowerWord = 0x10800001;

// The instructions that still run after a delayed branch.
constexpr std::uint32_t kDelaySlots = 3;

// TRAP n goes through the word at kTrapVectors + n.
constexpr std::uint32_t kTrapVectors = 0x20;

// A word seen as an instruction. Which fields mean something depends on its row of the decode table.
struct InstructionWord {
    std::uint32_t value = 0;

    constexpr std::uint32_t bits(unsigned high, unsigned low) const
    {
        return value >> low & ((2U << (high - low)) - 1);
    }
    constexpr bool bit(unsigned number) const { return bits(number, number) != 0; }

    constexpr unsigned decode_index() const { return bits(31, 23); }

    // Two-operand forms. The main register is the destination, or the source of a store or push.
    constexpr OperandMode operand_mode() const { return static_cast<OperandMode>(bits(22, 21)); }
    constexpr unsigned main_register() const { return bits(20, 16); }
    constexpr unsigned operand_register() const { return bits(4, 0); }
    constexpr std::uint16_t low_half() const { return static_cast<std::uint16_t>(value); }
    constexpr std::int16_t immediate() const { return static_cast<std::int16_t>(value); }
    constexpr IndirectOperand indirect() const { return {bits(15, 11), bits(10, 8), bits(7, 0)}; }

    // Three-operand and parallel forms hold one source in each of the two low bytes.
    constexpr bool high_source_is_indirect() const { return bit(21); }
    constexpr bool low_source_is_indirect() const { return bit(22); }
    constexpr unsigned high_register() const { return bits(12, 8); }
    constexpr unsigned low_register() const { return bits(4, 0); }
    constexpr IndirectOperand high_indirect() const { return {bits(15, 11), bits(10, 8), 1}; }
    constexpr IndirectOperand low_indirect() const { return {bits(7, 3), bits(2, 0), 1}; }

    // The three R0-R7 fields of the parallel forms.
    constexpr unsigned parallel_register_a() const { return bits(24, 22); }
    constexpr unsigned parallel_register_b() const { return bits(21, 19); }
    constexpr unsigned parallel_register_c() const { return bits(18, 16); }

    // A multiply paired with an add or subtract: the P field says which sources go to which half.
    constexpr unsigned multiply_pattern() const { return bits(25, 24); }
    constexpr unsigned multiply_destination() const { return bits(23, 23); } // R0 or R1
    constexpr unsigned add_destination() const { return 2 + bits(22, 22); }  // R2 or R3

    constexpr unsigned load_condition() const { return bits(27, 23); }

    // Conditional branches, calls, traps and returns. A call is never delayed, whatever its bit says.
    constexpr unsigned condition() const { return bits(20, 16); }
    constexpr bool is_relative() const { return bit(25); }
    constexpr bool is_delayed() const { return bit(21); }
    constexpr unsigned loop_auxiliary() const { return bits(24, 22); }
    constexpr unsigned trap_number() const { return bits(4, 0); }

    // Where a relative branch at `address` goes. The result is not cut to 24 bits.
    constexpr WordAddress relative_target(WordAddress address, bool delayed) const
    {
        return address + (delayed ? kDelaySlots : 1) + static_cast<std::uint32_t>(immediate());
    }

    // BR, CALL and RPTB. Only BR can be delayed.
    constexpr WordAddress long_target() const { return WordAddress(bits(23, 0)); }
    constexpr bool is_long_delayed() const { return bit(24); }
};

} // namespace kaldran
