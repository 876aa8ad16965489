#include "platform/terminal.h"

#include "platform/host_signals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kaldran {
namespace {

constexpr TerminalSize kUsualSize{25, 80};

// Line wrap is off on the full screen, so that its last cell can be written without scrolling.
constexpr std::string_view kEnterScreen = "\033[?1049h\033[?7l";
constexpr std::string_view kLeaveScreen = "\033[0m\033[?7h\033[?25h\033[?1049l";
constexpr std::string_view kMouseOn = "\033[?1002h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1002l";
constexpr std::string_view kHideCursor = "\033[?25l";
constexpr std::string_view kShowCursor = "\033[?25h";

// Every other signal ends a program that does nothing about it.
constexpr int kHarmlessSignals[] = {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH};

// The ways in which the terminal can differ from how it was found. The controlling keyboard is that of the terminal
// that the program was started from, when its input is not a terminal.
enum Change : unsigned {
    kKeyboard = 1,
    kControlKeys = 2,
    kScreen = 4,
    kMouse = 8,
    kHiddenCursor = 16,
    kControllingKeyboard = 32,
};

constexpr unsigned kLineSettings = kKeyboard | kControlKeys;

struct Terminal {
    std::atomic<unsigned> wanted;
    std::atomic<unsigned> applied;
    std::atomic<bool> on_loan;
    std::atomic<bool> screen_lost;
    std::optional<TerminalStreams> streams;
    termios found;
    std::optional<int> controlling; // a descriptor, or -1 when there is no such terminal
    termios controlling_found;
    bool guarded;
    std::array<SignalAction, NSIG> earlier_actions;
    // A stack overflow leaves the handler no room on the ordinary stack.
    std::array<char, 0x10000> signal_stack;
} terminal;

// In the background the terminal is the shell's, or another job's.
bool in_foreground(int descriptor)
{
    const pid_t group = tcgetpgrp(descriptor);
    return group <= 0 || group == getpgrp();
}

unsigned possible_changes()
{
    const unsigned input = isatty(STDIN_FILENO) && in_foreground(STDIN_FILENO) ? kLineSettings : 0;
    const unsigned output = in_foreground(STDOUT_FILENO) ? kScreen | kHiddenCursor : 0;
    const int controlling = terminal.controlling.value_or(-1);
    const unsigned keyboard = controlling >= 0 && in_foreground(controlling) ? unsigned{kControllingKeyboard} : 0;
    return input | output | keyboard | (input && output ? unsigned{kMouse} : 0);
}

termios settings_for(const termios& found, unsigned changes)
{
    termios settings = found;
    if (changes & kKeyboard) {
        settings.c_lflag &= ~tcflag_t{ICANON | ECHO};
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
    }
    if (changes & kControlKeys) {
        settings.c_iflag &= ~tcflag_t{IXON};
        settings.c_lflag &= ~tcflag_t{IEXTEN};
        settings.c_cc[VINTR] = _POSIX_VDISABLE;
        settings.c_cc[VQUIT] = _POSIX_VDISABLE;
    }
    return settings;
}

// Settings that were as needed already are neither set nor put back. They may be those of another program on this
// terminal, as under a parallel make, and putting them back after it has ended would leave the user without echo.
void change_line_settings(int descriptor, termios& found, unsigned before, unsigned after)
{
    if (!(before & kKeyboard))
        tcgetattr(descriptor, &found);
    const termios from = settings_for(found, before);
    const termios to = settings_for(found, after);
    if (from.c_iflag != to.c_iflag || from.c_lflag != to.c_lflag || !std::ranges::equal(from.c_cc, to.c_cc))
        tcsetattr(descriptor, TCSANOW, &to);
}

// Uses only calls that a signal handler may make, and no handler finds it half done.
void apply(unsigned changes)
{
    const HeldSignals held;
    const int reason = errno;
    const unsigned possible = possible_changes();
    changes &= possible;
    const unsigned before = terminal.applied.exchange(changes);
    const unsigned differing = before ^ changes;

    if (differing & kMouse)
        terminal_write(changes & kMouse ? kMouseOn : kMouseOff);
    if (differing & kScreen) {
        terminal_write(changes & kScreen ? kEnterScreen : kLeaveScreen);
        terminal.screen_lost = true;
    }
    if (differing & kHiddenCursor)
        terminal_write(changes & kHiddenCursor ? kHideCursor : kShowCursor);
    if (differing & possible & kLineSettings)
        change_line_settings(STDIN_FILENO, terminal.found, before & kLineSettings, changes & kLineSettings);
    if (differing & possible & kControllingKeyboard) {
        const auto keyboard_in = [](unsigned changed) { return changed & kControllingKeyboard ? kKeyboard : 0U; };
        change_line_settings(*terminal.controlling, terminal.controlling_found, keyboard_in(before),
                             keyboard_in(changes));
    }
    errno = reason;
}

// An access that has failed on a mapped file is simply made again, so that the earlier handler learns its address.
void on_ending_signal(int number, siginfo_t* info, void* /*context*/)
{
    terminal_release();
    restore_signal_action(number, terminal.earlier_actions[static_cast<std::size_t>(number)]);
    if (number != SIGBUS || info->si_code != BUS_ADRERR)
        raise(number);
}

void on_suspend(int number)
{
    apply(0);
    const SignalAction own = set_signal_handler(number, SIG_DFL);
    raise(number);
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, number);
    pthread_sigmask(SIG_UNBLOCK, &suspend, nullptr); // returns when the program is continued
    restore_signal_action(number, own);
    raise(SIGCONT); // a program that has no shell to continue it is not stopped either
}

