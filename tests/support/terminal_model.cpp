/*
 * Keeps the picture that a terminal would show for a program's output. feed() joins new output to
 * what was left unfinished, and consume() takes one glyph, control character or escape sequence at
 * a time from the front. These change the grid, the cursor, the current attribute and the modes,
 * which the queries then read. Rows and columns count from 0 here but from 1 in the escape
 * sequences.
 */
#include "tests/support/terminal_model.h"

#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace kaldran::test {
namespace {

constexpr int kTabWidth = 8;

std::vector<int> numbers_in(std::string_view parameters)
{
    std::vector<int> numbers;
    for (const std::string_view number : split(parameters, "?;"))
        numbers.push_back(std::atoi(std::string(number).c_str()));
    return numbers;
}

} // namespace

TerminalModel::TerminalModel(int rows, int columns) : rows_(rows), columns_(columns), grid_(blank_grid()) {}

void TerminalModel::feed(std::string_view output)
{
    unfinished_ += output;
    std::string_view rest = unfinished_;
    // consume() returns 0 for a sequence or glyph that is cut off, and its bytes wait for the next
    // feed().
    while (const std::size_t used = rest.empty() ? 0 : consume(rest))
        rest.remove_prefix(used);
    unfinished_ = std::string(rest);
}

void TerminalModel::resize(int rows, int columns)
{
    rows_ = rows;
    columns_ = columns;
    // Without a saved main screen the list names grid_ twice, and the second resize changes
    // nothing.
    for (Grid* grid : {&grid_, main_screen_ ? &*main_screen_ : &grid_}) {
        grid->resize(rows);
        for (std::vector<Glyph>& glyphs : *grid)
            glyphs.resize(columns);
    }
    for (CellPosition* cursor : {&cursor_, &main_cursor_})
        *cursor = {std::min(cursor->row, rows - 1), std::min(cursor->column, columns - 1)};
}

