// What the window shows: characters on the grid of one fixed-pitch font, and the caret. Drawing changes only this, so
// it costs next to nothing; a display turns the page into pixels or terminal cells when a frame is due.
#pragma once

#include "platform/window/bitmap_font.h"
#include "platform/window/host_window.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kaldran::desktop {

// In pixels. `right` and `bottom` lie just outside it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
};

struct Glyph {
    Rgb ink = 0;
    Rgb paper = 0;
    std::uint8_t character = ' ';

    bool operator==(const Glyph&) const = default;
};

struct TextPage {
    const BitmapFont* font = nullptr;
    int rows = 0;
    int columns = 0;
    std::vector<Glyph> glyphs; // row by row
    std::optional<Rect> caret;
    std::uint64_t revision = 0; // goes up with every change

    PixelSize size() const { return {columns * font->cell.width, rows * font->cell.height}; }

    // Makes it blank, with as many whole cells as fit.
    void resize(PixelSize size);

    // The glyphs from that cell to the end of its row; none when it lies outside.
    std::span<Glyph> rest_of_row(int row, int column);
};

} // namespace kaldran::desktop
