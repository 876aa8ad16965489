// What the lower rooms of the debugger may ask of the shell. The requests and modes are kept here; the functions under
// "Answered above" are defined by the shell and the views.
#pragma once

#include "debugger/shell_calls/screen_element.h"
#include "platform/format.h"
#include "platform/key_words.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::debugger {

struct SourceFile;

// Change bits in the low half, a display-mode request in the high half. A window's style uses the same bits to say
// what it shows.
using UpdateFlags = std::uint32_t;
constexpr UpdateFlags WIN_F_MEMORY = 0x00000400;
constexpr UpdateFlags WIN_F_REGISTERS = 0x00000800;
constexpr UpdateFlags WIN_F_CODE = 0x00001000;
constexpr UpdateFlags WIN_F_BREAKPOINTS = 0x00002000;
constexpr UpdateFlags WIN_F_STACK = 0x00004000;
constexpr UpdateFlags WIN_F_REALTIME = 0x80000000; // alone: refresh only the windows that follow a running target
constexpr UpdateFlags kRunChanges = WIN_F_MEMORY | WIN_F_REGISTERS | WIN_F_CODE | WIN_F_STACK;

using DisplayMode = std::uint32_t;
constexpr DisplayMode DISPLAY_ASM = 0x00400000;
constexpr DisplayMode DISPLAY_C = 0x00800000;
constexpr DisplayMode DISPLAY_MIXED = 0x01000000;
constexpr DisplayMode DISPLAY_MINIMAL = 0x04000000;
constexpr UpdateFlags kDisplayModes = DISPLAY_ASM | DISPLAY_C | DISPLAY_MIXED | DISPLAY_MINIMAL;

// The kinds of input event; ORed together they select classes of events.
using EventMask = std::uint16_t;
constexpr EventMask EV_LEFT_UP = 0x01;
constexpr EventMask EV_LEFT_DOWN = 0x02;
constexpr EventMask EV_LEFT_DRAG = 0x04;
constexpr EventMask EV_RIGHT_UP = 0x08;
constexpr EventMask EV_RIGHT_DOWN = 0x10;
constexpr EventMask EV_RIGHT_DRAG = 0x20;
constexpr EventMask EV_KEY = 0x40;
constexpr EventMask EV_CHAR = 0x80;
constexpr EventMask kPressEvents = EV_LEFT_DOWN | EV_RIGHT_DOWN;
constexpr EventMask kDragEvents = EV_LEFT_DRAG | EV_RIGHT_DRAG;
constexpr EventMask kReleaseEvents = EV_LEFT_UP | EV_RIGHT_UP;
constexpr EventMask kMouseEvents = kPressEvents | kDragEvents | kReleaseEvents;
constexpr EventMask kKeyEvents = EV_KEY | EV_CHAR;
constexpr EventMask kAllEvents = kMouseEvents | kKeyEvents;

constexpr std::uint16_t kAbortKey = kKeyEscape;

// How many times a second the windows that follow a real-time run are refreshed, until a processor access times out.
constexpr int kRealTimeRefreshRate = 4;

struct ShellState {
    UpdateFlags pending = 0;           // flushed by the event loop after each event
    DisplayMode mode = DISPLAY_ASM;    // shown now
    DisplayMode user_mode = DISPLAY_C; // last chosen; C follows the code into assembly and back
    int debug_level = 0;
    bool profiler_mode = false;
    int real_time_rate = kRealTimeRefreshRate; // refreshes a second while a real-time run goes on
};

ShellState& dbg_shell();

void dbg_raise_updates(UpdateFlags changes);

// Replaces any mode request that is still pending.
void dbg_request_mode(DisplayMode mode);

// Requests the mode as the user's choice.
void dbg_choose_mode(DisplayMode mode);

// Applies the pending updates now, and clears them.
void dbg_flush_updates();

// ---- Answered above ----

// Adds a text to the COMMAND window and the log. A leading "\r" starts a new line; a tab ends a label.
void cmd_print(ScreenElement color, std::string_view text);

// Sends the windows the updates, without touching the pending ones.
void win_apply_updates(UpdateFlags flags);

// Takes one event of the classes, without waiting. True, after printing the message (if any) as an error, when it is
// the key or a mouse event; any other event is lost.
[[nodiscard]] bool dbg_poll_abort(EventMask classes, std::uint16_t key, std::string_view message = {});

enum class ErrorReport {
    Discard,    // remove the entries silently; a fatal one stays, with those below it
    UpToFatal,  // print and remove; a fatal entry stays, with those below it
    Everything, // print and remove them all
};

// Drains the target error stack; returns the number of entries taken.
int dbg_report_target_errors(ErrorReport mode);

// Zooms the COMMAND window to the whole desktop.
void cmd_maximize_window();

// Before a load replaces the program: closes the WATCH windows, and the DISP windows.
void view_watch_close_all();
void win_close_on_load();

// The record is about to be freed: closes it in the source cache and lets the FILE window keep its path.
void view_file_forget(SourceFile& file);

// The argument dialog for one plain text; nothing after Cancel.
std::optional<std::string> dlg_ask_text(std::string_view title, std::string_view prompt);

// A modal list of numbered rows: the index of the chosen one, or nothing when the list was closed.
std::optional<std::size_t> dlg_choose(std::string_view title, std::span<const std::string> rows);

[[noreturn]] void dbg_exit(int exit_code);

template <typename... Args>
void cmd_printf(ScreenElement color, std::string_view format, const Args&... args)
{
    cmd_print(color, pc_format(format, args...));
}

// Prints only while the debug level is not 0.
template <typename... Args>
void dbg_trace(std::string_view format, const Args&... args)
{
    if (dbg_shell().debug_level != 0)
        cmd_printf(DEBUG_MSG, format, args...);
}

} // namespace kaldran::debugger
