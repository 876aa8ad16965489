/*
 * Keeps the open windows in one vector, ordered from the active window downwards, and passes
 * messages to their handlers. The vector owns the windows through shared pointers, and each
 * z_index repeats the window's place in it, so every change of order ends in number_slots. Opening
 * sends WIN_MSG_CREATE, on which the default handler puts the window into the list; closing sends
 * WIN_MSG_DESTROY before the window is taken out. Walks that send messages go over a copy of the
 * list, because handlers may change it.
 */
#include "debugger/shell/ui/window_manager.h"

#include "debugger/shell/ui/painter.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// Slot n is element n - 1.
std::vector<std::shared_ptr<TextWindow>> windows;

void number_slots()
{
    int slot = 0;
    for (const auto& window : windows)
        window->z_index = ++slot;
}

} // namespace

TextWindow* win_open(WindowKind& kind, WindowOpening opening)
{
    if (win_count() == kMaxWindows) {
        cmd_printf(ERROR_MSG, "\rCannot open new window");
        return nullptr;
    }
    win_clip_layout(kind.layout);

    // This pointer is the sole owner until the window is put into the list. If the handler does
    // not get it there, z_index stays 0, the window dies on return and the caller gets null.
    const auto window = std::make_shared<TextWindow>();
    window->flags = kind.style | opening.flags;
    window->name = opening.name.empty() ? std::string(kind.name) : std::move(opening.name);
    window->title = std::move(opening.title);
    window->layout = kind.layout;
    window->content = std::move(opening.content);
    window->data = std::move(opening.data);
    window->parent = opening.parent;
    window->handler = opening.handler;

    win_send(*window, WIN_MSG_CREATE);
    if ((opening.flags & WIN_F_OFF) == 0) {
        win_send(*window, WIN_MSG_DRAW);
        // The new window took slot 1, so the one that was active before is now in slot 2.
        if (win_count() > 1)
            win_send(win_at_slot(2), WIN_MSG_DEACTIVATE);
    }
    return window->z_index == 0 ? nullptr : window.get();
}

void win_send(TextWindow& window, WindowMessage message)
{
    // win_list_remove clears the handler, so a window that is still held by a copy of the list
    // gets no more messages.
    if (window.handler == nullptr)
        return;
    const auto kept_alive = window.shared_from_this();
    const DrawingTarget target(window);
    window.handler(window, message);
}

void win_send_shown(WindowMessage message)
{
    for (const auto& window : win_list()) {
        if (!window->has(WIN_F_OFF))
            win_send(*window, message);
    }
}

std::vector<std::shared_ptr<TextWindow>> win_list()
{
    return windows;
}

int win_count()
{
    return static_cast<int>(windows.size());
}

TextWindow& win_at_slot(int slot)
{
    return *windows[slot - 1];
}

TextWindow& win_active()
{
    return win_at_slot(1);
}

TextWindow* win_find_by_name(std::string_view name)
{
    const auto found = std::ranges::find(windows, name, &TextWindow::name);
    return found == windows.end() ? nullptr : found->get();
}

int win_find_for_input(WindowFlags flags)
{
    for (const auto& window : windows) {
        if (!window->has(WIN_F_OFF) && window->has(flags))
            return window->z_index;
    }
    constexpr Attribute kBlinkingRed = 0x84;
    scr_put_text(0, 0, kBlinkingRed, "CANNOT FIND WINDOW FOR CURRENT INPUT");
    return 0;
}

void win_activate(int z_index)
{
    TextWindow& window = win_at_slot(z_index);
    // Read before the raise, because rebuilding the owner map may change these flags. A window
    // that was in full view needs no drawing.
    const bool was_covered = window.has(WIN_F_COVERED | WIN_F_HIDDEN);
    // Has to come before the raise, while slot 1 still holds the old active window.
    win_send(win_active(), WIN_MSG_DEACTIVATE);
    win_list_raise(window);
    scr_build_owner_map();
    if (was_covered)
        win_send(window, WIN_MSG_DRAW);
    win_send(window, WIN_MSG_ACTIVATE);
}

void win_list_raise(TextWindow& window)
{
    const auto place = windows.begin() + window.z_index - 1;
    // The windows above it each move down one slot and the rest stay: raising C in A, B, C, D
    // gives C, A, B, D. The window must be in the list, as slot 0 has no element.
    std::rotate(windows.begin(), place, place + 1);
    number_slots();
}

void win_list_push(TextWindow& window)
{
    windows.insert(windows.begin(), window.shared_from_this());
    // Counted after the insertion. Together with the renumbering in win_list_remove this keeps the
    // numbers running from 1 without gaps.
    window.number = win_count();
    number_slots();
}

void win_list_remove(TextWindow& window)
{
    for (const auto& other : windows) {
        // Closes the gap: when number 2 of 3 goes, number 3 becomes 2.
        if (other->number > window.number)
            --other->number;
        // The parent is a plain pointer and would dangle in a child that stays open.
        if (other->parent == &window)
            other->parent = nullptr;
    }
    window.handler = nullptr;
    // Erasing may drop the last owner, so z_index is reset first and the window is not touched
    // afterwards. A caller that still needs it must hold a shared pointer, as win_close_flagged
    // does.
    windows.erase(windows.begin() + std::exchange(window.z_index, 0) - 1);
    number_slots();
}

void win_close(TextWindow& window)
{
    // Read now, since the window may be gone after win_close_flagged.
    TextWindow* const parent = window.parent;
    win_set_flags_tree(window, WIN_F_CLOSING, true);
    win_close_flagged(WIN_F_CLOSING);
    if (parent != nullptr && parent->z_index != 1)
        win_activate(parent->z_index);
}

void win_close_flagged(WindowFlags flags)
{
    // All are told before any is removed, so that each still knows its parent.
    auto closing = win_list();
    std::erase_if(closing, [&](const auto& window) { return !window->has(flags); });
    for (const auto& window : closing)
        win_send(*window, WIN_MSG_DESTROY);
    for (const auto& window : closing)
        win_list_remove(*window);
    if (!closing.empty())
        win_redraw_all();
}

void win_close_on_load()
{
    win_close_flagged(WIN_F_CLOSE_ON_LOAD);
}

void win_set_flags_tree(TextWindow& window, WindowFlags flags, bool recursive)
{
    // Flags are added and not cleared. The recursion follows the parent pointers down, so
    // grandchildren are marked as well.
    window.flags |= flags;
    if (!recursive)
        return;
    for (const auto& other : windows) {
        if (other->parent == &window)
            win_set_flags_tree(*other, flags, true);
    }
}

void win_redraw_all()
{
    scr_build_owner_map();
    win_send_shown(WIN_MSG_DRAW);
    scr_paint_background(scr_desktop());
}

} // namespace kaldran::debugger
