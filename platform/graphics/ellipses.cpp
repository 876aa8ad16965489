// The curved shapes of shapes.h. They are worked out row by row, for the visible rows only.
#include "platform/graphics/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaldran::graphics {
namespace {

constexpr int kFullTurn = 360;
constexpr int kHalfTurn = 180;

// Absorbs the rounding of sines and cosines, so that the ends of an arc belong to it.
constexpr double kTolerance = 1e-9;

// On the unit circle, with y upwards.
struct Direction {
    double x;
    double y;
};

Direction direction_of(int degrees)
{
    const double radians = degrees * std::numbers::pi / kHalfTurn;
    return {std::cos(radians), std::sin(radians)};
}

bool turns_left(Direction from, Direction to)
{
    return from.x * to.y - from.y * to.x >= -kTolerance;
}

// The part of an ellipse between two angles.
class Slice {
public:
    Slice(Point centre, int start, int end, int x_radius, int y_radius)
        : centre_(centre), radius_{std::abs(x_radius), std::abs(y_radius)}, start_(direction_of(start)),
          end_(direction_of(end)), sweep_(((end - start) % kFullTurn + kFullTurn) % kFullTurn)
    {
        if (sweep_ == 0 && start != end)
            sweep_ = kFullTurn;
    }

    bool is_whole() const { return sweep_ == kFullTurn; }
    ArcCoordinates coordinates() const { return {centre_, rim_point(start_), rim_point(end_)}; }

    void fill(const Canvas& canvas, const Brush& brush) const
    {
        visit(
            canvas.visible(), [](int /*row*/) { return 0; },
            [&](Point point) { canvas.fill(rect_between(point, point), brush); });
    }

    void outline(const Canvas& canvas, const Pen& pen) const
    {
        const auto dab = [&](Point point) {
            const int spread = pen.thick ? 1 : 0;
            canvas.fill({point.x - spread, point.y, point.x + spread, point.y}, {pen.colour});
            canvas.fill({point.x, point.y - spread, point.x, point.y + spread}, {pen.colour});
        };
        // The rim is what the next row outwards does not cover, and at least one pixel.
        const auto rim_start = [&](int row) { return std::min(half_width(row + 1) + 1, half_width(row)); };
        const Rect& shown = canvas.visible();
        visit({shown.left - 1, shown.top - 1, shown.right + 1, shown.bottom + 1}, rim_start, dab);
        dab(rim_point(start_));
        dab(rim_point(end_));
    }

private:
    // A pixel belongs to the ellipse when its middle lies within half a pixel of it.
    static double reach(int radius) { return radius + 0.5; }

    // Of the row that far from the centre; -1 beyond the last.
    int half_width(int row) const
    {
        const double height = row / reach(radius_.y);
        return row > radius_.y ? -1 : static_cast<int>(reach(radius_.x) * std::sqrt(1 - height * height));
    }

    Point rim_point(Direction direction) const
    {
        return {centre_.x + static_cast<int>(std::lround(direction.x * radius_.x)),
                centre_.y - static_cast<int>(std::lround(direction.y * radius_.y))};
    }

    bool within_angles(Point point) const
    {
        const Direction own{(point.x - centre_.x) / reach(radius_.x), (centre_.y - point.y) / reach(radius_.y)};
        if (sweep_ > kHalfTurn)
            return is_whole() || turns_left(start_, own) || turns_left(own, end_);
        return sweep_ != 0 && turns_left(start_, own) && turns_left(own, end_);
    }

    // Calls `paint` for the slice's pixels in `area` that lie at least `inner(row)` to the side of the centre.
    template <typename Inner, typename Paint>
    void visit(const Rect& area, Inner inner, Paint paint) const
    {
        for (int y = std::max(centre_.y - radius_.y, area.top); y <= std::min(centre_.y + radius_.y, area.bottom);
             ++y) {
            const int row = std::abs(y - centre_.y);
            const auto run = [&](int from, int to) {
                for (int x = std::max(centre_.x + from, area.left); x <= std::min(centre_.x + to, area.right); ++x) {
                    if (within_angles({x, y}))
                        paint(Point{x, y});
                }
            };
            run(-half_width(row), -inner(row));
            run(inner(row), half_width(row));
        }
    }

    Point centre_;
    Point radius_;
    Direction start_;
    Direction end_;
    int sweep_;
};

int vertical_radius(const Graphics& state, int radius)
{
    const Point aspect = getaspectratio(state);
    return (std::abs(radius) * aspect.x + aspect.y / 2) / aspect.y;
}

} // namespace

void ellipse(Graphics& state, int x, int y, int start, int end, int x_radius, int y_radius)
{
    const Slice slice({x, y}, start, end, x_radius, y_radius);
    slice.outline(drawing_canvas(state), outline_pen(state));
    state.last_arc = slice.coordinates();
}

void arc(Graphics& state, int x, int y, int start, int end, int radius)
{
    ellipse(state, x, y, start, end, radius, vertical_radius(state, radius));
}

void circle(Graphics& state, int x, int y, int radius)
{
    arc(state, x, y, 0, kFullTurn, radius);
}

void sector(Graphics& state, int x, int y, int start, int end, int x_radius, int y_radius)
{
    const Canvas canvas = drawing_canvas(state);
    const Slice slice({x, y}, start, end, x_radius, y_radius);
    slice.fill(canvas, fill_brush(state));
    slice.outline(canvas, outline_pen(state));
    const ArcCoordinates corners = state.last_arc = slice.coordinates();
    if (!slice.is_whole())
        canvas.stroke(std::array{corners.start, corners.centre, corners.end}, outline_pen(state));
}

void pieslice(Graphics& state, int x, int y, int start, int end, int radius)
{
    sector(state, x, y, start, end, radius, vertical_radius(state, radius));
}

void fillellipse(Graphics& state, int x, int y, int x_radius, int y_radius)
{
    sector(state, x, y, 0, kFullTurn, x_radius, y_radius);
}

} // namespace kaldran::graphics
