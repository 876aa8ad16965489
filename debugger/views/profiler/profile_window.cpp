/*
 * Shows the data view as rows below a header and turns keys, clicks and scroll messages into moves
 * through it. The view's top_row says which area is on the first row, and the window's
 * current_line says where the cursor is, so an area's index is top_row plus current_line less the
 * header line. Each move ends in fill_rows, which rebuilds the texts from the view, or in
 * hold_cursor, which brings the cursor back onto a row with an area. During a run the status text
 * and the busy indicator borrow the header row.
 */
#include "debugger/views/profiler/profile_window.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/views/disassembly_window.h"
#include "debugger/views/file_window.h"
#include "debugger/views/profiler/run_state.h"
#include "debugger/views/profiler/view_text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kName = "PROFILE";
constexpr int kMinHeight = 4;
constexpr int kHeaderLine = 0;
constexpr int kFirstAreaLine = 1;
// An area's row is no wider than this, however wide the window. In a narrower window it is as wide as the window,
// since a field that the window cuts off takes no clicks.
constexpr int kAreaFieldWidth = 100;
constexpr char kBarCharacter = '\xCD';
constexpr std::string_view kBusyCycle = "\xC4\\\xB3/";

// The order in which clicks on the header go through the columns: a left click forward, a right
// click back.
constexpr ProfDataKind kColumnCycle[] = {PROF_DATA_COUNT,    PROF_DATA_INCL, PROF_DATA_INCL_MAX, PROF_DATA_EXCL,
                                         PROF_DATA_EXCL_MAX, PROF_DATA_ADDR, PROF_DATA_ALL};

struct ProfileWindow : KindData {
    std::size_t busy_step = 0;
};

int area_lines(const TextWindow& window)
{
    return window.line_count() - kFirstAreaLine;
}

ScreenElement row_color(const ProfileArea& area)
{
    // The current area is known by identity, so the comparison is between addresses and not
    // contents.
    if (&area == prof_view().current)
        return area.has(PROF_AREA_DISABLED) ? PROF_DISABLED_CURRENT : PROF_ROW_CURRENT;
    return area.has(PROF_AREA_DISABLED) ? PROF_DISABLED : PROF_ROW;
}

void fill_rows(TextWindow& window)
{
    const ProfView& view = prof_view();
    window.field({kHeaderLine}).value = prof_format_header(view.data);
    for (int row = 0; row < area_lines(window); ++row) {
        const int index = view.top_row + row;
        // Rows past the last area are blanked, or they would keep the text of a longer view.
        const ProfileArea* area = index < view.count() ? view.rows[index].area : nullptr;
        TextField& field = window.field({kFirstAreaLine + row});
        field.value = area != nullptr ? prof_format_kind(*area) + prof_format_row(*area, view.data, kBarCharacter) : "";
        field.value_color = area != nullptr ? row_color(*area) : BLANKS;
    }
}

void update(TextWindow& window)
{
    fill_rows(window);
    win_draw_lines(window, 0, window.line_count());
}

void scroll(TextWindow& window, int rows)
{
    if (prof_view_scroll(rows))
        update(window);
}

void change_column(TextWindow& window, FieldPosition /*position*/, const InputEvent& event)
{
    constexpr std::size_t kCount = std::size(kColumnCycle);
    // Going back one is going forward six of seven: from index 3, (3 + 6) % 7 is 2, and from 0 it
    // is 6. The index thus never becomes negative.
    const std::size_t step = event.is(EV_RIGHT_UP) ? kCount - 1 : 1;
    std::size_t index = std::ranges::find(kColumnCycle, prof_view().data) - kColumnCycle;
    // Columns that are not available at present are passed over in the same direction.
    do
        index = (index + step) % kCount;
    while (!prof_has_column(kColumnCycle[index]));
    prof_view_set_data(kColumnCycle[index]);
    update(window);
}

void show_code(const ProfileArea& area)
{
    if (area.level == CodeLevel::Source) {
        FunctionSym* function = sym_function_at(area.start, FunctionKinds::WithAssembly);
        // An area with no known function or source file shows nothing.
        if (function != nullptr && function->file != nullptr)
            view_file_show(*function->file, scope_line_at(*function, area.start).line);
    } else if (!prof_run_state().target_running) {
        view_dasm_show(area.start);
    }
}

void select_row(TextWindow& window, FieldPosition position, const InputEvent& event)
{
    win_set_current(window, position);
    const ProfileArea* area = prof_view_at(position.line - kFirstAreaLine);
    update(window);
    if (area != nullptr && event.is(EV_RIGHT_UP))
        show_code(*area);
}

