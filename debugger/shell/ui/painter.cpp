/*
 * Puts text, colours and saved cells on the console, along two paths. Window output goes to the
 * current target, set by a DrawingTarget or FrameTarget, and reaches only those cells that the
 * owner map gives to that window or its frame; the map must therefore be up to date first. Text
 * and cells for bars, boxes and menus go straight to the screen, cut at its borders but regardless
 * of owners. Overlays registered here are what gets redrawn on top after the windows.
 */
#include "debugger/shell/ui/painter.h"

#include "debugger/shell/ui/window.h"
#include "platform/clock.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kaldran::debugger {
namespace {

struct Painter {
    // Shared ownership keeps the window alive as long as it is drawn to.
    std::shared_ptr<TextWindow> target;
    bool on_frame = false;
    int row = 0; // the output position on the screen
    int column = 0;
};

Painter painter;

// Points to the redraw_ members of the living ScreenOverlay objects, oldest first.
std::vector<const std::function<void()>*> overlays;

const WindowRect& target_area()
{
    return painter.on_frame ? painter.target->rect : painter.target->interior;
}

// Writes those parts of the text that fall on the owner's cells.
void put_on_cells_of(int owner, int row, int column, std::string_view text)
{
    // Negative when the column lies beyond the right border, and then nothing is written.
    const int length = std::min(static_cast<int>(text.size()), con_cols() - column);
    for (int start = 0; start < length; ++start) {
        int end = start;
        // Collects a run of the owner's cells to write at once. With "abcdef" on cells owned by 1
        // 1 2 2 1 1, owner 1 gets "ab" and, four columns on, "ef".
        while (end < length && scr_owner(row, column + end) == owner)
            ++end;
        if (end > start) {
            con_goto(row, column + start);
            con_put_string(text.substr(start, end - start));
            // The cell at end is known to be another's or past the text, so the loop's increment
            // may skip it.
            start = end;
        }
    }
}

void put_cell(int row, int column, Cell cell)
{
    const char character = cell_character(cell);
    scr_put_text(row, column, cell_attribute(cell), {&character, 1});
}

} // namespace

// The former target is kept and put back at the end, so targets can be nested as scopes.
DrawingTarget::DrawingTarget(TextWindow& window) : previous_(std::exchange(painter.target, window.shared_from_this()))
{
}

DrawingTarget::~DrawingTarget()
{
    painter.target = std::move(previous_);
}

FrameTarget::FrameTarget(TextWindow& window) : target_(window)
{
    painter.on_frame = true;
}

FrameTarget::~FrameTarget()
{
    // The flag is cleared, not restored, so one frame target must not be opened inside another.
    painter.on_frame = false;
}

MouseHidden::MouseHidden()
{
    con_mouse_hide();
}

MouseHidden::~MouseHidden()
{
    con_mouse_show();
}

void scr_set_attr(Attribute attribute)
{
    // Text in the colour of its background could not be read. Foreground 1 on background 1 keeps
    // its foreground but takes the background of BLANKS. The bright bit takes part in the
    // comparison, so a bright shade on its dark one stays as it is.
    const int background = (attribute & kBackgroundBits) >> kBackgroundShift;
    if ((attribute & (kForegroundBits | kBrightBit)) == background)
        attribute = static_cast<Attribute>((scr_color(BLANKS) & kBackgroundBits) | background);
    con_set_attr(attribute);
}

void scr_set_color(ScreenElement element)
{
    scr_set_attr(scr_color(element));
}

void scr_goto(int row, int column)
{
    // Kept as a screen position, so it must be set after the target has been chosen.
    painter.row = target_area().row + row;
    painter.column = target_area().column + column;
}

void scr_set_caret(int row, int column)
{
    const WindowRect& area = target_area();
    if (scr_point_in_rect(area.row + row, area.column + column, scr_screen()))
        con_set_caret(area.row + row, area.column + column);
}

void scr_put_char(char character)
{
    scr_put_string({&character, 1});
}

void scr_put_string(std::string_view text)
{
    // A window in slot 0 is not on the screen. Writing for owner 0 would put its text on the bare
    // background.
    if (const int slot = painter.target->z_index; slot != 0)
        put_on_cells_of(painter.on_frame ? -slot : slot, painter.row, painter.column, text);
    // Moves on by the full length even where cells were covered or cut off, so that the text that
    // follows keeps its place.
    painter.column += static_cast<int>(text.size());
}

void scr_put_char_n(char character, int count)
{
    if (count > 0)
        scr_put_string(std::string(count, character));
}

