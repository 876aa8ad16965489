/*
 * Works out the label and the colours of a code row from its marker and from whether the PC is on
 * it, and reports whether the row now looks different. It also holds the one pointer to the
 * profiler's hooks, which stays null until they are set.
 */
#include "debugger/views/code_rows.h"

#include "debugger/shell/ui/updates.h"

#include <string_view>

namespace kaldran::debugger {
namespace {

const ProfilerRowHooks* profiler_hooks = nullptr;

// Whether the label shows the text as the marker column does, cut or padded to its width.
bool shows_marker(std::string_view label, std::string_view text)
{
    // A long text counts by its first four characters only; a short one needs blanks up to the end
    // of the column. No text at all thus matches a label of four blanks.
    text = text.substr(0, kMarkerWidth);
    return label.size() == kMarkerWidth && label.starts_with(text) &&
           label.find_first_not_of(' ', text.size()) == std::string_view::npos;
}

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
    const std::string_view text = marker ? std::string_view(marker->text) : std::string_view();
    const ScreenElement color = marker ? marker->color : RowMarker{}.color;
    // Without a marker, or with one that does not mark, the text keeps its plain colours:
    // FILE_TEXT, or FILE_PC at the PC.
    const bool marked = marker && marker->marks;
    const ScreenElement plain = marked ? FILE_BRK : FILE_TEXT;
    const ScreenElement highlighted = marked ? FILE_PC_BRK : FILE_PC;
    const ScreenElement text_color = at_pc ? highlighted : plain;

    const bool same_text = shows_marker(field.label, text);
    // Compared before the field is written, since the assignments below would hide the difference.
    const bool changed = !same_text || field.label_color != color || field.value_color != text_color;
    if (!same_text) {
        field.label.assign(text.substr(0, kMarkerWidth));
        field.label.resize(kMarkerWidth, ' ');
    }
    field.label_color = color;
    field.value_color = text_color;
    return changed;
}

bool view_follows_pc()
{
    return win_update_concerns(WIN_F_CODE | WIN_F_STACK | kDisplayModes);
}

} // namespace kaldran::debugger
