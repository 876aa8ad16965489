// The debugger's RUN on a terminal: how close a long run comes to the bare processor, what a run that waits costs, and
// how soon Esc ends either.
#include "platform/format.h"
#include "tests/benchmarks/idling.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/terminal_session.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <sys/resource.h>

namespace kaldran::test {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Each round takes a little over 20 million cycles and ends at `round`.
constexpr std::int64_t kRoundCycles = 2000 * (10000 + 9);
constexpr int kRounds = 10;
constexpr std::string_view kLoop = R"(
        .text   100h
start:  LDI     1999,AR1
outer:  LDI     4999,RC
        RPTB    last
        ADDI    R0,R1
last:   XOR     R1,R0
        DB      AR1,outer
round:  BR      start
)";

constexpr std::string_view kWaits = R"(
        .text   100h
start:  OR      2000h,ST
wait:   IDLE
        BR      wait
)";

struct RunBench : Workbench {
    RunBench()
    {
        write("loop.out", loop.coff());
        write("waits.out", assemble(kWaits).coff());
        write("init.cmd", "map off\n");
    }

    // The processor time of a debugger that takes the script, from its start to its end. On a busy PC this varies far
    // less than the time on the clock.
    Seconds time_script(const std::string& lines) const
    {
        write("timed.cmd", "map off\n" + lines + "quit\n");
        const Seconds before = children_time();
        TerminalSession terminal(*this, {"quodb", "-t", "timed.cmd"});
        if (terminal.wait_for_exit() != 0)
            throw std::runtime_error("quodb failed");
        return children_time() - before;
    }

    static Seconds children_time()
    {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval& time) {
            return Seconds(std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec));
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

    const TestProgram loop = assemble(kLoop);
};

Seconds time_bare_processor()
{
    const TestProgram program = assemble(kLoop);
    TestMachine machine;
    machine.poke(program.origin, program.words);
    machine.poke(WordAddress(0), program["start"].value);
    machine.start_dsp();
    const std::clock_t start = std::clock();
    machine.run_dsp(kRounds * kRoundCycles);
    return Seconds(double(std::clock() - start) / CLOCKS_PER_SEC);
}

void long_run_against_bare_processor(benchmark::State& state)
{
    const RunBench bench;
    const std::string load = "load loop.out\n";
    std::string runs = load + pc_format("ba 0x%lx\n", bench.loop["round"].value);
    for (int round = 0; round < kRounds; ++round)
        runs += "run\n";
    // The fastest of each, as the other programs on the PC take least from it.
    Seconds fastest_debugger(1e9);
    Seconds fastest_bare(1e9);
    for ([[maybe_unused]] auto pass : state) {
        const Seconds debugger = bench.time_script(runs) - bench.time_script(load);
        state.SetIterationTime(debugger.count());
        fastest_debugger = std::min(fastest_debugger, debugger);
        fastest_bare = std::min(fastest_bare, time_bare_processor());
    }
    state.counters["percent_of_bare"] = 100 * fastest_bare / fastest_debugger;
    state.counters["bare_cycles_per_second"] = kRounds * kRoundCycles / fastest_bare.count();
}

constexpr std::string_view kRunning = "[RUNNING...]";

// Esc on the terminal, until the run has halted and taken its title away.
double milliseconds_to_halt(TerminalSession& terminal)
{
    const Clock::time_point start = Clock::now();
    terminal.type(keys::kEscape);
    if (!terminal.wait_until_gone(kRunning))
        throw std::runtime_error("Esc did not halt the run");
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void run_that_waits(benchmark::State& state)
{
    const RunBench bench;
    TerminalSession terminal(bench, {"quodb", "waits.out"});
    if (!terminal.wait_for("DISASSEMBLY"))
        return state.SkipWithError("quodb failed");
    terminal.type("run\r");
    if (!terminal.wait_for(kRunning))
        return state.SkipWithError("the run did not start");
    measure_idling(state, terminal.process());
    state.counters["esc_ms"] = milliseconds_to_halt(terminal);
}

void esc_in_a_long_run(benchmark::State& state)
{
    const RunBench bench;
    TerminalSession terminal(bench, {"quodb", "loop.out"});
    if (!terminal.wait_for("DISASSEMBLY"))
        return state.SkipWithError("quodb failed");
    double slowest = 0;
    for ([[maybe_unused]] auto pass : state) {
        terminal.type("run\r");
        if (!terminal.wait_for(kRunning))
            return state.SkipWithError("the run did not start");
        rest(std::chrono::milliseconds(300));
        slowest = std::max(slowest, milliseconds_to_halt(terminal));
    }
    state.counters["slowest_esc_ms"] = slowest;
}

BENCHMARK(long_run_against_bare_processor)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);
BENCHMARK(run_that_waits)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(esc_in_a_long_run)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace kaldran::test
