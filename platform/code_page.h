// The PC's character set, code page 437.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran {

// What a screen cell with that byte shows. The codes below 20h and 7Fh are pictures too, so none is a control code.
char32_t pc_character_to_unicode(std::uint8_t character);

// The byte from 80h up that shows the character, if there is one.
std::optional<std::uint8_t> unicode_to_pc_character(char32_t code);

void append_utf8(std::string& text, char32_t code);

struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0; // in bytes
};

// The character beyond ASCII with which the text begins, if it does.
std::optional<Utf8Character> leading_utf8_character(std::string_view text);

// A file's name or text as screen cells. Every byte that is not the UTF-8 of a PC character stands for itself.
std::string utf8_to_pc_text(std::string_view text);

} // namespace kaldran
