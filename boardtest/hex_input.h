// KSRAMTEST's editor for a hexadecimal address, and its texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kaldran::boardtest {

// The keys with which a prompt can be left without a value.
constexpr unsigned kLeaveByEscape = 0x01;
constexpr unsigned kLeaveByLeft = 0x10;
constexpr unsigned kLeaveByRight = 0x20;
constexpr unsigned kLeaveByUp = 0x40;
constexpr unsigned kLeaveByDown = 0x80;

struct HexPrompt {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t preset = 0; // shown for editing
    bool ends_line = true;    // after a value has been accepted
    unsigned leaving_keys = kLeaveByEscape;
};

struct HexAnswer {
    std::uint32_t value = 0; // the preset, brought into the range, when the prompt was left
    unsigned left_by = 0;    // 0: the value was accepted

    bool operator==(const HexAnswer&) const = default;
};

// Edits up to six lower-case digits, and beeps at any key that it refuses. An input that ends on a value which cannot
// be accepted counts as ESC.
HexAnswer srt_input_hex(const HexPrompt& prompt);

// Lower-case digits without leading zeros; "ffffff" for any larger value.
std::string srt_hex_text(std::uint32_t value);

// Of 1 to 6 characters, in which one that is no digit counts as 0. A text of another length gives 0.
std::uint32_t srt_parse_hex(std::string_view text);

// Two and four lower-case digits.
std::string srt_byte_hex(std::uint8_t value);
std::string srt_word_hex(std::uint16_t value);

} // namespace kaldran::boardtest
