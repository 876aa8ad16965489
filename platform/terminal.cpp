#include "platform/terminal.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE, SIGUSR1,
                                  SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS};

// The ways in which the terminal can differ from how it was found.
enum Change : unsigned { kKeyboard = 1, kControlKeys = 2, kScreen = 4, kMouse = 8, kHiddenCursor = 16 };

struct Terminal {
    std::atomic<unsigned> wanted;
    std::atomic<unsigned> applied;
    std::atomic<bool> on_loan;
    std::atomic<bool> screen_lost;
    std::optional<TerminalStreams> streams;
    termios found;
    bool guarded;
    std::array<struct sigaction, NSIG> earlier_actions;
    // A stack overflow leaves the handler no room on the ordinary stack.
    std::array<char, 0x10000> signal_stack;
} terminal;

bool in_foreground()
{
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    return group < 0 || group == getpgrp();
}

termios settings_for(unsigned changes)
{
    termios settings = terminal.found;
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

// Uses only calls that a signal handler may make.
void apply(unsigned changes)
{
    if (!isatty(STDIN_FILENO) || !in_foreground())
        changes &= ~unsigned{kKeyboard | kControlKeys | kMouse};
    const unsigned before = terminal.applied.exchange(changes);
    const unsigned differing = before ^ changes;

    if (differing & kMouse)
        terminal_write(changes & kMouse ? kMouseOn : kMouseOff);
    if (differing & kScreen)
        terminal_write(changes & kScreen ? kEnterScreen : kLeaveScreen);
    if (differing & kHiddenCursor)
        terminal_write(changes & kHiddenCursor ? kHideCursor : kShowCursor);
    if (differing & (kKeyboard | kControlKeys) && in_foreground()) {
        if (!(before & kKeyboard))
            tcgetattr(STDIN_FILENO, &terminal.found);
        const termios settings = settings_for(changes);
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    }
}

void set_handler(int number, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigaction(number, &action, nullptr);
}

// An access that has failed on a mapped file is simply made again, so that the earlier handler learns its address.
void on_ending_signal(int number, siginfo_t* info, void* /*context*/)
{
    terminal_release();
    sigaction(number, &terminal.earlier_actions[static_cast<std::size_t>(number)], nullptr);
    if (number != SIGBUS || info->si_code != BUS_ADRERR)
        raise(number);
}

void on_suspend(int number)
{
    const int reason = errno;
    const unsigned before = terminal.applied;
    apply(0);
    set_handler(number, SIG_DFL, 0);
    raise(number); // returns when the program is continued
    set_handler(number, on_suspend, SA_RESTART | SA_NODEFER);
    if (in_foreground())
        apply(before);
    terminal.screen_lost = true;
    errno = reason;
}

void on_continue(int /*number*/)
{
    const int reason = errno;
    if (!terminal.on_loan && in_foreground())
        apply(terminal.wanted);
    terminal.screen_lost = true;
    errno = reason;
}

void on_resize(int /*number*/)
{
    terminal.screen_lost = true;
}

// A signal that the program ignores or handles itself does not end it. A crash does, whoever reports it afterwards.
bool would_end_program(int number, const struct sigaction& action)
{
    return action.sa_handler == SIG_DFL || number == SIGSEGV || number == SIGBUS || number == SIGFPE;
}

void guard_against_signals()
{
    terminal.guarded = true;
    if (stack_t current{}; sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        const stack_t stack{terminal.signal_stack.data(), 0, terminal.signal_stack.size()};
        sigaltstack(&stack, nullptr);
    }
    struct sigaction ending {};
    ending.sa_sigaction = on_ending_signal;
    ending.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int number : kEndingSignals) {
        struct sigaction& earlier = terminal.earlier_actions[static_cast<std::size_t>(number)];
        if (sigaction(number, nullptr, &earlier) == 0 && would_end_program(number, earlier))
            sigaction(number, &ending, nullptr);
    }
    set_handler(SIGTSTP, on_suspend, SA_RESTART | SA_NODEFER);
    set_handler(SIGCONT, on_continue, SA_RESTART);
    set_handler(SIGWINCH, on_resize, SA_RESTART);
    std::atexit(terminal_release);
}

void want(unsigned changes)
{
    if (!terminal.guarded)
        guard_against_signals();
    terminal.wanted = changes;
    if (changes != terminal.applied) {
        std::fflush(stdout);
        apply(changes);
    }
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
    if (!(terminal.applied & kKeyboard))
        want(terminal.wanted | kKeyboard);
    return (terminal.applied & kKeyboard) != 0;
}

void terminal_take_screen()
{
    want(terminal.wanted | kKeyboard | kControlKeys | kScreen | kMouse);
    terminal.screen_lost = true;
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
    std::fflush(stdout);
    apply(0);
}

TerminalLoan::~TerminalLoan()
{
    const int reason = errno;
    terminal.on_loan = false;
    apply(terminal.wanted);
    terminal.screen_lost = true;
    errno = reason;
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
