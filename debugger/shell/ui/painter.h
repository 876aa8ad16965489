// Lets every window draw as if it were alone: an owner map says whose each cell is, and a write reaches only the cells
// of the drawing target. Nothing here writes outside the screen.
#pragma once

#include "debugger/shell/ui/colors.h"
#include "debugger/shell/ui/window_rect.h"

#include <cstdint>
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
void scr_set_attr(std::uint8_t attribute);
void scr_set_color(ScreenElement element);
void scr_goto(int row, int column);
void scr_set_caret(int row, int column);
void scr_put_char(char character);
void scr_put_string(std::string_view text);
void scr_put_char_n(char character, int count);

// Cut, or padded with blanks, to the width.
void scr_put_padded(std::string_view text, int width);
void scr_clear_to_eol();
void scr_clear_window(std::uint8_t attribute);

void scr_draw_frame(std::uint8_t attribute, TextWindow& window, int border_set);
bool scr_has_scroll_arrows(const TextWindow& window);

// The rows of the two scroll arrows on the screen.
int scr_up_arrow_row(const TextWindow& window);
int scr_down_arrow_row(const TextWindow& window);

// Paints the cells of the rect that no window owns.
void scr_paint_background(const WindowRect& rect);

// ---- Straight onto the screen ----

void scr_put_text(int row, int column, std::uint8_t attribute, std::string_view text);
void scr_draw_box(std::uint8_t attribute, int border_set, const WindowRect& rect);

// Row by row, the character in the low byte and the attribute in the high one.
using ScreenCells = std::vector<std::uint16_t>;
ScreenCells scr_get_cells(const WindowRect& rect);
void scr_put_cells(const WindowRect& rect, std::span<const std::uint16_t> cells);

// Puts back what lay under a box outline, from the cells of the whole screen.
void scr_restore_box(std::span<const std::uint16_t> screen, const WindowRect& rect);

// ---- The screen's size ----

// The smallest screen that holds each window of the current display mode, as a rect at 0, 0.
WindowRect scr_needed_size();

// Lays everything out again for the console's present size.
void scr_relayout();

} // namespace kaldran::debugger
