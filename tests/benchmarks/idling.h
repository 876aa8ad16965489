// What a program costs while it waits for its user.
#pragma once

#include "platform/clock.h"
#include "platform/format.h"
#include "tests/support/process.h"

#include <benchmark/benchmark.h>

namespace kaldran::test {

// The number after the label on a line of one of the kernel's files about the process.
inline double process_figure(const Process& process, std::string_view file_name, std::string_view label = {})
{
    for (const std::string& line : lines_of_file(pc_format("/proc/%ld/%s", process.id(), file_name))) {
        if (line.starts_with(label))
            return std::stod(line.substr(label.size()));
    }
    throw std::runtime_error("no figure in " + std::string(file_name));
}

inline void measure_idling(benchmark::State& state, const Process& process)
{
    constexpr std::chrono::seconds kWait(2);
    for ([[maybe_unused]] auto pass : state) {
        const double before = process_figure(process, "schedstat");
        rest(kWait);
        const std::chrono::duration<double, std::nano> used(process_figure(process, "schedstat") - before);
        state.counters["percent_of_a_core"] = 100 * used / kWait;
    }
    state.counters["resident_kb"] = process_figure(process, "status", "VmHWM:");
}

} // namespace kaldran::test
