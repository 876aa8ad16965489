// The PC's character set, code page 437.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kaldran {

// What a screen cell with that byte shows. The codes below 20h and 7Fh are pictures too, so none is a control code.
char32_t pc_character_to_unicode(std::uint8_t character);

// The byte from 80h up that shows the character, if there is one.
std::optional<std::uint8_t> unicode_to_pc_character(char32_t code);

void append_utf8(std::string& text, char32_t code);

} // namespace kaldran
