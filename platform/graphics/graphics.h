// The graphics library: its state, the screen modes, the palette and the drawing settings. What draws is in shapes.h,
// images.h and text.h.
//
// Arguments are 16-bit values, and any value is safe. A call that cannot be carried out changes nothing and leaves its
// reason for graphresult; outside graphics mode nothing is drawn. Coordinates count from the viewport's corner.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/display.h"
#include "platform/graphics/modes.h"
#include "platform/graphics/stroked_font.h"
#include "platform/window/bitmap_font.h"

#include <map>

namespace kaldran::graphics {

enum class GraphicsError {
    None = 0,
    NotInitialised = -1,
    InvalidDriver = -4,
    FontNotFound = -8,
    InvalidMode = -10,
    InvalidArgument = -11,
    InvalidFont = -13,
    InvalidFontNumber = -14,
};

enum LineStyle : int { kSolid, kDotted, kDashDotted, kDashed, kUserLine };
enum Thickness : int { kThin = 1, kThick = 3 };

// Between the solid and the user's fill lie ten patterns of lines and dots.
enum FillStyle : int { kEmptyStyle = 0, kSolidStyle = 1, kUserFillStyle = 12 };

// The first two are also the write modes of lines.
enum PutOperation : int { kPutCopy, kPutXor, kPutOr, kPutAnd, kPutNot };

enum TextDirection : int { kHorizontal, kUpwards };
enum Justification : int { kLeft = 0, kBottom = 0, kCentre = 1, kRight = 2, kTop = 2 };

struct Viewport {
    Rect area;
    bool clip = false;
};

struct LineSettings {
    int style = kSolid;
    std::uint16_t pattern = 0; // for kUserLine
    int thickness = kThin;
};

struct FillSettings {
    int style = kSolidStyle;
    Pixel colour = 0;
};

struct TextSettings {
    int font = 0;
    int direction = kHorizontal;
    int size = 1;
    int horizontal = kLeft;
    int vertical = kTop;
};

struct Scale {
    double x = 1;
    double y = 1;
};

struct ArcCoordinates {
    Point centre;
    Point start;
    Point end;
};

// What graphdefaults resets.
struct Settings {
    Viewport viewport;
    Point position;
    Palette palette;
    Pixel colour = 0;
    int background = 0;
    LineSettings line;
    bool exclusive_or = false;
    FillSettings fill;
    FillPattern user_fill = kSolidFill;
    TextSettings text;
    Scale user_text_scale;
};

struct Fonts {
    std::string path;
    std::optional<BitmapFont> bitmap;
    std::map<int, StrokedFont> stroked; // those that have been used, by number
    std::vector<std::string> user_files;
};

struct Graphics {
    bool initialised = false;
    ScreenMode mode;
    std::vector<std::vector<Pixel>> pages; // none outside graphics mode
    std::size_t active_page = 0;
    std::size_t visual_page = 0;
    ColourRegisters registers{};
    Settings settings;
    ArcCoordinates last_arc;
    Fonts fonts;
    GraphicsError error = GraphicsError::None;
    Display display;
};

// The active page through the viewport, for drawing. Unclipped, it reaches to the edges of the screen.
Canvas drawing_canvas(Graphics& state);
Canvas unclipped_canvas(Graphics& state);

// The colour number that the mode has room for.
Pixel pixel_of(const Graphics& state, int colour);

// What the monitor shows.
Frame visible_frame(const Graphics& state);

// The latest error, which is then forgotten.
GraphicsError graphresult(Graphics& state);

inline const ScreenMode& detectgraph()
{
    return kDetectedMode;
}

// kBestDriver takes the best mode. `font_path` is where stroked fonts are looked for first.
void initgraph(Graphics& state, int driver, int mode, std::string_view font_path);
void closegraph(Graphics& state);

// A blank screen with the default settings. Only the colour registers stay as they are.
void setgraphmode(Graphics& state, int mode);

// Text mode, until the next setgraphmode. The picture is lost.
void restorecrtmode(Graphics& state);

void graphdefaults(Graphics& state);
void setactivepage(Graphics& state, int page);
void setvisualpage(Graphics& state, int page);

// The viewport is given in screen coordinates. These three move the current position to its corner.
void setviewport(Graphics& state, int left, int top, int right, int bottom, int clip);
void clearviewport(Graphics& state);
void cleardevice(Graphics& state);

void moveto(Graphics& state, int x, int y);
void moverel(Graphics& state, int dx, int dy);

void setcolor(Graphics& state, int colour);

// Makes palette entry 0 show one of the sixteen standard colours.
void setbkcolor(Graphics& state, int colour);

// A colour is the number of a colour register; -1 leaves the entry as it is.
void setpalette(Graphics& state, int entry, int colour);
void setallpalette(Graphics& state, const Palette& palette);

// Sets a colour register; each level goes from 0 to 63.
void setrgbpalette(Graphics& state, int number, int red, int green, int blue);

void setlinestyle(Graphics& state, int style, int pattern, int thickness);
void setwritemode(Graphics& state, int mode);
void setfillstyle(Graphics& state, int style, int colour);
void setfillpattern(Graphics& state, const FillPattern& pattern, int colour);

// A pixel's width, and its height, which is always 10000.
Point getaspectratio(const Graphics& state);

inline int getgraphmode(const Graphics& state)
{
    return state.mode.number;
}
inline int getmaxx(const Graphics& state)
{
    return state.mode.size.width - 1;
}
inline int getmaxy(const Graphics& state)
{
    return state.mode.size.height - 1;
}
inline int getpalettesize(const Graphics& state)
{
    return state.mode.palette.size;
}
inline int getmaxcolor(const Graphics& state)
{
    return getpalettesize(state) - 1;
}
inline int getx(const Graphics& state)
{
    return state.settings.position.x;
}
inline int gety(const Graphics& state)
{
    return state.settings.position.y;
}
inline int getcolor(const Graphics& state)
{
    return state.settings.colour;
}
inline int getbkcolor(const Graphics& state)
{
    return state.settings.background;
}
inline Palette getpalette(const Graphics& state)
{
    return state.settings.palette;
}
inline Viewport getviewsettings(const Graphics& state)
{
    return state.settings.viewport;
}
inline LineSettings getlinesettings(const Graphics& state)
{
    return state.settings.line;
}
inline FillSettings getfillsettings(const Graphics& state)
{
    return state.settings.fill;
}
inline FillPattern getfillpattern(const Graphics& state)
{
    return state.settings.user_fill;
}
inline TextSettings gettextsettings(const Graphics& state)
{
    return state.settings.text;
}
inline ArcCoordinates getarccoords(const Graphics& state)
{
    return state.last_arc;
}

// Whether `value` lies from 0 to `highest`; if not, that is the error.
[[nodiscard]] bool check_argument(Graphics& state, int value, int highest);

} // namespace kaldran::graphics
