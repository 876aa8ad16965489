#include "boards/console/keyboard_helpers.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/search.h"

namespace kaldran::boards {
namespace {

// Ctrl-Break puts a word of 0 into the buffer.
constexpr KeyWord kBreakKeyWord = 0;

constexpr CursorShape kHiddenCursor = 0x201F;

// Insert, Delete, Home, End, Up, Down, Left, Right, PgUp and PgDn; then the same with Ctrl.
constexpr KeyWord kGreyKeys[] = {0x52E0, 0x53E0, 0x47E0, 0x4FE0, 0x48E0, 0x50E0, 0x4BE0, 0x4DE0, 0x49E0, 0x51E0,
                                 0x92E0, 0x93E0, 0x77E0, 0x75E0, 0x8DE0, 0x91E0, 0x73E0, 0x74E0, 0x84E0, 0x76E0};

// 1 to 9, 0 and the point with NumLock; then Enter, slash, star, minus and plus.
constexpr KeyWord kKeypadKeys[] = {0x4F31, 0x5032, 0x5133, 0x4B34, 0x4C35, 0x4D36, 0x4737, 0x4838,
                                   0x4939, 0x5230, 0x532E, 0xE00D, 0xE02F, 0x372A, 0x4A2D, 0x4E2B};

std::optional<CursorShape> saved_cursor_shape;

std::uint16_t break_as_ctrl_c(KeyWord key)
{
    return key == kBreakKeyWord ? kKeyCtrlC : key;
}

std::uint16_t character_or_word(KeyWord key)
{
    return key_character(key) != 0 ? key_character(key) : key;
}

} // namespace

bool kbd_key_waiting()
{
    return bios_key_waiting();
}

std::uint16_t kbd_read_raw()
{
    return break_as_ctrl_c(bios_read_key());
}

std::uint16_t kbd_read_key()
{
    const KeyWord key = kbd_read_raw();
    return contains(kGreyKeys, key) ? make_key_word(key_scan_code(key)) : character_or_word(key);
}

bool kbd_escape_pressed()
{
    return kbd_key_waiting() && kbd_read_key() == kKeyEscape;
}

std::uint16_t kbd_read_keypad_key()
{
    const KeyWord key = kbd_read_raw();
    return contains(kKeypadKeys, key) || contains(kGreyKeys, key) ? key : character_or_word(key);
}

std::uint16_t kbd_peek_raw()
{
    const std::optional<KeyWord> key = bios_peek_key();
    return key ? break_as_ctrl_c(*key) : 0;
}

void kbd_clear_buffer()
{
    bios_clear_keys();
}

void kbd_set_cursor(int column, int row)
{
    bios_set_cursor_position({column, row});
}

int kbd_cursor_row()
{
    return bios_cursor_position().row;
}

int kbd_cursor_column()
{
    return bios_cursor_position().column;
}

void kbd_hide_cursor()
{
    if (bios_cursor_shape() != kHiddenCursor)
        saved_cursor_shape = bios_cursor_shape();
    bios_set_cursor_shape(kHiddenCursor);
}

void kbd_show_cursor()
{
    if (saved_cursor_shape)
        bios_set_cursor_shape(*saved_cursor_shape);
}

} // namespace kaldran::boards
