/*
 * Owns the areas, in one list for each level, ordered by start and then by end. Adding an area
 * also sees to an area for the function around it, an implicit one if there is none yet, and
 * deleting the last area inside an implicit function takes that function away again. Removal goes
 * through prof_area_free, which takes the area off the stack before destroying it.
 */
#include "debugger/views/profiler/levels.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/views/profiler/active_areas.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kaldran::debugger {
namespace {

using LevelList = std::vector<std::unique_ptr<ProfileArea>>;

std::array<LevelList, std::size(kCodeLevels)> levels;

LevelList& list_of(CodeLevel level)
{
    // The enumerators of CodeLevel serve as indices, so they must stay below the number of entries
    // in kCodeLevels.
    return levels[static_cast<std::size_t>(level)];
}

template <typename Areas, typename Test>
ProfileArea* first_of(const Areas& areas, Test test)
{
    const auto found = std::ranges::find_if(areas, [&](const auto& area) { return test(*area); });
    return found != areas.end() ? found->get() : nullptr;
}

std::span<const std::unique_ptr<ProfileArea>> starting_at(CodeLevel level, WordAddress start)
{
    const LevelList& list = list_of(level);
    // Both searches rely on the list being ordered by start. The span is void once the list
    // changes.
    return {std::ranges::lower_bound(list, start, {}, &ProfileArea::start),
            std::ranges::upper_bound(list, start, {}, &ProfileArea::start)};
}

ProfileArea* prof_level_insert(std::unique_ptr<ProfileArea> area)
{
    if (!area)
        return nullptr;
    const auto order = [](const auto& listed) { return std::pair(listed->start, listed->end); };
    LevelList& list = list_of(area->level);
    // Keeps the order that starting_at and the early exit in prof_area_find_entry depend on. A
    // range from 100 to 120 goes before a function from 100 to 200.
    const auto place = std::ranges::upper_bound(list, order(area), {}, order);
    return list.insert(place, std::move(area))->get();
}

void prof_level_remove(const ProfileArea& area)
{
    LevelList& list = list_of(area.level);
    // The area must be in its level's list, for erase cannot take the end iterator. Erasing
    // destroys the area.
    list.erase(std::ranges::find(list, &area, &std::unique_ptr<ProfileArea>::get));
}

void prof_area_free(ProfileArea& area)
{
    prof_stack_remove(area);
    prof_level_remove(area);
}

ProfileArea* function_starting_at(CodeLevel level, WordAddress start)
{
    return first_of(starting_at(level, start), [](const ProfileArea& area) { return area.has(PROF_AREA_FUNC); });
}

ProfileArea* prof_area_find_function(CodeLevel level, CodeRange range)
{
    return first_of(list_of(level),
                    [=](const ProfileArea& area) { return area.has(PROF_AREA_FUNC) && area.extent().encloses(range); });
}

// The function's entries and returns tell the activations of a recursive call apart.
void prof_area_ensure_function(CodeLevel level, WordAddress address)
{
    const FunctionSym* function = sym_function_at(address);
    if (function != nullptr && function_starting_at(level, function->start) == nullptr)
        prof_level_insert(prof_area_make(level, {function->start, function->end}, kImplicitFunction));
}

void prof_area_unmark(ProfileArea& function)
{
    const auto lies_inside = [&](const ProfileArea& area) {
        // An extent encloses itself, so the function has to be left out of the test.
        return &area != &function && function.extent().encloses(area.extent());
    };
    if (first_of(list_of(function.level), lies_inside) == nullptr)
        return prof_area_free(function);
    function.flags = kImplicitFunction;
    function.counters.reset();
}

void delete_piece(ProfileArea& piece)
{
    if (piece.has(PROF_AREA_FUNC))
        return prof_area_unmark(piece);
    // Looked up first, since the piece's extent is gone once the piece is freed.
    ProfileArea* function = prof_area_find_function(piece.level, piece.extent());
    prof_area_free(piece);
    if (function != nullptr && function->has(PROF_AREA_IMPLICIT))
        prof_area_unmark(*function);
}

bool is_marked_range(const ProfileArea& area)
{
    return area.has(PROF_AREA_RANGE) && area.is_marked();
}

} // namespace

std::span<const std::unique_ptr<ProfileArea>> prof_level_areas(CodeLevel level)
{
    return list_of(level);
}

ProfileArea* prof_area_add(CodeLevel level, CodeRange range, AreaFlags flags)
{
    if (range.start == WordAddress() || range.end == WordAddress())
        return nullptr;
    // The area found keeps its range and its identity; only its flags and counters are set anew.
    if (ProfileArea* implicit = flags == PROF_AREA_FUNC ? function_starting_at(level, range.start) : nullptr) {
        implicit->flags = flags;
        prof_area_alloc_counters(*implicit);
        return implicit;
    }
    ProfileArea* area = prof_level_insert(prof_area_make(level, range, flags));
    // Done after the insertion: an area that could not be made leaves no implicit function behind,
    // and a whole function just added is itself found here and not added twice.
    if (area != nullptr)
        prof_area_ensure_function(level, range.start);
    return area;
}

void prof_area_delete_chain(ProfileArea& area)
{
    // The next piece is read before the current one is destroyed. If two pieces lie in one
    // implicit function, the first deletion leaves the function in place for the second, which
    // frees it if nothing else lies inside.
    for (ProfileArea* piece = &area; piece != nullptr;)
        delete_piece(*std::exchange(piece, piece->next_piece));
}

ProfileArea* prof_area_find_marked(CodeLevel level, WordAddress start)
{
    return first_of(starting_at(level, start), [](const ProfileArea& area) { return area.is_marked(); });
}

ProfileArea* prof_area_find_range_end(CodeLevel level, WordAddress end)
{
    return first_of(list_of(level),
                    [=](const ProfileArea& area) { return is_marked_range(area) && area.extent().end == end; });
}

ProfileArea* prof_area_find_range_at(CodeLevel level, WordAddress address)
{
    return first_of(list_of(level),
                    [=](const ProfileArea& area) { return is_marked_range(area) && area.holds(address); });
}

std::vector<ProfileArea*> prof_area_find_entry(CodeLevel level, WordAddress address)
{
    std::vector<ProfileArea*> entered;
    for (const auto& area : list_of(level)) {
        // The list is ordered by start, so no later area can begin at or before the address. This
        // counts on no entry lying before the start of its area.
        if (area->start > address)
            break;
        if (prof_addr_list_has(area->entries, address))
            entered.push_back(area.get());
    }
    return entered;
}

void prof_area_clear_counters(CodeLevel level)
{
    for (const auto& area : list_of(level)) {
        if (area->counters)
            *area->counters = {};
    }
}

} // namespace kaldran::debugger
