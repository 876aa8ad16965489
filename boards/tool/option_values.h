// The values that follow the keywords of the board tools' options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::boards {

// A tool adds the base of its own codes to these.
enum class OptionStatus : std::int16_t {
    Accepted = 0,
    BadValue = -6,
    Duplicate = -7,
    Invalid = -8,
};

// What a value's text stands for, or why it is refused.
struct OptionValue {
    OptionStatus status = OptionStatus::Accepted;
    std::uint32_t number = 0;
};

// A text outside the two lengths makes the option invalid. `read` gets any other as it was typed.
struct ValueSyntax {
    std::size_t shortest;
    std::size_t longest;
    std::function<OptionValue(std::string_view)> read;
};

// One to eight hexadecimal digits of either case, and nothing else.
std::optional<std::uint32_t> cc_parse_hex(std::string_view text);

// A hexadecimal number of up to `digits` digits: any, or one that `allowed` accepts.
ValueSyntax hex_value(std::size_t digits);
ValueSyntax hex_value(std::size_t digits, std::function<bool(std::uint32_t)> allowed);

// For -ipXXX and -epXXX: one of a table's I/O bases. The table must outlive the syntax.
ValueSyntax io_base_value(std::span<const std::uint16_t> bases);

// The same for the K3X-API's tools, which leave the board's own list to k3x_open: a multiple of 8 in 200h..3F8h.
ValueSyntax any_io_base_value();

// For -imXXXXX and -idXXXXX: the five-digit address of one of the segments that are not 0. The number is the segment.
ValueSyntax segment_value(std::span<const std::uint16_t> segments);

// The same with every SMP segment of a KALDRAN-30, whatever its configuration.
ValueSyntax k30_smp_segment_value();

// Any text of up to `longest` characters, which goes to `text`.
ValueSyntax text_value(std::size_t longest, std::string& text);

} // namespace kaldran::boards
