#include "platform/graphics/graphics.h"

#include <algorithm>
#include <utility>

namespace kaldran::graphics {
namespace {

constexpr int kAspectUnit = 10000;
constexpr int kHighestLevel = 63;
constexpr int kUnchangedColour = -1;

Rect screen_area(const Graphics& state)
{
    return {0, 0, getmaxx(state), getmaxy(state)};
}

Canvas canvas_within(Graphics& state, const Rect& clip)
{
    if (state.pages.empty()) {
        state.error = GraphicsError::NotInitialised;
        return {};
    }
    if (state.active_page == state.visual_page)
        state.display.picture_changed();
    const Rect& view = state.settings.viewport.area;
    return {state.pages[state.active_page], state.mode.size.width, {view.left, view.top}, clip};
}

void clear(Graphics& state, const Rect& area)
{
    const Canvas canvas = canvas_within(state, area);
    canvas.fill(canvas.visible(), {});
    state.settings.position = {};
}

void enter_mode(Graphics& state, int driver, int number)
{
    const ScreenMode* mode = find_mode(driver, number);
    if (!mode) {
        state.error = is_driver(driver) ? GraphicsError::InvalidMode : GraphicsError::InvalidDriver;
        return;
    }
    state.initialised = true;
    state.mode = *mode;
    state.pages.assign(static_cast<std::size_t>(mode->pages),
                       std::vector<Pixel>(static_cast<std::size_t>(mode->size.width * mode->size.height)));
    state.active_page = state.visual_page = 0;
    graphdefaults(state);
    state.display.open([&state] { return visible_frame(state); });
}

} // namespace

bool check_argument(Graphics& state, int value, int highest)
{
    const bool valid = value >= 0 && value <= highest;
    if (!valid)
        state.error = GraphicsError::InvalidArgument;
    return valid;
}

Canvas drawing_canvas(Graphics& state)
{
    const Viewport& viewport = state.settings.viewport;
    return canvas_within(state, viewport.clip ? viewport.area : screen_area(state));
}

Canvas unclipped_canvas(Graphics& state)
{
    return canvas_within(state, screen_area(state));
}

Pixel pixel_of(const Graphics& state, int colour)
{
    return static_cast<Pixel>(colour & getmaxcolor(state));
}

Frame visible_frame(const Graphics& state)
{
    if (state.pages.empty())
        return {};
    const std::vector<Pixel>& page = state.pages[state.visual_page];
    Frame frame{state.mode.size, std::vector<Rgb>(page.size())};
    std::ranges::transform(page, frame.pixels.begin(),
                           [&](Pixel pixel) { return state.registers[state.settings.palette.colours[pixel]]; });
    return frame;
}

GraphicsError graphresult(Graphics& state)
{
    return std::exchange(state.error, GraphicsError::None);
}

void initgraph(Graphics& state, int driver, int mode, std::string_view font_path)
{
    state.error = GraphicsError::None;
    state.registers = default_colour_registers();
    state.fonts.path = font_path;
    if (driver == kBestDriver)
        enter_mode(state, detectgraph().driver, detectgraph().number);
    else
        enter_mode(state, driver, mode);
    if (state.error != GraphicsError::None)
        closegraph(state);
}

void closegraph(Graphics& state)
{
    restorecrtmode(state);
    state.initialised = false;
}

void setgraphmode(Graphics& state, int mode)
{
    if (state.initialised)
        enter_mode(state, state.mode.driver, mode);
    else
        state.error = GraphicsError::NotInitialised;
}

void restorecrtmode(Graphics& state)
{
    state.display.close();
    state.pages.clear();
}

void graphdefaults(Graphics& state)
{
    const Pixel brightest = pixel_of(state, getmaxcolor(state));
    state.settings = {.viewport = {screen_area(state), true},
                      .palette = state.mode.palette,
                      .colour = brightest,
                      .fill = {kSolidStyle, brightest}};
    state.display.picture_changed();
}

void setactivepage(Graphics& state, int page)
{
    if (check_argument(state, page, state.mode.pages - 1))
        state.active_page = static_cast<std::size_t>(page);
}

void setvisualpage(Graphics& state, int page)
{
    if (!check_argument(state, page, state.mode.pages - 1))
        return;
    state.visual_page = static_cast<std::size_t>(page);
    state.display.picture_changed();
}

void setviewport(Graphics& state, int left, int top, int right, int bottom, int clip)
{
    if (check_argument(state, right, getmaxx(state)) && check_argument(state, bottom, getmaxy(state)) &&
        check_argument(state, left, right) && check_argument(state, top, bottom)) {
        state.settings.viewport = {{left, top, right, bottom}, clip != 0};
        state.settings.position = {};
    }
}

void clearviewport(Graphics& state)
{
    clear(state, state.settings.viewport.area);
}

void cleardevice(Graphics& state)
{
    clear(state, screen_area(state));
}

// The position is kept in 16 bits, however far relative moves add up.
void moveto(Graphics& state, int x, int y)
{
    state.settings.position = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

void moverel(Graphics& state, int dx, int dy)
{
    moveto(state, getx(state) + dx, gety(state) + dy);
}

void setcolor(Graphics& state, int colour)
{
    state.settings.colour = pixel_of(state, colour);
}

void setbkcolor(Graphics& state, int colour)
{
    state.settings.background = colour & (kSixteenColours.size - 1);
    setpalette(state, 0, kSixteenColours.colours[static_cast<std::size_t>(state.settings.background)]);
}

void setpalette(Graphics& state, int entry, int colour)
{
    if (!check_argument(state, entry, getmaxcolor(state)) || colour == kUnchangedColour)
        return;
    state.settings.palette.colours[static_cast<std::size_t>(entry)] =
        static_cast<std::uint8_t>(colour & (kColourRegisters - 1));
    state.display.picture_changed();
}

void setallpalette(Graphics& state, const Palette& palette)
{
    for (int entry = 0; entry < std::min(palette.size, getpalettesize(state)); ++entry)
        setpalette(state, entry, static_cast<std::int8_t>(palette.colours[static_cast<std::size_t>(entry)]));
}

void setrgbpalette(Graphics& state, int number, int red, int green, int blue)
{
    if (!check_argument(state, number, kColourRegisters - 1))
        return;
    const auto widened = [](int level) { return static_cast<unsigned>((level & kHighestLevel) * 255 / kHighestLevel); };
    state.registers[static_cast<std::size_t>(number)] = make_rgb(widened(red), widened(green), widened(blue));
    state.display.picture_changed();
}

void setlinestyle(Graphics& state, int style, int pattern, int thickness)
{
    if (check_argument(state, style, kUserLine) && check_argument(state, thickness, kThick))
        state.settings.line = {style, static_cast<std::uint16_t>(pattern), thickness};
}

void setwritemode(Graphics& state, int mode)
{
    state.settings.exclusive_or = (mode & kPutXor) != 0;
}

void setfillstyle(Graphics& state, int style, int colour)
{
    if (check_argument(state, style, kUserFillStyle))
        state.settings.fill = {style, pixel_of(state, colour)};
}

void setfillpattern(Graphics& state, const FillPattern& pattern, int colour)
{
    state.settings.user_fill = pattern;
    setfillstyle(state, kUserFillStyle, colour);
}

Point getaspectratio(const Graphics& state)
{
    const PixelSize size = state.mode.size;
    const std::int64_t width = std::int64_t{kAspectUnit} * kMonitorSize.width * size.height;
    return {static_cast<int>(width / (kMonitorSize.height * size.width)), kAspectUnit};
}

} // namespace kaldran::graphics
