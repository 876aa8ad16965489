// What all windows of lines and fields share: the default handler, drawing, and the cursor.
#pragma once

#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

enum class Direction { Up, Down, Left, Right };

// A kind's handler passes on what it does not answer itself. WIN_MSG_CREATE applies the display mode, computes the
// interior and makes the window the active one, so a kind passes it on first and builds its rows afterwards.
void win_default_handler(TextWindow& window, WindowMessage message);

// The default handler for a kind that builds its rows afresh when it is created or resized and, if it is
// WIN_F_VIRTUAL, scrolls them Up or Down.
void win_rows_handler(TextWindow& window, WindowMessage message, void (*build_rows)(TextWindow&),
                      void (*scroll)(TextWindow&, Direction) = nullptr);

void win_default_key(TextWindow& window, const InputEvent& event);
void win_default_mouse(TextWindow& window, const InputEvent& event);
void win_destroy(TextWindow& window);

void win_compute_interior(TextWindow& window);
void win_apply_mode(TextWindow& window);
void win_store_mode_rect(TextWindow& window);

// Computes the interior and replaces the lines by empty ones, shown from the first; count 0 gives one for each
// interior row. The current line and field are kept for win_keep_cursor.
void win_alloc_lines(TextWindow& window, int count = 0);

// Appends the field one column after the line's last field, or directly after the line's label.
TextField& win_line_add_field(TextLine& line, TextField field);

// Rows count from the top of the interior.
void win_draw_lines(TextWindow& window, int first_row, int row_count);

// Draws one line, when it is in view.
void win_draw_line(TextWindow& window, int line);
void win_draw_frame(TextWindow& window, bool active);

// Null when there is none.
TextField* win_field_at(TextWindow& window, FieldPosition position);
TextField* win_current_field(TextWindow& window);
void win_set_current(TextWindow& window, FieldPosition position);
bool win_field_fits(const TextWindow& window, const TextField& field);

// After the lines have changed: brings the current line and field into range.
void win_keep_cursor(TextWindow& window);

// Makes the field of the current line current that lies most nearly under these value columns.
void win_pick_field(TextWindow& window, int column, int width);
void win_place_cursor(TextWindow& window);

// Moves by lines or fields, scrolling and drawing as needed. The handler of a WIN_F_VIRTUAL window only has to
// exchange the lines: the field is picked here.
void win_move_cursor(TextWindow& window, Direction direction, int count = 1);

// Brings the screen into step after the lines in view have moved up by that many rows (down, when negative).
void win_show_shift(TextWindow& window, int rows);

// Scrolls a WIN_F_VIRTUAL window one row Up or Down, leaving the cursor where it is on the screen.
void win_scroll_virtual(TextWindow& window, Direction direction);

// For a WIN_F_VIRTUAL handler: moves the line that scrolls out (Up: the last, Down: the first) to the other end, and
// returns its new index.
int win_recycle_line(TextWindow& window, Direction direction);

} // namespace kaldran::debugger
