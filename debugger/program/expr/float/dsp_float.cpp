/*
 * Arithmetic, tests and conversions for DspFloat numbers. An operation unpacks its operands to
 * ExtendedFloat, computes there, and store packs the result into the first operand and reports
 * whether it was in range. Sums and negations are left to the float_ routines, while products and
 * quotients are formed here from 32-bit magnitudes, with the sign put on at the end.
 */
#include "debugger/program/expr/float/dsp_float.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kaldran::debugger {
namespace {

DspFloatStatus store(DspFloat& destination, FloatResult result)
{
    // The destination is overwritten even when the result is out of range, so a caller that needs
    // the old operand has to keep a copy.
    destination = dspf_pack(result.value);
    return result.range == FloatRange::Inside ? DspFloatStatus::Ok : DspFloatStatus::OutOfRange;
}

// Products and quotients are worked out on magnitudes, so they are truncated towards zero.
struct Magnitude {
    std::uint64_t significand = 0; // 2^31 up to 2^32 - 1, or 0
    int scale = 0;
};

Magnitude truncated(std::uint64_t significand, int scale)
{
    // Counts the bits above the lowest 32 and moves them into the scale. 2^40 has 23 leading
    // zeros, which gives 9: the significand becomes 2^31 and the scale grows by 9. Smaller values
    // and zero are not shifted.
    const int excess = std::max(32 - std::countl_zero(significand), 0);
    return {significand >> excess, scale + excess};
}

Magnitude magnitude_of(ExtendedFloat value)
{
    // The absolute value is widened to 64 bits first, so a magnitude of 2^32 is not lost: it
    // becomes 2^31 with the scale raised by one.
    return truncated(static_cast<std::uint64_t>(std::abs(value.significand())), value.scale());
}

FloatResult with_sign(Magnitude magnitude, bool negative)
{
    const auto significand = static_cast<std::int64_t>(magnitude.significand);
    return float_normalise(negative ? -significand : significand, magnitude.scale);
}

} // namespace

DspFloatStatus dspf_add(DspFloat& a, DspFloat b)
{
    return store(a, float_add(dspf_unpack(a), dspf_unpack(b)));
}

// b is negated as a number of its own and then added, so that a - b and a + (-b) agree to the last bit. Where -b lies
// outside the range (b the most negative value, or a power of two at the smallest exponent) the difference is taken
// exactly instead, so that x - x is still zero and x == x holds.
DspFloatStatus dspf_subtract(DspFloat& a, DspFloat b)
{
    const FloatResult negated = float_negate(dspf_unpack(b));
    if (negated.range != FloatRange::Inside)
        return store(a, float_subtract(dspf_unpack(a), dspf_unpack(b)));
    return store(a, float_add(dspf_unpack(a), negated.value));
}

DspFloatStatus dspf_multiply(DspFloat& a, DspFloat b)
{
    const Magnitude left = magnitude_of(dspf_unpack(a));
    const Magnitude right = magnitude_of(dspf_unpack(b));
    // Both factors are below 2^32, so the product fits in 64 bits. For 1 times 1, 2^31 at scale
    // -31 on each side gives 2^62 at -62, cut to 2^31 at -31.
    const Magnitude product = truncated(left.significand * right.significand, left.scale + right.scale);
    return store(a, with_sign(product, dspf_is_negative(a) != dspf_is_negative(b)));
}

DspFloatStatus dspf_divide(DspFloat& a, DspFloat b)
{
    // Has to come first: a zero divisor has a significand of 0, and the integer division below
    // would be undefined.
    if (dspf_is_zero(b))
        return store(a, {});
    const Magnitude dividend = magnitude_of(dspf_unpack(a));
    const Magnitude divisor = magnitude_of(dspf_unpack(b));
    // The shift by 32 gives the quotient of two 32-bit significands at least 32 bits, and the
    // scale is lowered by 32 to match. For 1 divided by 1, 2^63 / 2^31 is 2^32 at scale -32, which
    // is cut to 2^31 at -31.
    const Magnitude quotient =
        truncated((dividend.significand << 32) / divisor.significand, dividend.scale - 32 - divisor.scale);
    // The signs are read from `a` while it still holds the dividend, because store writes it after
    // its arguments are worked out.
    return store(a, with_sign(quotient, dspf_is_negative(a) != dspf_is_negative(b)));
}

