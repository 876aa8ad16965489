/*
 * Runs inputs in a forked copy of the process and brings the coverage back. The input and the edge
 * counters cross in one shared mapping, while single bytes on a socket pair say whose turn it is.
 * The fuzzer stores the input before it sends its byte, and the worker stores its counters before
 * it answers. A worker that dies without an answer closes the line, and the fuzzer takes that for
 * a failure.
 */
#include "tests/fuzz/harness/isolation.h"

#include "tests/fuzz/harness/fuzz_target.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

// The linker marks the ends of the section in which the compiler counts each edge of the code.
extern std::uint8_t first_counter asm("__start___sancov_cntrs");
extern std::uint8_t counters_end asm("__stop___sancov_cntrs");

namespace kaldran::test {
namespace {

constexpr int kMostSeconds = 20;
constexpr long kMostKilobytes = 1536 << 10;

// A leak check takes as long as hundreds of runs.
constexpr unsigned kWorkersPerLeakCheck = 32;

// Failed is never sent: it is what survives() starts from and keeps when no answer comes.
enum class Outcome : char { Failed, Ready, Retired };

// What the fuzzer and its worker both see.
struct Shared {
    std::size_t input_size;
    std::uint8_t input[1 << 20];
    std::uint8_t counters[1 << 20];
};

unsigned workers_hired = 0;
int line_to_fuzzer = -1;

std::size_t counter_count()
{
    return static_cast<std::size_t>(&counters_end - &first_counter);
}

// The first call must come before the fork, or each process would map memory of its own.
// survives() sees to that by storing the input before it hires.
Shared& shared()
{
    static void* const memory =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    fuzz_require(memory != MAP_FAILED && counter_count() <= sizeof Shared::counters, "there is room for the counters");
    return *static_cast<Shared*>(memory);
}

void set_time_limit(int seconds)
{
    std::signal(SIGPROF, [](int) { fuzz_require(false, "a run comes to an end"); });
    // The interval stays zero, so the timer fires once, and 0 seconds disarms it.
    const itimerval limit{.it_value = {.tv_sec = seconds}};
    setitimer(ITIMER_PROF, &limit, nullptr);
}

void check_memory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak of the process so far in kilobytes, so the earlier runs of a worker
    // count too. The limit is 1572864, or 1.5 GB.
    fuzz_require(usage.ru_maxrss <= kMostKilobytes, "a run needs little memory");
}

void report(Outcome outcome)
{
    std::memcpy(shared().counters, &first_counter, counter_count());
    fuzz_require(write(line_to_fuzzer, &outcome, 1) == 1, "the fuzzer is there");
}

[[noreturn]] void serve(Run run, std::size_t runs_left)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Ready is reported after the body, so the last run, which retires the worker inside it, is
    // answered by Retired alone.
    for (char signal = 0; read(line_to_fuzzer, &signal, 1) == 1; report(Outcome::Ready)) {
        const Bytes input(shared().input, shared().input + shared().input_size);
        std::memset(&first_counter, 0, counter_count());
        run_limited(run, input);
        if (--runs_left == 0)
            retire_worker();
    }
    std::_Exit(EXIT_SUCCESS);
}

} // namespace

void run_limited(Run run, ByteView input)
{
    set_time_limit(kMostSeconds);
    run(input);
    set_time_limit(0);
    check_memory();
}

void replace_coverage(std::optional<std::size_t> edge)
{
    std::memset(&first_counter, 0, counter_count());
    if (edge)
        (&first_counter)[*edge % counter_count()] = 1;
}

bool Worker::survives(ByteView input)
{
    fuzz_require(input.size() <= sizeof Shared::input, "the input is not too long for the harness");
    std::ranges::copy(input, shared().input);
    shared().input_size = input.size();
    if (process_ == 0)
        hire();
    // This has to follow hire(), which clears the history.
    history_.emplace_back(input.begin(), input.end());

    auto outcome = Outcome::Failed;
    // A worker that is already gone would otherwise raise SIGPIPE here and end the fuzzer.
    if (send(socket_, "", 1, MSG_NOSIGNAL) == 1)
        TEMP_FAILURE_RETRY(read(socket_, &outcome, 1));
    if (outcome != Outcome::Ready)
        dismiss();
    std::memcpy(&first_counter, shared().counters, counter_count());
    return outcome != Outcome::Failed;
}

void Worker::hire()
{
    std::array<int, 2> ends{};
    fuzz_require(socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()) == 0, "there is a line to the worker");
    process_ = fork();
    fuzz_require(process_ >= 0, "the process can be copied");
    // Each side drops the other's end. If the fuzzer kept the worker's, its read would not end
    // when the worker dies.
    close(ends[process_ == 0 ? 0 : 1]);
    if (process_ == 0) {
        line_to_fuzzer = ends[1];
        serve(run_, most_runs_);
    }
    socket_ = ends[0];
    history_.clear();
    ++workers_hired;
}

void Worker::dismiss()
{
    if (process_ == 0)
        return;
    // Closing comes first: a worker that waits for input then leaves its loop and exits, where
    // waitpid would otherwise wait forever.
    close(socket_);
    TEMP_FAILURE_RETRY(waitpid(process_, nullptr, 0));
    process_ = 0;
}

void retire_worker()
{
    // The count is raised only in the fuzzer, after the fork, so the first worker sees 0 and
    // checks, and the 33rd sees 32 and checks again.
    fuzz_require(workers_hired % kWorkersPerLeakCheck != 0 || __lsan_do_recoverable_leak_check() == 0, "nothing leaks");
    report(Outcome::Retired);
    std::_Exit(EXIT_SUCCESS);
}

void limit_accesses(FaultyBus& bus, std::uint64_t count)
{
    bus.on_access = [count](BusAccess&) mutable {
        if (--count == 0)
            retire_worker();
    };
}

} // namespace kaldran::test
