/*
 * Draws pixels, lines, polygons, bars and flood fills on the canvas that drawing_canvas gives.
 * Apart from putpixel, the drawing functions turn the current settings into a Pen, a Brush or
 * both, and the canvas does the plotting. Plain lines and open figures use line_pen, which follows
 * the write mode; fillpoly and bar3d use outline_pen, which does not. These two lay down the fill
 * before the outline, so that the outline stays on top.
 */
#include "platform/graphics/shapes.h"

#include <algorithm>
#include <cmath>

namespace kaldran::graphics {
namespace {

// Indexed by line style. kUserLine is the size of the table and so has no entry; outline_pen takes
// that pattern from the settings.
constexpr std::uint16_t kLinePatterns[kUserLine] = {
    kSolidLine,
    0b1000'1000'1000'1000, // dots
    0b1111'1111'0001'1000, // a dash and a dot
    0b1111'1100'1111'1100, // dashes
};

// The pattern that has ink wherever `inked` says so.
constexpr FillPattern pattern_where(bool (*inked)(int x, int y))
{
    // Bits are shifted in from the right, so x = 0 ends up as the leftmost bit. Row 0 of the
    // sparse dots, with ink at x = 0 and 4, becomes 0b10001000.
    FillPattern pattern{};
    for (int y = 0; y < kFillPatternSize; ++y) {
        std::uint8_t& row = pattern[static_cast<std::size_t>(y)];
        for (int x = 0; x < kFillPatternSize; ++x)
            row = static_cast<std::uint8_t>(row << 1 | (inked(x, y) ? 1 : 0));
    }
    return pattern;
}

// Indexed by fill style, so the order must match the style numbers. In the thick falling lines,
// the added 8 keeps the remainder from going negative: x = 0, y = 1 gives 7 and no ink, where -1
// would pass as less than 4.
constexpr FillPattern kFillPatterns[kUserFillStyle] = {
    {},
    kSolidFill,
    pattern_where([](int, int y) { return y % 4 == 0; }),                 // horizontal lines
    pattern_where([](int x, int y) { return (x + y) % 8 == 0; }),         // thin rising lines
    pattern_where([](int x, int y) { return (x + y) % 8 < 4; }),          // thick rising lines
    pattern_where([](int x, int y) { return (x + 8 - y) % 8 < 4; }),      // thick falling lines
    pattern_where([](int x, int y) { return x == y; }),                   // thin falling lines
    pattern_where([](int x, int y) { return x == 0 || y == 0; }),         // an upright grid
    pattern_where([](int x, int y) { return x == y || x + y == 8; }),     // a diagonal grid
    pattern_where([](int x, int y) { return (x + y) % 2 == 0; }),         // every other pixel
    pattern_where([](int x, int y) { return x % 4 == 0 && y % 4 == 0; }), // sparse dots
    pattern_where([](int x, int y) { return x % 2 == 0 && y % 2 == 0; }), // dense dots
};

Pen line_pen(const Graphics& state)
{
    Pen pen = outline_pen(state);
    pen.exclusive_or = state.settings.exclusive_or;
    return pen;
}

// The first corner comes again at the end, because stroking a list of points does not close the
// figure.
std::array<Point, 5> way_round(const Rect& area)
{
    const auto [left, top, right, bottom] = area;
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}};
}

// An edge counts for its top row but not for its bottom one, so a row meets an even number of them.
std::vector<int> crossings_of(std::span<const Point> closed, int y)
{
    // `closed` must end with its first point, or the last edge is missed. A level edge never
    // passes the test below, which also keeps the division from having a zero divisor. The edge
    // from (0, 0) to (10, 4) meets row 1 at 2.5, which rounds to 3.
    std::vector<int> crossings;
    for (std::size_t end = 1; end < closed.size(); ++end) {
        const Point from = closed[end - 1];
        const Point to = closed[end];
        if ((from.y <= y) != (to.y <= y)) {
            const double part = static_cast<double>(y - from.y) / (to.y - from.y);
            crossings.push_back(static_cast<int>(std::lround(from.x + part * (to.x - from.x))));
        }
    }
    std::ranges::sort(crossings);
    return crossings;
}

// A pattern leaves gaps and may hold the border colour, so the pixels cannot tell what has been filled.
class Flood {
public:
    Flood(const Canvas& canvas, Pixel border)
        : canvas_(canvas), area_(canvas.visible()), border_(border),
          filled_(static_cast<std::size_t>(area_.width() * area_.height()))
    {
    }

    void spread(Point start, const Brush& brush)
    {
        // Each seed stands for a whole run of open pixels in a row. The same run can be seeded
        // from above and from below, so a seed is tested again when its turn comes. Claimed pixels
        // are no longer open, which is what brings the loop to an end.
        for (std::vector<Point> seeds{start}; !seeds.empty();) {
            const Point seed = seeds.back();
            seeds.pop_back();
            if (!is_open(seed))
                continue;
            const Rect run = claim_run(seed);
            canvas_.fill(run, brush);
            for (const int y : {seed.y - 1, seed.y + 1}) {
                for (int x = run.left; x <= run.right; ++x) {
                    // Seeds only the first open pixel of each stretch beside the run. If the run
                    // covers x = 2 to 6 and the next row has a border at 4, the seeds are 2 and 5.
                    // A stretch that begins further left is seeded at run.left, and claim_run
                    // finds the rest.
                    if (is_open({x, y}) && (x == run.left || !is_open({x - 1, y})))
                        seeds.push_back({x, y});
                }
            }
        }
    }

private:
    std::size_t index_of(Point point) const
    {
        return static_cast<std::size_t>((point.y - area_.top) * area_.width() + point.x - area_.left);
    }

