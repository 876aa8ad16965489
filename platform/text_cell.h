// A cell of a text screen, as the video adapter holds it.
#pragma once

#include <cstdint>

namespace kaldran {

// The foreground colour and its intensity in the low half, the background colour and blinking in the high half.
using Attribute = std::uint8_t;

constexpr Attribute kBlueBit = 0x01;
constexpr Attribute kGreenBit = 0x02;
constexpr Attribute kRedBit = 0x04;
constexpr Attribute kForegroundBits = kBlueBit | kGreenBit | kRedBit;
constexpr Attribute kBrightBit = 0x08;
constexpr int kBackgroundShift = 4;
constexpr Attribute kBackgroundBits = kForegroundBits << kBackgroundShift;
constexpr Attribute kBlinkBit = 0x80;

// Light grey on black, as DOS leaves the screen.
constexpr Attribute kPlainAttribute = kForegroundBits;

// The character in the low byte and the attribute in the high byte.
using Cell = std::uint16_t;

constexpr Cell make_cell(Attribute attribute, char character)
{
    return static_cast<Cell>(attribute << 8 | static_cast<std::uint8_t>(character));
}

constexpr char cell_character(Cell cell)
{
    return static_cast<char>(cell);
}

constexpr Attribute cell_attribute(Cell cell)
{
    return static_cast<Attribute>(cell >> 8);
}

} // namespace kaldran
