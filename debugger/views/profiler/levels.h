// The areas of the two levels: adding, deleting and finding them. A lookup that finds nothing gives null.
#pragma once

#include "debugger/views/profiler/area.h"

#include <memory>
#include <span>
#include <vector>

namespace kaldran::debugger {

constexpr CodeLevel kCodeLevels[] = {CodeLevel::Assembly, CodeLevel::Source};

// Ordered by start, then by end; good until an area is added or deleted. The areas themselves never move.
std::span<const std::unique_ptr<ProfileArea>> prof_level_areas(CodeLevel level);

// A function takes over the implicit area at its start, and any other area gets one around it. Null when the start or
// the end is 0 and, after a message, when the code cannot be read.
ProfileArea* prof_area_add(CodeLevel level, CodeRange range, AreaFlags flags);

// Deletes the area with its pieces. A function stays as an implicit area for as long as others lie inside it.
void prof_area_delete_chain(ProfileArea& area);

ProfileArea* prof_area_find_marked(CodeLevel level, WordAddress start);

// The marked range whose code ends just before `end`, and the first one that holds the address.
ProfileArea* prof_area_find_range_end(CodeLevel level, WordAddress end);
ProfileArea* prof_area_find_range_at(CodeLevel level, WordAddress address);

// Every area, pieces and implicit ones too, that control enters at the address; in the level's order.
std::vector<ProfileArea*> prof_area_find_entry(CodeLevel level, WordAddress address);

void prof_area_clear_counters(CodeLevel level);

} // namespace kaldran::debugger
