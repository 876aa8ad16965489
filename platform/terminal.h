// The user's terminal: its line settings and its screens. Whatever is changed here is put back on every way of ending
// that a process can notice, and while the program is suspended. For the platform layer's own use.
#pragma once

#include <optional>
#include <string_view>

namespace kaldran {

// Which of the standard streams are a terminal.
struct TerminalStreams {
    bool input = false;
    bool output = false;
};

TerminalStreams terminal_streams();

// Looks at the streams afresh, after something else has been put in their place.
void terminal_find_streams();

// From now on keys arrive one by one and are not echoed. False while the program is in the background, where the
// keyboard is not its own.
bool terminal_take_keyboard();

// For a program whose input is not a terminal: from now on the keys typed on the terminal that it was started from
// arrive at the descriptor returned, one by one, without echo and without waiting. None when there is no such terminal,
// and while the program is in the background.
std::optional<int> terminal_take_controlling_keyboard();

// From now on the alternate screen is in use, the mouse is reported and every control key but Ctrl-Z is a key. False
// while the program is in the background.
bool terminal_take_screen();

// Writes to the alternate screen, unless a suspension has taken it away meanwhile.
void terminal_draw(std::string_view bytes);

// Goes back to the main screen until terminal_take_screen is called again.
void terminal_leave_screen();

void terminal_hide_cursor(bool hidden);

// Puts everything back as it was found, and forgets what was taken. It may be called in a signal handler.
void terminal_release();

// While it lives the terminal is as it was found.
class TerminalLoan {
public:
    TerminalLoan();
    TerminalLoan(const TerminalLoan&) = delete;
    TerminalLoan& operator=(const TerminalLoan&) = delete;
    ~TerminalLoan();
};

// True once after a resize, a suspension or a loan: what the screen shows is no longer known.
bool terminal_screen_lost();

struct TerminalSize {
    int rows = 0;
    int columns = 0;

    bool operator==(const TerminalSize&) const = default;
};

TerminalSize terminal_size();

// Writes to standard output past its buffer, and waits for room even if the output is non-blocking. It may be called in
// a signal handler.
void terminal_write(std::string_view bytes);

} // namespace kaldran
