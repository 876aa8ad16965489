// The text screen in the window: its cells, the font that they are drawn in, and the caret. The cells hold all that
// the window shows, so repainting never asks the debugger.
#pragma once

#include "debugger/shell/console/back_end.h"
#include "platform/desktop/drawing.h"

#include <array>

namespace kaldran::debugger {

struct WindowScreen {
    ScreenSize size;
    std::array<Cell, kMaxScreenRows * kMaxScreenColumns> cells{}; // row by row, at the present width
    desktop::DeviceContext context;                               // kept for the whole run
    std::optional<Attribute> context_attribute;                   // whose colours it has
    PixelSize cell;
    int caret_row = 0;
    int caret_column = 0;

    PixelSize pixels_of(ScreenSize cells_size) const
    {
        return {cells_size.columns * cell.width, cells_size.rows * cell.height};
    }
};

// The best of the fonts seen so far, and by how much its cell is larger than the one wanted.
struct FontChoice {
    static constexpr int kFarOff = 100;

    PixelSize wanted;
    desktop::Font best = nullptr;
    PixelSize excess{kFarOff, kFarOff};
};

// The nearest height wins, then the nearest width; of two that are equally near, the smaller.
void ENUMPROC(desktop::Font font, FontChoice& choice);

// Takes the window's device context and selects the "Terminal" font nearest to that height.
void con_choose_font(WindowScreen& screen, int height);

// Draws `count` cells from the one with that index on.
void con_draw_cells(WindowScreen& screen, std::size_t first, std::size_t count);

void con_paint(WindowScreen& screen, desktop::Rect invalid);
void con_scroll_pixels(WindowScreen& screen, CellBlock block, int up);

// Makes the caret anew, at its cell.
void con_create_caret(WindowScreen& screen);
void con_move_caret(WindowScreen& screen, int row, int column);

} // namespace kaldran::debugger
