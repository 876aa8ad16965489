// The integer operations. Those on Signed operands sign-extend an immediate, and those on Bits zero-extend it.
#pragma once

#include "simulator/processor/operation.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace kaldran::sim::integer {

using Signed = Operands<std::int32_t>;
using Bits = Operands<std::uint32_t>;
using Result = Outcome<std::uint32_t>;

constexpr std::uint32_t bits_of(std::int64_t value)
{
    return static_cast<std::uint32_t>(value);
}

constexpr Result tested(std::uint32_t value)
{
    return {value, sign_flags(value >> 31 != 0, value == 0)};
}

constexpr Result with_carry(Result result, bool carry)
{
    result.flags.cleared |= kStCarry;
    result.flags.raised |= carry ? kStCarry : 0;
    return result;
}

// An exact value fitted into 32 bits.
constexpr Result fitted(std::int64_t exact, bool saturate)
{
    using Limits = std::numeric_limits<std::int32_t>;
    if (exact == static_cast<std::int32_t>(exact))
        return tested(bits_of(exact));
    const std::int64_t nearest = exact < 0 ? Limits::min() : Limits::max();
    Result result = tested(bits_of(saturate ? nearest : exact));
    result.flags.raised |= kOverflowFlags;
    return result;
}

constexpr bool saturates(Signed in)
{
    return (in.status & kStOverflowMode) != 0;
}

constexpr Result sum(Signed in, std::uint32_t carry)
{
    const std::uint64_t unsigned_sum = std::uint64_t{bits_of(in.left)} + bits_of(in.right) + carry;
    return with_carry(fitted(std::int64_t{in.left} + in.right + carry, saturates(in)), unsigned_sum >> 32 != 0);
}

constexpr Result difference(Signed in, std::uint32_t borrow)
{
    const bool borrows = bits_of(in.left) < std::uint64_t{bits_of(in.right)} + borrow;
    return with_carry(fitted(std::int64_t{in.left} - in.right - borrow, saturates(in)), borrows);
}

constexpr Result load(Signed in)
{
    return tested(bits_of(in.right));
}

constexpr Result add(Signed in)
{
    return sum(in, 0);
}

constexpr Result add_with_carry(Signed in)
{
    return sum(in, in.carry());
}

constexpr Result subtract(Signed in)
{
    return difference(in, 0);
}

constexpr Result subtract_with_borrow(Signed in)
{
    return difference(in, in.carry());
}

constexpr Result subtract_reversed(Signed in)
{
    return subtract(in.swapped());
}

constexpr Result subtract_reversed_with_borrow(Signed in)
{
    return subtract_with_borrow(in.swapped());
}

constexpr Result negate(Signed in)
{
    return subtract({0, in.right, in.status});
}

constexpr Result negate_with_borrow(Signed in)
{
    return subtract_with_borrow({0, in.right, in.status});
}

constexpr Result absolute(Signed in)
{
    return fitted(in.right < 0 ? -std::int64_t{in.right} : in.right, saturates(in));
}

// The multiplier is 24 bits wide.
constexpr Result multiply(Signed in)
{
    return fitted(std::int64_t{sign_extend_24(bits_of(in.left))} * sign_extend_24(bits_of(in.right)), saturates(in));
}

// One bit of a division.
constexpr Result subtract_conditionally(Signed in)
{
    const std::uint32_t dividend = bits_of(in.left);
    const std::uint32_t divisor = bits_of(in.right);
    return {dividend >= divisor ? (dividend - divisor) << 1 | 1 : dividend << 1};
}

constexpr Result bit_and(Bits in)
{
    return tested(in.left & in.right);
}

constexpr Result bit_and_not(Bits in)
{
    return tested(in.left & ~in.right);
}

constexpr Result bit_or(Bits in)
{
    return tested(in.left | in.right);
}

constexpr Result bit_xor(Bits in)
{
    return tested(in.left ^ in.right);
}

constexpr Result bit_not(Bits in)
{
    return tested(~in.right);
}

// The count is the signed low seven bits of its operand. `value` is extended with what a right shift brings in.
constexpr Result shifted(std::int64_t value, std::int32_t count_operand)
{
    const int count = static_cast<std::int32_t>(bits_of(count_operand) << 25) >> 25;
    if (count >= 0) {
        const std::uint64_t wide = std::uint64_t{bits_of(value)} << count;
        return with_carry(tested(static_cast<std::uint32_t>(wide)), (wide >> 32 & 1) != 0);
    }
    const std::int64_t one_short = value >> (-count - 1);
    return with_carry(tested(bits_of(one_short >> 1)), (one_short & 1) != 0);
}

constexpr Result shift_arithmetic(Signed in)
{
    return shifted(in.left, in.right);
}

constexpr Result shift_logical(Signed in)
{
    return shifted(bits_of(in.left), in.right);
}

constexpr Result rotate_left(Bits in)
{
    return with_carry(tested(std::rotl(in.left, 1)), in.left >> 31 != 0);
}

constexpr Result rotate_right(Bits in)
{
    return with_carry(tested(std::rotr(in.left, 1)), (in.left & 1) != 0);
}

constexpr Result rotate_left_through_carry(Bits in)
{
    return with_carry(tested(in.left << 1 | in.carry()), in.left >> 31 != 0);
}

constexpr Result rotate_right_through_carry(Bits in)
{
    return with_carry(tested(in.left >> 1 | in.carry() << 31), (in.left & 1) != 0);
}

} // namespace kaldran::sim::integer
