/*
 * Builds a profile area by walking its instructions once and sorting what they do into address
 * lists, which the profiler later uses to place breakpoints and recognise entries and exits.
 * prof_area_make runs the walk and gives a marked area its counters. Enabling and disabling act on
 * a whole chain of pieces, which share one set of counters.
 */
#include "debugger/views/profiler/area.h"

#include "debugger/target/control/classifier.h"
#include "debugger/views/profiler/labels.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

void note_transfers(ProfileArea& area, const StepLists& found, WordAddress next)
{
    // The address after a call is normally a return address. For a function at 0x100 that calls
    // 0x100, it becomes an exit instead.
    for (const WordAddress target : found.call_targets) {
        // The inner activation of a recursive function ends where the outer one goes on.
        const bool recursive = area.has(PROF_AREA_FUNC) && target == area.start;
        prof_addr_list_insert(area.call_targets, target);
        prof_addr_list_insert(recursive ? area.exits : area.return_addresses, next);
    }
    for (const WordAddress site : found.indirect_call_sites) {
        prof_addr_list_insert(area.indirect_call_sites, site);
        prof_addr_list_insert(area.return_addresses, next);
    }
    for (const WordAddress target : found.branch_targets) {
        if (!area.holds(target))
            prof_addr_list_insert(area.exits, target);
    }
    for (const WordAddress site : found.return_sites)
        prof_addr_list_insert(area.return_sites, site);
}

bool prof_area_analyse(ProfileArea& area)
{
    // Beyond the last address the walk would go round the memory again, for hours.
    if (area.has(PROF_AREA_RANGE) && area.end.value > kAddressMask) {
        prof_report_invalid_area(WordAddress(kAddressMask + 1));
        return false;
    }
    const bool is_function = area.has(PROF_AREA_FUNC);
    prof_addr_list_insert(area.entries, area.start);
    WordAddress address = area.start;
    // The first instruction is classified before any bound is tested, so even an area whose start
    // equals its end gets analysed.
    do {
        StepLists found;
        const std::optional<WordAddress> next = exec_classify(found, address, DISPLAY_ASM);
        if (!next) {
            prof_report_invalid_area(address);
            return false;
        }
        note_transfers(area, found, *next);
        // A label inside a line or range is a place that control may jump to, so it counts as
        // another entry.
        if (!is_function && prof_label_at(address))
            prof_addr_list_insert(area.entries, address);
        address = *next;
    } while (area.holds(address));

    // The walk stops at the first instruction outside, which is where control arrives by running
    // off the end.
    if (!is_function)
        prof_addr_list_insert(area.exits, address);
    return true;
}

} // namespace

CodeRange prof_extent(CodeLevel level, AreaFlags flags, CodeRange range)
{
    // The given end is the last instruction's own address. For 0x100 to 0x104 the extent ends at
    // 0x105, so holds(0x104) is true.
    if (level == CodeLevel::Assembly && (flags & PROF_AREA_RANGE) != 0)
        ++range.end;
    return range;
}

void prof_addr_list_insert(ProfAddrList& list, WordAddress address)
{
    // Keeps the list sorted and free of duplicates; the binary search in prof_addr_list_has
    // depends on that order.
    const auto place = std::ranges::lower_bound(list.addresses, address);
    if (place == list.addresses.end() || *place != address)
        list.addresses.insert(place, address);
}

bool prof_addr_list_has(const ProfAddrList& list, WordAddress address)
{
    return std::ranges::binary_search(list.addresses, address);
}

std::unique_ptr<ProfileArea> prof_area_make(CodeLevel level, CodeRange range, AreaFlags flags)
{
    auto area = std::make_unique<ProfileArea>(ProfileArea{flags, level, range.start, range.end});
    if (!prof_area_analyse(*area))
        return nullptr;
    // Pieces are left without counters here, because they share those of the area they belong to.
    if (area->is_marked())
        prof_area_alloc_counters(*area);
    return area;
}

void prof_area_alloc_counters(ProfileArea& area)
{
    const auto counters = std::make_shared<ProfCounters>();
    for (ProfileArea* piece = &area; piece != nullptr; piece = piece->next_piece)
        piece->counters = counters;
}

bool prof_area_enable(ProfileArea& area)
{
    if (!area.has(PROF_AREA_DISABLED))
        return false;
    // An activation already on the stack keeps the flags it was entered with, so the change counts
    // from the next entry.
    for (ProfileArea* piece = &area; piece != nullptr; piece = piece->next_piece)
        piece->flags &= static_cast<AreaFlags>(~PROF_AREA_DISABLED);
    prof_area_alloc_counters(area);
    return true;
}

bool prof_area_disable(ProfileArea& area)
{
    if (area.has(PROF_AREA_DISABLED))
        return false;
    for (ProfileArea* piece = &area; piece != nullptr; piece = piece->next_piece) {
        piece->flags |= PROF_AREA_DISABLED;
        // The counts are lost with the last reference; enabling the area again starts from zero.
        piece->counters.reset();
    }
    return true;
}

void prof_report_invalid_area(WordAddress address)
{
    cmd_printf(ERROR_MSG, "\rInvalid profile area at %lx", address);
}

} // namespace kaldran::debugger
