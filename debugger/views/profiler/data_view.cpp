/*
 * Keeps a single list of rows that point at marked areas, ordered by one sort key, together with
 * the largest figure of each counter. Changes to areas come in through prof_view_update_area,
 * which adds or drops a row and brings the maxima up to date. Changes to the column shown or the
 * sort go through choose, which sorts again only if the resulting key differs. The rows borrow
 * their areas, so an area has to leave the view before it is destroyed.
 */
#include "debugger/views/profiler/data_view.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/views/profiler/labels.h"
#include "debugger/views/profiler/profile_window.h"
#include "debugger/views/profiler/run_state.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// Below every counter.
constexpr std::int64_t kNoValue = -1;

ProfView view;

// Shown with all its counters, the view is in the order of the addresses.
ProfDataKind sort_key(ProfDataKind data)
{
    if (view.sort != PROF_SORT_BY_DATA)
        return view.sort;
    return data == PROF_DATA_ALL ? PROF_DATA_ADDR : data;
}

// The order All gives every area the same value, so that the labels alone decide.
std::int64_t prof_area_value(const ProfileArea& area, ProfDataKind key)
{
    if (key == PROF_DATA_ADDR)
        return area.start.value;
    const auto column = std::ranges::find(kCounterColumns, key, &CounterColumn::kind);
    if (column == std::end(kCounterColumns))
        return 0;
    // An area without counters ranks after one whose counter is 0, since counters descend.
    // Widening to 64 bits keeps the differences taken in ranks_before from wrapping.
    return area.counters ? std::int64_t{(*area.counters).*column->counter} : kNoValue;
}

// Counters descend and addresses ascend.
auto ranks_before(ProfDataKind key)
{
    return [key](const ProfViewRow& one, const ProfViewRow& other) {
        const std::int64_t difference = prof_area_value(*one.area, key) - prof_area_value(*other.area, key);
        if (difference == 0)
            return one.label < other.label;
        // For counts 5 and 3 the difference is 2 and both sides are false, so the 5 goes first;
        // for addresses 0x100 and 0x200 both are true, so the lower one goes first.
        return (difference < 0) == (key == PROF_DATA_ADDR);
    };
}

bool starts_at_filter_value(const ProfileArea& area)
{
    const AreaSelection& filter = view.filter;
    // For these the filter's value is an address; for other source areas it is a line number,
    // looked up below.
    if (area.level == CodeLevel::Assembly || area.has(PROF_AREA_FUNC))
        return area.start.value == filter.value;
    // The filter outlives a failed load, and its file then does not.
    const FunctionSym* function = sym_function_at(area.start, FunctionKinds::WithAssembly);
    // The filter's file is only compared as a pointer, never followed; the line is looked up in
    // the function's own file.
    if (function == nullptr || function->file == nullptr || function->file != filter.file)
        return false;
    const std::optional<LineSpan> line = scope_line_address(*function->file, static_cast<int>(filter.value));
    return line && line->start == area.start;
}

bool prof_view_filter_match(const ProfileArea& area)
{
    const AreaSelection& filter = view.filter;
    if (!prof_has_level(filter.levels, area.level) || !area.has(filter.kinds))
        return false;
    if (filter.scope == PROF_SCOPE_GLOBAL)
        return true;
    if (filter.scope == PROF_SCOPE_EXPLICIT)
        return starts_at_filter_value(area);

    const FunctionSym* function = sym_function_at(area.start, FunctionKinds::WithAssembly);
    // An area that runs past the end of the function at its start passes neither the function nor
    // the file scope.
    if (function == nullptr || function->end < area.extent().end)
        return false;
    return filter.scope == PROF_SCOPE_FUNCTION ? function->holds(WordAddress(filter.value))
                                               : filter.file != nullptr && function->file == filter.file;
}

void prof_view_note_max(const ProfileArea& area)
{
    if (!area.counters)
        return;
    // The maxima can only rise here, so a removed or lowered figure calls for
    // prof_view_recompute_max.
    for (const CounterColumn& column : kCounterColumns)
        view.maxima.*column.counter = std::max(view.maxima.*column.counter, (*area.counters).*column.counter);
}

