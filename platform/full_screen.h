// Shows a screen of PC character cells on the terminal's alternate screen. Only the cells that changed are sent, at
// most 60 times a second, whenever the program looks for input. A smaller terminal shows the top-left part. Nothing is
// drawn when standard output is not a terminal, or while the program is in the background.
#pragma once

#include "platform/screen.h"
#include "platform/text_cell.h"

#include <chrono>
#include <optional>
#include <span>

namespace kaldran {

struct ScreenImage {
    std::span<const Cell> cells; // row by row
    int rows = 0;
    int columns = 0;
    std::optional<CursorPosition> cursor;
};

// From now on the terminal shows what `source` returns.
void full_screen_open(ScreenImage (*source)());

// True once a screen has been opened while standard output is not a terminal, so that nothing shows it. When standard
// input is a terminal, the opening has said so on the error stream.
bool full_screen_unseen();

// Draws a frame if the terminal is out of date. When it is too soon for one, returns how long until it is due.
std::optional<std::chrono::milliseconds> full_screen_refresh();

// Shows the main screen, for line-by-line output, until the image next changes.
void full_screen_step_aside();

} // namespace kaldran
