#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace kaldran::graphics {
namespace {

constexpr int kLinePatternBits = 16;

// How far a line of `length` steps has come across, of `whole` in all, after `step` of them.
int progress(int step, int length, int whole)
{
    if (length == 0)
        return 0;
    const auto distance = static_cast<int>((2LL * step * std::abs(whole) + length) / (2LL * length));
    return whole < 0 ? -distance : distance;
}

Point transposed(Point point)
{
    return {point.y, point.x};
}

} // namespace

Rect rect_between(Point first, Point second)
{
    return {std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
            std::max(first.y, second.y)};
}

Rect overlap(const Rect& first, const Rect& second)
{
    return {std::max(first.left, second.left), std::max(first.top, second.top), std::min(first.right, second.right),
            std::min(first.bottom, second.bottom)};
}

Canvas::Canvas(std::span<Pixel> page, int width, Point origin, const Rect& clip)
    : page_(page), width_(width), origin_(origin), visible_{clip.left - origin.x, clip.top - origin.y,
                                                            clip.right - origin.x, clip.bottom - origin.y}
{
}

void Canvas::plot(Point point, Pixel colour) const
{
    if (visible_.contains(point))
        at(point) = colour;
}

void Canvas::fill(const Rect& area, const Brush& brush) const
{
    const Rect shown = overlap(area, visible_);
    for (int y = shown.top; y <= shown.bottom; ++y) {
        const unsigned row = brush.pattern[static_cast<std::size_t>((y + origin_.y) % kFillPatternSize)];
        for (int x = shown.left; x <= shown.right; ++x) {
            const bool inked = row >> (kFillPatternSize - 1 - (x + origin_.x) % kFillPatternSize) & 1;
            at({x, y}) = inked ? brush.colour : Pixel{0};
        }
    }
}

void Canvas::stroke(std::span<const Point> points, const Pen& pen) const
{
    const bool closed = points.size() > 2 && points.front() == points.back();
    for (std::size_t end = 1; end < points.size(); ++end)
        stroke_segment(points[end - 1], points[end], pen, !pen.exclusive_or || (end + 1 == points.size() && !closed));
}

// A steep line is worked out with x and y exchanged. It is always walked towards the higher x, so that the line back
// covers the same pixels.
void Canvas::stroke_segment(Point from, Point to, const Pen& pen, bool with_end) const
{
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    const Point end = steep ? transposed(to) : to;
    Point low = steep ? transposed(from) : from;
    Point high = end;
    if (low.x > high.x)
        std::swap(low, high);

    const int spread = pen.thick ? 1 : 0;
    const int last = std::min(high.x, steep ? visible_.bottom : visible_.right);
    for (int x = std::max(low.x, steep ? visible_.top : visible_.left); x <= last; ++x) {
        const int step = x - low.x;
        const bool inked = pen.pattern >> (kLinePatternBits - 1 - step % kLinePatternBits) & 1;
        if (!inked || (x == end.x && !with_end))
            continue;
        const int middle = low.y + progress(step, high.x - low.x, high.y - low.y);
        for (int y = middle - spread; y <= middle + spread; ++y) {
            const Point point = steep ? Point{y, x} : Point{x, y};
            if (visible_.contains(point))
                at(point) = pen.exclusive_or ? at(point) ^ pen.colour : pen.colour;
        }
    }
}

} // namespace kaldran::graphics
