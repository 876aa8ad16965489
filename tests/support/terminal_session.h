// A program on a pseudo-terminal, with a model of the screen that a user would see.
#pragma once

#include "tests/support/process.h"
#include "tests/support/terminal_model.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran::test {

// What an xterm sends for some keys. Alt with a letter is Escape and the letter: "\033l".
namespace keys {
constexpr std::string_view kEnter = "\r", kEscape = "\033", kTab = "\t", kBackspace = "\177", kCtrlC = "\003";
constexpr std::string_view kUp = "\033[A", kDown = "\033[B", kRight = "\033[C", kLeft = "\033[D";
constexpr std::string_view kHome = "\033[H", kEnd = "\033[F", kInsert = "\033[2~", kDelete = "\033[3~";
constexpr std::string_view kPageUp = "\033[5~", kPageDown = "\033[6~";
constexpr std::string_view kF1 = "\033OP", kF2 = "\033OQ", kF3 = "\033OR", kF4 = "\033OS", kF5 = "\033[15~";
constexpr std::string_view kF6 = "\033[17~", kF7 = "\033[18~", kF8 = "\033[19~", kF9 = "\033[20~", kF10 = "\033[21~";
} // namespace keys

enum class MouseButton { Left = 0, Right = 2 };

class TerminalSession {
public:
    TerminalSession(const Workbench& bench, const CommandLine& command, int rows = 25, int columns = 80);
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession();

    // Escape and the next key make Alt+key when they come together, so wait for Escape's effect before typing on.
    void type(std::string_view keys);

    void press(CellPosition cell, MouseButton button = MouseButton::Left);
    void drag_to(CellPosition cell, MouseButton button = MouseButton::Left);
    void release(CellPosition cell, MouseButton button = MouseButton::Left);
    void click(CellPosition cell, MouseButton button = MouseButton::Left);

    void resize(int rows, int columns);
    void hang_up();

    // These read the program's output until their condition holds; false when it does not within half a minute.
    [[nodiscard]] bool wait_until(const std::function<bool()>& condition);
    [[nodiscard]] bool wait_for(std::string_view text);
    [[nodiscard]] bool wait_until_gone(std::string_view text);

    // The exit status; -1 when the program does not end.
    int wait_for_exit();

    const TerminalModel& screen() const { return screen_; }

    // Every byte that the program has written.
    const std::string& output() const { return output_; }

    // Whether the line settings, the screen in use, the mouse and the cursor are as they were before the program.
    bool terminal_restored() const;

    Process& process() { return *process_; }

private:
    void read_output();
    std::string line_settings() const;

    int master_ = -1;
    int slave_ = -1;
    std::string first_settings_;
    std::string output_;
    TerminalModel screen_;
    std::optional<Process> process_;
};

} // namespace kaldran::test
