// Floats from and to text.
#include "debugger/program/expr/float/dsp_float.h"
#include "platform/format.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace kaldran::debugger {
namespace {

// 10^1, 10^2, 10^4 and so on to 10^32.
constexpr DspFloat kPowersOfTen[] = {
    {0x03200000, 0}, {0x06480000, 0},          {0x0D1C4000, 0},
    {0x1A3EBC20, 0}, {0x350E1BC9, 0xBF000000}, {0x6A1DC5AD, 0xA8000000},
};
// The exponents of the six powers add up to 63, so 64 is the first one that no choice of them can
// make.
constexpr std::int64_t kDecimalExponentLimit = std::int64_t{1} << std::size(kPowersOfTen);

bool take(std::string_view& text, char wanted)
{
    const bool found = text.starts_with(wanted);
    if (found)
        text.remove_prefix(1);
    return found;
}

std::string_view take_digits(std::string_view& text)
{
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

[[nodiscard]] bool append_digits(DspFloat& value, std::string_view digits)
{
    // Works from the left: "42" is 0 * 10 + 4 and then 4 * 10 + 2. The first operation that is not
    // Ok ends it, and an empty run of digits succeeds.
    return std::ranges::all_of(digits, [&value](char digit) {
        return dspf_multiply(value, kPowersOfTen[0]) == DspFloatStatus::Ok &&
               dspf_add(value, dspf_from_long(digit - '0')) == DspFloatStatus::Ok;
    });
}

std::int64_t read_exponent_part(std::string_view text)
{
    constexpr std::int64_t kFarOutOfRange = 1'000'000'000;
    if (!take(text, 'e') && !take(text, 'E'))
        return 0;
    // A minus counts only where no plus was taken: in "e+-5" the digits end before the minus and
    // the exponent is 0.
    const bool negative = !take(text, '+') && take(text, '-');
    std::int64_t exponent = 0;
    // The cap keeps a long run of digits from overflowing the integer.
    for (const char digit : take_digits(text))
        exponent = std::min(exponent * 10 + (digit - '0'), kFarOutOfRange);
    return negative ? -exponent : exponent;
}

[[nodiscard]] bool scale_by_power_of_ten(DspFloat& value, std::int64_t exponent)
{
    // This has to come before the limit test, so that "0e999" is zero and not out of range.
    if (dspf_is_zero(value))
        return true;
    std::int64_t remaining = std::abs(exponent);
    if (remaining >= kDecimalExponentLimit)
        return false;
    const auto apply = exponent < 0 ? dspf_divide : dspf_multiply;
    for (const DspFloat& power : kPowersOfTen) {
        // Each bit of the exponent selects one power: 5 is 101 in binary, which applies 10^1 and
        // 10^4.
        if (remaining % 2 != 0 && apply(value, power) != DspFloatStatus::Ok)
            return false;
        remaining /= 2;
    }
    return true;
}

} // namespace

std::optional<DspFloat> dspf_from_text(std::string_view text)
{
    const std::string_view whole = take_digits(text);
    const std::string_view fraction = take(text, '.') ? take_digits(text) : std::string_view();
    // The fraction's digits are appended like whole ones and the exponent makes up for it:
    // "1.25e3" is 125 with exponent 3 - 2 = 1, so 1250.
    const std::int64_t exponent = read_exponent_part(text) - std::ssize(fraction);

    DspFloat value;
    if (!append_digits(value, whole) || !append_digits(value, fraction) || !scale_by_power_of_ten(value, exponent))
        return std::nullopt;
    return value;
}

std::string dspf_format(std::string_view format, DspFloat a)
{
    if (dspf_unpack(a) == kLargestFloat)
        return "(INFIN)";
    if (a.word0 == float_to_word(kMostNegativeFloat))
        return "-(INFIN)";
    return pc_format(format, dspf_to_double(a));
}

} // namespace kaldran::debugger
