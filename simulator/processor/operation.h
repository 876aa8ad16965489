// The shape of an operation of the arithmetic unit: a pure function from operands to a value and flags, which the
// two-operand, three-operand and parallel instructions share.
#pragma once

#include "simulator/processor/state.h"

#include <cstdint>

namespace kaldran::sim {

constexpr std::int32_t sign_extend_24(std::uint32_t value)
{
    return static_cast<std::int32_t>(value << 8) >> 8;
}

// `left` is the destination of a two-operand instruction. An operation with one source takes `right`.
template <typename Value>
struct Operands {
    Value left;
    Value right;
    std::uint32_t status; // ST

    constexpr Operands swapped() const { return {right, left, status}; }
    constexpr std::uint32_t carry() const { return status & kStCarry; }
};

// A change to ST: the bits of `cleared` go, then those of `raised` come.
struct FlagChange {
    std::uint32_t cleared = 0;
    std::uint32_t raised = 0;

    constexpr void apply(std::uint32_t& status) const { status = (status & ~cleared) | raised; }
};

constexpr std::uint32_t kResultFlags = kStNegative | kStZero | kStOverflow | kStUnderflow;
constexpr std::uint32_t kOverflowFlags = kStOverflow | kStLatchedOverflow;
constexpr std::uint32_t kUnderflowFlags = kStUnderflow | kStLatchedUnderflow;

constexpr FlagChange sign_flags(bool negative, bool zero)
{
    return {kResultFlags, (negative ? kStNegative : 0) | (zero ? kStZero : 0)};
}

template <typename Value>
struct Outcome {
    Value value;
    FlagChange flags;
};

template <typename Function>
struct OperationTypes;

template <typename In, typename Out>
struct OperationTypes<Outcome<Out> (*)(Operands<In>)> {
    using Source = In;
    using Result = Out;
};

template <auto operation>
using SourceOf = typename OperationTypes<decltype(operation)>::Source;

template <auto operation>
using ResultOf = typename OperationTypes<decltype(operation)>::Result;

} // namespace kaldran::sim
