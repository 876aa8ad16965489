// Lets every window draw as if it were alone: an owner map says whose each cell is, and a write reaches only the cells
// of the drawing target. Nothing here writes outside the screen.
#pragma once

#include "debugger/shell/console/console.h"
#include "debugger/shell/ui/colors.h"
#include "debugger/shell/ui/window_rect.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

struct TextWindow;

constexpr char kBackgroundCharacter = '\xB1';

// The console's screen, and that without the menu bar's row.
WindowRect scr_screen();
WindowRect scr_desktop();

// Also sets each window's WIN_F_COVERED and WIN_F_HIDDEN.
void scr_build_owner_map();

// n for the interior of the window in slot n, -n for its frame, 0 for no window.
int scr_owner(int row, int column);

// Makes the window the drawing target for a scope.
class DrawingTarget {
public:
    explicit DrawingTarget(TextWindow& window);
    ~DrawingTarget();
    DrawingTarget(const DrawingTarget&) = delete;
    DrawingTarget& operator=(const DrawingTarget&) = delete;

private:
    std::shared_ptr<TextWindow> previous_;
};

// Hides the mouse cursor for a scope.
class MouseHidden {
public:
    MouseHidden();
    ~MouseHidden();
    MouseHidden(const MouseHidden&) = delete;
    MouseHidden& operator=(const MouseHidden&) = delete;
};

// ---- Through the owner map; positions count from the target's interior ----

// A colour that would be invisible on its own background gets the background of BLANKS.
void scr_set_attr(Attribute attribute);
void scr_set_color(ScreenElement element);
void scr_goto(int row, int column);
void scr_set_caret(int row, int column);
void scr_put_char(char character);
void scr_put_string(std::string_view text);
void scr_put_char_n(char character, int count);

// Cut, or padded with blanks, to the width.
void scr_put_padded(std::string_view text, int width);
void scr_clear_to_eol();
void scr_clear_window(Attribute attribute);

// The target's frame cells in place of its interior, for a scope; positions then count from the frame's corner.
class FrameTarget {
public:
    explicit FrameTarget(TextWindow& window);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

private:
    DrawingTarget target_;
};

void scr_draw_frame(Attribute attribute, TextWindow& window, int border_set);
bool scr_has_scroll_arrows(const TextWindow& window);

// The rows of the two scroll arrows on the screen.
int scr_up_arrow_row(const TextWindow& window);
int scr_down_arrow_row(const TextWindow& window);

// Paints the cells of the rect that no window owns.
void scr_paint_background(const WindowRect& rect);

// ---- Straight onto the screen ----

void scr_put_text(int row, int column, Attribute attribute, std::string_view text);
void scr_draw_box(Attribute attribute, int border_set, const WindowRect& rect);

// Row by row.
std::vector<Cell> scr_get_cells(const WindowRect& rect);
void scr_put_cells(const WindowRect& rect, std::span<const Cell> cells);

// Puts back what lay under a box outline, from the cells of the whole screen.
void scr_restore_box(const SavedScreen& screen, const WindowRect& rect);

// Leaves what has been drawn on the screen for a moment.
void scr_pause(std::chrono::milliseconds time);

// The same, for that many ticks of the PC's clock (about 55 ms each).
void scr_pause_ticks(std::uint32_t ticks);

// ---- The screen's size ----

// Something drawn over the windows for as long as a modal loop waits, such as an open menu or a text being edited.
// Laying the windows out again draws each one anew on top, the oldest first.
class ScreenOverlay {
public:
    explicit ScreenOverlay(std::function<void()> redraw);
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;
    ~ScreenOverlay();

private:
    std::function<void()> redraw_;
};

void scr_redraw_overlays();

// The smallest screen that holds each window of the current display mode.
ScreenSize scr_needed_size();

// Lays everything out again for the console's present size.
void scr_relayout();

} // namespace kaldran::debugger
