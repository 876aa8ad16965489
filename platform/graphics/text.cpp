/*
 * Sets the text style, measures strings and draws them as bitmap dots or as strokes. The setters
 * store their choices in the settings of the caller's Graphics, and later calls read them there.
 * To draw, outtextxy measures the text, makes a Placement from that box, and has the text laid out
 * in its own coordinates, which the Placement moves to the canvas. Measuring and drawing share
 * text_scale, so justification fits what is drawn. A stroked font must be loaded before its number
 * enters the settings, since stroked_glyph looks it up without loading it.
 */
#include "platform/graphics/text.h"

#include <algorithm>
#include <cmath>

namespace kaldran::graphics {
namespace {

constexpr int kBitmapCell = 8;
constexpr int kLargestSize = 10;
constexpr std::size_t kMostUserFonts = 10;

// Far off the screen, and far from overflowing.
constexpr double kFarthest = 1 << 24;

// A stroked font is drawn as it is stored at one size, and doubles with every few more.
constexpr int kStoredSize = 4;
constexpr double kSizesPerDoubling = 3;

struct StandardFont {
    std::string_view file;
    double scale = 1;
};

// The fonts from number 1.
constexpr StandardFont kStandardFonts[] = {
    {"rowmant"},      // heavy serif
    {"futural", 0.5}, // small print
    {"futuram"},      // sans serif
    {"gothiceng"},    // black letter
    {"scripts"},      // handwriting
    {"rowmans"},      // thin sans serif
    {"timesib"},      // heavy italic
    {"timesr"},       // serif
    {"timesi"},       // italic
    {"rowmand"},      // heavy sans serif
};

constexpr int kFirstUserFont = 1 + std::ssize(kStandardFonts);

GraphicsError load_font_file(Fonts& fonts, int number, const std::optional<std::string>& file)
{
    if (!file)
        return GraphicsError::FontNotFound;
    std::optional<StrokedFont> font = read_stroked_font(*file);
    if (!font)
        return GraphicsError::InvalidFont;
    fonts.stroked[number] = std::move(*font);
    return GraphicsError::None;
}

// A user's font is loaded as it is installed, and the bitmap font when it is first drawn.
GraphicsError load_font(Fonts& fonts, int number)
{
    if (number == kBitmapFont || fonts.stroked.contains(number))
        return GraphicsError::None;
    // The bitmap font and loaded fonts have returned by now, so what passes is 1 to 10, which
    // keeps the table index below within 0 to 9.
    if (number < 0 || number >= kFirstUserFont)
        return GraphicsError::InvalidFontNumber;
    return load_font_file(fonts, number, find_stroked_font(kStandardFonts[number - 1].file, fonts.path));
}

Scale text_scale(const Graphics& state)
{
    const TextSettings& text = state.settings.text;
    if (text.font == kBitmapFont) {
        const double times = std::max(text.size, 1);
        return {times, times};
    }
    const double own = text.font < kFirstUserFont ? kStandardFonts[text.font - 1].scale : 1;
    if (text.size == kUserSize)
        return {own * state.settings.user_text_scale.x, own * state.settings.user_text_scale.y};
    // The divisor is a double, so sizes between doublings get fractional powers: size 7 gives 2,
    // size 1 gives 0.5 and size 5 about 1.26, each times the font's own scale.
    const double times = own * std::exp2((text.size - kStoredSize) / kSizesPerDoubling);
    return {times, times};
}

int scaled(int units, double scale)
{
    // Clamping comes before rounding, so the result fits an int however large the user scale is.
    // Halves round away from zero: 3 units at 0.5 give 2.
    return static_cast<int>(std::lround(std::clamp(units * scale, -kFarthest, kFarthest)));
}

// A character that the font lacks takes no room.
const StrokedGlyph& stroked_glyph(const Graphics& state, char character)
{
    static const StrokedGlyph missing;
    const StrokedFont& font = state.fonts.stroked.at(state.settings.text.font);
    // The unsigned cast keeps characters above 127 from turning negative. Glyphs start at the
    // space, so 'A' (65) is entry 33, and control characters fall below 0.
    const int index = static_cast<std::uint8_t>(character) - ' ';
    return index >= 0 && index < std::ssize(font) ? font[static_cast<std::size_t>(index)] : missing;
}

// Takes points from a text's own top-left corner, with x along the text, to the canvas.
class Placement {
public:
    Placement(const Graphics& state, Point anchor, std::string_view text)
        : upwards_(state.settings.text.direction == kUpwards), length_(textwidth(state, text))
    {
        const int height = textheight(state, text);
        const PixelSize box = upwards_ ? PixelSize{height, length_} : PixelSize{length_, height};
        // Each setting moves the box by halves. With a width of 40 and the anchor at x 100,
        // horizontal values 0, 1 and 2 put the left edge at 100, 80 and 60. Vertical counts down
        // from kTop, which leaves the top edge on the anchor.
        corner_ = {anchor.x - box.width * state.settings.text.horizontal / 2,
                   anchor.y - box.height * (kTop - state.settings.text.vertical) / 2};
    }

