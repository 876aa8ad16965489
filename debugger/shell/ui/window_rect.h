// Rectangles of screen cells.
#pragma once

namespace kaldran::debugger {

// A window's rect includes its frame. All zero in a display mode means that the window is not shown in that mode.
struct WindowRect {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;

    // The first row and the first column beyond the rect.
    constexpr int bottom() const { return row + height; }
    constexpr int right() const { return column + width; }

    bool operator==(const WindowRect&) const = default;
};

constexpr bool same_size(const WindowRect& a, const WindowRect& b)
{
    return a.height == b.height && a.width == b.width;
}

constexpr bool scr_point_in_rect(int row, int column, const WindowRect& rect)
{
    return row >= rect.row && row < rect.bottom() && column >= rect.column && column < rect.right();
}

constexpr bool scr_rects_overlap(const WindowRect& a, const WindowRect& b)
{
    const bool empty = a.height <= 0 || a.width <= 0 || b.height <= 0 || b.width <= 0;
    return !empty && a.row < b.bottom() && b.row < a.bottom() && a.column < b.right() && b.column < a.right();
}

} // namespace kaldran::debugger
