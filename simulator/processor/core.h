// What an instruction sees of the processor: registers, memory, the stack and the conditions.
#pragma once

#include "hardware/decode_table.h"
#include "hardware/float_format.h"
#include "simulator/processor/memory_map.h"
#include "simulator/processor/state.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <type_traits>

namespace kaldran::sim {

// Why an instruction ends the run that it is part of.
enum class Pause : std::uint8_t { None, Idle, Breakpoint };

// A killed program has made its stores in program order, provided that the compiler has kept that order.
inline void keep_store_order()
{
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

struct Core {
    ProcessorState& state;
    Journal& journal;
    MemoryWords& memory;
    MemoryMap map;
    Pause pause = Pause::None;

    std::uint32_t& reg(unsigned code) const { return state.registers[code]; }

    // A register as an integer or as a float. Writing an integer leaves the exponent alone.
    template <typename Value>
    Value get(unsigned code) const
    {
        if constexpr (std::is_same_v<Value, ExtendedFloat>)
            return {state.exponents[code & kRegR7], reg(code)};
        else
            return static_cast<Value>(reg(code));
    }

    void set(unsigned code, std::uint32_t value) const { reg(code) = value; }

    void set(unsigned code, ExtendedFloat value) const
    {
        state.exponents[code & kRegR7] = value.exponent;
        reg(code) = value.mantissa;
    }

    template <typename Value = std::uint32_t>
    Value load(std::uint32_t address) const
    {
        const std::uint32_t word = memory[address & kAddressMask];
        if constexpr (std::is_same_v<Value, ExtendedFloat>)
            return float_from_word(word);
        else
            return static_cast<Value>(word);
    }

    void store(std::uint32_t address, std::uint32_t word) const
    {
        const WordAddress place(address & kAddressMask);
        if (!map.is_ram(place))
            return;
        journal.stores[journal.store_count % Journal::kCapacity] = {place.value, memory[place.value]};
        keep_store_order();
        ++journal.store_count;
        keep_store_order();
        memory[place.value] = word;
        if (map.is_doorbell(place))
            state.signals.doorbell_rung = true;
    }

    void store(std::uint32_t address, ExtendedFloat value) const { store(address, float_to_word(value)); }

    template <typename Value>
    void push(Value value) const
    {
        store(++reg(kRegSp), value);
    }

    template <typename Value = std::uint32_t>
    Value pop() const
    {
        return load<Value>(reg(kRegSp)--);
    }

    void jump(std::uint32_t address) const { reg(kRegPc) = address & kAddressMask; }

    // Enters an interrupt or trap routine through the word at `vector`.
    void call_vector(std::uint32_t vector) const
    {
        push(reg(kRegPc));
        reg(kRegSt) &= ~kStInterruptsEnabled;
        jump(load(vector));
    }

    bool condition_holds(unsigned code) const;
};

// A condition asks that any of some flags be set, or that none be.
struct Condition {
    std::uint32_t flags;
    bool any_set;
};

inline constexpr std::array<Condition, 32> kConditions = {{
    {0, false},                     // U
    {kStCarry, true},               // C
    {kStCarry | kStZero, true},     // LS
    {kStCarry | kStZero, false},    // HI
    {kStCarry, false},              // NC
    {kStZero, true},                // Z
    {kStZero, false},               // NZ
    {kStNegative, true},            // N
    {kStNegative | kStZero, true},  // LE
    {kStNegative | kStZero, false}, // P
    {kStNegative, false},           // GE
    {kStNegative, false},           // NN
    {kStOverflow, false},           // NV
    {kStOverflow, true},            // V
    {kStUnderflow, false},          // NUF
    {kStUnderflow, true},           // UF
    {kStLatchedOverflow, false},    // NLV
    {kStLatchedOverflow, true},     // LV
    {kStLatchedUnderflow, false},   // NLUF
    {kStLatchedUnderflow, true},    // LUF
    {kStZero | kStUnderflow, true}, // ZUF
}};

inline bool Core::condition_holds(unsigned code) const
{
    return ((reg(kRegSt) & kConditions[code].flags) != 0) == kConditions[code].any_set;
}

// Carries out one kind of instruction. PC already names the next word, and the word has passed dasm_is_instruction.
using Handler = void (*)(Core&, InstructionWord);

struct HandlerEntry {
    DasmClass format;
    Mnemonic mnemonic;
    Handler handler;
    Mnemonic second = Mnemonic::Word; // given only where the first two do not tell the rows apart
};

using HandlerTable = std::array<Handler, kDasmRowCount>;

// Spreads handlers over the rows of the decode table. A row that no entry fits gets none.
constexpr HandlerTable handlers_by_row(std::span<const HandlerEntry> entries)
{
    HandlerTable table{};
    for (const DasmRowRange& range : kDasmRowRanges) {
        for (const HandlerEntry& entry : entries) {
            const bool fits = entry.format == range.row.format && entry.mnemonic == range.row.mnemonic &&
                              (entry.second == Mnemonic::Word || entry.second == range.row.second);
            for (unsigned index = range.first; fits && index <= range.last; ++index)
                table[index] = entry.handler;
        }
    }
    return table;
}

} // namespace kaldran::sim
