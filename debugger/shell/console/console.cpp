#include "debugger/shell/console/console.h"

#include "debugger/shell/console/back_end.h"
#include "platform/keyboard.h"
#include "platform/program.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr Attribute kFirstAttribute = 0x0F;

struct Console {
    const ConsoleBackEnd* back_end = nullptr;
    ConsoleClient client{};
    ScreenSize size;
    ScreenSize requested_size;
    int row = 0;
    int column = 0;
    Attribute attribute = kFirstAttribute;
    bool has_mouse = false;
    bool quitting = false;
} console;

const ConsoleBackEnd& back_end()
{
    return *console.back_end;
}

Cell cell_of(char character)
{
    return make_cell(console.attribute, character);
}

// The cells from a position to the end of the screen; none when it lies outside.
std::span<Cell> cells_from(int row, int column)
{
    const std::span<Cell> cells = back_end().cells();
    const std::int64_t index = std::int64_t{row} * console.size.columns + column;
    return index < 0 || index > std::ssize(cells) ? std::span<Cell>() : cells.subspan(static_cast<std::size_t>(index));
}

void report_written(std::span<const Cell> cells)
{
    if (back_end().cells_written && !cells.empty())
        back_end().cells_written(static_cast<std::size_t>(cells.data() - back_end().cells().data()), cells.size());
}

// Takes the next `count` cells at the output position, or as many of them as the screen has.
std::span<Cell> take_cells(std::size_t count)
{
    const std::span<Cell> cells = cells_from(console.row, console.column);
    console.column += static_cast<int>(count);
    return cells.first(std::min(count, cells.size()));
}

CellBlock clipped_to_screen(int top, int left, int rows, int columns)
{
    const int first_row = std::clamp(top, 0, console.size.rows);
    const int first_column = std::clamp(left, 0, console.size.columns);
    return {first_row, first_column, std::clamp(top + rows, first_row, console.size.rows) - first_row,
            std::clamp(left + columns, first_column, console.size.columns) - first_column};
}

void set_mouse_visible(bool visible)
{
    if (console.has_mouse && back_end().mouse_set_visible)
        back_end().mouse_set_visible(visible);
}

} // namespace

void con_attach(const ConsoleBackEnd& back_end, const ConsoleClient& client)
{
    console = {&back_end, client, back_end.get_size()};
}

const ConsoleClient& con_client()
{
    return console.client;
}

void con_quit()
{
    if (!std::exchange(console.quitting, true))
        console.client.quit();
}

void con_open()
{
    back_end().open();
    con_goto(0, 0);
}

void con_exit()
{
    // Neither back end has anything to do here: the platform gives the screen back when the program ends.
}

ScreenSize con_get_size()
{
    return back_end().get_size();
}

ScreenSize con_set_size(ScreenSize size)
{
    console.size = back_end().set_size(size);
    return console.size;
}

int con_rows()
{
    return console.size.rows;
}

int con_cols()
{
    return console.size.columns;
}

ScreenSize con_requested_size()
{
    return console.requested_size;
}

void con_request_size(ScreenSize size)
{
    console.requested_size = size;
}

void con_screen_init()
{
    console.requested_size = back_end().sets_own_size ? con_set_size(console.requested_size) : console.size;
    con_mouse_init();
    con_mouse_show();
    console.client.relayout();
}

void con_goto(int row, int column)
{
    console.row = row;
    console.column = column;
}

int con_get_row()
{
    return console.row;
}

int con_get_col()
{
    return console.column;
}

void con_cursor_right()
{
    ++console.column;
}

void con_set_attr(Attribute attribute)
{
    console.attribute = attribute;
}

void con_put_char(char character)
{
    con_put_char_n(character, 1);
}

void con_put_char_n(char character, int count)
{
    const std::span<Cell> cells = take_cells(static_cast<std::size_t>(std::clamp(count, 0, kMaxScreenColumns)));
    std::ranges::fill(cells, cell_of(character));
    report_written(cells);
}

