#include "platform/screen.h"

#include "platform/code_page.h"
#include "platform/full_screen.h"
#include "platform/terminal.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>

namespace kaldran {
namespace {

constexpr int kLastRow = 24;
constexpr CursorShape kUnderlineCursor = 0x0607;

struct Screen {
    CursorPosition cursor;
    CursorShape shape = kUnderlineCursor;
    bool output_lost = false;
} screen;

void advance(CursorPosition& cursor, char c)
{
    constexpr int kContinuationMask = 0xC0, kContinuation = 0x80;
    if (c == '\n')
        cursor = {0, std::min(cursor.row + 1, kLastRow)};
    else if (c == '\r')
        cursor.column = 0;
    else if (c == '\b')
        cursor.column = std::max(cursor.column - 1, 0);
    else if (c == '\t')
        cursor.column = next_tab_stop(cursor.column);
    else if (static_cast<std::uint8_t>(c) >= ' ' && (c & kContinuationMask) != kContinuation)
        ++cursor.column;
}

void send(std::string_view bytes)
{
    if (output_is_terminal())
        terminal_write(bytes);
    else if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        screen.output_lost = true;
}

} // namespace

void put_text(std::string_view text)
{
    full_screen_step_aside();
    for (const char c : text)
        advance(screen.cursor, c);
    send(text);
}

void put_error_text(std::string_view text)
{
    flush_output();
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stderr);
}

void flush_output()
{
    if (std::fflush(stdout) != 0)
        screen.output_lost = true;
}

bool output_was_lost()
{
    return screen.output_lost;
}

bool output_is_terminal()
{
    return terminal_streams().output;
}

std::string displayable(std::string_view pc_text)
{
    constexpr std::uint8_t kFirstPicture = 0x7F;
    if (!output_is_terminal())
        return std::string(pc_text);
    std::string text;
    for (const char c : pc_text) {
        const auto byte = static_cast<std::uint8_t>(c);
        append_utf8(text, byte < kFirstPicture ? byte : pc_character_to_unicode(byte));
    }
    return text;
}

CursorPosition bios_cursor_position()
{
    return screen.cursor;
}

void bios_set_cursor_position(CursorPosition position)
{
    position = {std::max(position.column, 0), std::clamp(position.row, 0, kLastRow)};
    while (screen.cursor.row < position.row)
        put_text("\n");

    if (output_is_terminal()) {
        if (position.row < screen.cursor.row)
            send(pc_format("\033[%dA", screen.cursor.row - position.row));
        send(pc_format("\033[%dG", position.column + 1));
        screen.cursor = position;
        return;
    }
    if (position.column < screen.cursor.column)
        put_text("\r");
    put_text(std::string(static_cast<std::size_t>(position.column - screen.cursor.column), ' '));
}

CursorShape bios_cursor_shape()
{
    return screen.shape;
}

void bios_set_cursor_shape(CursorShape shape)
{
    screen.shape = shape;
    if (output_is_terminal())
        terminal_hide_cursor((shape & kCursorOff) != 0);
}

void clear_screen()
{
    full_screen_step_aside();
    if (output_is_terminal())
        send("\033[0m\033[H\033[2J");
    screen.cursor = {};
}

void beep()
{
    if (output_is_terminal())
        send("\a");
}

} // namespace kaldran
