/*
 * Runs a program on the slave side of a pseudo-terminal and plays its user on the master side:
 * keys and mouse sequences are written there, and what the program prints is read back into a log
 * and a screen model. Nothing runs in the background, so output arrives just when a method calls
 * read_output(); the waiting methods do so on each try through wait_until(). The settings noted
 * before the program starts are what terminal_restored() compares with later.
 */
#include "tests/support/terminal_session.h"

#include "platform/format.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kaldran::test {
namespace {

constexpr int kMouseMotion = 32;

// Pressing left on row 0, column 4 gives "\033[<0;5;1M", and dragging adds 32 to the code. A final
// m instead of M means release.
std::string mouse_sequence(int code, CellPosition cell, char last)
{
    return pc_format("\033[<%d;%d;%d%c", code, cell.column + 1, cell.row + 1, last);
}

} // namespace

TerminalSession::TerminalSession(const Workbench& bench, const CommandLine& command, int rows, int columns)
    : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)), screen_(rows, columns)
{
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("cannot make a pseudo-terminal");
    // Kept open here too, so that reads from the master do not fail once the program closes its
    // copies. Size and settings are dealt with before the program starts and can look at or change
    // them.
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    resize(rows, columns);
    first_settings_ = line_settings();
    process_.emplace(bench, command, slave_, slave_, slave_);
}

TerminalSession::~TerminalSession()
{
    process_.reset();
    close(slave_);
    close(master_);
}

void TerminalSession::type(std::string_view keys)
{
    // Waiting also reads output, so a program stuck on a full terminal can get on to its keys.
    // Keys left over when it ends are dropped without an error.
    const bool sent = wait_until([&] {
        if (const ssize_t count = write(master_, keys.data(), keys.size()); count > 0)
            keys.remove_prefix(static_cast<std::size_t>(count));
        return keys.empty() || process_->status();
    });
    if (!sent)
        throw std::runtime_error("the program reads no more keys");
}

void TerminalSession::press(CellPosition cell, MouseButton button)
{
    type(mouse_sequence(static_cast<int>(button), cell, 'M'));
}

void TerminalSession::drag_to(CellPosition cell, MouseButton button)
{
    type(mouse_sequence(static_cast<int>(button) + kMouseMotion, cell, 'M'));
}

void TerminalSession::release(CellPosition cell, MouseButton button)
{
    type(mouse_sequence(static_cast<int>(button), cell, 'm'));
}

void TerminalSession::click(CellPosition cell, MouseButton button)
{
    press(cell, button);
    release(cell, button);
}

void TerminalSession::resize(int rows, int columns)
{
    // What was printed for the old size must reach the model before it changes.
    read_output();
    screen_.resize(rows, columns);
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::hang_up()
{
    // With -1 here, later reads and the destructor's close simply fail.
    close(std::exchange(master_, -1));
}

bool TerminalSession::wait_until(const std::function<bool()>& condition)
{
    bool holds = false;
    const bool decided = test::wait_until([&] {
        // Asked before reading: otherwise a program could print and end after the read, and the
        // last check would miss that output.
        const bool ended = process_->status().has_value();
        read_output();
        holds = condition();
        return holds || ended;
    });
    return decided && holds;
}

bool TerminalSession::wait_for(std::string_view text)
{
    return wait_until([&] { return screen_.shows(text); });
}

bool TerminalSession::wait_until_gone(std::string_view text)
{
    return wait_until([&] { return !screen_.shows(text); });
}

int TerminalSession::wait_for_exit()
{
    const bool ended = wait_until([&] { return process_->status().has_value(); });
    // The condition can see an end that came after its read, so the last output is fetched here.
    read_output();
    return ended ? process_->wait() : -1;
}

bool TerminalSession::terminal_restored() const
{
    return line_settings() == first_settings_ && !screen_.on_alternate_screen() && !screen_.reports_mouse() &&
           screen_.cursor_visible() && screen_.wraps_lines();
}

void TerminalSession::read_output()
{
    // A program that prints without end must not keep the caller here.
    constexpr int kMostReads = 64;
    std::array<char, 0x4000> buffer{};
    for (int reads = 0; reads < kMostReads; ++reads) {
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count <= 0)
            return;
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
        output_ += bytes;
        screen_.feed(bytes);
    }
}

std::string TerminalSession::line_settings() const
{
    termios settings{};
    tcgetattr(master_, &settings);
    return pc_format("%lx %lx %lx ", settings.c_iflag, settings.c_oflag, settings.c_lflag) +
           std::string(std::begin(settings.c_cc), std::end(settings.c_cc));
}

} // namespace kaldran::test
