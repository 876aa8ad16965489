/*
 * Carries out one profiling operation on the areas that a selection describes. prof_apply_levels
 * makes a Task for each selected level, and prof_apply_scope narrows the selection to a function,
 * a file, explicit bounds or everything. Marking has to enumerate lines or instructions and ends
 * in prof_area_create, whereas the other operations look up existing areas and end in
 * prof_area_op. The number of affected areas travels back up, and both end points keep the profile
 * view informed.
 */
#include "debugger/views/profiler/area_operations.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/classifier.h"
#include "debugger/views/profiler/data_view.h"
#include "debugger/views/profiler/levels.h"
#include "debugger/views/profiler/profile_window.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// What to do to each area of one level. The functions that take it return the number of areas affected.
struct Task {
    ProfOperation operation;
    CodeLevel level;
    AreaFlags kinds;

    Task for_kinds(AreaFlags others) const { return {operation, level, others}; }
};

constexpr CodeRange kEverywhere = {WordAddress(0), WordAddress(UINT32_MAX)};

// The 0 lets a caller return the refusal directly as "no area affected".
int refuse(std::string_view message)
{
    cmd_print(ERROR_MSG, message);
    return 0;
}

bool crosses(CodeRange old, CodeRange added, AreaFlags added_kind)
{
    const auto inside = [=](WordAddress address) { return added.start < address && address < added.end; };
    const bool ends_with_function = added_kind == PROF_AREA_FUNC && old.end == added.end;
    return inside(old.start) != inside(old.end) && !ends_with_function;
}

// True, after a message, when the area may not be created.
bool prof_check_overlap(CodeLevel level, AreaFlags kind, CodeRange extent)
{
    // The function is looked up by the start alone, so an area may not run past the end of the
    // function it begins in. Other areas are compared only within the same level.
    const FunctionSym* function = sym_function_at(extent.start);
    const auto is_crossed = [=](const auto& area) { return crosses(area->extent(), extent, kind); };
    if (function != nullptr && function->end < extent.end)
        refuse("\rRange overlaps function");
    else if (std::ranges::any_of(prof_level_areas(level), is_crossed))
        refuse("\rOverlapping Range");
    else
        return false;
    return true;
}

std::optional<CodeRange> stretch_of(const SourceFile& file, int line, int occurrence)
{
    // A line without code is answered with that of the line before it.
    const std::optional<LineSpan> found = scope_line_address(file, line, occurrence);
    if (!found || scope_line_at(*found->function, found->start).line != line)
        return std::nullopt;
    return CodeRange{found->start, found->end};
}

std::optional<AreaPlace> prof_line_range(const SourceFile& file, int line)
{
    // The second stretch is looked for only when the first exists; it becomes the area's piece.
    const std::optional<CodeRange> first = stretch_of(file, line, 1);
    return first ? std::optional(AreaPlace{*first, stretch_of(file, line, 2)}) : std::nullopt;
}

std::optional<WordAddress> next_instruction(WordAddress address)
{
    StepLists unused;
    return exec_classify(unused, address, DISPLAY_ASM);
}

int prof_apply_one(const Task& task, const AreaPlace& place)
{
    // All kinds together serve as a filter and name no single kind to create, so marking then
    // falls back to a line.
    if (task.operation == PROF_OP_MARK)
        return prof_area_create(task.level, task.kinds == kAllAreaKinds ? PROF_AREA_LINE : task.kinds, place) ? 1 : 0;
    // Only the start identifies an existing area; the end of the place is not compared.
    ProfileArea* area = prof_area_find_marked(task.level, place.range.start);
    return area != nullptr && area->has(task.kinds) && prof_area_op(task.operation, *area) ? 1 : 0;
}

// Deleting a marked area takes only pieces and implicit functions with it, so the others can be collected first.
int prof_apply_matching(const Task& task, CodeRange within)
{
    std::vector<ProfileArea*> matching;
    for (const auto& area : prof_level_areas(task.level)) {
        if (area->has(task.kinds) && area->is_marked() && within.encloses(area->extent()))
            matching.push_back(area.get());
    }
    // Unmarking deletes areas from the level's own list, which would upset a loop still walking
    // it.
    int affected = 0;
    for (ProfileArea* area : matching)
        affected += prof_area_op(task.operation, *area) ? 1 : 0;
    return affected;
}

