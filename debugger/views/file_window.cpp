/*
 * Shows a source file with line numbers, breakpoint or profiler markers and the current line. One
 * FileView holds the shown file and its top line, and a row's line number follows from that top
 * line, so it is changed before rows are formatted. Updates follow the PC if that is wanted and
 * then renew the markers without reading the text again. Each row's field carries its line number,
 * or 0 where it shows no line, and markers, clicks and the cursor all go by that number.
 */
#include "debugger/views/file_window.h"

#include "debugger/program/symbols/source_cache.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/views/code_rows.h"
#include "platform/code_page.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kName = "FILE: ";
constexpr std::size_t kNumberWidth = 5;
constexpr int kSidewaysStep = 8;

// The file pointer is null, points to a record owned elsewhere, or points to the orphan in this
// same object. The owner of a record has to call view_file_forget before freeing it.
struct FileView {
    SourceFile* file = nullptr;
    int top_line = 1;
    SourceFile orphan; // stands in for a shown file whose record a load has freed
};

FileView view;

int row_line(int row)
{
    return view.top_line + row;
}

std::optional<std::string> read_line(int line, int width)
{
    // The read continues from where the seek has left the file, so the two belong together. The
    // first column is the sideways scroll position.
    if (!src_seek_line(*view.file, line))
        return std::nullopt;
    return src_read_line(*view.file, view.file->first_column, width);
}

// A last line without a newline counts too.
int line_count()
{
    const auto newlines = static_cast<int>(src_line_count(*view.file));
    return read_line(newlines + 1, 1) ? newlines + 1 : newlines;
}

// The stretch of code that the line itself owns, from its start.
std::optional<LineSpan> whole_stretch(int line, int occurrence)
{
    // Looks the code up by line first and then again by its start address. The result may belong
    // to another line than the one asked for, so callers compare its line number.
    const std::optional<LineSpan> stretch = scope_line_address(*view.file, line, occurrence);
    return stretch ? std::optional(scope_line_at(*stretch->function, stretch->start)) : std::nullopt;
}

std::optional<RowMarker> marker_of(int line)
{
    const ProfilerRowHooks* profiler = view_profiler_hooks();
    if (profiler == nullptr)
        return view_breakpoint_marker(bp_line_find(*view.file, line).has_value());
    const std::optional<LineSpan> code = whole_stretch(line, 1);
    // Without the comparison a line that has no code would show the marker of the line whose code
    // the lookup returned.
    return code && code->line == line ? profiler->row_marker(CodeLevel::Source, code->start, code->end) : std::nullopt;
}

// True when anything has changed. A row that shows a line of the file has that line's number in its field.
bool view_file_row_marker(TextField& field)
{
    const int line = field.number;
    const bool at_pc = scope_source_file() == view.file && scope_current().line == line;
    // The test for 0 comes first, so the end mark and blank rows are not looked up and never get a
    // marker.
    return line != 0 && view_mark_row(field, marker_of(line), at_pc);
}

// Treats the one or two stretches of a line's code as a unit. If either holds a breakpoint, both
// are cleared; otherwise one is set at the start of each.
void toggle_breakpoints(int line)
{
    std::vector<LineSpan> stretches;
    for (const int occurrence : {1, 2}) {
        if (const std::optional<LineSpan> stretch = scope_line_address(*view.file, line, occurrence))
            stretches.push_back(*stretch);
    }
    // Decided before the loop changes anything. Asked inside it, the answer could change after the
    // first stretch.
    const bool set =
        std::ranges::any_of(stretches, [](const LineSpan& code) { return bp_any_in_range(code.start, code.end); });
    for (const LineSpan& code : stretches) {
        if (set)
            bp_clear_range(code.start, code.end);
        else
            bp_set(code.start, BP_TYPE_LINE);
    }
}

void view_file_click(TextWindow& window, FieldPosition position, const InputEvent& event)
{
    const int line = window.field(position).number;
    if (view.file == nullptr || line == 0)
        return;
    // The lookup answers a line without code with the code of a line before it, which is not the line clicked.
    const std::optional<LineSpan> first = whole_stretch(line, 1);
    if (!first || first->line != line)
        return;
    const ProfilerRowHooks* profiler = view_profiler_hooks();
    if (profiler == nullptr)
        toggle_breakpoints(line);
    else if (event.is(EV_RIGHT_UP) ? profiler->file_unmark(*first)
                                   : profiler->file_mark(*first, whole_stretch(line, 2)))
        dbg_raise_updates(WIN_F_BREAKPOINTS);
}

