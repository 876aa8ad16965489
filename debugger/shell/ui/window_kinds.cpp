/*
 * Holds the table of window kinds and the layouts saved by name, and looks both up. The table can
 * be changed through the references and pointers handed out, so a layout written into a kind is
 * what the next window of that kind opens with. Dialogs get a spare kind outside the table, which
 * shares one static record between calls.
 */
#include "debugger/shell/ui/window_kinds.h"

#include "debugger/shell/ui/painter.h"
#include "platform/search.h"

#include <algorithm>
#include <array>

namespace kaldran::debugger {
namespace {

// Means nothing to the debugger, but is part of the style words that configuration files hold.
constexpr WindowFlags kKindMark = 0x00020000;

constexpr WindowFlags kPane = WIN_F_FRAMED | WIN_F_KEYS | kKindMark;
constexpr WindowFlags kAsmPane = kPane | WIN_F_MODE_BOUND | WIN_F_MODE_ASM | WIN_F_MODE_MIXED;
constexpr WindowFlags kSourcePane = kPane | WIN_F_MODE_BOUND | WIN_F_MODE_C | WIN_F_MODE_MIXED;
// Carries the mode bits without WIN_F_MODE_BOUND, so the pane is not tied to the display modes;
// kValuePane adds that bit.
constexpr WindowFlags kConstantPane = kPane | kDisplayModes;
constexpr WindowFlags kValuePane =
    kConstantPane | WIN_F_MODE_BOUND | WIN_F_CLOSABLE | WIN_F_MEMORY | WIN_F_REALTIME | WIN_F_REALTIME_ALL;
constexpr WindowFlags kCodeRows = WIN_F_VIRTUAL | WIN_F_CODE | WIN_F_BREAKPOINTS;

constexpr WindowLayout everywhere(WindowRect rect)
{
    return {rect, rect, rect};
}

// The rects are those of ASM, MIXED and C mode.
std::array<WindowKind, kWindowKindCount> kinds = {{
    {"COMMAND", {{17, 0, 8, 36}, {19, 0, 6, 36}, {17, 0, 8, 56}}, kConstantPane | WIN_F_CHARS},
    {"DISASSEMBLY", {{1, 0, 17, 53}, {1, 0, 11, 53}, {}}, kAsmPane | kCodeRows | WIN_F_MEMORY},
    {"FILE: ", {{}, {11, 0, 9, 65}, {1, 0, 17, 80}}, kSourcePane | kCodeRows | WIN_F_STACK},
    {"PROFILE", everywhere({1, 0, 17, 80}), kConstantPane | WIN_F_VIRTUAL},
    {"MEMORY",
     {{17, 36, 8, 44}, {19, 36, 6, 44}, {}},
     kAsmPane | WIN_F_VIRTUAL | WIN_F_CLOSABLE | WIN_F_MEMORY | WIN_F_REALTIME_ALL},
    {"CPU", {{1, 53, 17, 27}, {1, 53, 11, 27}, {}}, kAsmPane | WIN_F_REGISTERS | WIN_F_REALTIME_ALL},
    {"CALLS", {{}, {11, 65, 9, 15}, {17, 56, 8, 24}}, kSourcePane | WIN_F_CLOSABLE | WIN_F_STACK},
    {"WATCH", {{17, 36, 4, 26}, {19, 36, 4, 26}, {17, 30, 4, 26}}, kValuePane | WIN_F_REGISTERS | WIN_F_STACK},
    {"DISP: ", everywhere({3, 20, 20, 40}), kValuePane | WIN_F_VIRTUAL | WIN_F_CLOSE_ON_LOAD},
    {"I/O", everywhere({4, 25, 17, 30}), kAsmPane | WIN_F_CLOSABLE | WIN_F_REGISTERS},
    {"FPU", everywhere({6, 20, 13, 40}), kAsmPane | WIN_F_CLOSABLE | WIN_F_REGISTERS},
}};

} // namespace

// Returns a reference into the layout, so a caller can also store a rect through it.
WindowRect& WindowLayout::in_mode(DisplayMode mode)
{
    if (mode == DISPLAY_ASM)
        return asm_rect;
    return mode == DISPLAY_C ? c_rect : mixed_rect;
}

std::span<WindowKind, kWindowKindCount> win_kinds()
{
    return kinds;
}

WindowKind* win_kind_by_name(std::string_view name)
{
    // Table order decides between several matches: "C" finds COMMAND, which stands before CPU and
    // CALLS.
    return find_where(kinds, [&](const WindowKind& kind) { return kind.name.starts_with(name); });
}

WindowKind* win_kind_named(std::string_view name)
{
    WindowKind* const kind = win_kind_by_name(name);
    // Tests just the first prefix match. That is enough as long as no kind stands before another
    // whose name is the beginning of its own.
    return kind != nullptr && kind->name == name ? kind : nullptr;
}

WindowKind& win_dialog_kind(WindowRect rect)
{
    // One negative coordinate recentres both. A dialog of 10 rows on a desktop of 24 goes to row
    // (24 - 10) / 2 = 7.
    if (rect.row < 0 || rect.column < 0) {
        const WindowRect desktop = scr_desktop();
        rect.row = (desktop.height - rect.height) / 2;
        rect.column = (desktop.width - rect.width) / 2;
    }
    // The next call overwrites this layout, so the result has to be used before then; win_open
    // copies the layout into the window.
    static WindowKind spare;
    spare.layout = everywhere(rect);
    return spare;
}

void win_stagger_layout(WindowLayout& layout)
{
    for (WindowRect* rect : {&layout.asm_rect, &layout.mixed_rect, &layout.c_rect}) {
        // A width of 0 marks a mode in which the kind has no place, and the rect must stay empty
        // for win_clip_rect to leave it alone.
        if (rect->width == 0)
            continue;
        rect->row = std::max(rect->row - 1, scr_desktop().row);
        ++rect->column;
    }
}

std::vector<NamedWindowLayout>& win_named_layouts()
{
    static std::vector<NamedWindowLayout> layouts;
    return layouts;
}

const NamedWindowLayout* win_find_named_layout(std::string_view name)
{
    // The search goes on past a match, because a later entry replaces an earlier one. The result
    // points into the vector and does not survive its growth.
    const NamedWindowLayout* last = nullptr;
    for (const NamedWindowLayout& saved : win_named_layouts()) {
        if (std::string_view(saved.name).substr(0, kLayoutNameLength) == name.substr(0, kLayoutNameLength))
            last = &saved;
    }
    return last;
}

} // namespace kaldran::debugger
