// A text window's current field, and the scrolling that keeps it in view.
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kaldran::debugger {
namespace {

int field_count(const TextWindow& window)
{
    const bool on_line = window.current_line >= 0 && window.current_line < window.line_count();
    return on_line ? static_cast<int>(window.lines[window.current_line].fields.size()) : 0;
}

bool fits(TextWindow& window, int index)
{
    const TextField* field = win_field_at(window, {window.current_line, index});
    return field != nullptr && win_field_fits(window, *field);
}

std::optional<int> last_fitting_field(TextWindow& window)
{
    for (int index = field_count(window) - 1; index >= 0; --index) {
        if (fits(window, index))
            return index;
    }
    return std::nullopt;
}

// True when the window's handler has supplied the row beyond its lines.
bool fetch_row(TextWindow& window, Direction direction)
{
    constexpr WindowFlags kRefusals = WIN_F_NO_ROW_BEFORE | WIN_F_NO_ROW_AFTER;
    if (!window.has(WIN_F_VIRTUAL))
        return false;
    // The handler exchanges the lines, or sets one of the refusal flags. These are cleared once
    // read, since a flag left set would make the next successful scroll look refused.
    win_send(window, direction == Direction::Up ? WIN_MSG_SCROLL_BACK : WIN_MSG_SCROLL_FWD);
    const bool refused = window.has(kRefusals);
    window.flags &= ~kRefusals;
    return !refused;
}

// These steps return the rows by which the lines in view have moved up.

int step_up(TextWindow& window)
{
    // On the first line the cursor stays at index 0 and the handler brings other contents into the
    // lines, so a supplied row counts as a shift of -1 although first_line is not changed here.
    if (window.current_line == 0)
        return fetch_row(window, Direction::Up) ? -1 : 0;
    if (--window.current_line >= window.first_line)
        return 0;
    --window.first_line;
    return -1;
}

int step_down(TextWindow& window)
{
    if (window.current_line >= window.line_count() - 1)
        return fetch_row(window, Direction::Down) ? 1 : 0;
    if (++window.current_line < window.first_line + window.interior.height)
        return 0;
    ++window.first_line;
    return 1;
}

int step_line(TextWindow& window, Direction direction)
{
    // Column and width are read before the step, because afterwards the current line is another
    // one or holds other contents. Without a field, 0 and 0 make win_pick_field take the leftmost.
    const TextField* field = win_current_field(window);
    const int column = field != nullptr ? field->value_column : 0;
    const int width = field != nullptr ? field->value_width : 0;
    const int shift = direction == Direction::Up ? step_up(window) : step_down(window);
    win_pick_field(window, column, width);
    return shift;
}

int step_left(TextWindow& window)
{
    if (*window.current_field > 0) {
        --*window.current_field;
        return 0;
    }
    if (window.current_line == 0 && !window.has(WIN_F_VIRTUAL))
        return 0;
    const int shift = step_up(window);
    window.current_field = last_fitting_field(window);
    return shift;
}

int step_right(TextWindow& window)
{
    // This is also false when the next field exists but runs past the right edge; the cursor then
    // goes on to the leftmost field of the next line.
    if (fits(window, *window.current_field + 1)) {
        ++*window.current_field;
        return 0;
    }
    if (window.current_line == window.line_count() - 1 && !window.has(WIN_F_VIRTUAL))
        return 0;
    const int shift = step_down(window);
    win_pick_field(window, 0, 0);
    return shift;
}

int step(TextWindow& window, Direction direction)
{
    if (direction == Direction::Up || direction == Direction::Down)
        return step_line(window, direction);
    if (win_current_field(window) == nullptr)
        return 0;
    return direction == Direction::Left ? step_left(window) : step_right(window);
}

void scroll_to_current_line(TextWindow& window)
{
    const int rows = std::max(window.interior.height, 1);
    const int first_line = std::clamp(window.first_line, window.current_line - rows + 1, window.current_line);
    win_show_shift(window, first_line - std::exchange(window.first_line, first_line));
}

} // namespace

TextField* win_field_at(TextWindow& window, FieldPosition position)
{
    const bool exists = position.line >= 0 && position.line < window.line_count() && position.index >= 0 &&
                        position.index < std::ssize(window.lines[position.line].fields);
    return exists ? &window.field(position) : nullptr;
}

TextField* win_current_field(TextWindow& window)
{
    return window.current_field ? win_field_at(window, {window.current_line, *window.current_field}) : nullptr;
}

void win_set_current(TextWindow& window, FieldPosition position)
{
    window.current_line = position.line;
    window.current_field = position.index;
}

bool win_field_fits(const TextWindow& window, const TextField& field)
{
    return field.value_end() <= window.interior.width;
}

void win_keep_cursor(TextWindow& window)
{
    // The max is applied last so that a window without lines ends at 0, not -1.
    window.current_line = std::max(std::min(window.current_line, window.line_count() - 1), 0);
    if (const int count = field_count(window); count > 0)
        window.current_field = std::min(window.current_field.value_or(0), count - 1);
    else
        window.current_field.reset();
}

// An equal value column wins at once, otherwise the largest overlap, and on a tie the earlier
// field. For column 10 and width 4, a value in columns 2 to 5 scores 6 - 10 = -4 and one in
// columns 12 to 19 scores 14 - 12 = 2, so the second is taken.
void win_pick_field(TextWindow& window, int column, int width)
{
    window.current_field.reset();
    int best_overlap = 0;
    for (int index = 0; index < field_count(window); ++index) {
        if (!fits(window, index))
            continue;
        const TextField& field = window.field({window.current_line, index});
        if (field.value_column == column) {
            window.current_field = index;
            return;
        }
        // Between fields that do not overlap this is minus their distance, so the nearest one wins.
        const int overlap = std::min(field.value_end(), column + width) - std::max(field.value_column, column);
        if (!window.current_field || overlap > best_overlap) {
            window.current_field = index;
            best_overlap = overlap;
        }
    }
}

void win_place_cursor(TextWindow& window)
{
    // A line's only field stays current while any of its value shows, so that F9 can edit a watch with a long label.
    const TextField* before = win_current_field(window);
    // A field that does not fit gives way to the last one that does, unless it is the line's only
    // field and its value starts inside the window. For such a field the caret goes to column 0.
    if (window.current_field && !fits(window, *window.current_field) &&
        (field_count(window) != 1 || before == nullptr || before->value_column >= window.interior.width))
        window.current_field = last_fitting_field(window);
    scroll_to_current_line(window);
    const TextField* field = win_current_field(window);
    const DrawingTarget target(window);
    scr_set_caret(window.current_line - window.first_line,
                  field != nullptr && win_field_fits(window, *field) ? field->value_column : 0);
}

void win_move_cursor(TextWindow& window, Direction direction, int count)
{
    if (window.interior.height <= 0 || window.lines.empty())
        return;
    int shift = 0;
    for (int done = 0; done < count; ++done)
        shift += step(window, direction);
    win_show_shift(window, shift);
    win_send(window, WIN_MSG_CURSOR);
}

// The lines and first_line must already be in their new state, since the rows are drawn from them.
void win_show_shift(TextWindow& window, int rows)
{
    const WindowRect& area = window.interior;
    if (rows == 0 || window.has(WIN_F_OFF))
        return;
    const bool filled = window.first_line + area.height <= window.line_count();
    // The block scroll is given a screen rectangle and no window, so in a covered window it would
    // also move cells that belong to the windows on top. A shift by the full height or more leaves
    // no old row to reuse.
    if (window.has(WIN_F_COVERED) || !filled || std::abs(rows) >= area.height) {
        win_draw_lines(window, 0, area.height);
        return;
    }
    const MouseHidden hidden;
    con_scroll_block(area.row, area.column, area.height, area.width, rows);
    // Draws the rows laid bare by the scroll: with height 10, a shift of 3 draws rows 7 to 9, and
    // a shift of -2 draws rows 0 and 1.
    win_draw_lines(window, rows > 0 ? area.height - rows : 0, std::abs(rows));
}

void win_scroll_virtual(TextWindow& window, Direction direction)
{
    if (fetch_row(window, direction))
        win_show_shift(window, direction == Direction::Up ? -1 : 1);
}

int win_recycle_line(TextWindow& window, Direction direction)
{
    auto& lines = window.lines;
    // Lines A B C become B C A for Down and C A B for Up. There must be at least one line, and the
    // moved one keeps its old contents until the handler refills it.
    std::rotate(lines.begin(), direction == Direction::Up ? lines.end() - 1 : lines.begin() + 1, lines.end());
    return direction == Direction::Up ? 0 : window.line_count() - 1;
}

} // namespace kaldran::debugger
