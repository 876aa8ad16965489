// Line-by-line output. No escape sequence is written unless standard output is a terminal.
#pragma once

#include "platform/format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kaldran {

// Writes the bytes as they are. A terminal shows them at once; a pipe gets them before the program next looks for a
// key, runs a command or ends.
void put_text(std::string_view text);
void put_error_text(std::string_view text);
void flush_output();

// Whether a file or pipe has refused some of the output, as a full disk does.
bool output_was_lost();

template <typename... Args>
void print(std::string_view format, const Args&... args)
{
    put_text(pc_format(format, args...));
}

template <typename... Args>
void print_error(std::string_view format, const Args&... args)
{
    put_error_text(pc_format(format, args...));
}

bool output_is_terminal();

// Text in the PC's character set, ready for put_text: on a terminal each byte from 7Fh up becomes the UTF-8 of its
// picture; elsewhere it stays as it is.
std::string displayable(std::string_view pc_text);

// Rows count from the one on which the program started, and stop at the last of a 25-row screen.
struct CursorPosition {
    int column = 0;
    int row = 0;

    bool operator==(const CursorPosition&) const = default;
};

CursorPosition bios_cursor_position();

// Into a pipe this pads with blanks and line ends, and cannot move up.
void bios_set_cursor_position(CursorPosition position);

// The first scan line in the high byte and the last in the low one.
using CursorShape = std::uint16_t;

// A shape with this bit shows no cursor.
constexpr CursorShape kCursorOff = 0x2000;

CursorShape bios_cursor_shape();
void bios_set_cursor_shape(CursorShape shape);

// Blanks the terminal's main screen and puts the cursor at its top-left. A pipe gets nothing.
void clear_screen();

// Rings the terminal's bell.
void beep();

} // namespace kaldran
