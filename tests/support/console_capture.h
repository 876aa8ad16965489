// The keyboard, screen and clock of a program that a test calls in its own process.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace kaldran::test {

struct CapturedRun {
    int status = 0;
    std::string out;
    std::string err;

    friend std::ostream& operator<<(std::ostream& stream, const CapturedRun& run)
    {
        return stream << "status " << run.status << " after\n" << run.out << run.err;
    }
};

// Calls `program` with `input` as all of its standard input, and collects its status (returned, or given to
// exit_program) and what it prints.
CapturedRun run_captured(const std::function<int()>& program, std::string_view input = {});

// While it lives, the BIOS tick count starts at `first` and goes up by one for every `reads_per_tick` looks at it, so
// delays and timeouts take no real time.
class FastTicks {
public:
    explicit FastTicks(std::uint32_t first = 0, std::uint32_t reads_per_tick = 1);
    FastTicks(const FastTicks&) = delete;
    FastTicks& operator=(const FastTicks&) = delete;
    ~FastTicks();
};

} // namespace kaldran::test
