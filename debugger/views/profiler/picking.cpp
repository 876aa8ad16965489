/*
 * Turns clicks on rows of code into areas, and builds the markers shown beside those rows. A
 * single pick, shared by both levels, waits between the first click and the second; mark acts on
 * the area already there, stores the pick or hands it to prof_pick_commit, which creates the area.
 * The hooks for C and for assembly rows differ in how they describe the clicked row and then share
 * the same two functions.
 */
#include "debugger/views/profiler/picking.h"

#include "debugger/views/profiler/area_operations.h"
#include "debugger/views/profiler/levels.h"
#include "debugger/views/profiler/profile_window.h"
#include "debugger/views/profiler/stop_points.h"
#include "debugger/views/profiler/view_text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kLastMarkerColumn = 2;

// The area that a clicked row stands for.
struct ProfPick {
    CodeLevel level;
    AreaFlags kind;
    AreaPlace place;
};

// Empty when no first click is waiting. It goes once its area is created, on an unmark click on
// its row or on prof_pick_cancel, and a click in the other level can replace it.
std::optional<ProfPick> pending;

bool is_pending_at(CodeLevel level, WordAddress address)
{
    return pending && pending->level == level && pending->place.range.start == address;
}

// The area that begins on the row, or the range that ends on it.
ProfileArea* area_on_row(CodeLevel level, CodeRange row)
{
    ProfileArea* area = prof_area_find_marked(level, row.start);
    return area != nullptr ? area : prof_area_find_range_end(level, row.end);
}

// A pick that is refused goes on waiting for a better second click.
void prof_pick_commit(const ProfPick& second)
{
    ProfPick pick = *pending;
    // Two clicks on the same row keep the pick as it is, a line with its second stretch; different
    // rows make a range, which has none.
    if (pick.kind != PROF_AREA_FUNC && pick.place.range.start != second.place.range.start) {
        const auto [low, high] = std::ranges::minmax(pending->place.range, second.place.range, {}, &CodeRange::start);
        pick.kind = PROF_AREA_RANGE;
        pick.place = {{low.start, pick.level == CodeLevel::Source ? high.end : high.start}};
    }
    if (prof_area_create(pick.level, pick.kind, pick.place))
        pending.reset();
}

bool mark(const ProfPick& click, CodeRange row, std::string_view stop_point_message)
{
    if (ProfileArea* area = area_on_row(click.level, row)) {
        prof_area_op(area->has(PROF_AREA_DISABLED) ? PROF_OP_ENABLE : PROF_OP_DISABLE, *area);
    } else if (prof_stop_find(row.start)) {
        cmd_print(ERROR_MSG, stop_point_message);
        return false;
    } else if (!pending || pending->level != click.level) {
        pending = click;
        // A function needs no second click and is committed against itself.
        if (click.kind == PROF_AREA_FUNC)
            prof_pick_commit(click);
    } else if (click.kind != PROF_AREA_FUNC) {
        // A function's row as the second click does not get here, and the first pick goes on
        // waiting.
        prof_pick_commit(click);
    }
    view_prof_update();
    return true;
}

bool unmark(CodeLevel level, CodeRange row)
{
    // On a row with neither a pick nor an area, unmarking toggles a stop point: one click adds it
    // and the next deletes it.
    if (is_pending_at(level, row.start))
        pending.reset();
    else if (ProfileArea* area = area_on_row(level, row))
        prof_area_op(PROF_OP_UNMARK, *area);
    else if (prof_stop_find(row.start))
        prof_stop_delete(row.start);
    else
        prof_stop_add(row.start);
    view_prof_update();
    return true;
}

bool prof_dasm_mark(WordAddress address)
{
    const CodeRange row = {address, address + 1};
    return mark({CodeLevel::Assembly, PROF_AREA_LINE, {row}}, row, "\rNo areas allowed on Stoppoint");
}

bool prof_dasm_unmark(WordAddress address)
{
    return unmark(CodeLevel::Assembly, {address, address + 1});
}

CodeRange range_of(const LineSpan& code)
{
    return {code.start, code.end};
}

ProfPick prof_pick_from_row(const LineSpan& first, const std::optional<LineSpan>& second)
{
    const FunctionSym& function = *first.function;
    // The first row of an assembly function is picked as a line, not as the whole function.
    if (first.start == function.start && !function.is_assembly())
        return {CodeLevel::Source, PROF_AREA_FUNC, {{function.start, function.end}}};
    return {
        CodeLevel::Source, PROF_AREA_LINE, {range_of(first), second ? std::optional(range_of(*second)) : std::nullopt}};
}

bool prof_file_mark(const LineSpan& first, const std::optional<LineSpan>& second)
{
    return mark(prof_pick_from_row(first, second), range_of(first), "\rNo ranges allowed at Stoppoint");
}

bool prof_file_unmark(const LineSpan& first)
{
    return unmark(CodeLevel::Source, range_of(first));
}

// Each mark writes over the front of those before it.
void put_mark(std::optional<RowMarker>& marker, std::string_view text, ScreenElement color, bool marks = true)
{
    // A marker that is not there yet starts as blanks. The last colour wins, while marks stays
    // true once set; "<<" over a three-character area mark leaves "<<>".
    RowMarker former = marker.value_or(RowMarker{std::string(kMarkerWidth, ' '), BLANKS, false});
    marker = {former.text.replace(0, text.size(), text), color, former.marks || marks};
}

ScreenElement marker_color(const ProfileArea& area)
{
    return area.has(PROF_AREA_DISABLED) ? PROF_DISABLED : PROF_MARK_ENABLED;
}

std::optional<RowMarker> prof_row_marker(CodeLevel level, WordAddress start, WordAddress end)
{
    std::optional<RowMarker> marker;
    // A blank marker still highlights the row.
    if (prof_area_find_range_at(level, start) != nullptr)
        put_mark(marker, "", BLANKS);
    if (const ProfileArea* area = prof_area_find_marked(level, start)) {
        const char state = area->has(PROF_AREA_DISABLED) ? 'd' : 'e';
        put_mark(marker, std::string{prof_kind_letter(*area), state, '>'}, marker_color(*area));
    }
    if (const ProfileArea* range = prof_area_find_range_end(level, end))
        put_mark(marker, "<<", marker_color(*range));

    if (is_pending_at(level, start)) {
        put_mark(marker, ">>", PROF_MARK_PENDING, false);
    } else if (prof_stop_find(start)) {
        // The empty mark makes sure that a marker exists before its text is written to, and keeps
        // the colour it already has.
        put_mark(marker, "", marker ? marker->color : FILE_BRK);
        marker->text[kLastMarkerColumn] = '*';
    }
    return marker;
}

// Filled by position. The two disassembly hooks have the same signature, so the compiler would not
// notice them swapped.
constexpr ProfilerRowHooks kRowHooks = {prof_row_marker, prof_dasm_mark, prof_dasm_unmark, prof_file_mark,
                                        prof_file_unmark};

} // namespace

const ProfilerRowHooks& prof_row_hooks()
{
    return kRowHooks;
}

void prof_pick_cancel()
{
    pending.reset();
}

} // namespace kaldran::debugger