void prof_view_reset_max()
{
    view.maxima = {};
}

void prof_view_recompute_max()
{
    prof_view_reset_max();
    for (const ProfViewRow& row : view.rows)
        prof_view_note_max(*row.area);
}

void prof_view_insert(const ProfileArea& area)
{
    ProfViewRow added = {&area, prof_area_label(area, kShortLabelLength)};
    const auto before = ranks_before(sort_key(view.data));
    // The new row goes before the first one that does not outrank it, which is the right place
    // only while the rows are in the order of the current key.
    const auto place = std::ranges::find_if(view.rows, [&](const ProfViewRow& row) { return !before(row, added); });
    view.rows.insert(place, std::move(added));
    prof_view_note_max(area);
}

void prof_view_remove(std::vector<ProfViewRow>::iterator row)
{
    if (view.current == row->area)
        view.current = nullptr;
    view.rows.erase(row);
    // Brings the top row back into the list: with 5 rows and the top at 4, a removal leaves 4 rows
    // and moves the top to 3.
    prof_view_scroll(0);
}

void prof_view_clear()
{
    view.rows.clear();
    view.top_row = 0;
    view.current = nullptr;
    prof_view_reset_max();
}

bool choose(ProfDataKind& setting, ProfDataKind kind)
{
    if (kind == setting || !prof_has_column(kind))
        return false;
    // Taken before the assignment, as setting refers to a field of the view that sort_key reads.
    // Going from all counters to the address column, with the sort left to the data, keeps the
    // address key and skips the sorting.
    const ProfDataKind former_key = sort_key(view.data);
    setting = kind;
    if (sort_key(view.data) != former_key) {
        view_prof_status("Sorting... ");
        prof_view_sort(view.data);
    }
    return true;
}

} // namespace

bool prof_has_column(ProfDataKind kind)
{
    return prof_is_full_mode() || !prof_is_exclusive(kind);
}

const ProfView& prof_view()
{
    return view;
}

std::uint32_t prof_view_column_max(const CounterColumn& column)
{
    return view.maxima.*column.counter;
}

void prof_view_update_area(ProfOperation operation, const ProfileArea& area)
{
    const auto row = std::ranges::find(view.rows, &area, &ProfViewRow::area);
    if (row == view.rows.end()) {
        if (operation != PROF_OP_UNMARK && prof_view_filter_match(area))
            prof_view_insert(area);
        return;
    }
    if (operation == PROF_OP_UNMARK)
        prof_view_remove(row);
    prof_view_recompute_max();
}

bool prof_view_set_filter(const AreaSelection& filter)
{
    if (std::exchange(view.filter, filter) == filter)
        return false;
    prof_view_clear();
    return true;
}

bool prof_view_set_data(ProfDataKind kind)
{
    return kind != PROF_SORT_BY_DATA && choose(view.data, kind);
}

bool prof_view_set_sort(ProfDataKind kind)
{
    if (!choose(view.sort, kind))
        return false;
    view.top_row = 0;
    return true;
}

bool prof_view_scroll(int rows)
{
    // The lower bound is applied last, so that an empty view, whose last index comes out as -1,
    // gives 0.
    const int top_row = std::max(std::min(view.top_row + rows, view.count() - 1), 0);
    return std::exchange(view.top_row, top_row) != top_row;
}

void prof_view_sort(ProfDataKind data)
{
    std::ranges::stable_sort(view.rows, ranks_before(sort_key(data)));
}

void prof_view_refresh(bool force)
{
    if (force || sort_key(view.data) != PROF_DATA_ADDR)
        prof_view_sort(view.data);
    prof_view_recompute_max();
    view_prof_update();
}

const ProfileArea* prof_view_at(int row)
{
    const int index = view.top_row + row;
    view.current = index < view.count() ? view.rows[index].area : nullptr;
    return view.current;
}

} // namespace kaldran::debugger