std::string TerminalModel::row(int number) const
{
    std::string line;
    for (const Glyph& glyph : grid_.at(number))
        line += glyph.utf8;
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string TerminalModel::text() const
{
    std::string all;
    for (int number = 0; number < rows_; ++number)
        all += row(number) + '\n';
    return all;
}

std::optional<CellPosition> TerminalModel::find(std::string_view text) const
{
    for (int number = 0; number < rows_; ++number) {
        // row() drops the spaces at the end, so some are put back for a text that itself ends in
        // spaces.
        const std::string line = row(number) + std::string(text.size(), ' ');
        const std::size_t place = line.find(text);
        if (place == std::string::npos)
            continue;
        // Columns count glyphs, not bytes. A UTF-8 continuation byte has exactly one leading 1
        // bit: in "é", C3 A9, only C3 is counted, so a text behind it is at column 1.
        const auto starts_glyph = [](char c) { return std::countl_one(static_cast<std::uint8_t>(c)) != 1; };
        return CellPosition{number, static_cast<int>(std::ranges::count_if(line.substr(0, place), starts_glyph))};
    }
    return std::nullopt;
}

std::uint8_t TerminalModel::attribute(CellPosition cell) const
{
    return grid_.at(cell.row).at(cell.column).attribute;
}

// Acts on the first character or sequence and returns its length; 0 when it is not complete yet.
std::size_t TerminalModel::consume(std::string_view output)
{
    const auto first = static_cast<std::uint8_t>(output.front());
    if (first == '\033') {
        // Other escapes are taken as two bytes and have no effect. A lone escape character waits
        // for its second byte.
        if (!output.starts_with("\033["))
            return output.size() < 2 ? 0 : 2;
        const auto* last = std::find_if(output.begin() + 2, output.end(), [](char c) { return c >= '@'; });
        if (last == output.end())
            return 0;
        sequence({output.begin() + 2, last}, *last);
        return static_cast<std::size_t>(last - output.begin()) + 1;
    }
    if (first < ' ') {
        control(output.front());
        return 1;
    }
    // The leading 1 bits of the first byte give the length: E2 has three, so three bytes. ASCII
    // has none and counts as one.
    const auto length = static_cast<std::size_t>(std::max(std::countl_one(first), 1));
    if (output.size() < length)
        return 0;
    put(output.substr(0, length));
    return length;
}

void TerminalModel::put(std::string_view utf8)
{
    // After the last column the cursor rests at columns_, and the line wraps only when another
    // glyph comes. A full line followed by "\r\n" thus leaves no empty row.
    if (cursor_.column == columns_) {
        cursor_.column = 0;
        line_feed();
    }
    grid_[cursor_.row][cursor_.column] = {std::string(utf8), attribute_};
    cursor_.column = std::min(cursor_.column + 1, wraps_lines_ ? columns_ : columns_ - 1);
}

// A tab goes to the next multiple of 8, from column 3 to 8 and from 8 to 16, but not beyond the
// last column.
void TerminalModel::control(char code)
{
    if (code == '\n')
        line_feed();
    else if (code == '\r')
        cursor_.column = 0;
    else if (code == '\b')
        cursor_.column = std::max(cursor_.column - 1, 0);
    else if (code == '\t')
        cursor_.column = std::min((cursor_.column / kTabWidth + 1) * kTabWidth, columns_ - 1);
}

void TerminalModel::line_feed()
{
    if (cursor_.row + 1 < rows_) {
        ++cursor_.row;
        return;
    }
    // On the bottom row the picture scrolls instead: the top row is lost and the cursor keeps its
    // row.
    grid_.erase(grid_.begin());
    grid_.emplace_back(columns_);
}

void TerminalModel::sequence(std::string_view parameters, char final)
{
    const std::vector<int> numbers = numbers_in(parameters);
    // A missing or zero parameter counts as 1, so "\033[H" goes to the top left corner and
    // "\033[5;10H" to row 4, column 9.
    const auto count = [&](std::size_t index) { return index < numbers.size() ? std::max(numbers[index], 1) : 1; };
    if (final == 'H')
        cursor_ = {std::min(count(0), rows_) - 1, std::min(count(1), columns_) - 1};
    else if (final == 'G')
        cursor_.column = std::min(count(0), columns_) - 1;
    else if (final == 'A')
        cursor_.row = std::max(cursor_.row - count(0), 0);
    else if (final == 'J' && count(0) == 2)
        grid_ = blank_grid();

    for (const int number : numbers) {
        if (final == 'm')
            set_colour(number);
        else if (final == 'h' || final == 'l')
            set_mode(number, final == 'h');
    }
}

void TerminalModel::set_mode(int mode, bool on)
{
    constexpr int kLineWrap = 7, kCursor = 25, kMouseDrags = 1002, kAlternateScreen = 1049;
    if (mode == kLineWrap) {
        wraps_lines_ = on;
    } else if (mode == kCursor) {
        cursor_visible_ = on;
    } else if (mode == kMouseDrags) {
        // With the saved screen as the guard, switching on twice does not overwrite the main
        // screen with the alternate one.
        reports_mouse_ = on;
    } else if (mode == kAlternateScreen && on && !main_screen_) {
        main_screen_ = grid_;
        main_cursor_ = cursor_;
        grid_ = blank_grid();
    } else if (mode == kAlternateScreen && !on && main_screen_) {
        grid_ = *main_screen_;
        cursor_ = main_cursor_;
        main_screen_.reset();
    }
}

void TerminalModel::set_colour(int code)
{
    const int number = code % 10;
    // Swaps bits 0 and 2, as ANSI has red in bit 0 and the attribute has it in bit 2. Code 31
    // gives 4, 34 gives 1, and 91 gives 12 with the bright bit.
    const int colour = (number & 1) << 2 | (number & 2) | (number & 4) >> 2;
    if (code == 0)
        attribute_ = Glyph().attribute;
    else if (code / 10 == 3 || code / 10 == 9)
        attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | colour | (code / 10 == 9 ? 8 : 0));
    else if (code / 10 == 4)
        attribute_ = static_cast<std::uint8_t>((attribute_ & 0x0F) | colour << 4);
}

TerminalModel::Grid TerminalModel::blank_grid() const
{
    return Grid(rows_, std::vector<Glyph>(columns_));
}

} // namespace kaldran::test
