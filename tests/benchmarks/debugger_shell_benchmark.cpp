// What the debugger costs before it has done anything: starting and ending, and waiting at the prompt.

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/terminal_session.h"

namespace kaldran::test {
namespace {

constexpr std::string_view kStartUpScript = "map off\n";

// The number after the label on a line of one of the kernel's files about the process.
double process_figure(const Process& process, std::string_view file_name, std::string_view label = {})
{
    std::optional<File> file = File::open(pc_format("/proc/%ld/%s", process.id(), file_name));
    while (const std::optional<std::string> line = file ? file->read_line() : std::nullopt) {
        if (line->starts_with(label))
            return std::stod(line->substr(label.size()));
    }
    throw std::runtime_error("no figure in " + std::string(file_name));
}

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
        const bool shown = terminal.wait_for("DISASSEMBLY");
        terminal.type("quit\r");
        if (!shown || terminal.wait_for_exit() != 0)
            return state.SkipWithError("quodb failed");
    }
}

void waiting_at_the_prompt(benchmark::State& state)
{
    constexpr std::chrono::seconds kWait(2);
    const Workbench bench;
    bench.write("init.cmd", kStartUpScript);
    TerminalSession terminal(bench, {"quodb"});
    if (!terminal.wait_for("DISASSEMBLY"))
        return state.SkipWithError("quodb failed");

    for ([[maybe_unused]] auto pass : state) {
        const double before = process_figure(terminal.process(), "schedstat");
        rest(kWait);
        const std::chrono::duration<double, std::nano> used(process_figure(terminal.process(), "schedstat") - before);
        state.counters["percent_of_a_core"] = 100 * used / kWait;
    }
    state.counters["resident_kb"] = process_figure(terminal.process(), "status", "VmHWM:");
}

BENCHMARK(start_to_quit_in_batch)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(start_to_quit_on_a_terminal)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(waiting_at_the_prompt)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace kaldran::test
