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

struct Conversion {
    std::string_view flags;
    bool left = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
    int bits = 16;
    char kind = 0;

    bool has(char flag) const { return flags.find(flag) != std::string_view::npos; }
};

// What is left of a format and of its values.
struct Cursor {
    std::string_view format;
    std::span<const FormatArg> args;

    bool skip(char c)
    {
        const bool found = format.starts_with(c);
        format.remove_prefix(found ? 1 : 0);
        return found;
    }

    std::string_view take(std::size_t count)
    {
        const std::string_view taken = format.substr(0, count);
        format.remove_prefix(taken.size());
        return taken;
    }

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
    if (cursor.skip('*')) {
        const auto* count = cursor.next_value<std::int64_t>();
        return count ? std::clamp(*count, -kWidestField, kWidestField) : 0;
    }
    std::int64_t count = 0;
    for (const char digit : cursor.take(cursor.format.find_first_not_of("0123456789")))
        count = std::min(count * 10 + (digit - '0'), kWidestField);
    return count;
}

Conversion read_conversion(Cursor& cursor)
{
    Conversion conversion;
    conversion.flags = cursor.take(cursor.format.find_first_not_of("-+ #0"));
    const std::int64_t width = read_count(cursor);
    conversion.left = width < 0 || conversion.has('-');
    conversion.width = static_cast<std::size_t>(std::abs(width));
    if (cursor.skip('.')) {
        if (const std::int64_t precision = read_count(cursor); precision >= 0)
            conversion.precision = precision;
    }
    if (cursor.skip('l'))
        conversion.bits = cursor.skip('l') ? 64 : 32;
    else
        cursor.skip('h');
    const std::string_view kind = cursor.take(1);
    conversion.kind = kind.empty() ? '\0' : kind.front();
    return conversion;
}

// Lays out prefix, zeros and body in the conversion's field.
void append_field(std::string& out, const Conversion& conversion, std::string_view prefix, std::size_t zeros,
                  std::string_view body)
{
    const std::size_t length = prefix.size() + zeros + body.size();
    const std::size_t blanks = std::max(conversion.width, length) - length;
    out.append(conversion.left ? 0 : blanks, ' ');
    out.append(prefix).append(zeros, '0').append(body);
    out.append(conversion.left ? blanks : 0, ' ');
}

std::size_t zeros_to_fill(const Conversion& conversion, std::size_t length)
{
    return conversion.has('0') && !conversion.left ? std::max(conversion.width, length) - length : 0;
}

std::string_view sign_of(const Conversion& conversion, bool negative)
{
    if (negative)
        return "-";
    if (conversion.has('+'))
        return "+";
    return conversion.has(' ') ? " " : "";
}

void append_integer(std::string& out, const Conversion& conversion, std::int64_t value)
{
    const int unused = 64 - conversion.bits;
    const std::uint64_t at_top = static_cast<std::uint64_t>(value) << unused;
    const bool is_signed = conversion.kind == 'd' || conversion.kind == 'i';
    const bool negative = is_signed && static_cast<std::int64_t>(at_top) < 0;
    const std::uint64_t magnitude = (negative ? 0 - at_top : at_top) >> unused;

    const bool hexadecimal = to_lower(conversion.kind) == 'x';
    const int base = hexadecimal ? 16 : conversion.kind == 'o' ? 8 : 10;
    std::array<char, 24> buffer{};
    std::string digits(buffer.data(), std::to_chars(buffer.begin(), buffer.end(), magnitude, base).ptr);
    if (conversion.kind == 'X')
        digits = to_upper(digits);
    if (magnitude == 0 && conversion.precision == 0U)
        digits.clear();

    std::string_view prefix = is_signed ? sign_of(conversion, negative) : "";
    if (conversion.has('#') && hexadecimal && magnitude != 0)
        prefix = conversion.kind == 'X' ? "0X" : "0x";
    if (conversion.has('#') && base == 8 && digits != "0")
        digits.insert(0, 1, '0');

    const std::size_t zeros = conversion.precision ? std::max(*conversion.precision, digits.size()) - digits.size()
                                                   : zeros_to_fill(conversion, prefix.size() + digits.size());
    append_field(out, conversion, prefix, zeros, digits);
}

void append_real(std::string& out, const Conversion& conversion, double value)
{
    constexpr std::size_t kDefaultPrecision = 6;
    constexpr std::size_t kLongestWholePart = 320;

    const std::string format = std::string(conversion.has('#') ? "%#.*" : "%.*") + conversion.kind;
    const std::size_t precision = conversion.precision.value_or(kDefaultPrecision);
    std::string digits(kLongestWholePart + precision, '\0');
    digits.resize(static_cast<std::size_t>(
        std::snprintf(digits.data(), digits.size(), format.c_str(), static_cast<int>(precision), std::abs(value))));

    const std::string_view sign = sign_of(conversion, std::signbit(value));
    const std::size_t zeros = std::isfinite(value) ? zeros_to_fill(conversion, sign.size() + digits.size()) : 0;
    append_field(out, conversion, sign, zeros, digits);
}

void append_conversion(std::string& out, Cursor& cursor)
{
    const Conversion conversion = read_conversion(cursor);
    const auto is_one_of = [&](std::string_view kinds) { return kinds.find(conversion.kind) != std::string::npos; };

    if (conversion.kind == '%') {
        out += '%';
    } else if (conversion.kind == 's') {
        if (const auto* text = cursor.next_value<std::string_view>())
            append_field(out, conversion, "", 0, text->substr(0, conversion.precision.value_or(text->size())));
    } else if (conversion.kind == 'c') {
        if (const auto* code = cursor.next_value<std::int64_t>())
            append_field(out, conversion, "", 0, std::string(1, static_cast<char>(*code)));
    } else if (is_one_of("diuoxX")) {
        if (const auto* number = cursor.next_value<std::int64_t>())
            append_integer(out, conversion, *number);
    } else if (is_one_of("eEfgG")) {
        if (const auto* number = cursor.next_value<double>())
            append_real(out, conversion, *number);
    }
}

} // namespace

std::string pc_vformat(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    Cursor cursor{format, args};
    while (!cursor.format.empty()) {
        out += cursor.take(cursor.format.find('%'));
        if (cursor.skip('%'))
            append_conversion(out, cursor);
    }
    return out;
}

} // namespace kaldran
