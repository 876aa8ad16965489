// Arithmetic, conversions and printing in the DSP's own floating-point format, so that the debugger computes with the
// values that the program has. Every operation truncates its result to a 32-bit mantissa.
#pragma once

#include "hardware/float_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran::debugger {

// Zero unless it is given words.
struct DspFloat {
    std::uint32_t word0 = float_to_word({}); // the float as a word in memory: exponent, sign and 23 fraction bits
    std::uint32_t word1 = 0;                 // eight more fraction bits in its top byte

    constexpr bool operator==(const DspFloat&) const = default;
};

constexpr DspFloat dspf_pack(ExtendedFloat value)
{
    return {float_to_word(value), value.mantissa << 24};
}

constexpr ExtendedFloat dspf_unpack(DspFloat value)
{
    const ExtendedFloat upper = float_from_word(value.word0);
    return {upper.exponent, upper.mantissa | value.word1 >> 24};
}

// An operation always leaves a usable value, so whether its status is an error is for the caller to say.
enum class DspFloatStatus : std::uint8_t {
    Ok,
    OutOfRange, // an overflow gave the largest or the most negative value, or an underflow gave zero
    Saturated,  // the integer is the nearest one that there is
};

// Each of these leaves its result in `a`. A division by zero gives zero and is Ok.
DspFloatStatus dspf_add(DspFloat& a, DspFloat b);
DspFloatStatus dspf_subtract(DspFloat& a, DspFloat b);
DspFloatStatus dspf_multiply(DspFloat& a, DspFloat b);
DspFloatStatus dspf_divide(DspFloat& a, DspFloat b);
DspFloatStatus dspf_negate(DspFloat& a);

// Adds 1.0 for direction 1 and subtracts it for any other.
DspFloatStatus dspf_step(DspFloat& a, int direction);

// The places to round a value of type float before and after an operation. The debugger keeps the full mantissa.
constexpr void dspf_single_operand(DspFloat&) {}
constexpr void dspf_single_result(DspFloat&) {}

// Two floats are compared by one of these tests on their difference.
bool dspf_is_zero(DspFloat a);
bool dspf_is_not_zero(DspFloat a);
bool dspf_is_negative(DspFloat a);
bool dspf_is_not_negative(DspFloat a);
bool dspf_is_positive(DspFloat a);
bool dspf_is_negative_or_zero(DspFloat a);

// Both are exact.
DspFloat dspf_from_long(std::int32_t integer);
DspFloat dspf_from_ulong(std::uint32_t integer);

struct DspLong {
    std::int32_t value = 0;
    DspFloatStatus status = DspFloatStatus::Ok;
};

// Truncates towards zero.
DspLong dspf_to_long(DspFloat a);

// The integer part, saturating at FFFFFFFFh. The sign bit is not looked at.
std::uint32_t dspf_to_ulong(DspFloat a);

// The 16-bit immediate of a float instruction. A value beyond its range becomes the nearest one of the same sign.
std::uint16_t dspf_to_short(DspFloat a);
DspFloat dspf_from_short(std::uint16_t immediate);

// Reads digits with at most one point, then an optional exponent part, and ignores what follows. Gives nothing for a
// constant outside the format's range.
std::optional<DspFloat> dspf_from_text(std::string_view text);

// Exact.
double dspf_to_double(DspFloat a);

// The value through a printf format for one double; the two ends of the range print as "(INFIN)" and "-(INFIN)".
std::string dspf_format(std::string_view format, DspFloat a);

} // namespace kaldran::debugger
