// The floating-point operations.
#pragma once

#include "hardware/float_format.h"
#include "simulator/processor/integer_operations.h"
#include "simulator/processor/operation.h"

#include <algorithm>
#include <cstdint>

namespace kaldran::sim::floating {

using Floats = Operands<ExtendedFloat>;
using Result = Outcome<ExtendedFloat>;

constexpr Result tested(FloatResult result)
{
    FlagChange flags = sign_flags(result.value.is_negative(), result.value.is_zero());
    if (result.range != FloatRange::Inside)
        flags.raised |= result.range == FloatRange::Overflow ? kOverflowFlags : kUnderflowFlags;
    return {result.value, flags};
}

constexpr Result load(Floats in)
{
    return tested({in.right});
}

constexpr Result load_exponent(Floats in)
{
    return {{in.right.exponent, in.right.is_zero() ? 0 : in.left.mantissa}};
}

constexpr Result load_mantissa(Floats in)
{
    return {{in.left.exponent, in.right.mantissa}};
}

constexpr Result add(Floats in)
{
    return tested(float_add(in.left, in.right));
}

constexpr Result subtract(Floats in)
{
    return tested(float_subtract(in.left, in.right));
}

constexpr Result subtract_reversed(Floats in)
{
    return subtract(in.swapped());
}

constexpr Result negate(Floats in)
{
    return tested(float_negate(in.right));
}

constexpr Result absolute(Floats in)
{
    return in.right.is_negative() ? negate(in) : load(in);
}

// The multiplier takes only the 24 mantissa bits that a word in memory has.
constexpr Result multiply(Floats in)
{
    constexpr int kDroppedBits = 8;
    const std::int64_t product = (in.left.significand() >> kDroppedBits) * (in.right.significand() >> kDroppedBits);
    return tested(float_normalise(product, in.left.scale() + in.right.scale() + 2 * kDroppedBits));
}

constexpr Result round(Floats in)
{
    constexpr std::int64_t kExtension = kFloatExtensionMask;
    constexpr std::int64_t kHalf = (kExtension + 1) / 2;
    return tested(float_normalise((in.right.significand() + kHalf) & ~kExtension, in.right.scale()));
}

// The mantissa is taken as a plain two's-complement fraction, with no implied bit.
constexpr Result normalise(Floats in)
{
    return tested(float_normalise(static_cast<std::int32_t>(in.right.mantissa), in.right.scale()));
}

constexpr Result from_integer(integer::Signed in)
{
    return tested({float_from_integer(in.right)});
}

// Rounds downwards. A significand that is not shifted right at all is already too wide, and saturates.
constexpr integer::Result to_integer(Floats in)
{
    return integer::fitted(in.right.significand() >> std::clamp(-in.right.scale(), 0, 63), true);
}

} // namespace kaldran::sim::floating
