// The frames of windows and boxes, with their scroll arrows.
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>
#include <string>

namespace kaldran::debugger {
namespace {

constexpr char kUpArrow = 30;
constexpr char kDownArrow = 31;

// One row of a box, with as much of the caption as fits between the corners.
std::string edge(char first, std::string caption, char filling, char last, int width)
{
    // Resizing does both jobs: a long caption is cut and a short one filled up. A width of 10
    // leaves 8 cells between the corners; a width below 2 leaves none, where the bare difference
    // would turn negative.
    caption.resize(std::max(width - 2, 0), filling);
    return first + caption + last;
}

void put_at(int row, int column, char character)
{
    scr_goto(row, column);
    scr_put_char(character);
}

// The zoom corner and the resize grip.
void draw_handles(const WindowRect& rect, const BorderSet& set)
{
    // The grip takes the last kMinWindowWidth cells of the bottom edge, corner included. In a
    // narrower window it starts at column 1, which keeps the bottom left corner out of it.
    const int grip_start = std::max(rect.width - kMinWindowWidth, 1);
    put_at(0, 0, set.top_left);
    scr_goto(rect.height - 1, grip_start);
    scr_put_char_n(set.bottom, rect.width - 1 - grip_start);
    scr_put_char(set.bottom_right);
    // The cell above the corner belongs to the grip too, which is why scr_down_arrow_row moves up
    // a row for it.
    put_at(rect.height - 2, rect.width - 1, set.right);
}

} // namespace

bool scr_has_scroll_arrows(const TextWindow& window)
{
    const bool more_lines = window.line_count() > window.interior.height || window.has(WIN_F_VIRTUAL);
    // The arrows need two different rows. With a grip, a window at row 5 and 4 rows high would
    // have both in row 6 and gets none; at 5 rows high they stand in rows 6 and 7.
    return more_lines && scr_down_arrow_row(window) > scr_up_arrow_row(window);
}

int scr_up_arrow_row(const TextWindow& window)
{
    return window.rect.row + 1;
}

int scr_down_arrow_row(const TextWindow& window)
{
    const int grip_rows = window.has(WIN_F_NO_RESIZE) ? 0 : 1;
    return window.rect.bottom() - 2 - grip_rows;
}

// Coordinates count from the window's top left corner while the FrameTarget lives, and only cells
// that the owner map gives to this frame are written.
void scr_draw_frame(Attribute attribute, TextWindow& window, int border_set)
{
    const MouseHidden hidden;
    const FrameTarget target(window);
    const BorderSet& set = scr_border_set(border_set);
    const WindowRect& rect = window.rect;

    scr_set_attr(attribute);
    scr_goto(0, 0);
    scr_put_string(edge(set.top_left, window.name + window.title, set.top, set.top_right, rect.width));
    for (int row = 1; row < rect.height - 1; ++row) {
        put_at(row, 0, set.left);
        put_at(row, rect.width - 1, set.right);
    }
    scr_goto(rect.height - 1, 0);
    scr_put_string(edge(set.bottom_left, {}, set.bottom, set.bottom_right, rect.width));

    // Handles and arrows overwrite parts of the plain frame, so they come after it; both take this
    // colour.
    scr_set_color(WIN_RESIZE);
    if (!window.has(WIN_F_NO_RESIZE))
        draw_handles(rect, set);
    if (scr_has_scroll_arrows(window)) {
        // The arrow rows are screen rows, and put_at wants them relative to the window.
        put_at(scr_up_arrow_row(window) - rect.row, rect.width - 1, kUpArrow);
        put_at(scr_down_arrow_row(window) - rect.row, rect.width - 1, kDownArrow);
    }
}

void scr_draw_box(Attribute attribute, int border_set, const WindowRect& rect)
{
    // Two corners and two edges need at least two cells each way.
    if (rect.height < 2 || rect.width < 2)
        return;
    const MouseHidden hidden;
    const BorderSet& set = scr_border_set(border_set);
    scr_put_text(rect.row, rect.column, attribute, edge(set.top_left, {}, set.top, set.top_right, rect.width));
    for (int row = rect.row + 1; row < rect.bottom() - 1; ++row) {
        scr_put_text(row, rect.column, attribute, {&set.left, 1});
        scr_put_text(row, rect.right() - 1, attribute, {&set.right, 1});
    }
    scr_put_text(rect.bottom() - 1, rect.column, attribute,
                 edge(set.bottom_left, {}, set.bottom, set.bottom_right, rect.width));
}

} // namespace kaldran::debugger
