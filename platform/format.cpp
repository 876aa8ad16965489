/*
 * Formats text in the style of printf from a list of typed values, with integers 16 bits wide
 * unless the format says otherwise. pc_vformat() copies plain text to an Output and hands each "%"
 * to append_conversion(), which parses the conversion, takes its value and lays it out through
 * append_field(). One Cursor holds the rest of both format and values, so the order of reading
 * matters: a "*" takes its value before the conversion does. A value that is missing or of the
 * wrong type prints nothing.
 */
#include "platform/format.h"

#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace kaldran {
namespace {

// No screen or file line comes near this; it only keeps a wild "*" from filling the memory.
constexpr std::int64_t kWidestField = 4096;

// The result is laid out here, and moves to the heap only when it outgrows this; most are one short line.
class Output {
public:
    void append(std::string_view text)
    {
        if (room(text.size()))
            used_ = std::char_traits<char>::copy(used_, text.data(), text.size()) + text.size();
        else
            longer_.append(text);
    }

    void append(std::size_t count, char c)
    {
        if (room(count))
            used_ = std::char_traits<char>::assign(used_, count, c) + count;
        else
            longer_.append(count, c);
    }

    std::string take() && { return spilled_ ? std::move(longer_) : std::string(local_.data(), used_); }

private:
    // False once the text has moved to `longer_`.
    bool room(std::size_t count)
    {
        if (spilled_)
            return false;
        // With 250 characters held, 6 more still fit, but 10 make the text move to `longer_`,
        // where everything after it goes too.
        if (count <= static_cast<std::size_t>(local_.data() + local_.size() - used_))
            return true;
        longer_.assign(local_.data(), used_);
        spilled_ = true;
        return false;
    }

    std::array<char, 256> local_;
    // Points into this object's own array, so an Output must stay where it was made; a copy would
    // write into the first one.
    char* used_ = local_.data();
    bool spilled_ = false;
    std::string longer_;
};

struct Conversion {
    bool left = false;
    bool plus = false;
    bool blank = false;
    bool alternate = false;
    bool zero = false;
    std::size_t width = 0;
    // Having none differs from 0: a real then gets six places, and an integer may be filled with
    // zeros.
    std::optional<std::size_t> precision;
    int bits = 16;
    char kind = 0;
};

// What is left of a format and of its values.
struct Cursor {
    std::string_view format;
    std::span<const FormatArg> args;

    bool skip(char c)
    {
        const bool found = !format.empty() && format.front() == c;
        format.remove_prefix(found ? 1 : 0);
        return found;
    }

    char take_one()
    {
        // A format that ends inside a conversion yields a kind of 0, which prints nothing.
        if (format.empty())
            return '\0';
        const char c = format.front();
        format.remove_prefix(1);
        return c;
    }

