#include "boards/tool/option_values.h"

#include "hardware/board_tables.h"
#include "platform/text.h"

#include <algorithm>

namespace kaldran::boards {
namespace {

constexpr std::size_t kWordDigits = 8;
constexpr std::size_t kPortDigits = 3;
constexpr std::size_t kAdapterAddressDigits = 5;
constexpr std::uint32_t kBytesPerParagraph = 16;

constexpr std::uint32_t kFirstAdapterPort = 0x200;
constexpr std::uint32_t kLastAdapterPort = 0x3FF;

bool is_entry(std::span<const std::uint16_t> table, std::uint32_t value)
{
    return value != 0 && std::ranges::count(table, value) != 0;
}

ValueSyntax window_address(std::function<bool(std::uint32_t)> is_segment)
{
    return {kAdapterAddressDigits, kAdapterAddressDigits, [is_segment = std::move(is_segment)](std::string_view text) {
                const std::uint32_t address = cc_parse_hex(text).value_or(0);
                const std::uint32_t segment = address / kBytesPerParagraph;
                if (address % kBytesPerParagraph != 0 || !is_segment(segment))
                    return OptionValue{OptionStatus::BadValue};
                return OptionValue{.number = segment};
            }};
}

} // namespace

std::optional<std::uint32_t> cc_parse_hex(std::string_view text)
{
    if (text.empty() || text.size() > kWordDigits)
        return std::nullopt;
    std::uint32_t number = 0;
    for (const char c : text) {
        const std::optional<unsigned> digit = hex_digit_value(c);
        if (!digit)
            return std::nullopt;
        number = number << 4 | *digit;
    }
    return number;
}

ValueSyntax hex_value(std::size_t digits)
{
    return hex_value(digits, [](std::uint32_t) { return true; });
}

ValueSyntax hex_value(std::size_t digits, std::function<bool(std::uint32_t)> allowed)
{
    return {1, digits, [allowed = std::move(allowed)](std::string_view text) {
                const std::optional<std::uint32_t> number = cc_parse_hex(text);
                if (!number || !allowed(*number))
                    return OptionValue{OptionStatus::BadValue};
                return OptionValue{.number = *number};
            }};
}

ValueSyntax io_base_value(std::span<const std::uint16_t> bases)
{
    return hex_value(kPortDigits, [bases](std::uint32_t base) { return is_entry(bases, base); });
}

ValueSyntax any_io_base_value()
{
    return hex_value(kPortDigits, [](std::uint32_t base) {
        return base >= kFirstAdapterPort && base <= kLastAdapterPort && base % kIoBaseStep == 0;
    });
}

ValueSyntax segment_value(std::span<const std::uint16_t> segments)
{
    return window_address([segments](std::uint32_t segment) { return is_entry(segments, segment); });
}

// Both revisions of the board have the same segments, in different order.
ValueSyntax k30_smp_segment_value()
{
    return window_address([](std::uint32_t segment) {
        return segment != 0 && std::ranges::count(kK30SmpRegions, segment, &SmpRegion::segment) != 0;
    });
}

ValueSyntax text_value(std::size_t longest, std::string& text)
{
    return {1, longest, [&text](std::string_view typed) {
                text = typed;
                return OptionValue{};
            }};
}

} // namespace kaldran::boards