int prof_apply_lines(const Task& task, const FunctionSym& function)
{
    int affected = 0;
    // Starts after the function's first line. A function without a file gives no passes, and lines
    // whose code lies outside the function are skipped.
    for (int line = function.first_line + 1; function.file != nullptr && line <= function.last_line; ++line) {
        const std::optional<AreaPlace> place = prof_line_range(*function.file, line);
        if (place && CodeRange{function.start, function.end}.encloses(place->range))
            affected += prof_apply_one(task, *place);
    }
    return affected;
}

int prof_apply_insns(const Task& task, const FunctionSym& function)
{
    int affected = 0;
    for (WordAddress address = function.start; address < function.end;) {
        const std::optional<WordAddress> next = next_instruction(address);
        if (!next)
            break;
        // The exchange yields the old address while moving on: at 0x100 with the next instruction
        // at 0x102, it applies 0x100-0x102 and continues from 0x102.
        affected += prof_apply_one(task, {{std::exchange(address, *next), *next}});
    }
    return affected;
}

int prof_apply_function(const Task& task, const FunctionSym& function)
{
    const CodeRange code = {function.start, function.end};
    if (task.operation != PROF_OP_MARK)
        return prof_apply_matching(task, code);

    // The function goes first because prof_area_create refuses a start that is already taken. An
    // instruction marked at the function's start would otherwise keep the function itself from
    // being marked.
    int affected = 0;
    // The pseudo-function of an assembly file is never called, and never returns.
    if ((task.kinds & PROF_AREA_FUNC) != 0 && !function.is_assembly())
        affected += prof_apply_one(task.for_kinds(PROF_AREA_FUNC), {code});
    // A range has no bounds of its own at this scope, so asking for ranges marks single lines or
    // instructions.
    if ((task.kinds & (PROF_AREA_LINE | PROF_AREA_RANGE)) != 0) {
        const auto apply = task.level == CodeLevel::Source ? prof_apply_lines : prof_apply_insns;
        affected += apply(task.for_kinds(PROF_AREA_LINE), function);
    }
    return affected;
}

// The functions of one source file or, without one, of them all.
int prof_apply_module(const Task& task, const SourceFile* file)
{
    int affected = 0;
    for (const ObjectModule& module : sym_modules()) {
        for (const FunctionSym& function : module.functions) {
            if (function.file != nullptr && (file == nullptr || function.file == file))
                affected += prof_apply_function(task, function);
        }
    }
    return affected;
}

int prof_apply_global(const Task& task)
{
    // Working from the area list also reaches areas outside the functions that prof_apply_module
    // visits, which are only those with a source file.
    return task.operation == PROF_OP_MARK ? prof_apply_module(task, nullptr) : prof_apply_matching(task, kEverywhere);
}

int apply_to_source_lines(const Task& task, const SourceFile& file, int first_line, int last_line)
{
    const std::optional<AreaPlace> first = prof_line_range(file, first_line);
    if (!first)
        return refuse(pc_format("\rline %d not found", first_line));
    // The last line matters only for a range. If it has no code, the area shrinks to the first
    // line's place.
    const std::optional<AreaPlace> last =
        task.kinds == PROF_AREA_RANGE ? prof_line_range(file, last_line) : std::nullopt;
    if (!last)
        return prof_apply_one(task, *first);
    // Code order can differ from line order: with the first line at 0x120-0x130 and the last at
    // 0x100-0x110, the range becomes 0x100-0x130.
    return prof_apply_one(
        task, {{std::min(first->range.start, last->range.start), std::max(first->range.end, last->range.end)}});
}

