/*
 * Turns areas and their counters into the text that both the PROFILE window and the saved reports
 * show. Header and rows choose their columns by the same test, is_shown, and so stay in step.
 */
#include "debugger/views/profiler/view_text.h"

#include "debugger/views/profiler/labels.h"
#include "debugger/views/profiler/run_state.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kLabelLength = 20;
constexpr std::uint64_t kLongestBar = 37;
constexpr std::uint64_t kPercent = 100;

bool is_shown(const CounterColumn& column, ProfDataKind data)
{
    return (data == column.kind || data == PROF_DATA_ALL) && prof_has_column(column.kind);
}

std::uint64_t scaled(std::uint32_t value, std::uint64_t scale, std::uint32_t base)
{
    // The scale is 64 bits wide, and so is the product: 50,000,000 * 100 would not fit in 32 bits.
    // A base of 0 gives 0.
    return base != 0 ? value * scale / base : 0;
}

std::string prof_format_bar(const CounterColumn& column, std::uint32_t value, char bar_character)
{
    const ProfTotals& totals = prof_run_state().totals;
    // Counts are measured against the hits of all areas, and cycles against the whole run.
    const std::uint32_t total = column.kind == PROF_DATA_COUNT ? totals.area_hits : totals.run_cycles;
    if (value == 0 || total == 0)
        return "  0%";
    const std::uint64_t share = scaled(value, kPercent, total);
    // During a run a counter may have passed the maximum of the last refresh.
    const std::uint64_t bar = std::min(scaled(value, kLongestBar, prof_view_column_max(column)), kLongestBar);
    return (share > 0 ? pc_format("%3d%% ", share) : " <1% ") + std::string(bar, bar_character);
}

} // namespace

std::string prof_format_header(ProfDataKind data)
{
    std::string text = pc_format("    %-18s ", "Area Name");
    if (data == PROF_DATA_ADDR)
        text += pc_format(" %9s", "Address");
    for (const CounterColumn& column : kCounterColumns) {
        if (is_shown(column, data))
            text += pc_format(" %9s ", column.header);
    }
    return text;
}

std::string prof_format_kind(const ProfileArea& area)
{
    return {area.level == CodeLevel::Source ? 'C' : 'A', prof_kind_letter(area), ' '};
}

std::string prof_format_row(const ProfileArea& area, ProfDataKind data, char bar_character)
{
    std::string text = prof_area_label(area, kLabelLength);
    if (data == PROF_DATA_ADDR)
        text += pc_format(" %9s ", pc_format("%08lx", area.start));
    // An area without counters ends here, before they are dereferenced below.
    if (!area.counters)
        return text + "  Disabled";
    for (const CounterColumn& column : kCounterColumns) {
        const std::uint32_t value = (*area.counters).*column.counter;
        if (is_shown(column, data))
            text += pc_format(" %9lu ", value);
        // Only a single chosen column gets a bar; the view of all columns has none.
        if (data == column.kind)
            text += prof_format_bar(column, value, bar_character);
    }
    return text;
}

char prof_kind_letter(const ProfileArea& area)
{
    if (area.has(PROF_AREA_FUNC))
        return 'F';
    return area.has(PROF_AREA_RANGE) ? 'R' : 'L';
}

} // namespace kaldran::debugger