    Point operator()(int along, int down) const
    {
        // Upward text starts at the bottom: with length 40 and the corner at y 100, along 0 is y
        // 139 and along 39 is y 100, while down runs to the right.
        if (upwards_)
            return {corner_.x + down, corner_.y + length_ - 1 - along};
        return {corner_.x + along, corner_.y + down};
    }

private:
    bool upwards_;
    int length_;
    Point corner_;
};

void draw_bitmap_text(Graphics& state, const Canvas& canvas, const Placement& place, std::string_view text)
{
    std::optional<BitmapFont>& font = state.fonts.bitmap;
    if (!font)
        font = load_graphics_font();
    if (!font) {
        state.error = GraphicsError::FontNotFound;
        return;
    }
    const int dot = scaled(1, text_scale(state).x);
    // Columns run through the whole text: column 19 is column 3 of the character at index 2.
    for (int column = 0; column < std::ssize(text) * kBitmapCell; ++column) {
        const auto character = static_cast<std::uint8_t>(text[static_cast<std::size_t>(column / kBitmapCell)]);
        for (int row = 0; row < kBitmapCell; ++row) {
            // A dot ends one pixel before its neighbour starts: at size 3, column 2 spans 6 to 8.
            if (font->has_ink(character, column % kBitmapCell, row))
                canvas.fill(
                    rect_between(place(column * dot, row * dot), place((column + 1) * dot - 1, (row + 1) * dot - 1)),
                    {state.settings.colour});
        }
    }
}

void draw_stroked_text(const Graphics& state, const Canvas& canvas, const Placement& place, std::string_view text)
{
    const Scale scale = text_scale(state);
    // Kept in font units and rounded only as a whole, so the error does not grow with each glyph
    // and the end agrees with textwidth. Three glyphs of width 5 at scale 0.5 end at 8; rounding
    // each would give 9.
    int left = 0;
    for (const char character : text) {
        const StrokedGlyph& glyph = stroked_glyph(state, character);
        // A copy, because the points are overwritten with canvas positions and the font must stay
        // as loaded.
        for (std::vector<Point> stroke : glyph.strokes) {
            for (Point& point : stroke)
                point = place(scaled(left, scale.x) + scaled(point.x, scale.x), scaled(point.y, scale.y));
            canvas.stroke(stroke, {state.settings.colour});
        }
        left += glyph.width;
    }
}

} // namespace

void settextstyle(Graphics& state, int font, int direction, int size)
{
    if (!check_argument(state, direction, kUpwards) || !check_argument(state, size, kLargestSize))
        return;
    // Loading precedes the assignments, so a font that fails to load leaves the whole earlier
    // style in force.
    if (const GraphicsError error = load_font(state.fonts, font); error != GraphicsError::None) {
        state.error = error;
        return;
    }
    state.settings.text.font = font;
    state.settings.text.direction = direction;
    state.settings.text.size = size;
}

void settextjustify(Graphics& state, int horizontal, int vertical)
{
    if (!check_argument(state, horizontal, kRight) || !check_argument(state, vertical, kTop))
        return;
    state.settings.text.horizontal = horizontal;
    state.settings.text.vertical = vertical;
}

void setusercharsize(Graphics& state, int x_times, int x_divisor, int y_times, int y_divisor)
{
    if (std::min({x_times, x_divisor, y_times, y_divisor}) <= 0) {
        state.error = GraphicsError::InvalidArgument;
        return;
    }
    // Stored even under the bitmap font, for a stroked font that is later set to kUserSize.
    state.settings.user_text_scale = {static_cast<double>(x_times) / x_divisor,
                                      static_cast<double>(y_times) / y_divisor};
    if (state.settings.text.font != kBitmapFont)
        state.settings.text.size = kUserSize;
}

int installuserfont(Graphics& state, std::string_view name)
{
    std::vector<std::string>& installed = state.fonts.user_files;
    const auto known = std::ranges::find(installed, name);
    // An unknown name is found at the end of the list, which yields the next free number: 13 after
    // two fonts.
    const int number = kFirstUserFont + static_cast<int>(known - installed.begin());
    if (known != installed.end())
        return number;

    const GraphicsError error = installed.size() == kMostUserFonts
                                    ? GraphicsError::InvalidArgument
                                    : load_font_file(state.fonts, number, find_stroked_font(name, state.fonts.path));
    if (error != GraphicsError::None)
        return static_cast<int>(state.error = error);
    // Recorded only after a successful load, so a failure uses up no number and the list's order
    // keeps matching the numbers.
    installed.emplace_back(name);
    return number;
}

int textwidth(const Graphics& state, std::string_view text)
{
    int units = 0;
    for (const char character : text)
        units += state.settings.text.font == kBitmapFont ? kBitmapCell : stroked_glyph(state, character).width;
    return scaled(units, text_scale(state).x);
}

int textheight(const Graphics& state, std::string_view /*text*/)
{
    return scaled(state.settings.text.font == kBitmapFont ? kBitmapCell : kStrokedFontHeight, text_scale(state).y);
}

void outtextxy(Graphics& state, int x, int y, std::string_view text)
{
    const Canvas canvas = drawing_canvas(state);
    const Placement place(state, {x, y}, text);
    if (state.settings.text.font == kBitmapFont)
        draw_bitmap_text(state, canvas, place, text);
    else
        draw_stroked_text(state, canvas, place, text);
}

void outtext(Graphics& state, std::string_view text)
{
    outtextxy(state, getx(state), gety(state), text);
    if (state.settings.text.direction == kHorizontal && state.settings.text.horizontal == kLeft)
        moverel(state, textwidth(state, text), 0);
}

} // namespace kaldran::graphics