    // The value is used up even when its type does not fit, so later conversions still meet their
    // own values.
    template <typename T>
    const T* next_value()
    {
        if (args.empty())
            return nullptr;
        const T* value = std::get_if<T>(&args.front().held);
        args = args.subspan(1);
        return value;
    }
};

std::int64_t read_count(Cursor& cursor)
{
    // Only a "*" can give a negative count; a missing or mistyped value counts as 0.
    if (cursor.skip('*')) {
        const auto* count = cursor.next_value<std::int64_t>();
        return count ? std::clamp(*count, -kWidestField, kWidestField) : 0;
    }
    std::int64_t count = 0;
    // The cap applies after each digit, so a long number cannot overflow: "99999" goes 9, 99, 999,
    // 4096, 4096.
    while (!cursor.format.empty() && is_digit(cursor.format.front()))
        count = std::min(count * 10 + (cursor.take_one() - '0'), kWidestField);
    return count;
}

// True while the cursor stands on a flag.
bool read_flag(Cursor& cursor, Conversion& conversion)
{
    if (cursor.format.empty())
        return false;
    switch (cursor.format.front()) {
    case '-':
        conversion.left = true;
        break;
    case '+':
        conversion.plus = true;
        break;
    case ' ':
        conversion.blank = true;
        break;
    case '#':
        conversion.alternate = true;
        break;
    // A zero is a flag only ahead of the width: "%010d" has the flag and a width of 10.
    case '0':
        conversion.zero = true;
        break;
    default:
        return false;
    }
    cursor.format.remove_prefix(1);
    return true;
}

Conversion read_conversion(Cursor& cursor)
{
    Conversion conversion;
    while (read_flag(cursor, conversion)) {
    }
    const std::int64_t width = read_count(cursor);
    // A width of -8 from a "*" means 8 with the text on the left.
    conversion.left = conversion.left || width < 0;
    conversion.width = static_cast<std::size_t>(std::abs(width));
    if (cursor.skip('.')) {
        // A negative precision counts as none, while a lone "." gives 0.
        if (const std::int64_t precision = read_count(cursor); precision >= 0)
            conversion.precision = precision;
    }
    if (cursor.skip('l'))
        conversion.bits = cursor.skip('l') ? 64 : 32;
    else
        cursor.skip('h');
    conversion.kind = cursor.take_one();
    return conversion;
}

// Lays out prefix, zeros and body in the conversion's field.
void append_field(Output& out, const Conversion& conversion, std::string_view prefix, std::size_t zeros,
                  std::string_view body)
{
    const std::size_t length = prefix.size() + zeros + body.size();
    // Taking the larger first keeps the unsigned difference from wrapping when the text is wider
    // than its field.
    const std::size_t blanks = std::max(conversion.width, length) - length;
    if (blanks != 0 && !conversion.left)
        out.append(blanks, ' ');
    out.append(prefix);
    if (zeros != 0)
        out.append(zeros, '0');
    out.append(body);
    if (blanks != 0 && conversion.left)
        out.append(blanks, ' ');
}

std::size_t zeros_to_fill(const Conversion& conversion, std::size_t length)
{
    // Left alignment overrides the zero flag, since zeros after a number would change its value.
    return conversion.zero && !conversion.left ? std::max(conversion.width, length) - length : 0;
}

std::string_view sign_of(const Conversion& conversion, bool negative)
{
    if (negative)
        return "-";
    if (conversion.plus)
        return "+";
    return conversion.blank ? " " : "";
}

void append_integer(Output& out, const Conversion& conversion, std::int64_t value)
{
    const int unused = 64 - conversion.bits;
    // Moving the value's lowest bits to the top drops the rest and puts their sign in bit 63. For
    // 65535 in 16 bits, "%d" finds it negative, negates it to 1 and prints -1, while "%u" prints
    // 65535. Unsigned negation also handles -32768, which has no positive 16-bit counterpart.
    const std::uint64_t at_top = static_cast<std::uint64_t>(value) << unused;
    const bool is_signed = conversion.kind == 'd' || conversion.kind == 'i';
    const bool negative = is_signed && static_cast<std::int64_t>(at_top) < 0;
    const std::uint64_t magnitude = (negative ? 0 - at_top : at_top) >> unused;

    const bool hexadecimal = conversion.kind == 'x' || conversion.kind == 'X';
    const int base = hexadecimal ? 16 : conversion.kind == 'o' ? 8 : 10;
    // One place in front for the zero that "#" puts before octal digits.
    std::array<char, 24> buffer{};
    char* const first = buffer.data() + 1;
    char* const end = std::to_chars(first, buffer.data() + buffer.size(), magnitude, base).ptr;
    if (conversion.kind == 'X')
        std::transform(first, end, first, [](char c) { return to_upper(c); });
    std::string_view digits(first, end);
    // Zero with a precision of 0 prints no digits, though a sign or the octal zero below can still
    // appear.
    if (magnitude == 0 && conversion.precision == 0U)
        digits = {};

    std::string_view prefix = is_signed ? sign_of(conversion, negative) : "";
    if (conversion.alternate && hexadecimal && magnitude != 0)
        prefix = conversion.kind == 'X' ? "0X" : "0x";
    // 8 becomes "010", and a zero that lost its digits just above gets its "0" back, but a plain
    // "0" is not doubled.
    if (conversion.alternate && base == 8 && digits != "0") {
        buffer.front() = '0';
        digits = std::string_view(buffer.data(), digits.size() + 1);
    }

    // A precision sets the least number of digits and switches the zero flag off: "%05.3d" prints
    // 7 as "  007". Without one, the sign counts towards the width, so "%06d" prints -42 as
    // "-00042".
    const std::size_t zeros = conversion.precision ? std::max(*conversion.precision, digits.size()) - digits.size()
                                                   : zeros_to_fill(conversion, prefix.size() + digits.size());
    append_field(out, conversion, prefix, zeros, digits);
}

void append_real(Output& out, const Conversion& conversion, double value)
{
    constexpr int kDefaultPrecision = 6;
    constexpr std::size_t kUsualDigits = 384;

    using Spec = std::array<char, 6>;
    // At most five places are filled; the remaining zero ends the string for snprintf.
    const Spec spec =
        conversion.alternate ? Spec{'%', '#', '.', '*', conversion.kind} : Spec{'%', '.', '*', conversion.kind};
    const int precision = conversion.precision ? static_cast<int>(*conversion.precision) : kDefaultPrecision;
    // The host formats only the magnitude, so that zeros can go between the sign and the digits.
    const double magnitude = std::abs(value);
    std::array<char, kUsualDigits> buffer;
    const auto length =
        static_cast<std::size_t>(std::snprintf(buffer.data(), buffer.size(), spec.data(), precision, magnitude));
    std::string longer;
    std::string_view digits(buffer.data(), std::min(length, buffer.size()));
    // snprintf returns the full length even when it cuts the text, and its closing zero needs a
    // place too. "%.400f" of 1.0 needs 402 characters, so it is formatted again in a string of the
    // right size.
    if (length >= buffer.size()) {
        longer.resize(length + 1);
        std::snprintf(longer.data(), longer.size(), spec.data(), precision, magnitude);
        digits = std::string_view(longer.data(), length);
    }

    // The sign bit is tested because -0.0 is not less than zero but still prints its "-".
    const std::string_view sign = sign_of(conversion, std::signbit(value));
    // Infinity and NaN are padded with blanks, as zeros before them would make no sense.
    const std::size_t zeros = std::isfinite(value) ? zeros_to_fill(conversion, sign.size() + digits.size()) : 0;
    append_field(out, conversion, sign, zeros, digits);
}

void append_conversion(Output& out, Cursor& cursor)
{
    const Conversion conversion = read_conversion(cursor);
    switch (conversion.kind) {
    case '%':
        out.append(1, '%');
        break;
    case 's':
        // The precision is the most characters to print; substr stops at the end of a shorter
        // text.
        if (const auto* text = cursor.next_value<std::string_view>())
            append_field(out, conversion, "", 0, text->substr(0, conversion.precision.value_or(text->size())));
        break;
    case 'c':
        if (const auto* code = cursor.next_value<std::int64_t>()) {
            const char character = static_cast<char>(*code);
            // The length is given, so a character code of 0 is written too and does not end the
            // text.
            append_field(out, conversion, "", 0, std::string_view(&character, 1));
        }
        break;
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (const auto* number = cursor.next_value<std::int64_t>())
            append_integer(out, conversion, *number);
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        if (const auto* number = cursor.next_value<double>())
            append_real(out, conversion, *number);
        break;
    // An unknown kind is dropped from the text and takes no value.
    default:
        break;
    }
}

} // namespace

std::string pc_vformat(std::string_view format, std::span<const FormatArg> args)
{
    Output out;
    Cursor cursor{format, args};
    while (!cursor.format.empty()) {
        // Without another "%", find returns its largest value, and the minimum makes that the
        // whole rest. Each round removes some text or a "%", so the loop ends.
        const std::size_t text = std::min(cursor.format.find('%'), cursor.format.size());
        out.append(cursor.format.substr(0, text));
        cursor.format.remove_prefix(text);
        if (cursor.skip('%'))
            append_conversion(out, cursor);
    }
    return std::move(out).take();
}

} // namespace kaldran