TextField& view_file_new_row(TextWindow& window, int row, std::string label, ScreenElement color)
{
    // Blanks hold the place of the label while the field is added, so the field starts in the same
    // column for "0012 ", "*eof" and an empty label. The real label goes in afterwards. A number
    // above 9999 makes the label wider than 5, and the field moves right with it.
    TextLine& line = window.lines[row] = {std::string(std::max(label.size(), kNumberWidth), ' '), color};
    TextField& field = win_line_add_field(line, {.label = std::string(kMarkerWidth, ' '),
                                                 .label_color = BLANKS,
                                                 .value_color = BLANKS,
                                                 .action = view_file_click});
    field.value_width = std::max(window.interior.width - field.value_column, 0);
    line.label = std::move(label);
    return field;
}

// False for the row that marks the end of the file.
bool view_file_format_row(TextWindow& window, int row)
{
    const std::optional<std::string> text = read_line(row_line(row), std::max(window.interior.width, 1));
    if (!text) {
        view_file_new_row(window, row, "*eof", FILE_EOF);
        return false;
    }
    TextField& field = view_file_new_row(window, row, pc_format("%04ld ", row_line(row)), FILE_LINE);
    field.value = utf8_to_pc_text(*text);
    // The marker call below reads the line number from the field, so this has to be set first.
    field.number = row_line(row);
    view_file_row_marker(field);
    return true;
}

void view_file_format_rows(TextWindow& window)
{
    // Turns false at the first row past the end. That row gets the end mark and the ones below it
    // stay blank; without a file all of them are blank.
    bool in_file = view.file != nullptr;
    for (int row = 0; row < window.line_count(); ++row) {
        if (in_file)
            in_file = view_file_format_row(window, row);
        else
            view_file_new_row(window, row, {}, BLANKS);
    }
}

void build_rows(TextWindow& window)
{
    win_alloc_lines(window);
    view_file_format_rows(window);
    win_keep_cursor(window);
}

void format_and_draw(TextWindow& window)
{
    view_file_format_rows(window);
    win_send(window, WIN_MSG_DRAW);
}

bool in_view(const TextWindow& window, int line)
{
    return line >= row_line(0) && line < row_line(window.line_count());
}

void put_cursor_on(TextWindow& window, int line)
{
    win_set_current(window, {line - view.top_line, 0});
    win_keep_cursor(window);
}

// The line lands just below the middle, unless the end of the file would leave rows empty.
void centre_on(TextWindow& window, int line)
{
    const int rows = window.line_count();
    const int last_line = line_count();
    const int above = std::min((rows + 1) / 2, rows - 1);
    view.top_line = std::max(line + above <= last_line ? line - above : last_line - (rows - 1), 1);
    put_cursor_on(window, line);
    format_and_draw(window);
}

// A line already in view just takes the cursor, and the text stays where it is. Lines of 0 or less
// are ignored.
void view_file_goto_line(TextWindow& window, int line)
{
    if (in_view(window, line))
        put_cursor_on(window, line);
    else if (line > 0)
        centre_on(window, line);
}

void view_file_top(TextWindow& window)
{
    view_file_goto_line(window, 1);
}

void view_file_bottom(TextWindow& window)
{
    view_file_goto_line(window, line_count());
}

void view_file_set_title(TextWindow& window, const SourceFile& file)
{
    const PathParts parts = path_split(file.path);
    window.title = utf8_to_pc_text(path_folded(path_join({}, parts.name, parts.extension)));
}

void follow_scope(TextWindow& window)
{
    SourceFile* const file = scope_source_file();
    const int line = scope_current().line;
    // Without a source that can be read, the window keeps what it shows.
    if (file == nullptr || file->not_found)
        return;
    if (file != view.file)
        view_file_show(*file, line);
    else if (line == row_line(window.line_count()))
        win_scroll_virtual(window, Direction::Down);
    else if (line == row_line(-1))
        win_scroll_virtual(window, Direction::Up);
    else if (!in_view(window, line))
        view_file_goto_line(window, line);
}

