/*
 * Starts a program as a child process with its own session, environment, limits and streams, and
 * follows it to its end. Workbench::run puts the input in a memory file, gathers both outputs
 * through pipes and then waits. A Process remembers the exit status once the child has been
 * reaped, and its other methods look at that before they use the process id.
 */
#include "tests/support/process.h"

#include "platform/program.h"
#include "tests/support/memory_file.h"

#include <array>
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace kaldran::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
constexpr int kSignalStatusBase = 128;
constexpr int kCannotStart = 127;

std::vector<std::string> environment_for(const Workbench& bench)
{
    std::map<std::string, std::string> values = bench.environment;
    // insert leaves a key that is already there alone, so a value in bench.environment wins over
    // these.
    values.insert({{"PATH", environment_value("PATH").value_or("/usr/bin:/bin")},
                   {"HOME", bench.machines.path()},
                   {"KALDRAN_STATE", bench.machines.path()},
                   {"TERM", "xterm"},
                   // A sanitizer's usual status, 1, would pass for a program's own.
                   {"ASAN_OPTIONS", "exitcode=99"},
                   {"UBSAN_OPTIONS", "exitcode=99:print_stacktrace=1"}});
    std::vector<std::string> entries;
    for (const auto& [name, value] : values)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must outlive them. The null at the end is what execvpe
// needs to find the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void become(const Workbench& bench, CommandLine command, const std::array<int, 3>& streams)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Makes the child the leader of a new process group with its own id, which ~Process kills as a
    // whole. Only a session leader can take a controlling terminal below.
    setsid();
    // A signal that is ignored stays ignored across exec, so the program would inherit that from
    // the test.
    for (int number = 1; number < NSIG; ++number)
        std::signal(number, SIG_DFL);
    for (std::size_t stream = 0; stream < streams.size(); ++stream) {
        dup2(streams[stream] < 0 ? open("/dev/null", O_RDWR | O_CLOEXEC) : streams[stream], static_cast<int>(stream));
        // Fails on a stream that is no terminal, which is why the result is not looked at.
        ioctl(static_cast<int>(stream), TIOCSCTTY, 0);
    }
    constexpr rlimit kNoCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &kNoCoreFile);
    if (bench.file_size_limit) {
        const rlimit limit{*bench.file_size_limit, *bench.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    if (const std::string built = build_path("bin/" + command[0]); access(built.c_str(), X_OK) == 0)
        command[0] = built;
    std::vector<std::string> environment = environment_for(bench);
    if (chdir(bench.path().c_str()) == 0)
        execvpe(command[0].c_str(), pointers_to(command).data(), pointers_to(environment).data());
    // Unlike exit, this neither runs the test's exit handlers nor flushes its buffers a second
    // time from the child.
    _exit(kCannotStart);
}

// A program ended by SIGKILL, 9, gives 137; one that exits with 3 gives 3.
int decode_status(int status)
{
    return WIFSIGNALED(status) ? kSignalStatusBase + WTERMSIG(status) : WEXITSTATUS(status);
}

struct Pipe {
    std::array<int, 2> ends{-1, -1};

    Pipe()
    {
        if (pipe2(ends.data(), O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe()
    {
        close(ends[0]);
        close(ends[1]);
    }
};

// Reads both pipes until their writers have closed them.
void collect(const Pipe& out, const Pipe& err, Workbench::Result& result)
{
    std::array<pollfd, 2> pipes{{{out.ends[0], POLLIN, 0}, {err.ends[0], POLLIN, 0}}};
    const std::array<std::string*, 2> texts{&result.out, &result.err};
    std::array<char, 0x10000> buffer{};
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        // Waiting on both at once keeps the program from blocking on one full pipe while the other
        // is read. poll passes over a negative descriptor, which marks a pipe as finished.
        poll(pipes.data(), pipes.size(), -1);
        for (std::size_t index = 0; index < pipes.size(); ++index) {
            if (pipes[index].revents == 0)
                continue;
            if (const ssize_t count = read(pipes[index].fd, buffer.data(), buffer.size()); count > 0)
                texts[index]->append(buffer.data(), static_cast<std::size_t>(count));
            else
                pipes[index].fd = -1;
        }
    }
}

} // namespace

Workbench::Result Workbench::run(const CommandLine& command, std::string_view input) const
{
    const MemoryFile in(input);
    Pipe out;
    Pipe err;
    Process process(*this, command, in.descriptor(), out.ends[1], err.ends[1]);
    // While this process holds a write end, the pipes never report their end and collect would not
    // return. The -1 keeps ~Pipe from closing a number that may be in use again.
    close(std::exchange(out.ends[1], -1));
    close(std::exchange(err.ends[1], -1));

    Result result;
    collect(out, err, result);
    result.status = process.wait();
    return result;
}

Process::Process(const Workbench& bench, const CommandLine& command, int in, int out, int err) : id_(fork())
{
    if (id_ < 0)
        throw std::runtime_error("cannot start " + command[0]);
    if (id_ == 0)
        become(bench, command, {in, out, err});
}

Process::Process(const Workbench& bench, const CommandLine& command) : Process(bench, command, -1, -1, -1) {}

Process::~Process()
{
    // status() also reaps a child that has ended, and then nothing is left to kill.
    if (status())
        return;
    kill(-id_, SIGKILL);
    // The child may not have reached setsid yet; then its group does not exist and only this
    // signal finds it.
    signal(SIGKILL);
    wait();
}

void Process::signal(int number) const
{
    // After reaping, the system may give the id to another process.
    if (!status_)
        kill(id_, number);
}

std::optional<int> Process::status()
{
    if (int raw = 0; !status_ && waitpid(id_, &raw, WNOHANG) == id_)
        status_ = decode_status(raw);
    return status_;
}

int Process::wait()
{
    if (int raw = 0; !status_ && waitpid(id_, &raw, 0) == id_)
        status_ = decode_status(raw);
    return status_.value_or(-1);
}

bool wait_until(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The condition is asked before the clock is read, so it is tried at least once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace kaldran::test
