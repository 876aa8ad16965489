#include "debugger/program/symbols/demangler/decoder.h"

#include <algorithm>

namespace kaldran::debugger {

std::string_view Decoder::from(NamePosition position) const
{
    return input_.substr(std::min(position, input_.size()));
}

NamePosition Decoder::skip_any(NamePosition position, std::string_view characters) const
{
    return std::min(input_.find_first_not_of(characters, position), input_.size());
}

NamePosition Decoder::expect(NamePosition position, char wanted)
{
    return at(position) == wanted ? position + 1 : fail(position);
}

// No count can reach the length of the whole name, which also keeps a long row of digits from overflowing.
NameCount Decoder::number(NamePosition position)
{
    std::size_t value = 0;
    for (; is_digit(position) && value < input_.size(); ++position)
        value = value * 10 + digit(position).value;
    if (value == 0 || value == input_.size())
        fail(position);
    return {value, position};
}

NameCount Decoder::digit(NamePosition position)
{
    if (!is_digit(position))
        return {0, fail(position)};
    return {static_cast<std::size_t>(at(position) - '0'), position + 1};
}

// Digits may follow a length, so one of two digits is closed by an underscore.
NameCount Decoder::length(NamePosition position)
{
    if (!is_digit(position) || !is_digit(position + 1) || at(position + 2) != '_')
        return digit(position);
    const NameCount count = number(position);
    return {count.value, expect(count.end, '_')};
}

void Decoder::emit(std::string_view text)
{
    if (suppression_ > 0 || failed())
        return;
    const std::size_t room = std::max<std::size_t>(capacity_, 1) - 1 - result_.text.size();
    result_.text += text.substr(0, room);
    result_.overflow |= text.size() > room;
    result_.needed_size += text.size();
}

NamePosition Decoder::fail(NamePosition position)
{
    result_.error = true;
    return position;
}

} // namespace kaldran::debugger
