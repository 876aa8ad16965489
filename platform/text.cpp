#include "platform/text.h"

#include <algorithm>

namespace kaldran {

std::string to_upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = to_upper(c);
    return result;
}

std::string to_lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = to_lower(c);
    return result;
}

bool equal_ignoring_case(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, [](char a, char b) { return to_upper(a) == to_upper(b); });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces;
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        pieces.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

} // namespace kaldran
