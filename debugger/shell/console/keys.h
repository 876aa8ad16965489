// The console's keys: a character, or else the key's BIOS scan code times 256.
#pragma once

#include <cstdint>

namespace kaldran::debugger {

using Key = std::uint16_t;

constexpr Key kKeyBackspace = 8;
constexpr Key kKeyTab = 9;
constexpr Key kKeyEnter = 13;
constexpr Key kKeyEscape = 27;

constexpr Key kKeyShiftTab = 0x0F00;
constexpr Key kKeyHome = 0x4700;
constexpr Key kKeyUp = 0x4800;
constexpr Key kKeyPageUp = 0x4900;
constexpr Key kKeyLeft = 0x4B00;
constexpr Key kKeyRight = 0x4D00;
constexpr Key kKeyEnd = 0x4F00;
constexpr Key kKeyDown = 0x5000;
constexpr Key kKeyPageDown = 0x5100;
constexpr Key kKeyInsert = 0x5200;
constexpr Key kKeyDelete = 0x5300;
constexpr Key kKeyCtrlLeft = 0x7300;
constexpr Key kKeyCtrlRight = 0x7400;
constexpr Key kKeyCtrlEnd = 0x7500;
constexpr Key kKeyCtrlPageDown = 0x7600;
constexpr Key kKeyCtrlHome = 0x7700;
constexpr Key kKeyCtrlPageUp = 0x8400;

// The scan code of F1 with each modifier; F2 to F10 follow it.
enum class KeyModifier { None = 0x3B, Shift = 0x54, Ctrl = 0x5E, Alt = 0x68 };

constexpr Key function_key(int number, KeyModifier modifier = KeyModifier::None)
{
    return static_cast<Key>((static_cast<int>(modifier) + number - 1) << 8);
}

// Ctrl with an upper-case letter.
constexpr Key control_key(char letter)
{
    return static_cast<Key>(letter - '@');
}

constexpr bool is_character_key(Key key)
{
    return key <= 0xFF;
}

} // namespace kaldran::debugger
