// How an instruction finds its operands.
#pragma once

#include "simulator/processor/core.h"
#include "simulator/processor/operation.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace kaldran::sim {

// Address arithmetic leaves the top byte of an auxiliary register alone.
constexpr std::uint32_t with_address(std::uint32_t auxiliary, std::uint32_t address)
{
    return (auxiliary & ~kAddressMask) | (address & kAddressMask);
}

// The low bits of the address are an index into a block of `block_size` words.
constexpr std::uint32_t circular_add(std::uint32_t address, std::int32_t step, std::uint32_t block_size)
{
    const std::uint32_t index_mask = (1U << std::bit_width(block_size)) - 1;
    const auto size = static_cast<std::int32_t>(block_size);
    std::int32_t index = static_cast<std::int32_t>(address & index_mask) + step;
    if (index == size)
        index = 0;
    else if (static_cast<std::uint32_t>(index) > block_size) [[unlikely]]
        index = size == 0 ? 0 : (index % size + size) % size;
    return (address & ~index_mask) | static_cast<std::uint32_t>(index);
}

// An addition whose carry runs towards bit 0.
constexpr std::uint32_t bit_reversed_add(std::uint32_t address, std::uint32_t step)
{
    for (step &= kAddressMask; step != 0;) {
        const std::uint32_t carries = address & step;
        address ^= step;
        step = carries >> 1;
    }
    return address;
}

// An indirect operand worked out, with the change to its auxiliary register still to be made.
struct Indirection {
    std::uint32_t address;
    unsigned auxiliary; // its register code
    std::uint32_t updated;
    bool updates;

    void update(const Core& core) const
    {
        if (updates)
            core.reg(auxiliary) = with_address(core.reg(auxiliary), updated);
    }
};

[[gnu::always_inline]] inline Indirection resolve(const Core& core, IndirectOperand operand)
{
    const unsigned auxiliary = kRegAr0 + operand.auxiliary;
    const std::uint32_t base = core.reg(auxiliary);
    if (operand.mode == kIndirectPlain)
        return {base, auxiliary, base, false};
    if (operand.mode == kIndirectBitReversed)
        return {base, auxiliary, bit_reversed_add(base, core.reg(kRegIr0)), true};

    std::uint32_t step = operand.displacement;
    if (operand.mode >= kIndirectByIr0)
        step = core.reg(operand.mode < kIndirectByIr1 ? kRegIr0 : kRegIr1);

    // The modifications come in pairs, of which the odd one subtracts.
    const unsigned modification = operand.mode % kIndirectByIr0;
    if (modification % 2 != 0)
        step = 0 - step;
    if (modification <= kIndirectPreDecrement)
        return {base + step, auxiliary, base + step, modification >= kIndirectPreIncrement};
    if (modification <= kIndirectPostDecrement)
        return {base, auxiliary, base + step, true};
    return {base, auxiliary, circular_add(base, sign_extend_24(step), core.reg(kRegBk) & kAddressMask), true};
}

// The address of an instruction's only indirect operand; its auxiliary register is updated.
inline std::uint32_t indirect_address(const Core& core, IndirectOperand operand)
{
    const Indirection indirection = resolve(core, operand);
    indirection.update(core);
    return indirection.address;
}

struct AddressPair {
    std::uint32_t high; // from bits 15..8
    std::uint32_t low;  // from bits 7..0
};

// Both addresses are formed before either auxiliary register changes.
inline AddressPair indirect_addresses(const Core& core, InstructionWord word)
{
    const Indirection high = resolve(core, word.high_indirect());
    const Indirection low = resolve(core, word.low_indirect());
    high.update(core);
    low.update(core);
    return {high.address, low.address};
}

// The address of a general operand that is direct or indirect.
inline std::uint32_t operand_address(const Core& core, InstructionWord word)
{
    if (word.operand_mode() == OperandMode::Direct)
        return core.reg(kRegDp) << 16 | word.low_half();
    return indirect_address(core, word.indirect());
}

// The type that is asked for says how an immediate is widened: as a short float, with its sign, or with zeros.
template <typename Value>
Value general_operand(const Core& core, InstructionWord word)
{
    if (word.operand_mode() == OperandMode::Register)
        return core.get<Value>(word.operand_register());
    if (word.operand_mode() != OperandMode::Immediate)
        return core.load<Value>(operand_address(core, word));
    if constexpr (std::is_same_v<Value, ExtendedFloat>)
        return float_from_short(word.low_half());
    else if constexpr (std::is_signed_v<Value>)
        return word.immediate();
    else
        return word.low_half();
}

} // namespace kaldran::sim
