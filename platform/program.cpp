#include "platform/program.h"

#include "platform/file_names.h"
#include "platform/host_signals.h"
#include "platform/screen.h"
#include "platform/search.h"
#include "platform/terminal.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kaldran {
namespace {

constexpr int kStatusMask = 0xFF;

struct Signals {
    std::atomic<int> interrupts;
    std::atomic<int> interrupt_limit;
    std::atomic<int> status_at_limit;
    std::atomic<bool> termination_requested;
    std::atomic<int> ending_signal; // the first that requested termination
} signals;

// Each ends a program that does nothing about it, and none reports a crash. Ctrl-C has its own rules.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,  SIGSTKFLT};

// After these the program's own exit status stands.
constexpr int kQuittingSignals[] = {SIGTERM, SIGHUP};

std::string_view first_word;

void on_interrupt(int /*number*/)
{
    if (++signals.interrupts < signals.interrupt_limit)
        return;
    terminal_release();
    _exit(signals.status_at_limit & kStatusMask);
}

// The system sends SIGXFSZ to a program whose file grows beyond the user's limit, and the write fails as well.
bool is_file_size_limit(int number, const siginfo_t* info)
{
    return number == SIGXFSZ && info->si_code == SI_USER && info->si_pid == getpid();
}

void on_termination(int number, siginfo_t* info, void* /*context*/)
{
    if (is_file_size_limit(number, info))
        return;
    int none = 0;
    signals.ending_signal.compare_exchange_strong(none, number);
    signals.termination_requested = true;
}

// A file that grows beyond the user's limit is a write error like any other. Sent by someone, the signal ends the
// program as it would.
void on_file_size_signal(int number, siginfo_t* info, void* /*context*/)
{
    if (is_file_size_limit(number, info))
        return;
    terminal_release();
    set_signal_handler(number, SIG_DFL);
    raise(number);
}

// The program has ended in good order, and now ends as the signal would have ended it at once.
void end_by_signal(int number)
{
    set_signal_handler(number, SIG_DFL);
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, number);
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    raise(number);
}

// A program started with a standard stream closed would otherwise print into the first file that it opens.
void occupy_standard_descriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) < 0)
            open("/dev/null", O_RDWR);
    }
}

int report_fatal_error(std::string_view text)
{
    flush_output();
    terminal_release();
    print_error("%s\n", text);
    return EXIT_FAILURE;
}

struct GuardedMapping {
    std::span<const std::byte> memory;
    std::string text;
};

std::list<GuardedMapping> guarded_mappings;
std::optional<SignalAction> earlier_bus_action;

// The program's own access has raised the signal, not a library's, so it is safe to print.
void on_bus_error(int number, siginfo_t* info, void* /*context*/)
{
    const auto* address = static_cast<const std::byte*>(info->si_addr);
    for (const auto& [memory, text] : guarded_mappings) {
        if (info->si_code == BUS_ADRERR && address >= memory.data() && address < memory.data() + memory.size())
            _exit(report_fatal_error(text));
    }
    restore_signal_action(number, earlier_bus_action.value_or(SignalAction{}));
    raise(number);
}

int status_of(const std::function<int(const Arguments&)>& program, const Arguments& arguments)
{
    try {
        return program(arguments);
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const FatalError& error) {
        return report_fatal_error(error.what());
    } catch (const std::bad_alloc&) {
        return report_fatal_error("out of memory");
    }
}

} // namespace

int run_program(int argc, char** argv, const std::function<int(const Arguments&)>& program)
{
    occupy_standard_descriptors();
    set_signal_handler(SIGXFSZ, on_file_size_signal);

    first_word = argc > 0 ? argv[0] : "";
    const int status = status_of(program, Arguments(argv + std::min(argc, 1), argv + argc));
    flush_output();
    terminal_release();
    if (const int number = signals.ending_signal; number != 0 && !contains(kQuittingSignals, number))
        end_by_signal(number);
    if (status == EXIT_SUCCESS && output_was_lost())
        return report_fatal_error("error writing standard output");
    return status & kStatusMask;
}

void exit_program(int status)
{
    throw ProgramExit{status};
}

std::string program_path()
{
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::string program_folder()
{
    return std::string(folder_part(program_path()));
}

std::string_view invoked_path()
{
    return first_word;
}

std::optional<std::string> environment_value(std::string_view name)
{
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> environment_setting(std::string_view name)
{
    std::optional<std::string> value = environment_value(name);
    return value && !value->empty() ? value : std::nullopt;
}

void count_interrupts(int limit, int status)
{
    signals.interrupt_limit = limit;
    signals.status_at_limit = status;
    set_signal_handler(SIGINT, on_interrupt);
}

int interrupt_count()
{
    return signals.interrupts;
}

void clear_interrupt_count()
{
    signals.interrupts = 0;
}

void ignore_interrupts()
{
    set_signal_handler(SIGINT, SIG_IGN);
}

void defer_termination()
{
    // A call that waits, as for the other end of a named pipe, must fail and not start again.
    constexpr int kNoRestart = 0;
    const auto defer = [](int number) {
        if (signal_action(number).sa_handler != SIG_IGN)
            set_signal_handler(number, on_termination, kNoRestart);
    };
    std::ranges::for_each(kEndingSignals, defer);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        defer(number);
}

bool termination_requested()
{
    return signals.termination_requested;
}

MappingGuard::MappingGuard(std::span<const std::byte> memory, std::string text) : start_(memory.data())
{
    guarded_mappings.push_back({memory, std::move(text)});
    if (!earlier_bus_action)
        earlier_bus_action = set_signal_handler(SIGBUS, on_bus_error);
}

MappingGuard::~MappingGuard()
{
    guarded_mappings.remove_if([this](const GuardedMapping& mapping) { return mapping.memory.data() == start_; });
}

} // namespace kaldran
