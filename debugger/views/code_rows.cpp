#include "debugger/views/code_rows.h"

#include "debugger/shell/ui/updates.h"

#include <utility>

namespace kaldran::debugger {
namespace {

const ProfilerRowHooks* profiler_hooks = nullptr;

} // namespace

void view_set_profiler_hooks(const ProfilerRowHooks& hooks)
{
    profiler_hooks = &hooks;
}

const ProfilerRowHooks* view_profiler_hooks()
{
    return profiler_hooks;
}

std::optional<RowMarker> view_breakpoint_marker(bool has_breakpoint)
{
    return has_breakpoint ? std::optional(RowMarker{"BP> ", FILE_BRK}) : std::nullopt;
}

bool view_mark_row(TextField& field, const std::optional<RowMarker>& marker, bool at_pc)
{
    RowMarker shown = marker.value_or(RowMarker{});
    shown.text.resize(kMarkerWidth, ' ');
    const bool marked = marker && marker->marks;
    const ScreenElement plain = marked ? FILE_BRK : FILE_TEXT;
    const ScreenElement highlighted = marked ? FILE_PC_BRK : FILE_PC;
    const ScreenElement text_color = at_pc ? highlighted : plain;

    const bool changed =
        field.label != shown.text || field.label_color != shown.color || field.value_color != text_color;
    field.label = std::move(shown.text);
    field.label_color = shown.color;
    field.value_color = text_color;
    return changed;
}

bool view_follows_pc()
{
    return win_update_concerns(WIN_F_CODE | WIN_F_STACK | kDisplayModes);
}

} // namespace kaldran::debugger
