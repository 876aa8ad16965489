// Rectangles of screen cells.
#pragma once

#include <algorithm>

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

// Has no height or no width when they share no cell.
constexpr WindowRect intersection(const WindowRect& a, const WindowRect& b)
{
    const int row = std::max(a.row, b.row);
    const int column = std::max(a.column, b.column);
    return {row, column, std::max(std::min(a.bottom(), b.bottom()) - row, 0),
            std::max(std::min(a.right(), b.right()) - column, 0)};
}

constexpr bool scr_rects_overlap(const WindowRect& a, const WindowRect& b)
{
    const WindowRect shared = intersection(a, b);
    return shared.height > 0 && shared.width > 0;
}

constexpr WindowRect inside_frame(const WindowRect& rect)
{
    return {rect.row + 1, rect.column + 1, std::max(rect.height - 2, 0), std::max(rect.width - 2, 0)};
}

} // namespace kaldran::debugger