DspFloatStatus dspf_negate(DspFloat& a)
{
    return store(a, float_negate(dspf_unpack(a)));
}

DspFloatStatus dspf_step(DspFloat& a, int direction)
{
    // Any direction other than 1 counts as a step down.
    return dspf_add(a, dspf_from_long(direction == 1 ? 1 : -1));
}

bool dspf_is_zero(DspFloat a)
{
    return dspf_unpack(a).is_zero();
}

bool dspf_is_not_zero(DspFloat a)
{
    return !dspf_is_zero(a);
}

bool dspf_is_negative(DspFloat a)
{
    return dspf_unpack(a).is_negative();
}

bool dspf_is_not_negative(DspFloat a)
{
    return !dspf_is_negative(a);
}

bool dspf_is_positive(DspFloat a)
{
    return !dspf_is_negative_or_zero(a);
}

bool dspf_is_negative_or_zero(DspFloat a)
{
    return dspf_is_negative(a) || dspf_is_zero(a);
}

DspFloat dspf_from_long(std::int32_t integer)
{
    return dspf_pack(float_from_integer(integer));
}

DspFloat dspf_from_ulong(std::uint32_t integer)
{
    return dspf_pack(float_from_integer(integer));
}

DspLong dspf_to_long(DspFloat a)
{
    using Limits = std::numeric_limits<std::int32_t>;
    const ExtendedFloat value = dspf_unpack(a);
    // A nonzero significand has a magnitude of at least 2^31, so from scale 0 upwards the number
    // does not fit. Below that the magnitude is at most 2^31, reached just by the most negative
    // integer, and the cast drops the fraction: 2.75 gives 2 and -2.75 gives -2.
    if (value.scale() >= 0)
        return {value.is_negative() ? Limits::min() : Limits::max(), DspFloatStatus::Saturated};
    return {static_cast<std::int32_t>(dspf_to_double(a))};
}

std::uint32_t dspf_to_ulong(DspFloat a)
{
    const ExtendedFloat value = dspf_unpack(a);
    if (value.exponent < 0)
        return 0;
    // At scale 0 the 32 bits of the significand still fit an unsigned word, so saturation starts
    // one step later than in dspf_to_long.
    if (value.scale() > 0)
        return std::numeric_limits<std::uint32_t>::max();
    // For a positive number the sign bit is clear, and setting it supplies the leading 1 that the
    // mantissa leaves out. For 5 that makes 0xA0000000 at scale -29, and the shift by 29 gives 5.
    return (value.mantissa | kFloatSignBit) >> -value.scale();
}

std::uint16_t dspf_to_short(DspFloat a)
{
    constexpr std::uint16_t kZero = 0x8000;
    constexpr std::uint16_t kLargest = 0x77FF;
    constexpr std::uint16_t kMostNegative = 0x7800;
    constexpr std::uint16_t kSmallestPositive = 0x9000;
    constexpr std::uint16_t kSmallestNegative = 0x9FFF;

    const ExtendedFloat value = dspf_unpack(a);
    // Zero is taken out first, or the test for small exponents below would turn it into the
    // smallest positive number.
    if (value.is_zero())
        return kZero;
    // Too large a number becomes the extreme of its sign. Too small a one becomes the smallest of
    // its sign rather than zero, so a nonzero number stays nonzero.
    if (value.exponent > kShortFloatMaxExponent)
        return value.is_negative() ? kMostNegative : kLargest;
    if (value.exponent <= kShortFloatZeroExponent)
        return value.is_negative() ? kSmallestNegative : kSmallestPositive;
    // Within the range the short form is the upper part of the first word, so a shift is enough.
    // The mantissa bits that fall off are not rounded.
    return static_cast<std::uint16_t>(a.word0 >> kShortFloatMantissaBits);
}

DspFloat dspf_from_short(std::uint16_t immediate)
{
    return dspf_pack(float_from_short(immediate));
}

double dspf_to_double(DspFloat a)
{
    const ExtendedFloat value = dspf_unpack(a);
    // A double has 53 bits of significand, so a 32-bit one is carried over without rounding.
    return std::ldexp(static_cast<double>(value.significand()), value.scale());
}

} // namespace kaldran::debugger
