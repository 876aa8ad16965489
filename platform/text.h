// ASCII text, whatever the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran {

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool is_octal_digit(char c)
{
    return c >= '0' && c <= '7';
}

constexpr bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool is_letter(char c)
{
    return is_upper(c) || is_lower(c);
}

constexpr std::string_view kBlanks = " \t";

constexpr bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr char to_upper(char c)
{
    return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char to_lower(char c)
{
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of a hexadecimal digit of either case.
constexpr std::optional<unsigned> hex_digit_value(char c)
{
    if (is_digit(c))
        return c - '0';
    if (const char letter = to_upper(c); letter >= 'A' && letter <= 'F')
        return letter - 'A' + 10;
    return std::nullopt;
}

constexpr bool is_hex_digit(char c)
{
    return hex_digit_value(c).has_value();
}

// Where a tab in this column leads; columns count from 0.
template <typename Column>
constexpr Column next_tab_stop(Column column)
{
    constexpr Column kTabWidth = 8;
    return column + kTabWidth - column % kTabWidth;
}

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

bool equal_ignoring_case(std::string_view left, std::string_view right);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

// Without the white space at either end.
std::string_view trimmed(std::string_view text);

// The pieces between any of the `separators`, leaving out the empty ones.
std::vector<std::string_view> split(std::string_view text, std::string_view separators);

} // namespace kaldran