void scr_put_padded(std::string_view text, int width)
{
    // With a width of 4, "abcdef" becomes "abcd"; with 5, "abc" is followed by two blanks.
    text = text.substr(0, std::max(width, 0));
    scr_put_string(text);
    scr_put_char_n(' ', width - static_cast<int>(text.size()));
}

void scr_clear_to_eol()
{
    scr_put_char_n(' ', target_area().right() - painter.column);
}

void scr_clear_window(Attribute attribute)
{
    const MouseHidden hidden;
    scr_set_attr(attribute);
    for (int row = 0; row < target_area().height; ++row) {
        scr_goto(row, 0);
        scr_clear_to_eol();
    }
}

void scr_paint_background(const WindowRect& rect)
{
    const MouseHidden hidden;
    const WindowRect area = intersection(rect, scr_screen());
    const std::string pattern(area.width, kBackgroundCharacter);
    scr_set_color(BACKGROUND);
    // Owner 0 limits the pattern to cells without a window. Row 0 is among them, so a rect that
    // includes it paints over the menu bar.
    for (int row = area.row; row < area.bottom(); ++row)
        put_on_cells_of(0, row, area.column, pattern);
}

void scr_put_text(int row, int column, Attribute attribute, std::string_view text)
{
    const WindowRect area = intersection({row, column, 1, static_cast<int>(text.size())}, scr_screen());
    if (area.height == 0 || area.width == 0)
        return;
    con_goto(row, area.column);
    con_set_attr(attribute);
    // Text that starts at column -2 loses its first two characters and goes on at column 0.
    con_put_string(text.substr(area.column - column, area.width));
}

std::vector<Cell> scr_get_cells(const WindowRect& rect)
{
    const MouseHidden hidden;
    const WindowRect area = intersection(rect, scr_screen());
    // Sized for the whole rect, even where it leaves the screen, because scr_put_cells finds each
    // cell by its place in the rect. Cells off the screen keep their initial value and are cut off
    // again when put back.
    std::vector<Cell> cells(static_cast<std::size_t>(rect.height * rect.width));
    for (int row = area.row; row < area.bottom(); ++row) {
        con_goto(row, area.column);
        for (int column = area.column; column < area.right(); ++column)
            cells[(row - rect.row) * rect.width + column - rect.column] = con_read_cell();
    }
    return cells;
}

void scr_put_cells(const WindowRect& rect, std::span<const Cell> cells)
{
    const MouseHidden hidden;
    // With a width of 10, index 23 is row 2, column 3 of the rect.
    for (int index = 0; index < rect.height * rect.width; ++index)
        put_cell(rect.row + index / rect.width, rect.column + index % rect.width, cells[index]);
}

void scr_restore_box(const SavedScreen& screen, const WindowRect& rect)
{
    // QUODBW's window may have been resized since the screen was saved.
    if (std::ssize(screen) != con_rows() * con_cols())
        return;
    const MouseHidden hidden;
    const WindowRect area = intersection(rect, scr_screen());
    for (int row = area.row; row < area.bottom(); ++row) {
        for (int column = area.column; column < area.right(); ++column) {
            // Puts back only the ring where the box was drawn; what is inside keeps its present
            // contents.
            if (!scr_point_in_rect(row, column, inside_frame(rect)))
                put_cell(row, column, screen[row * con_cols() + column]);
        }
    }
}

void scr_pause(std::chrono::milliseconds time)
{
    con_peek_key(); // brings the screen up to date
    rest(time);
}

void scr_pause_ticks(std::uint32_t ticks)
{
    constexpr std::chrono::milliseconds kLookAgain{1};
    con_peek_key();
    const std::uint32_t start = bios_ticks();
    // The tick count starts again at midnight, hence the remainder: from 2 ticks before midnight
    // to 3 after gives 5. The wait must be shorter than a day, or the condition would hold
    // forever.
    while ((bios_ticks() + kTicksPerDay - start) % kTicksPerDay < ticks)
        rest(kLookAgain);
}

ScreenOverlay::ScreenOverlay(std::function<void()> redraw) : redraw_(std::move(redraw))
{
    // The member's address is registered, so the object has to stay where it is until its
    // destructor takes the address out.
    overlays.push_back(&redraw_);
}

ScreenOverlay::~ScreenOverlay()
{
    std::erase(overlays, &redraw_);
}

void scr_redraw_overlays()
{
    // Later overlays are drawn over earlier ones. A redraw must not create or destroy overlays,
    // since that would change the list during the loop.
    for (const std::function<void()>* redraw : overlays)
        (*redraw)();
}

} // namespace kaldran::debugger
