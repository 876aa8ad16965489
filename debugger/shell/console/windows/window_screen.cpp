#include "debugger/shell/console/windows/window_screen.h"

#include "platform/desktop/window.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace kaldran::debugger {
namespace {

using namespace desktop;

constexpr unsigned kDimLevel = 0x80, kBrightLevel = 0xFF;

Rgb mix(unsigned bits, unsigned level)
{
    return make_rgb(bits & kRedBit ? level : 0, bits & kGreenBit ? level : 0, bits & kBlueBit ? level : 0);
}

Rgb text_color(Attribute attribute)
{
    if ((attribute & kBrightBit) == 0)
        return mix(attribute, kDimLevel);
    return (attribute & kForegroundBits) == 0 ? mix(kForegroundBits, kDimLevel) : mix(attribute, kBrightLevel);
}

void use_colors(WindowScreen& screen, Attribute attribute)
{
    if (std::exchange(screen.context_attribute, attribute) == attribute)
        return;
    SetBkColor(screen.context, mix(attribute >> kBackgroundShift, kDimLevel));
    SetTextColor(screen.context, text_color(attribute));
}

void draw_cell(WindowScreen& screen, int row, int column)
{
    const Cell cell = screen.cells[row * screen.size.columns + column];
    const char character = cell_character(cell);
    use_colors(screen, cell_attribute(cell));
    ExtTextOut(screen.context, column * screen.cell.width, row * screen.cell.height, {&character, 1});
}

auto distance_of(PixelSize excess)
{
    return std::tuple(std::abs(excess.height), excess.height, std::abs(excess.width), excess.width);
}

} // namespace

void ENUMPROC(Font font, FontChoice& choice)
{
    const PixelSize excess{font->cell.width - choice.wanted.width, font->cell.height - choice.wanted.height};
    if (distance_of(excess) < distance_of(choice.excess))
        choice = {choice.wanted, font, excess};
}

void con_choose_font(WindowScreen& screen, int height)
{
    FontChoice choice{.wanted = {height * 2 / 3, height}, .best = GetStockObject(OEM_FIXED_FONT)};
    EnumFonts("Terminal", [&](Font font) { ENUMPROC(font, choice); });
    screen.context = GetDC();
    screen.context_attribute.reset();
    SelectObject(screen.context, choice.best);
    screen.cell = GetTextMetrics(screen.context);
}

void con_draw_cells(WindowScreen& screen, std::size_t first, std::size_t count)
{
    for (int index = static_cast<int>(first); count > 0; ++index, --count)
        draw_cell(screen, index / screen.size.columns, index % screen.size.columns);
}

void con_paint(WindowScreen& screen, Rect invalid)
{
    const int last_row = std::min(invalid.bottom / screen.cell.height, screen.size.rows - 1);
    const int last_column = std::min(invalid.right / screen.cell.width, screen.size.columns - 1);
    for (int row = invalid.top / screen.cell.height; row <= last_row; ++row) {
        for (int column = invalid.left / screen.cell.width; column <= last_column; ++column)
            draw_cell(screen, row, column);
    }
}

void con_scroll_pixels(WindowScreen& screen, CellBlock block, int up)
{
    const PixelSize start = screen.pixels_of({block.top, block.left});
    const PixelSize end = screen.pixels_of({block.top + block.rows, block.left + block.columns});
    ScrollDC(screen.context, -up * screen.cell.height, {start.width, start.height, end.width, end.height});
}

void con_create_caret(WindowScreen& screen)
{
    CreateCaret(screen.cell.width);
    con_move_caret(screen, screen.caret_row, screen.caret_column);
    ShowCaret();
}

void con_move_caret(WindowScreen& screen, int row, int column)
{
    screen.caret_row = row;
    screen.caret_column = column;
    SetCaretPos(column * screen.cell.width, (row + 1) * screen.cell.height - GetSystemMetrics(SM_CYBORDER));
}

} // namespace kaldran::debugger
