/*
 * Keeps the host's list of breakpoints in step with the traps in the target, the marked lines of
 * the source files and the pending window updates. bp_set and bp_clear do the work for one
 * address; the range and temporary functions apply them to several, while bp_clear_all empties
 * everything with a single target request. An address occurs at most once in the table, since
 * bp_set looks it up before adding it.
 */
#include "debugger/target/control/breakpoints.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

// Temporary and C I/O breakpoints count towards the limit of 200 too.
std::vector<BreakpointEntry> breakpoints;

bool refuse_while_running()
{
    const bool running = tgt_host().running && tgt_real_time_mode();
    if (running)
        cmd_print(ERROR_MSG, "\rCan not perform command while running");
    return running;
}

bool send(TargetCode code, WordAddress address)
{
    return tgt_request(tgt_target(), code, {.address = address, .attribute = TGT_BP_SOFTWARE});
}

bool bp_table_add(WordAddress address, BreakpointType type)
{
    if (breakpoints.size() == kMaxBreakpoints) {
        cmd_print(ERROR_MSG, "\rToo many breakpoints");
        return false;
    }
    breakpoints.push_back({type, address});
    return true;
}

void bp_table_remove(std::size_t index)
{
    breakpoints.erase(breakpoints.begin() + static_cast<std::ptrdiff_t>(index));
}

// Two breakpoints whose addresses fall on one line each push it, and bp_line_remove takes out one
// copy, so the line stays marked until its last breakpoint goes.
void bp_line_add(SourceFile& file, int line)
{
    file.breakpoint_lines.push_back(line);
    dbg_trace("\r  Adding bp at line %d in %s", line, path_folded(file.path));
}

void bp_line_remove(SourceFile& file, int line)
{
    if (const std::optional<std::size_t> index = bp_line_find(file, line)) {
        file.breakpoint_lines.erase(file.breakpoint_lines.begin() + static_cast<std::ptrdiff_t>(*index));
        dbg_trace("\r  Clearing bp at line %d in %s", line, path_folded(file.path));
    }
}

// An address outside the known functions, or in a function without a source file, changes no line.
// Setting and clearing share this lookup, so both arrive at the same line as long as the symbols
// stay the same.
void change_line_at(WordAddress address, void (*change)(SourceFile& file, int line))
{
    FunctionSym* function = sym_function_at(address, FunctionKinds::WithAssembly);
    if (function && function->file)
        change(*function->file, scope_line_at(*function, address).line);
}

// Clears the breakpoints that pass the test; false when any of them could not be cleared.
template <typename Test>
bool clear_where(Test test)
{
    // bp_clear erases from the table, so the loop walks a copy; iterators into the table itself
    // would become invalid.
    const std::vector<BreakpointEntry> before = breakpoints;
    // The &= below still calls bp_clear for later matches after one has failed. No match at all
    // counts as success.
    bool cleared = true;
    for (const BreakpointEntry& entry : before)
        if (test(entry))
            cleared &= bp_clear(entry.address);
    return cleared;
}

// From 0x100 to 0x104 takes the entries at 0x100 to 0x103; equal bounds take none.
auto in_range(WordAddress from, WordAddress to)
{
    return [from, to](const BreakpointEntry& entry) { return from <= entry.address && entry.address < to; };
}

} // namespace

// The span looks into the vector, so it must not be kept across a set or a clear.
std::span<const BreakpointEntry> bp_table()
{
    return breakpoints;
}

bool bp_set(WordAddress address, BreakpointType type)
{
    if (bp_find(address) || !bp_table_add(address, type))
        return false;
    // When the target refuses, the new entry is still the last one, and removing it leaves the
    // table as it was.
    if (!send(TGT_SET_BP, address)) {
        bp_table_remove(breakpoints.size() - 1);
        return false;
    }
    if (type != BP_TYPE_TEMP) {
        change_line_at(address, bp_line_add);
        dbg_raise_updates(WIN_F_BREAKPOINTS);
    }
    dbg_trace("\rSet breakpoint %08lx", address);
    return true;
}

bool bp_clear(WordAddress address)
{
    if (refuse_while_running())
        return false;
    const std::optional<std::size_t> index = bp_find(address);
    if (!index) {
        cmd_print(ERROR_MSG, "\rSpecified breakpoint not found");
        return false;
    }

    // Read before the removal, after which the index names the next entry or none.
    const bool temporary = breakpoints[*index].type == BP_TYPE_TEMP;
    bp_table_remove(*index);
    if (!temporary)
        change_line_at(address, bp_line_remove);
    send(TGT_CLEAR_BP, address);
    dbg_trace("\rClear breakpoint %08lx", address);
    if (!temporary || tgt_real_time_mode())
        dbg_raise_updates(WIN_F_BREAKPOINTS);
    return true;
}

bool bp_clear_range(WordAddress from, WordAddress to)
{
    return clear_where(in_range(from, to));
}

bool bp_clear_all()
{
    if (refuse_while_running())
        return false;
    for (ObjectModule& module : sym_modules())
        for (SourceFile& file : module.files)
            file.breakpoint_lines.clear();
    breakpoints.clear();
    return tgt_request(tgt_target(), TGT_CLEAR_ALL_BP);
}

std::optional<std::size_t> bp_find(WordAddress address)
{
    const auto found = std::ranges::find(breakpoints, address, &BreakpointEntry::address);
    return found != breakpoints.end() ? std::optional<std::size_t>(found - breakpoints.begin()) : std::nullopt;
}

bool bp_any_in_range(WordAddress from, WordAddress to)
{
    return std::ranges::any_of(breakpoints, in_range(from, to));
}

std::optional<std::size_t> bp_line_find(const SourceFile& file, int line)
{
    const std::vector<int>& lines = file.breakpoint_lines;
    const auto found = std::ranges::find(lines, line);
    return found != lines.end() ? std::optional<std::size_t>(found - lines.begin()) : std::nullopt;
}

// An existing breakpoint counts as success and keeps its type, so bp_clear_temporary will not
// remove it. After a failure the ones already planted stay until that function is called.
bool bp_set_temporary(std::span<const WordAddress> addresses)
{
    return std::ranges::all_of(addresses,
                               [](WordAddress address) { return bp_find(address) || bp_set(address, BP_TYPE_TEMP); });
}

void bp_clear_temporary()
{
    // Must come before the clearing: in real-time mode bp_clear refuses while this flag is set,
    // and the temporary breakpoints would stay.
    tgt_host().running = false;
    clear_where([](const BreakpointEntry& entry) { return entry.type == BP_TYPE_TEMP; });
}

} // namespace kaldran::debugger