// SIGSTOP gives no warning, so the shell may have undone what still counts as applied.
void on_continue(int /*number*/)
{
    apply(0);
    if (!terminal.on_loan)
        apply(terminal.wanted);
}

void on_resize(int /*number*/)
{
    terminal.screen_lost = true;
}

// A signal that the program ignores or handles itself does not end it. A crash does, whoever reports it afterwards.
bool would_end_program(int number)
{
    if (number == SIGSEGV || number == SIGBUS || number == SIGFPE)
        return true;
    return std::ranges::count(kHarmlessSignals, number) == 0 && signal_action(number).sa_handler == SIG_DFL;
}

void guard_against_signals()
{
    const HeldSignals held;
    terminal.guarded = true;
    if (stack_t current{}; sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        const stack_t stack{terminal.signal_stack.data(), 0, terminal.signal_stack.size()};
        sigaltstack(&stack, nullptr);
    }
    for (int number = 1; number < NSIG; ++number) {
        SignalAction& earlier = terminal.earlier_actions[static_cast<std::size_t>(number)];
        if (would_end_program(number))
            earlier = set_signal_handler(number, on_ending_signal, SA_ONSTACK);
    }
    if (signal_action(SIGTSTP).sa_handler == SIG_DFL)
        set_signal_handler(SIGTSTP, on_suspend);
    set_signal_handler(SIGCONT, on_continue);
    set_signal_handler(SIGWINCH, on_resize);
    std::atexit(terminal_release);
}

void want(unsigned changes)
{
    if (!terminal.guarded)
        guard_against_signals();
    terminal.wanted = changes;
    if (changes != terminal.applied)
        apply(changes);
}

// A shell that brings a running job to the foreground sends it no signal, so what is missing is tried every time.
bool take(Change change, unsigned along_with = 0)
{
    if (!(terminal.applied & change))
        want(terminal.wanted | change | along_with);
    return (terminal.applied & change) != 0;
}

} // namespace

TerminalStreams terminal_streams()
{
    if (!terminal.streams)
        terminal_find_streams();
    return *terminal.streams;
}

void terminal_find_streams()
{
    terminal.streams = {isatty(STDIN_FILENO) != 0, isatty(STDOUT_FILENO) != 0};
}

bool terminal_take_keyboard()
{
    return take(kKeyboard);
}

std::optional<int> terminal_take_controlling_keyboard()
{
    if (terminal_streams().input)
        return std::nullopt;
    if (!terminal.controlling)
        terminal.controlling = open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (*terminal.controlling < 0 || !take(kControllingKeyboard))
        return std::nullopt;
    return *terminal.controlling;
}

bool terminal_take_screen()
{
    return take(kScreen, kLineSettings | kMouse);
}

void terminal_draw(std::string_view bytes)
{
    const HeldSignals held;
    if (terminal.applied & kScreen)
        terminal_write(bytes);
}

void terminal_leave_screen()
{
    want(terminal.wanted & ~unsigned{kScreen | kMouse});
}

void terminal_hide_cursor(bool hidden)
{
    want(hidden ? terminal.wanted | kHiddenCursor : terminal.wanted & ~unsigned{kHiddenCursor});
}

void terminal_release()
{
    terminal.wanted = 0;
    if (terminal.applied != 0)
        apply(0);
}

TerminalLoan::TerminalLoan()
{
    terminal.on_loan = true;
    apply(0);
}

TerminalLoan::~TerminalLoan()
{
    terminal.on_loan = false;
    apply(terminal.wanted);
}

bool terminal_screen_lost()
{
    return terminal.screen_lost.exchange(false);
}

TerminalSize terminal_size()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return kUsualSize;
    return {size.ws_row, size.ws_col};
}

void terminal_write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            pollfd output{STDOUT_FILENO, POLLOUT, 0};
            poll(&output, 1, -1);
        } else if (errno != EINTR) {
            return;
        }
    }
}

} // namespace kaldran