void build_rows(TextWindow& window)
{
    // A window that is too low is enlarged to hold the header and some area rows. The screen's
    // owner map is rebuilt because the rectangle has changed.
    if (window.rect.height < kMinHeight) {
        window.rect.height = kMinHeight;
        win_clip_rect(window.rect);
        scr_build_owner_map();
    }
    win_alloc_lines(window);
    for (int line = 0; line < window.line_count(); ++line) {
        const bool header = line == kHeaderLine;
        win_line_add_field(
            window.lines[line],
            {.value_color = BLANKS,
             .value_width = header ? window.interior.width : std::min(window.interior.width, kAreaFieldWidth),
             .action = header ? change_column : select_row});
    }
    if (window.current_line >= window.line_count())
        window.current_line = window.line_count() / 2 - 1;
    win_set_current(window, {std::max(window.current_line, kFirstAreaLine)});
    fill_rows(window);
}

// The cursor stays on a row that has an area, which is then the current one.
void hold_cursor(TextWindow& window)
{
    // A cursor that has moved up onto the header asks for the area above. The view scrolls back by
    // one, and the clamp below returns the cursor to the first area line. This comes first because
    // it changes top_row.
    if (window.current_line == kHeaderLine)
        scroll(window, -1);
    const int rows_left = prof_view().count() - prof_view().top_row;
    const int row = std::max(std::min(window.current_line - kFirstAreaLine, rows_left - 1), 0);
    win_set_current(window, {kFirstAreaLine + row});
    // Taken before prof_view_at, which makes the row's area the current one. The rows are redrawn
    // only if that is a change.
    const ProfileArea* former = prof_view().current;
    if (prof_view_at(row) != former)
        update(window);
    win_place_cursor(window);
}

// The areas by which the key moves the cursor; nothing for a key that is not the window's own.
std::optional<int> distance_of(Key key, int page)
{
    switch (key) {
    case kKeyUp:
        return -1;
    case kKeyDown:
        return 1;
    case kKeyPageUp:
        return -page;
    case kKeyPageDown:
        return page;
    // Home and End give the whole count as the distance, and take_input clamps it to the first or
    // last area.
    case kKeyHome:
        return -prof_view().count();
    case kKeyEnd:
        return prof_view().count();
    case kKeyLeft:
    case kKeyRight:
        // A distance of 0 claims the key without moving, so the default handler does not get it.
        return 0;
    default:
        return std::nullopt;
    }
}

void take_input(TextWindow& window)
{
    InputEvent& event = dbg_current_event();
    const std::optional<int> distance = event.is(EV_KEY) ? distance_of(event.key, area_lines(window)) : std::nullopt;
    if (!distance)
        return win_default_handler(window, WIN_MSG_INPUT);
    event.consumed = true;

    const ProfView& view = prof_view();
    const int from = view.top_row + window.current_line - kFirstAreaLine;
    const int row = std::max(std::min(from + *distance, view.count() - 1), 0) - view.top_row;
    const int shown_row = std::max(std::min(row, area_lines(window) - 1), 0);
    scroll(window, row - shown_row);
    window.current_line = kFirstAreaLine + shown_row;
    // hold_cursor then makes the area under the new line current and places the cursor.
    win_send(window, WIN_MSG_CURSOR);
}

} // namespace

void view_prof_open()
{
    win_open(*win_kind_by_name(kName), {.handler = view_prof_handler, .data = std::make_unique<ProfileWindow>()});
}

void view_prof_handler(TextWindow& window, WindowMessage message)
{
    switch (message) {
    case WIN_MSG_UPDATE:
        return update(window);
    case WIN_MSG_CURSOR:
        return hold_cursor(window);
    case WIN_MSG_INPUT:
        return take_input(window);
    case WIN_MSG_SCROLL_BACK:
    case WIN_MSG_SCROLL_FWD:
        scroll(window, message == WIN_MSG_SCROLL_BACK ? -1 : 1);
        // Drawn already: shifting the rows on the screen would take the header along.
        window.flags |= message == WIN_MSG_SCROLL_BACK ? WIN_F_NO_ROW_BEFORE : WIN_F_NO_ROW_AFTER;
        return;
    default:
        return win_rows_handler(window, message, build_rows);
    }
}

void view_prof_update()
{
    if (TextWindow* window = win_find_by_name(kName))
        win_send(*window, WIN_MSG_UPDATE);
}

void view_prof_activate()
{
    if (const TextWindow* window = win_find_by_name(kName); window != nullptr && window != &win_active())
        win_activate(window->z_index);
}

void view_prof_status(std::string_view text)
{
    if (TextWindow* window = win_find_by_name(kName)) {
        window->field({kHeaderLine}).value = text;
        win_draw_line(*window, kHeaderLine);
    }
}

void view_prof_busy()
{
    TextWindow* window = win_find_by_name(kName);
    if (window == nullptr)
        return;
    const MouseHidden hidden;
    const DrawingTarget target(*window);
    scr_goto(kHeaderLine, 0);
    scr_set_color(BLANKS);
    // Put straight on the screen and not into the header field, so the next drawing of the header
    // removes it. The step is raised first, so a new window starts with the second character.
    scr_put_char(kBusyCycle[++window->data_as<ProfileWindow>().busy_step % kBusyCycle.size()]);
}

} // namespace kaldran::debugger
