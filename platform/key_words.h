// Keys as the BIOS reports them: the character in the low byte and the key's scan code in the high byte.
#pragma once

#include <cstdint>
#include <optional>

namespace kaldran {

using KeyWord = std::uint16_t;

// The characters of the keys that print nothing.
constexpr std::uint16_t kKeyCtrlC = 3;
constexpr std::uint16_t kKeyBackspace = 8;
constexpr std::uint16_t kKeyTab = 9;
constexpr std::uint16_t kKeyEnter = 13;
constexpr std::uint16_t kKeyEscape = 27;

constexpr KeyWord kEnterKeyWord = 0x1C0D;
constexpr KeyWord kEscapeKeyWord = 0x011B;
constexpr KeyWord kBackspaceKeyWord = 0x0E08;
constexpr KeyWord kShiftTabKeyWord = 0x0F00;

// The keys that type no character. F2 to F10 follow F1, with each modifier.
enum ScanCode : std::uint8_t {
    kScanF1 = 0x3B,
    kScanF10 = 0x44,
    kScanHome = 0x47,
    kScanUp = 0x48,
    kScanPageUp = 0x49,
    kScanLeft = 0x4B,
    kScanRight = 0x4D,
    kScanEnd = 0x4F,
    kScanDown = 0x50,
    kScanPageDown = 0x51,
    kScanInsert = 0x52,
    kScanDelete = 0x53,
    kScanShiftF1 = 0x54,
    kScanCtrlF1 = 0x5E,
    kScanAltF1 = 0x68,
};

// Bits for the keys that are held while another is pressed.
enum KeyModifier : unsigned { kShiftHeld = 1, kAltHeld = 2, kCtrlHeld = 4 };

// The separate cursor block has this in place of a character.
constexpr std::uint8_t kGreyKeyMark = 0xE0;

constexpr std::uint8_t key_character(KeyWord key)
{
    return static_cast<std::uint8_t>(key);
}

constexpr std::uint8_t key_scan_code(KeyWord key)
{
    return static_cast<std::uint8_t>(key >> 8);
}

constexpr KeyWord make_key_word(unsigned scan_code, unsigned character = 0)
{
    return static_cast<KeyWord>(scan_code << 8 | character);
}

// The word that the standard keyboard service (function 00h) gives: a grey key reads like its twin on the keypad.
constexpr KeyWord standard_key_word(KeyWord key)
{
    const bool grey = key_character(key) == kGreyKeyMark && key_scan_code(key) != 0;
    return grey ? make_key_word(key_scan_code(key)) : key;
}

// The key that types `character` on a US keyboard, with Shift or Ctrl where it takes one.
KeyWord key_word_of(std::uint8_t character);

// The word of a function key, a key of the cursor block, or a printing key with Alt; nothing for any other.
std::optional<KeyWord> extended_key_word(unsigned scan_code, unsigned modifiers);

} // namespace kaldran
