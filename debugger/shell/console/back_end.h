// What a console back end provides. The console keeps the output position and the attribute and changes the back
// end's cells; the back end makes them visible and delivers the input.
#pragma once

#include "debugger/shell/console/console.h"

#include <span>

namespace kaldran::debugger {

// A rectangle of cells that lies wholly on the screen.
struct CellBlock {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
};

struct ConsoleBackEnd {
    void (*open)();
    ScreenSize (*get_size)();
    ScreenSize (*set_size)(ScreenSize size);
    // Whether a new size is the back end's to give (a text mode) or the user's (a window).
    bool sets_own_size;

    // Exactly the screen's cells, row by row.
    std::span<Cell> (*cells)();
    // Tell a back end that draws its cells itself what has changed in them; null for one that need not know.
    void (*cells_written)(std::size_t first, std::size_t count);
    void (*block_scrolled)(CellBlock block, int up);
    void (*set_caret)(int row, int column);
    void (*beep)();

    std::optional<Key> (*peek_key)();
    // Removes the key that peek_key gave.
    void (*drop_key)();
    // Sleeps until some input may be pending, for at most 50 ms.
    void (*idle)();
    bool (*input_ended)();
    bool (*keys_are_piped)() = nullptr;
    // Null where the screen is always seen.
    bool (*shows_nothing)() = nullptr;

    // Returns whether there is a mouse. Without one the other mouse operations are not called.
    bool (*mouse_init)();
    void (*mouse_set_range)(CellBlock range);
    MouseState (*mouse_read)();
    // Null where keys and mouse states never queue up together.
    bool (*mouse_precedes_key)();
    // Null where the pointer is not the back end's.
    void (*mouse_set_visible)(bool visible);
    void (*mouse_set_pos)(int row, int column);
};

// The debugger above the console.
const ConsoleClient& con_client();

// Ends the debugger through its client, unless it is ending already.
void con_quit();

} // namespace kaldran::debugger
