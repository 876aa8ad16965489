// What the rows of the FILE and DISASSEMBLY windows share: the marker column, and the profiler's say in it.
#pragma once

#include "debugger/program/symbols/scope.h"
#include "debugger/shell/ui/window.h"

#include <optional>
#include <string>

namespace kaldran::debugger {

constexpr int kMarkerWidth = 4;

struct RowMarker {
    std::string text; // padded to kMarkerWidth when it is shown
    ScreenElement color = BLANKS;
    bool marks = true; // false for a marker that only shows a pick waiting for its end: the text keeps its colour
};

enum class CodeLevel { Assembly, Source };

// In profiler mode these take the place of the breakpoints. The clicks return true when a marker may have changed.
struct ProfilerRowHooks {
    std::optional<RowMarker> (*row_marker)(CodeLevel level, WordAddress start, WordAddress end);
    bool (*dasm_mark)(WordAddress address);
    bool (*dasm_unmark)(WordAddress address);
    bool (*file_mark)(const LineSpan& first, const std::optional<LineSpan>& second); // the line's stretches of code
    bool (*file_unmark)(const LineSpan& first);
};

// The record must outlive the windows.
void view_set_profiler_hooks(const ProfilerRowHooks& hooks);

// Null in debug mode.
const ProfilerRowHooks* view_profiler_hooks();

std::optional<RowMarker> view_breakpoint_marker(bool has_breakpoint);

// Puts the marker into the field's label and colours its text; true when anything has changed.
bool view_mark_row(TextField& field, const std::optional<RowMarker>& marker, bool at_pc);

// Whether the update in progress should bring the PC into view.
bool view_follows_pc();

} // namespace kaldran::debugger
