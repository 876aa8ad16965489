// The window list: opening, finding, activating and closing windows, and sending them messages.
#pragma once

#include "debugger/shell/ui/window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

constexpr int kMaxWindows = 127;
constexpr int kMinWindowHeight = 3;
constexpr int kMinWindowWidth = 4;

struct WindowOpening {
    WinHandler handler = nullptr;
    std::string name; // the kind's when empty
    std::string title;
    ExprTree content;
    std::unique_ptr<KindData> data;
    TextWindow* parent = nullptr;
    WindowFlags flags = 0; // added to the kind's style
};

// The new window is the active one. Null, after a message, when too many are open.
TextWindow* win_open(WindowKind& kind, WindowOpening opening);

// The window is the drawing target while its handler runs. A closed window gets nothing.
void win_send(TextWindow& window, WindowMessage message);

// In list order, to every window that is not WIN_F_OFF.
void win_send_shown(WindowMessage message);

// The active window first, and so on downwards. A copy: windows may open and close while it is walked.
std::vector<std::shared_ptr<TextWindow>> win_list();
int win_count();
TextWindow& win_at_slot(int slot);
TextWindow& win_active();

// The first in list order with exactly that name, or null.
TextWindow* win_find_by_name(std::string_view name);

// The slot of the first shown window with any of the flags; 0, after a complaint on the screen, when there is none.
int win_find_for_input(WindowFlags flags);

void win_activate(int z_index);

// Moves the window to slot 1 without telling it or drawing anything.
void win_list_raise(TextWindow& window);
void win_list_push(TextWindow& window);
void win_list_remove(TextWindow& window);

// Closes the window and its children; its parent becomes the active window.
void win_close(TextWindow& window);
void win_close_flagged(WindowFlags flags);
void win_set_flags_tree(TextWindow& window, WindowFlags flags, bool recursive);

// Moves the rect into the desktop, and shrinks it when it is larger.
void win_clip_rect(WindowRect& rect);
void win_clip_layout(WindowLayout& layout);
void win_clip_all();

// After windows have moved: rebuilds the owner map, draws every shown window and paints the desktop between them.
void win_redraw_all();

// Zooming to the whole desktop and back. Nothing happens to a window that cannot be moved or resized.
void win_maximize(TextWindow& window);
void win_restore_size(TextWindow& window);
void win_toggle_zoom(TextWindow& window);

} // namespace kaldran::debugger
