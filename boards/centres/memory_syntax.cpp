#include "boards/centres/memory_syntax.h"

#include "platform/bytes.h"

namespace kaldran::boards {
namespace {

constexpr std::size_t kAddressDigits = 6;
constexpr std::size_t kShortestPair = 3;
constexpr std::size_t kLongestRange = 19;
constexpr std::size_t kLongestWrite = 15;

constexpr std::string_view unit_mark(Unit unit)
{
    return unit == Unit::Byte ? "@B" : "@H";
}

// A value in upper case, cut at its comma.
struct Pair {
    Unit unit;
    std::string left;
    std::string right;
};

bool has_mark(std::string_view text, Unit unit)
{
    return unit == Unit::Word || text.find(unit_mark(unit)) != std::string_view::npos;
}

Unit marked_unit(std::string_view text)
{
    if (has_mark(text, Unit::Byte))
        return Unit::Byte;
    return has_mark(text, Unit::HalfWord) ? Unit::HalfWord : Unit::Word;
}

// Nothing without a comma, or when the unit is marked only after it.
std::optional<Pair> split_pair(std::string_view typed)
{
    const std::string text = to_upper(typed);
    const Unit unit = marked_unit(text);
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || !has_mark(text.substr(0, comma), unit))
        return std::nullopt;
    return Pair{unit, text.substr(0, comma), text.substr(comma + 1)};
}

// The text has its unit's mark.
std::optional<ByteAddress> read_place(std::string_view text, Unit unit, const WordFilter& allowed)
{
    const std::size_t mark = unit == Unit::Word ? text.size() : text.find(unit_mark(unit));
    const std::optional<std::uint32_t> word = cc_parse_hex(text.substr(0, mark));
    const std::optional<std::uint32_t> index =
        unit == Unit::Word ? 0 : cc_parse_hex(text.substr(mark + unit_mark(unit).size()));
    if (!word || !allowed(WordAddress(*word)) || !index || *index >= kBytesPerWord / size_of(unit))
        return std::nullopt;
    return to_byte_address(WordAddress(*word)) + *index * size_of(unit);
}

OptionStatus cc_parse_dump(std::string_view text, const WordFilter& allowed, MemoryRange& range)
{
    const std::optional<Pair> pair = split_pair(text);
    if (!pair || !has_mark(pair->right, pair->unit))
        return OptionStatus::Invalid;
    const std::optional<ByteAddress> first = read_place(pair->left, pair->unit, allowed);
    const std::optional<ByteAddress> last = read_place(pair->right, pair->unit, allowed);
    if (!first || !last || *last < *first)
        return OptionStatus::BadValue;
    range = {pair->unit, *first, *last};
    return OptionStatus::Accepted;
}

OptionStatus cc_parse_write(std::string_view text, const WordFilter& allowed, MemoryWrite& write)
{
    const std::optional<Pair> pair = split_pair(text);
    if (!pair)
        return OptionStatus::Invalid;
    const std::optional<ByteAddress> address = read_place(pair->left, pair->unit, allowed);
    const std::optional<std::uint32_t> value = cc_parse_hex(pair->right);
    if (!address || !value || std::uint64_t{*value} >> size_of(pair->unit) * kBitsPerByte != 0)
        return OptionStatus::BadValue;
    write = {pair->unit, *address, *value};
    return OptionStatus::Accepted;
}

} // namespace

ValueSyntax cc_range_value(const WordFilter& allowed, MemoryRange& range, unsigned window)
{
    return {kShortestPair, kLongestRange, [allowed, &range, window](std::string_view text) {
                return OptionValue{cc_parse_dump(text, allowed, range), window};
            }};
}

ValueSyntax cc_write_value(const WordFilter& allowed, MemoryWrite& write, unsigned window)
{
    return {kShortestPair, kLongestWrite, [allowed, &write, window](std::string_view text) {
                return OptionValue{cc_parse_write(text, allowed, write), window};
            }};
}

ValueSyntax cc_address_value(const WordFilter& allowed)
{
    return hex_value(kAddressDigits, [allowed](std::uint32_t word) { return allowed(WordAddress(word)); });
}

} // namespace kaldran::boards
