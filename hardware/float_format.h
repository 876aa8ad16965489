// The DSP's floating-point numbers: an 8-bit exponent and a two's-complement mantissa with an implied bit.
#pragma once

#include <bit>
#include <cstdint>

namespace kaldran {

constexpr int kFloatZeroExponent = -128;
constexpr int kFloatMinExponent = -127;
constexpr int kFloatMaxExponent = 127;

constexpr int kFloatFractionBits = 31;
constexpr std::uint32_t kFloatSignBit = 0x80000000;

// The fraction bits that a register has and a word in memory lacks.
constexpr std::uint32_t kFloatExtensionMask = 0xFF;

// A 40-bit float as R0-R7 hold it. With F the fraction, its value is (1 + F) x 2^exponent when the sign is clear and
// (-2 + F) x 2^exponent when it is set. Every number with kFloatZeroExponent is zero.
struct ExtendedFloat {
    std::int8_t exponent = kFloatZeroExponent;
    std::uint32_t mantissa = 0; // the sign, then the fraction

    constexpr bool operator==(const ExtendedFloat&) const = default;

    constexpr bool is_zero() const { return exponent == kFloatZeroExponent; }
    constexpr bool is_negative() const { return !is_zero() && (mantissa & kFloatSignBit) != 0; }

    // The mantissa with its implied bit, as a signed number of units of 2^scale().
    constexpr std::int64_t significand() const
    {
        return is_zero() ? 0 : std::int64_t{static_cast<std::int32_t>(mantissa)} ^ std::int64_t{kFloatSignBit};
    }
    constexpr int scale() const { return exponent - kFloatFractionBits; }
};

constexpr ExtendedFloat kLargestFloat{kFloatMaxExponent, ~kFloatSignBit};
constexpr ExtendedFloat kMostNegativeFloat{kFloatMaxExponent, kFloatSignBit};

enum class FloatRange : std::uint8_t {
    Inside,
    Overflow,  // the value is the largest or the most negative one
    Underflow, // the value is zero
};

struct FloatResult {
    ExtendedFloat value;
    FloatRange range = FloatRange::Inside;
};

// The float for significand x 2^scale. Bits that do not fit are dropped, which rounds towards minus infinity.
constexpr FloatResult float_normalise(std::int64_t significand, int scale)
{
    if (significand == 0)
        return {};
    const int spare_bits = std::countl_zero(static_cast<std::uint64_t>(significand < 0 ? ~significand : significand));
    const int exponent = scale + 63 - spare_bits;
    if (exponent > kFloatMaxExponent) [[unlikely]]
        return {significand < 0 ? kMostNegativeFloat : kLargestFloat, FloatRange::Overflow};
    if (exponent < kFloatMinExponent) [[unlikely]]
        return {{}, FloatRange::Underflow};

    // The first bit that differs from the sign lands in bit 31, where its complement is stored.
    const std::uint64_t aligned = static_cast<std::uint64_t>(significand) << (spare_bits - 1);
    const auto mantissa = static_cast<std::uint32_t>(aligned >> kFloatFractionBits) ^ kFloatSignBit;
    return {{static_cast<std::int8_t>(exponent), mantissa}};
}

// The sum of two numbers given as significand x 2^scale, each significand within 33 bits and their sign.
constexpr FloatResult float_sum(std::int64_t left, int left_scale, std::int64_t right, int right_scale)
{
    constexpr int kGuardBits = 24;
    const int scale = left_scale > right_scale ? left_scale : right_scale;
    const auto align = [scale](std::int64_t significand, int own_scale) {
        const int distance = scale - own_scale;
        return distance < 32 + kGuardBits ? significand * (1 << kGuardBits) >> distance : 0;
    };
    return float_normalise(align(left, left_scale) + align(right, right_scale), scale - kGuardBits);
}

constexpr FloatResult float_add(ExtendedFloat left, ExtendedFloat right)
{
    return float_sum(left.significand(), left.scale(), right.significand(), right.scale());
}

constexpr FloatResult float_subtract(ExtendedFloat left, ExtendedFloat right)
{
    return float_sum(left.significand(), left.scale(), -right.significand(), right.scale());
}

constexpr FloatResult float_negate(ExtendedFloat value)
{
    return float_normalise(-value.significand(), value.scale());
}

// Exact for every signed or unsigned 32-bit integer.
constexpr ExtendedFloat float_from_integer(std::int64_t integer)
{
    return float_normalise(integer, 0).value;
}

// A word in memory holds the exponent and the upper 24 bits of the mantissa.
constexpr ExtendedFloat float_from_word(std::uint32_t word)
{
    return {static_cast<std::int8_t>(word >> 24), word << 8};
}

constexpr std::uint32_t float_to_word(ExtendedFloat value)
{
    return static_cast<std::uint32_t>(value.exponent) << 24 | value.mantissa >> 8;
}

// An immediate operand holds a 4-bit exponent and the upper 12 bits of the mantissa.
constexpr int kShortFloatZeroExponent = -8;
constexpr int kShortFloatMaxExponent = 7;
constexpr int kShortFloatMantissaBits = 12;

constexpr ExtendedFloat float_from_short(std::uint16_t immediate)
{
    const auto exponent = static_cast<std::int8_t>(static_cast<std::int16_t>(immediate) >> kShortFloatMantissaBits);
    if (exponent == kShortFloatZeroExponent)
        return {};
    return {exponent, std::uint32_t{immediate} << (32 - kShortFloatMantissaBits)};
}

} // namespace kaldran