int apply_to_instructions(const Task& task, WordAddress first, WordAddress last)
{
    // A range keeps its last instruction's address as the end, which prof_extent widens later; a
    // single instruction ends where the next begins.
    const std::optional<WordAddress> end = task.kinds == PROF_AREA_RANGE ? last : next_instruction(first);
    if (end)
        return prof_apply_one(task, {{first, *end}});
    prof_report_invalid_area(first);
    return 0;
}

int prof_apply_scope(const Task& task, const AreaSelection& selection)
{
    // The scope decides what the selection's value means: an address for functions and for
    // explicit assembly areas, a line number for explicit source areas. The tests run in this
    // order so that a file is demanded only where one is used.
    const bool is_explicit = selection.scope == PROF_SCOPE_EXPLICIT;
    if (selection.scope == PROF_SCOPE_GLOBAL)
        return prof_apply_global(task);

    if (selection.scope == PROF_SCOPE_FUNCTION || (is_explicit && task.kinds == PROF_AREA_FUNC)) {
        const FunctionSym* function = sym_function_at(WordAddress(selection.value));
        if (function == nullptr)
            return refuse("\rFunction not found");
        return is_explicit ? prof_apply_one(task, {{function->start, function->end}})
                           : prof_apply_function(task, *function);
    }
    if (is_explicit && task.level == CodeLevel::Assembly)
        return apply_to_instructions(task, WordAddress(selection.value), WordAddress(selection.last));

    if (selection.file == nullptr)
        return refuse("\rFile not found");
    return is_explicit ? apply_to_source_lines(task, *selection.file, static_cast<int>(selection.value),
                                               static_cast<int>(selection.last))
                       : prof_apply_module(task, selection.file);
}

} // namespace

bool prof_apply_levels(ProfOperation operation, const AreaSelection& selection)
{
    // The filter must be in place before the areas are reported to the view one by one. Viewing
    // succeeds even when none match.
    if (operation == PROF_OP_VIEW) {
        if (!prof_view_set_filter(selection))
            return false;
        view_prof_status("Constructing filter...");
    }
    int affected = 0;
    for (const CodeLevel level : {CodeLevel::Source, CodeLevel::Assembly}) {
        if (prof_has_level(selection.levels, level))
            affected += prof_apply_scope({operation, level, selection.kinds}, selection);
    }
    return operation == PROF_OP_VIEW || affected > 0;
}

bool prof_area_create(CodeLevel level, AreaFlags kind, AreaPlace place)
{
    CodeRange& range = place.range;
    // Bounds given backwards are put in order before the checks, which rely on start not exceeding
    // end.
    if (range.end < range.start)
        std::swap(range.start, range.end);
    if (range.start == WordAddress() || prof_area_find_marked(level, range.start) != nullptr ||
        prof_check_overlap(level, kind, prof_extent(level, kind, range)))
        return false;

    ProfileArea* area = prof_area_add(level, range, kind);
    if (area == nullptr)
        return false;
    if (place.piece) {
        // The piece flag keeps the second stretch from counting as a marked area, so it has no
        // counters until it is given the first one's below. If it cannot be added, the first
        // stretch is deleted too, leaving no half-profiled line.
        area->next_piece = prof_area_add(level, *place.piece, kind | PROF_AREA_PIECE);
        if (area->next_piece == nullptr) {
            prof_area_delete_chain(*area);
            return false;
        }
        area->next_piece->counters = area->counters;
    }
    prof_view_update_area(PROF_OP_MARK, *area);
    return true;
}

bool prof_area_op(ProfOperation operation, ProfileArea& area)
{
    // Viewing and unmarking always count as effective; enabling and disabling do so only when the
    // state changed.
    bool effective = operation != PROF_OP_MARK;
    if (operation == PROF_OP_ENABLE)
        effective = prof_area_enable(area);
    else if (operation == PROF_OP_DISABLE)
        effective = prof_area_disable(area);
    // The view is told after the flags have changed but before an unmarked area is deleted. After
    // unmarking, the caller's reference is no longer valid.
    prof_view_update_area(operation, area);
    if (operation == PROF_OP_UNMARK)
        prof_area_delete_chain(area);
    return effective;
}

} // namespace kaldran::debugger
