// The kinds of window, with the place of each in every display mode, and the style bits that windows carry.
#pragma once

#include "debugger/shell/ui/window_rect.h"
#include "debugger/shell_calls/shell_calls.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

// The bits below, and the change bits of UpdateFlags for which the window is updated.
using WindowFlags = std::uint32_t;
constexpr WindowFlags WIN_F_FRAMED = 0x00000001;
constexpr WindowFlags WIN_F_NO_RESIZE = 0x00000002;
constexpr WindowFlags WIN_F_NO_MOVE = 0x00000004;
constexpr WindowFlags WIN_F_VIRTUAL = 0x00000010;       // the handler supplies the rows beyond the buffered ones
constexpr WindowFlags WIN_F_NO_ROW_BEFORE = 0x00000020; // the handler's refusal of WIN_MSG_SCROLL_BACK
constexpr WindowFlags WIN_F_NO_ROW_AFTER = 0x00000040;  // and of WIN_MSG_SCROLL_FWD
constexpr WindowFlags WIN_F_COVERED = 0x00000080;       // partly under another window
constexpr WindowFlags WIN_F_HIDDEN = 0x00000100;        // no interior cell is visible
constexpr WindowFlags WIN_F_OFF = 0x00000200;           // not in this display mode; to win_open: do not draw it yet
constexpr WindowFlags WIN_F_CHARS = 0x00008000;
constexpr WindowFlags WIN_F_KEYS = 0x00010000;
constexpr WindowFlags WIN_F_CLOSABLE = 0x00040000;
constexpr WindowFlags WIN_F_CLOSE_ON_LOAD = 0x00080000;
constexpr WindowFlags WIN_F_CLOSING = 0x00100000;
constexpr WindowFlags WIN_F_MODE_BOUND = 0x00200000; // off in the display modes that its mode bits do not name
constexpr WindowFlags WIN_F_MODE_ASM = DISPLAY_ASM;
constexpr WindowFlags WIN_F_MODE_C = DISPLAY_C;
constexpr WindowFlags WIN_F_MODE_MIXED = DISPLAY_MIXED;
constexpr WindowFlags WIN_F_MODE_MINIMAL = DISPLAY_MINIMAL;
constexpr WindowFlags WIN_F_REALTIME_ALL = 0x40000000;

struct WindowLayout {
    WindowRect asm_rect;
    WindowRect mixed_rect; // also MINIMAL's
    WindowRect c_rect;

    WindowRect& in_mode(DisplayMode mode);
};

// The layout is where the next window of the kind opens; a window that closes leaves its own there.
struct WindowKind {
    std::string_view name;
    WindowLayout layout;
    WindowFlags style = 0;
};

constexpr std::size_t kWindowKindCount = 11;

std::span<WindowKind, kWindowKindCount> win_kinds();

// The first kind whose name begins with the text, or null.
WindowKind* win_kind_by_name(std::string_view name);

// The kind of exactly that name, or null: "MEMORY STACK" is a window's name, but no kind's.
WindowKind* win_kind_named(std::string_view name);

// The spare kind, for a dialog or popup at that place in every mode. A negative row or column centres it.
WindowKind& win_dialog_kind(WindowRect rect);

// Moves the rects one row up and one column right, so that windows of one kind do not hide each other.
void win_stagger_layout(WindowLayout& layout);

// The place of a "MEMORY name" or "WATCH name" window, from the screen configuration.
struct NamedWindowLayout {
    std::string name;
    WindowLayout layout;
    WindowFlags flags = 0;
};

constexpr std::size_t kLayoutNameLength = 20; // names are kept and compared this far

std::vector<NamedWindowLayout>& win_named_layouts();

// The last one saved under that name, or null.
const NamedWindowLayout* win_find_named_layout(std::string_view name);

} // namespace kaldran::debugger
