// The board tools' keyboard and text cursor.
#pragma once

#include "platform/key_words.h"

#include <cstdint>

namespace kaldran::boards {

// Removes nothing.
bool kbd_key_waiting();

// Waits for a key and gives its character, or else its scan code shifted left by 8; the grey cursor keys read like
// their twins on the keypad. At the end of a piped input it gives Enter.
std::uint16_t kbd_read_key();

// Takes a key if one is waiting, and tells whether it was ESC.
bool kbd_escape_pressed();

// Waits for a key and gives its whole BIOS key word; Ctrl-Break reads as Ctrl-C.
std::uint16_t kbd_read_raw();

// Like kbd_read_key, but the keys of the keypad and the grey block keep their whole key words.
std::uint16_t kbd_read_keypad_key();

// Like kbd_read_raw, but the key stays in the buffer; 0 when none is waiting.
std::uint16_t kbd_peek_raw();

void kbd_clear_buffer();

void kbd_set_cursor(int column, int row);
int kbd_cursor_row();
int kbd_cursor_column();

void kbd_hide_cursor();

// Brings back the shape that kbd_hide_cursor saved, if it saved one.
void kbd_show_cursor();

} // namespace kaldran::boards