    bool is_open(Point point) const
    {
        // The bounds test must come first, since the two others look the point up. A start outside
        // the visible area is not open, so nothing is filled.
        return area_.contains(point) && !filled_[index_of(point)] && canvas_.at(point) != border_;
    }

    Rect claim_run(Point seed)
    {
        Rect run = rect_between(seed, seed);
        while (is_open({run.left - 1, seed.y}))
            --run.left;
        while (is_open({run.right + 1, seed.y}))
            ++run.right;
        for (int x = run.left; x <= run.right; ++x)
            filled_[index_of({x, seed.y})] = true;
        return run;
    }

    Canvas canvas_;
    // Must stay declared before filled_, whose size is worked out from it during construction.
    Rect area_;
    Pixel border_;
    std::vector<bool> filled_;
};

} // namespace

Pen outline_pen(const Graphics& state)
{
    const LineSettings& line = state.settings.line;
    return {.colour = state.settings.colour,
            .pattern = line.style == kUserLine ? line.pattern : kLinePatterns[line.style],
            .thick = line.thickness == kThick};
}

Brush fill_brush(const Graphics& state)
{
    const FillSettings& fill = state.settings.fill;
    return {fill.colour, fill.style == kUserFillStyle ? state.settings.user_fill : kFillPatterns[fill.style]};
}

void putpixel(Graphics& state, int x, int y, int colour)
{
    drawing_canvas(state).plot({x, y}, pixel_of(state, colour));
}

void line(Graphics& state, int x1, int y1, int x2, int y2)
{
    drawing_canvas(state).stroke({x1, y1}, {x2, y2}, line_pen(state));
}

// The line has to be drawn before the move, because it starts from the current position.
void lineto(Graphics& state, int x, int y)
{
    line(state, getx(state), gety(state), x, y);
    moveto(state, x, y);
}

void linerel(Graphics& state, int dx, int dy)
{
    lineto(state, getx(state) + dx, gety(state) + dy);
}

void rectangle(Graphics& state, int left, int top, int right, int bottom)
{
    drawpoly(state, way_round({left, top, right, bottom}));
}

void drawpoly(Graphics& state, std::span<const Point> points)
{
    drawing_canvas(state).stroke(points, line_pen(state));
}

void fillpoly(Graphics& state, std::span<const Point> points)
{
    const Canvas canvas = drawing_canvas(state);
    // Neither front nor minmax below may be used on an empty list.
    if (points.empty())
        return;
    std::vector<Point> closed(points.begin(), points.end());
    closed.push_back(points.front());

    const Brush brush = fill_brush(state);
    // y grows downwards, so the highest point has the smallest y. Rows outside the visible area
    // are skipped, however far the polygon reaches beyond it.
    const auto [highest, lowest] = std::ranges::minmax(points, {}, &Point::y);
    for (int y = std::max(highest.y, canvas.visible().top); y <= std::min(lowest.y, canvas.visible().bottom); ++y) {
        const std::vector<int> crossings = crossings_of(closed, y);
        // Crossings are sorted and come in pairs, and the inside lies between the two of a pair.
        // The lowest point's row has none, so only the outline marks it.
        for (std::size_t out = 1; out < crossings.size(); out += 2)
            canvas.fill({crossings[out - 1], y, crossings[out], y}, brush);
    }
    canvas.stroke(closed, outline_pen(state));
}

void bar(Graphics& state, int left, int top, int right, int bottom)
{
    drawing_canvas(state).fill(rect_between({left, top}, {right, bottom}), fill_brush(state));
}

void bar3d(Graphics& state, int left, int top, int right, int bottom, int depth, int with_top)
{
    const Canvas canvas = drawing_canvas(state);
    const Pen pen = outline_pen(state);
    const Rect front = rect_between({left, top}, {right, bottom});
    canvas.fill(front, fill_brush(state));
    canvas.stroke(way_round(front), pen);

    // The back is shifted right by the depth and up by three quarters of it: a depth of 20 gives
    // 20 across and 15 up. Multiplying first keeps the fraction until the end, so 5 gives 3, not
    // 0.
    const auto behind = [&](Point corner) { return Point{corner.x + depth, corner.y - depth * 3 / 4}; };
    const Point top_left{front.left, front.top};
    const Point top_right{front.right, front.top};
    const Point bottom_right{front.right, front.bottom};
    // Draws the right side without its top edge, which belongs to the top and is left out along
    // with it.
    canvas.stroke(std::array{bottom_right, behind(bottom_right), behind(top_right)}, pen);
    if (with_top != 0)
        canvas.stroke(std::array{top_left, behind(top_left), behind(top_right), top_right}, pen);
}

void floodfill(Graphics& state, int x, int y, int border)
{
    Flood(drawing_canvas(state), pixel_of(state, border)).spread({x, y}, fill_brush(state));
}

} // namespace kaldran::graphics
