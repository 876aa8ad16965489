// Times a whole program, from its start to its exit.
#pragma once

#include "tests/support/process.h"

#include <chrono>

#include <benchmark/benchmark.h>

namespace kaldran::test {

template <typename Run>
double seconds_of(const Run& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A run that ends with another status than `expected` fails the benchmark.
inline void time_command(benchmark::State& state, const Workbench& bench, const CommandLine& command, int expected = 0)
{
    for ([[maybe_unused]] auto pass : state) {
        if (bench.run(command).status != expected) {
            state.SkipWithError((command[0] + " failed").c_str());
            break;
        }
    }
}

} // namespace kaldran::test
