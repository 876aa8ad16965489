// One page of pixels as a viewport shows it, and the few ways in which they are changed. Whatever the coordinates,
// the work is bounded by the size of the page.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kaldran::graphics {

// An entry of the palette.
using Pixel = std::uint8_t;

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
};

// The edges belong to it. The default is empty.
struct Rect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool operator==(const Rect&) const = default;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(Point point) const
    {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
};

// From any two opposite corners.
Rect rect_between(Point first, Point second);
Rect overlap(const Rect& first, const Rect& second);

constexpr std::uint16_t kSolidLine = 0xFFFF;

struct Pen {
    Pixel colour = 0;
    std::uint16_t pattern = kSolidLine; // the top bit first
    bool thick = false;                 // three pixels wide
    bool exclusive_or = false;
};

constexpr int kFillPatternSize = 8;

// Rows with the left pixel in the top bit. It is tied to the screen, so neighbouring fills join up.
using FillPattern = std::array<std::uint8_t, kFillPatternSize>;

constexpr FillPattern kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Where the pattern has no bit it paints the background.
struct Brush {
    Pixel colour = 0;
    FillPattern pattern = kSolidFill;
};

// Coordinates count from the viewport's corner. The default canvas shows nothing.
class Canvas {
public:
    Canvas() = default;

    // `clip` lies on the page, in the page's own coordinates.
    Canvas(std::span<Pixel> page, int width, Point origin, const Rect& clip);

    const Rect& visible() const { return visible_; }

    // For a visible point.
    Pixel& at(Point point) const
    {
        const int index = (point.y + origin_.y) * width_ + point.x + origin_.x;
        return page_[static_cast<std::size_t>(index)];
    }

    void plot(Point point, Pixel colour) const;
    void fill(const Rect& area, const Brush& brush) const;

    // Lines from each point to the next, both ends included. A corner is drawn once, which matters to exclusive-or.
    void stroke(std::span<const Point> points, const Pen& pen) const;
    void stroke(Point from, Point to, const Pen& pen) const { stroke(std::array{from, to}, pen); }

private:
    void stroke_segment(Point from, Point to, const Pen& pen, bool with_end) const;

    std::span<Pixel> page_;
    int width_ = 0;
    Point origin_;
    Rect visible_;
};

} // namespace kaldran::graphics
