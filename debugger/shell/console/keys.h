// The console's keys: a character, or else the key's BIOS scan code times 256.
#pragma once

#include "platform/key_words.h"

#include <cstdint>

namespace kaldran::debugger {

using Key = std::uint16_t;

constexpr Key kKeyShiftTab = kShiftTabKeyWord;
constexpr Key kKeyHome = make_key_word(kScanHome);
constexpr Key kKeyUp = make_key_word(kScanUp);
constexpr Key kKeyPageUp = make_key_word(kScanPageUp);
constexpr Key kKeyLeft = make_key_word(kScanLeft);
constexpr Key kKeyRight = make_key_word(kScanRight);
constexpr Key kKeyEnd = make_key_word(kScanEnd);
constexpr Key kKeyDown = make_key_word(kScanDown);
constexpr Key kKeyPageDown = make_key_word(kScanPageDown);
constexpr Key kKeyInsert = make_key_word(kScanInsert);
constexpr Key kKeyDelete = make_key_word(kScanDelete);
constexpr Key kKeyCtrlLeft = 0x7300;
constexpr Key kKeyCtrlRight = 0x7400;
constexpr Key kKeyCtrlEnd = 0x7500;
constexpr Key kKeyCtrlPageDown = 0x7600;
constexpr Key kKeyCtrlHome = 0x7700;
constexpr Key kKeyCtrlPageUp = 0x8400;

// The scan code of F1 with each modifier; F2 to F10 follow it.
enum class FunctionKeyModifier { None = kScanF1, Shift = kScanShiftF1, Ctrl = kScanCtrlF1, Alt = kScanAltF1 };

constexpr Key function_key(int number, FunctionKeyModifier modifier = FunctionKeyModifier::None)
{
    return make_key_word(static_cast<unsigned>(static_cast<int>(modifier) + number - 1));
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