void view_file_update(TextWindow& window)
{
    if (view_follows_pc())
        follow_scope(window);
    // The text cannot have changed through an update, so rows are drawn again just where a marker
    // did.
    for (int row = 0; view.file != nullptr && row < window.line_count(); ++row) {
        if (view_file_row_marker(window.field({row, 0})))
            win_draw_line(window, row);
    }
}

void scroll(TextWindow& window, Direction direction)
{
    const bool up = direction == Direction::Up;
    if (view.file == nullptr || (up ? view.top_line == 1 : row_line(window.line_count()) > line_count())) {
        window.flags |= up ? WIN_F_NO_ROW_BEFORE : WIN_F_NO_ROW_AFTER;
        return;
    }
    // Must precede the formatting, which works out the line of the recycled row from the top line.
    view.top_line += up ? -1 : 1;
    view_file_format_row(window, win_recycle_line(window, direction));
}

void shift_sideways(TextWindow& window, int columns)
{
    // Requires a shown file, which view_file_key checks. The column belongs to the file record; it
    // stops at 0 on the left and has no limit on the right.
    view.file->first_column = std::max(view.file->first_column + columns, 0);
    format_and_draw(window);
}

void view_file_key(TextWindow& window)
{
    InputEvent& event = dbg_current_event();
    event.consumed = true;
    // Other events, and keys pressed while no file is shown, are turned into 0 so that they reach
    // the default handler.
    switch (event.is(EV_KEY) && view.file != nullptr ? event.key : 0) {
    case kKeyLeft:
        return shift_sideways(window, -kSidewaysStep);
    case kKeyRight:
        return shift_sideways(window, kSidewaysStep);
    case kKeyHome:
        return view_file_top(window);
    case kKeyEnd:
        return view_file_bottom(window);
    default:
        return win_default_handler(window, WIN_MSG_INPUT);
    }
}

// The cursor goes no further down than the end mark.
void place_cursor(TextWindow& window)
{
    // Steps up while the row above shows no line either. With 3 lines in the file the end mark is
    // in row 3, so a cursor in row 7 moves to row 3.
    while (window.current_line > 0 && window.field({window.current_line - 1, 0}).number == 0)
        --window.current_line;
    window.current_field = view.file != nullptr ? std::optional(0) : std::nullopt;
    win_default_handler(window, WIN_MSG_CURSOR);
}

} // namespace

void view_file_open()
{
    // No data goes with the window, as its state is the one FileView above. The window starts
    // switched off.
    win_open(*win_kind_by_name(kName), {.handler = view_file_handler, .flags = WIN_F_OFF});
}

void view_file_handler(TextWindow& window, WindowMessage message)
{
    if (message == WIN_MSG_UPDATE)
        view_file_update(window);
    else if (message == WIN_MSG_INPUT)
        view_file_key(window);
    else if (message == WIN_MSG_CURSOR)
        place_cursor(window);
    else
        win_rows_handler(window, message, build_rows, scroll);
}

bool view_file_show(SourceFile& file, int line)
{
    TextWindow* const window = view_file_window();
    if (window == nullptr || !src_open(file))
        return false;
    // The same file keeps its sideways position and moves no more than it must. Another file
    // starts at column 0 with its line centred, and a line of 0 then means the start.
    if (&file == view.file) {
        view_file_goto_line(*window, line);
        return true;
    }
    file.first_column = 0;
    view.file = &file;
    view_file_set_title(*window, file);
    centre_on(*window, std::max(line, 1));
    return true;
}

void view_file_forget(SourceFile& file)
{
    src_close(&file);
    if (&file != view.file)
        return;
    // The orphan may still stand for a file forgotten earlier, so it is closed before it is
    // overwritten.
    src_close(&view.orphan);
    // Takes over the path, so the text can still be read once the record is gone, and the sideways
    // position, so the view does not jump.
    view.orphan = {.path = file.path, .not_found = file.not_found, .first_column = file.first_column};
    // Forgetting the orphan itself leaves nothing to show, so the window becomes empty.
    view.file = &file == &view.orphan ? nullptr : &view.orphan;
}

TextWindow* view_file_window()
{
    return win_find_by_name(kName);
}

} // namespace kaldran::debugger
