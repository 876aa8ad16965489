/*
 * Turns a word of change bits into messages to the windows that show what changed.
 * win_apply_updates takes the word and apply splits it: display mode bits go through change_mode,
 * which refits the windows to the new mode, and the other bits go to the shown windows that carry
 * one of them. Meanwhile being_applied holds the word, so that a handler can ask
 * win_update_concerns what it is being updated for. Without a command window the request is
 * dropped.
 */
#include "debugger/shell/ui/updates.h"

#include "debugger/program/symbols/scope.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

UpdateFlags being_applied = 0;

bool current_function_lacks_source()
{
    // With no function in scope the answer is no, so a request for C mode stands.
    const FunctionSym* function = scope_function();
    return function != nullptr && (function->file == nullptr || !path_exists(function->file->path));
}

// Of several requests, the one that shows the most.
DisplayMode mode_for(UpdateFlags request)
{
    if ((request & DISPLAY_MIXED) != 0)
        return DISPLAY_MIXED;
    if ((request & DISPLAY_C) != 0)
        return current_function_lacks_source() ? DISPLAY_MIXED : DISPLAY_C;
    return (request & DISPLAY_ASM) != 0 ? DISPLAY_ASM : DISPLAY_MINIMAL;
}

void apply_mode_to(TextWindow& window)
{
    const WindowRect before = window.rect;
    // update_windows_showing passes over a window that is off, so its rows may be stale when it
    // comes back. It gets WIN_MSG_RESIZE even at its old size.
    const bool missed_updates = window.has(WIN_F_OFF);
    win_apply_mode(window);
    if (window.has(WIN_F_OFF))
        return;
    if (missed_updates || !same_size(window.rect, before))
        win_send(window, WIN_MSG_RESIZE);
    else if (window.rect != before)
        win_send(window, WIN_MSG_MOVED);
}

void change_mode(DisplayMode mode)
{
    dbg_shell().mode = mode;
    dbg_trace("\rChange mode to %08lx", mode);
    const auto windows = win_list();
    for (const auto& window : windows)
        apply_mode_to(*window);
    // The window in slot 1 may just have gone off, and the active window has to be a shown one.
    const auto shown = std::ranges::find_if(windows, [](const auto& window) { return !window->has(WIN_F_OFF); });
    if (shown != windows.end())
        win_list_raise(**shown);
    win_redraw_all();
    dbg_report_target_errors(ErrorReport::UpToFatal);
}

void update_code_windows()
{
    for (const std::string_view name : {"DISASSEMBLY", "FILE: "}) {
        if (TextWindow* window = win_find_by_name(name); window != nullptr && window->has(dbg_shell().user_mode))
            win_send(*window, WIN_MSG_UPDATE);
    }
}

void update_windows_showing(UpdateFlags changes)
{
    for (const auto& window : win_list()) {
        if (!window->has(WIN_F_OFF) && window->has(changes))
            win_send(*window, WIN_MSG_UPDATE);
    }
}

void apply(UpdateFlags flags)
{
    const UpdateFlags changes = flags & ~kDisplayModes;
    if (flags != changes) {
        change_mode(mode_for(flags));
        // An empty set of changes matches no window in update_windows_showing, so after a bare
        // mode request the code windows are updated by name.
        if (changes == 0) {
            update_code_windows();
            return;
        }
    }
    update_windows_showing(changes);
    if (flags != WIN_F_REALTIME)
        dbg_report_target_errors(ErrorReport::UpToFatal);
}

} // namespace

void win_apply_updates(UpdateFlags flags)
{
    if (cmd_window() == nullptr)
        return;
    dbg_trace("\rUpdate flags = %08lx, global = %08lx, user = %08lx", flags, dbg_shell().mode, dbg_shell().user_mode);
    // The earlier value comes back afterwards, so a handler that applies updates of its own does
    // not lose the outer request.
    const UpdateFlags outer = std::exchange(being_applied, flags);
    apply(flags);
    being_applied = outer;
}

bool win_update_concerns(UpdateFlags changes)
{
    return ((being_applied | dbg_shell().pending) & changes) != 0;
}

} // namespace kaldran::debugger
