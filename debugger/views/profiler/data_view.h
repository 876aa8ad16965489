// The data view: the marked areas that pass a filter, in sorted order, and which of their figures is shown.
#pragma once

#include "debugger/views/profiler/selection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

// A column, and the order by it.
enum ProfDataKind : std::uint8_t {
    PROF_DATA_COUNT = 1,
    PROF_DATA_INCL = 2,
    PROF_DATA_INCL_MAX = 4,
    PROF_DATA_EXCL = 8,
    PROF_DATA_EXCL_MAX = 16,
    PROF_DATA_ADDR = 32,
    PROF_DATA_ALL = 64,     // as an order: by the areas' labels
    PROF_SORT_BY_DATA = 128 // only as an order: by the column shown
};

struct CounterColumn {
    ProfDataKind kind;
    std::string_view header;
    std::uint32_t ProfCounters::*counter;
};

constexpr CounterColumn kCounterColumns[] = {
    {PROF_DATA_COUNT, "Count", &ProfCounters::count},
    {PROF_DATA_INCL, "Inclusive", &ProfCounters::inclusive},
    {PROF_DATA_INCL_MAX, "Incl-Max", &ProfCounters::inclusive_max},
    {PROF_DATA_EXCL, "Exclusive", &ProfCounters::exclusive},
    {PROF_DATA_EXCL_MAX, "Excl-Max", &ProfCounters::exclusive_max},
};

constexpr bool prof_is_exclusive(ProfDataKind kind)
{
    return kind == PROF_DATA_EXCL || kind == PROF_DATA_EXCL_MAX;
}

// False for the exclusive columns after a quick run.
bool prof_has_column(ProfDataKind kind);

struct ProfViewRow {
    const ProfileArea* area = nullptr;
    std::string label; // decides between equal values
};

struct ProfView {
    std::vector<ProfViewRow> rows;
    int top_row = 0;
    const ProfileArea* current = nullptr;
    AreaSelection filter;
    ProfDataKind data = PROF_DATA_ALL;
    ProfDataKind sort = PROF_SORT_BY_DATA;
    ProfCounters maxima; // of each column over the rows, as of the last change or refresh

    int count() const { return static_cast<int>(rows.size()); }
};

const ProfView& prof_view();

// The largest figure of the column in the view.
std::uint32_t prof_view_column_max(const CounterColumn& column);

// After the operation or, for unmarking, before it. An area that is in the view stays in its place.
void prof_view_update_area(ProfOperation operation, const ProfileArea& area);

// These are false when nothing changes. A new filter leaves the view empty, to be filled by PROF_OP_VIEW.
bool prof_view_set_filter(const AreaSelection& filter);
bool prof_view_set_data(ProfDataKind kind);
bool prof_view_set_sort(ProfDataKind kind);
bool prof_view_scroll(int rows);

// Into the order that the view has when that column is shown.
void prof_view_sort(ProfDataKind data);

// After the counters have changed: sorts again, unless the order is by address and not forced, and updates the window.
void prof_view_refresh(bool force);

// Makes the area that many rows below the top one the current area; null beyond the last.
const ProfileArea* prof_view_at(int row);

} // namespace kaldran::debugger
