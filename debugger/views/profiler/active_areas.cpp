#include "debugger/views/profiler/active_areas.h"

#include "debugger/target/control/registers.h"
#include "debugger/views/profiler/levels.h"
#include "debugger/views/profiler/profile_breakpoints.h"
#include "debugger/views/profiler/run_state.h"

#include <algorithm>
#include <array>

namespace kaldran::debugger {
namespace {

struct ProfStackEntry {
    ProfileArea* area = nullptr;
    AreaFlags flags = 0;             // the area's, when it was entered
    std::uint32_t stack_pointer = 0; // of a function: where its return address lies
    bool suspended = false;          // an inner activation of the same area counts for it
    bool outside = false;            // it waits for a call to return
    std::uint32_t inclusive = 0;     // the cycles of this one activation
    std::uint32_t exclusive = 0;

    bool has(AreaFlags any) const { return (flags & any) != 0; }
};

// The innermost entry is the last.
using Stack = std::vector<ProfStackEntry>;

std::array<Stack, std::size(kCodeLevels)> stacks;

Stack& stack_of(CodeLevel level)
{
    return stacks[static_cast<std::size_t>(level)];
}

std::uint32_t stack_pointer()
{
    return tgt_read_register(kRowSp).value_or(0);
}

ProfStackEntry* innermost_function(Stack& stack)
{
    const auto found =
        std::find_if(stack.rbegin(), stack.rend(), [](auto& entry) { return entry.has(PROF_AREA_FUNC); });
    return found != stack.rend() ? &*found : nullptr;
}

// The innermost function's entry and those above it.
std::span<ProfStackEntry> innermost_frame(Stack& stack)
{
    ProfStackEntry* function = innermost_function(stack);
    return {function != nullptr ? function : stack.data(), stack.data() + stack.size()};
}

void set_suspended(Stack& stack, const ProfileArea& area, bool suspended)
{
    const auto found = std::ranges::find(stack.rbegin(), stack.rend(), &area, &ProfStackEntry::area);
    if (found != stack.rend())
        found->suspended = suspended;
}

// ---- Breakpoints ----

using AreaList = ProfAddrList ProfileArea::*;

constexpr AreaList kLeavingLists[] = {&ProfileArea::exits, &ProfileArea::return_sites};
constexpr AreaList kCallingLists[] = {&ProfileArea::call_targets, &ProfileArea::indirect_call_sites,
                                      &ProfileArea::return_addresses};

void prof_list_bps(ProfAddrList& list, bool set)
{
    if (set && !prof_run_state().failed && prof_bp_add_each(list.addresses, "Cannot set CTS point")) {
        ++list.arm_count;
    } else if (!set && list.arm_count > 0) {
        --list.arm_count;
        prof_bp_release_each(list.addresses);
    }
}

void prof_area_arm(const ProfStackEntry& entry, bool set)
{
    for (const AreaList list : kLeavingLists)
        prof_list_bps(entry.area->*list, set);
    if (prof_is_full_mode() && !entry.has(PROF_AREA_DISABLED | PROF_AREA_IMPLICIT)) {
        for (const AreaList list : kCallingLists)
            prof_list_bps(entry.area->*list, set);
    }
}

void watch_entries(ProfileArea& area, bool watch)
{
    if (watch != (area.entries.arm_count > 0))
        prof_list_bps(area.entries, watch);
}

// A line or a range is active at most once in each activation of its function.
bool is_active_here(Stack& stack, const ProfileArea& area)
{
    const std::span<ProfStackEntry> frame = innermost_frame(stack);
    return !area.has(PROF_AREA_FUNC) && std::ranges::find(frame, &area, &ProfStackEntry::area) != frame.end();
}

// While their function waits for a call, a recursive activation may enter the same lines and ranges again.
void watch_frame_entries(Stack& stack, bool watch)
{
    for (const ProfStackEntry& entry : innermost_frame(stack))
        watch_entries(*entry.area, watch || entry.has(PROF_AREA_FUNC));
}

// ---- Entering and leaving ----

void prof_stack_push(Stack& stack, ProfileArea& area)
{
    const bool is_function = area.has(PROF_AREA_FUNC);
    if (is_function)
        watch_frame_entries(stack, true);
    set_suspended(stack, area, true);
    stack.push_back({&area, area.flags, is_function ? stack_pointer() : 0});
    prof_area_arm(stack.back(), true);
    watch_entries(area, is_function);
    if (area.counters) {
        ++area.counters->count;
        ++prof_run_state().totals.area_hits;
    }
}

void prof_stack_pop(Stack& stack)
{
    const ProfStackEntry entry = stack.back();
    stack.pop_back();
    if (ProfCounters* counters = entry.area->counters.get()) {
        counters->inclusive_max = std::max(counters->inclusive_max, entry.inclusive);
        counters->exclusive_max = std::max(counters->exclusive_max, entry.exclusive);
    }
    prof_area_arm(entry, false);
    watch_entries(*entry.area, true);
    if (entry.has(PROF_AREA_FUNC))
        watch_frame_entries(stack, false);
    set_suspended(stack, *entry.area, false);
}

// The code that follows an area may be a function that the area calls.
bool is_exit(const ProfileArea& area, WordAddress address)
{
    return prof_addr_list_has(area.exits, address) && !prof_addr_list_has(area.call_targets, address);
}

bool took_return(const ProfileArea& area, std::optional<WordAddress> from)
{
    return from && prof_addr_list_has(area.return_sites, *from);
}

// Within the function's own code only the stack tells the return of a recursive call from a jump.
bool has_left_function(const ProfStackEntry& function, WordAddress address, std::optional<WordAddress> from)
{
    const ProfileArea& area = *function.area;
    return (took_return(area, from) || is_exit(area, address)) &&
           (!area.holds(address) || stack_pointer() < function.stack_pointer);
}

// The end of a repeated block, or of a branch's delay slots, leaves an area by none of its exits. That shows when the
// program turns up elsewhere in the function without having called it.
bool has_strayed(const ProfileArea& area, const ProfStackEntry* function, WordAddress address)
{
    return function != nullptr && function->area->holds(area.start) && function->area->holds(address) &&
           address != function->area->start && !prof_addr_list_has(area.call_targets, address);
}

bool has_left_top(Stack& stack, WordAddress address, std::optional<WordAddress> from)
{
    const ProfileArea& area = *stack.back().area;
    if (area.has(PROF_AREA_FUNC) || area.holds(address))
        return false;
    return took_return(area, from) || is_exit(area, address) || has_strayed(area, innermost_function(stack), address);
}

void leave_areas(Stack& stack, WordAddress address, std::optional<WordAddress> from)
{
    if (const ProfStackEntry* function = innermost_function(stack);
        function != nullptr && has_left_function(*function, address, from)) {
        for (std::size_t left = innermost_frame(stack).size(); left > 0; --left)
            prof_stack_pop(stack);
        from.reset(); // the return was this function's, not its caller's
    }
    while (!stack.empty() && has_left_top(stack, address, from))
        prof_stack_pop(stack);
}

// The program has turned up outside a function that neither called nor returned. No breakpoint will tell when it is
// back.
bool is_interrupted(Stack& stack, WordAddress address, std::optional<WordAddress> from)
{
    // The innermost area may lie in a subroutine that is no function.
    const ProfStackEntry* function = innermost_function(stack);
    if (function == nullptr || function->outside || !function->area->holds(stack.back().area->start))
        return false;
    const ProfileArea& area = *function->area;
    const bool called =
        prof_addr_list_has(area.call_targets, address) || (from && prof_addr_list_has(area.indirect_call_sites, *from));
    return !called && !area.holds(address);
}

void mark_outside(Stack& stack, WordAddress address, std::optional<WordAddress> from)
{
    if (is_interrupted(stack, address, from))
        return;
    for (ProfStackEntry& entry : innermost_frame(stack))
        entry.outside = !entry.area->holds(address);
}

// A jump back to the function's start is no new activation.
bool may_enter(Stack& stack, const ProfileArea& area)
{
    if (!area.has(PROF_AREA_FUNC))
        return !is_active_here(stack, area);
    const ProfStackEntry* function = innermost_function(stack);
    return function == nullptr || function->area != &area || function->stack_pointer != stack_pointer();
}

void enter_areas(CodeLevel level, WordAddress address)
{
    Stack& stack = stack_of(level);
    std::vector<ProfileArea*> areas = prof_area_find_entry(level, address);
    // A function comes before an area that begins at its first instruction.
    std::stable_partition(areas.begin(), areas.end(),
                          [](const ProfileArea* area) { return area->has(PROF_AREA_FUNC); });
    for (ProfileArea* area : areas) {
        if (prof_run_state().active && may_enter(stack, *area))
            prof_stack_push(stack, *area);
    }
}

// ---- Booking ----

// Books from the innermost entry outwards; false when a disabled area ends the walk.
template <typename Book>
bool book_outwards(std::span<ProfStackEntry> entries, Book book)
{
    for (; !entries.empty(); entries = entries.first(entries.size() - 1)) {
        ProfStackEntry& entry = entries.back();
        if (entry.has(PROF_AREA_DISABLED))
            return false;
        if (!entry.has(PROF_AREA_IMPLICIT))
            book(entry, entry.suspended ? nullptr : entry.area->counters.get());
    }
    return true;
}

bool prof_stack_add_inclusive(Stack& stack, std::uint32_t cycles)
{
    return book_outwards(stack, [cycles](ProfStackEntry& entry, ProfCounters* counters) {
        entry.inclusive += cycles;
        if (counters != nullptr)
            counters->inclusive += cycles;
    });
}

bool prof_stack_add_exclusive(Stack& stack, std::uint32_t cycles)
{
    return book_outwards(innermost_frame(stack), [cycles](ProfStackEntry& entry, ProfCounters* counters) {
        const std::uint32_t own = entry.outside ? 0 : cycles;
        entry.exclusive += own;
        if (counters != nullptr)
            counters->exclusive += own;
    });
}

} // namespace

void prof_level_bps(CodeLevel level)
{
    for (const auto& area : prof_level_areas(level))
        watch_entries(*area, !is_active_here(stack_of(level), *area));
}

void prof_account_cycles(std::uint32_t cycles)
{
    bool profiled = true;
    for (Stack& stack : stacks) {
        profiled &= prof_stack_add_inclusive(stack, cycles);
        if (prof_is_full_mode())
            profiled &= prof_stack_add_exclusive(stack, cycles);
    }
    ProfTotals& totals = prof_run_state().totals;
    totals.run_cycles += cycles;
    totals.profile_cycles += profiled ? cycles : 0;
}

void prof_hit(CodeLevel level, WordAddress address, std::optional<WordAddress> from)
{
    Stack& stack = stack_of(level);
    leave_areas(stack, address, from);
    mark_outside(stack, address, from);
    enter_areas(level, address);
}

bool prof_is_open_transfer(CodeLevel level, WordAddress address)
{
    const Stack& stack = stack_of(level);
    return !stack.empty() && (prof_addr_list_has(stack.back().area->return_sites, address) ||
                              prof_addr_list_has(stack.back().area->indirect_call_sites, address));
}

void prof_stack_remove(ProfileArea& area)
{
    Stack& stack = stack_of(area.level);
    for (const ProfStackEntry& entry : stack) {
        if (entry.area == &area)
            prof_area_arm(entry, false);
    }
    std::erase_if(stack, [&](const ProfStackEntry& entry) { return entry.area == &area; });
    watch_entries(area, false);
}

void prof_stack_reset(CodeLevel level)
{
    stack_of(level).clear();
    for (const auto& area : prof_level_areas(level)) {
        for (ProfAddrList* list : {&area->entries, &area->exits, &area->return_sites, &area->call_targets,
                                   &area->indirect_call_sites, &area->return_addresses})
            list->arm_count = 0;
    }
}

} // namespace kaldran::debugger
