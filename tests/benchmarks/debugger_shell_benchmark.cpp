// What the debugger costs before it has done anything: starting and ending, and waiting at the prompt.

#include "tests/benchmarks/idling.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/terminal_session.h"

namespace kaldran::test {
namespace {

constexpr std::string_view kStartUpScript = "map off\n";

void start_to_quit_in_batch(benchmark::State& state)
{
    const Workbench bench;
    bench.write("init.cmd", kStartUpScript);
    time_command(state, bench, {"quodb"});
}

void start_to_quit_on_a_terminal(benchmark::State& state)
{
    const Workbench bench;
    bench.write("init.cmd", kStartUpScript);
    for ([[maybe_unused]] auto pass : state) {
        TerminalSession terminal(bench, {"quodb"});
        // The result is kept, not tested at once, so that quit is typed even when the text never
        // appears; the exit is then not waited for.
        const bool shown = terminal.wait_for("DISASSEMBLY");
        terminal.type("quit\r");
        if (!shown || terminal.wait_for_exit() != 0)
            return state.SkipWithError("quodb failed");
    }
}

void waiting_at_the_prompt(benchmark::State& state)
{
    const Workbench bench;
    bench.write("init.cmd", kStartUpScript);
    // The session starts outside the timed loop and has drawn its screen before the first reading,
    // so start-up does not count as idling.
    TerminalSession terminal(bench, {"quodb"});
    if (!terminal.wait_for("DISASSEMBLY"))
        return state.SkipWithError("quodb failed");
    measure_idling(state, terminal.process());
}

BENCHMARK(start_to_quit_in_batch)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(start_to_quit_on_a_terminal)->UseRealTime()->Unit(benchmark::kMillisecond);
// One pass is enough, as measure_idling rests two seconds in it. The result is in the counters: 20
// ms of processor time in those two seconds gives 1 percent.
BENCHMARK(waiting_at_the_prompt)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace kaldran::test
