// The debugger's console: a text screen of PC character cells, a keyboard and a mouse. One of two back ends stands
// behind it (back_end.h). Rows and columns count from 0, and output that falls outside the screen is dropped.
#pragma once

#include "debugger/shell/console/keys.h"
#include "platform/text_cell.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

// Every cell of the screen, row by row.
using SavedScreen = std::vector<Cell>;

constexpr int kMaxScreenRows = 60;
constexpr int kMaxScreenColumns = 132;

struct ScreenSize {
    int rows = 25;
    int columns = 80;

    bool operator==(const ScreenSize&) const = default;
};

constexpr unsigned kLeftButton = 1;
constexpr unsigned kRightButton = 2;

struct MouseState {
    unsigned buttons = 0;
    int column = 0;
    int row = 0;

    bool operator==(const MouseState&) const = default;
};

// What the console needs of the debugger above it.
struct ConsoleClient {
    // Lays the windows out again on a screen of a new size.
    void (*relayout)();
    // The smallest screen that holds the windows shown.
    ScreenSize (*needed_size)();
    // Ends the debugger as QUIT does. The input operations call it, once, after SIGTERM or a hang-up, and when they
    // would have to wait for an input that has ended.
    void (*quit)();
};

struct ConsoleBackEnd;

// Comes before every other operation.
void con_attach(const ConsoleBackEnd& back_end, const ConsoleClient& client);

void con_open();
void con_exit();

ScreenSize con_get_size();

// Returns the size that the back end could give.
ScreenSize con_set_size(ScreenSize size);
int con_rows();
int con_cols();

// The size that the debugger is to run at. Start-up and SCONFIG set it, and so does resizing QUODBW's window.
ScreenSize con_requested_size();
void con_request_size(ScreenSize size);

// After SCONFIG: the screen and the requested size are made one, the mouse starts afresh and the windows are laid out.
void con_screen_init();

// The output position. It is not the caret, and writes do not wrap.
void con_goto(int row, int column);
int con_get_row();
int con_get_col();
void con_cursor_right();

void con_set_attr(Attribute attribute);
void con_put_char(char character);
void con_put_char_n(char character, int count);
void con_put_string(std::string_view text);

// Moves on by one column, as a write does.
Cell con_read_cell();

// Leaves the output position at the top left.
void con_clear(Attribute attribute, char character);

// Leaves the output position at the start of the next row.
void con_clear_eol();

// Moves the block's rows up by `up`, or down when that is negative. The rows left behind keep their contents.
void con_scroll_block(int top, int left, int rows, int width, int up);

SavedScreen con_save_screen();
void con_restore_screen(const SavedScreen& screen);

void con_set_caret(int row, int column);

// Waits for a key and removes it.
Key con_read_key();

// Never waits. The screen is brought up to date here, so a long operation that polls shows its progress.
std::optional<Key> con_peek_key();

// The keys come from a pipe or a file. Those that are waiting are then the next commands, not stray key presses.
bool con_keys_are_piped();

// Nothing that is drawn can ever be seen, as when the output goes to a file: windows then need not read the target.
bool con_shows_nothing();

// Piped keys are the commands for later, so a poll for Esc between steps of work asks the terminal that the debugger
// was started from, if there is one.
bool con_escape_on_terminal();

// Sleeps until some input may be pending, for at most 50 ms. Call it only when there is nothing to do but wait for the
// user: at the end of a piped input it ends the debugger.
void con_idle();

void con_beep();

// Returns true when there is no mouse.
bool con_mouse_init();
void con_mouse_set_range(int top, int left, int bottom, int right);

// The next state that the mouse went through, so no click is missed; its present state when there is no newer one.
MouseState con_mouse_read();

// Whether an unread mouse state is older than the key that is waiting.
bool con_mouse_precedes_key();

void con_mouse_show();
void con_mouse_hide();
void con_mouse_set_pos(int row, int column);

} // namespace kaldran::debugger