void con_put_string(std::string_view text)
{
    const std::span<Cell> cells = take_cells(text.size());
    std::ranges::transform(text.substr(0, cells.size()), cells.begin(), cell_of);
    report_written(cells);
}

Cell con_read_cell()
{
    const std::span<Cell> cells = take_cells(1);
    return cells.empty() ? cell_of(' ') : cells.front();
}

void con_clear(Attribute attribute, char character)
{
    con_set_attr(attribute);
    std::ranges::fill(back_end().cells(), cell_of(character));
    report_written(back_end().cells());
    con_goto(0, 0);
}

void con_clear_eol()
{
    con_put_char_n(' ', console.size.columns - console.column);
    con_goto(console.row + 1, 0);
}

void con_scroll_block(int top, int left, int rows, int width, int up)
{
    const CellBlock block = clipped_to_screen(top, left, rows, width);
    const int moved_rows = block.rows - std::abs(up);
    if (up == 0 || moved_rows <= 0 || block.columns == 0)
        return;
    for (int step = 0; step < moved_rows; ++step) {
        const int row = up > 0 ? block.top + step : block.top + block.rows - 1 - step;
        std::copy_n(cells_from(row + up, block.left).begin(), block.columns, cells_from(row, block.left).begin());
    }
    if (back_end().block_scrolled)
        back_end().block_scrolled(block, up);
}

SavedScreen con_save_screen()
{
    const std::span<const Cell> cells = back_end().cells();
    return {cells.begin(), cells.end()};
}

void con_restore_screen(const SavedScreen& screen)
{
    const std::span<Cell> cells = back_end().cells();
    std::copy_n(screen.begin(), std::min(screen.size(), cells.size()), cells.begin());
    report_written(cells);
    con_goto(0, 0);
}

void con_set_caret(int row, int column)
{
    con_goto(row, column);
    back_end().set_caret(row, column);
}

Key con_read_key()
{
    for (;;) {
        if (const std::optional<Key> key = con_peek_key()) {
            back_end().drop_key();
            return *key;
        }
        // A question asked on the way out gets no answer.
        if (console.quitting)
            return kKeyEscape;
        con_idle();
    }
}

std::optional<Key> con_peek_key()
{
    if (termination_requested())
        con_quit();
    return back_end().peek_key();
}

bool con_keys_are_piped()
{
    return back_end().keys_are_piped && back_end().keys_are_piped();
}

bool con_shows_nothing()
{
    return back_end().shows_nothing && back_end().shows_nothing();
}

bool con_escape_on_terminal()
{
    return escape_typed_on_terminal();
}

void con_idle()
{
    if (termination_requested() || back_end().input_ended())
        con_quit();
    back_end().idle();
}

void con_beep()
{
    back_end().beep();
}

bool con_mouse_init()
{
    console.has_mouse = back_end().mouse_init();
    con_mouse_set_range(0, 0, console.size.rows - 1, console.size.columns - 1);
    return !console.has_mouse;
}

void con_mouse_set_range(int top, int left, int bottom, int right)
{
    const CellBlock range = clipped_to_screen(top, left, bottom - top + 1, right - left + 1);
    if (console.has_mouse && range.rows > 0 && range.columns > 0)
        back_end().mouse_set_range(range);
}

MouseState con_mouse_read()
{
    return console.has_mouse ? back_end().mouse_read() : MouseState{};
}

bool con_mouse_precedes_key()
{
    return console.has_mouse && back_end().mouse_precedes_key != nullptr && back_end().mouse_precedes_key();
}

void con_mouse_show()
{
    set_mouse_visible(true);
}

void con_mouse_hide()
{
    set_mouse_visible(false);
}

void con_mouse_set_pos(int row, int column)
{
    if (console.has_mouse && back_end().mouse_set_pos)
        back_end().mouse_set_pos(row, column);
}

} // namespace kaldran::debugger
