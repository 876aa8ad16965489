/*
 * Runs a program function inside the test's process with its three standard streams switched to
 * files in memory, then reads back what it wrote. The redirections nest as scoped objects, so the
 * streams return even when the program throws. A separate scoped object replaces the tick source
 * with a counter driven by reads.
 */
#include "tests/support/console_capture.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "tests/support/memory_file.h"

#include <cstdio>

namespace kaldran::test {
namespace {

// While it lives, one of the standard streams is a file in memory.
class Redirection : public MemoryFile {
public:
    // The original stream is duplicated before the switch, because dup2 closes what the descriptor
    // referred to.
    explicit Redirection(int stream, std::string_view contents = "")
        : MemoryFile(contents), stream_(stream), saved_(dup(stream))
    {
        switch_to(descriptor());
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    ~Redirection()
    {
        switch_to(saved_);
        close(saved_);
    }

private:
    void switch_to(int descriptor) const
    {
        // Buffered text must leave before the descriptor changes, or it would end up in the wrong
        // place.
        std::fflush(stdout);
        dup2(descriptor, stream_);
        reset_keyboard();
    }

    int stream_;
    int saved_;
};

int status_of(const std::function<int()>& program)
{
    try {
        return program();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
}

} // namespace

CapturedRun run_captured(const std::function<int()>& program, std::string_view input)
{
    const Redirection in(STDIN_FILENO, input);
    const Redirection out(STDOUT_FILENO);
    const Redirection err(STDERR_FILENO);
    const int status = status_of(program);
    // Output to a file is buffered, so without this the end of it would be missing from
    // out.contents().
    std::fflush(stdout);
    return {status, out.contents(), err.contents()};
}

FastTicks::FastTicks(std::uint32_t first, std::uint32_t reads_per_tick)
{
    // With first 5 and two reads per tick, the reads give 5, 5, 6, 6, and so on, returning to 0 at
    // kTicksPerDay. reads_per_tick must not be 0.
    set_tick_source([=, reads = std::uint64_t{0}]() mutable {
        return static_cast<std::uint32_t>((first + reads++ / reads_per_tick) % kTicksPerDay);
    });
}

FastTicks::~FastTicks()
{
    set_tick_source({});
}

} // namespace kaldran::test
