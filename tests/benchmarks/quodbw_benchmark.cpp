// What QUODBW's window costs: at the start, while it waits, and while the debugger is at work.

#include "tests/benchmarks/idling.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/display/virtual_display.h"
#include "tests/support/terminal_session.h"

#include <filesystem>

namespace kaldran::test {
namespace {

enum class Shown { Nowhere, InAWindow };

// 50 rounds of 100 steps make the 5000 in the benchmarks' names. The closing quit lets the process
// exit, which time_command waits for.
constexpr std::string_view kStepping = "load demo\nasm\nloop 50\nrestart\nstep 100\nendloop\nquit\n";

// The script goes into init.cmd behind `map off`, so the command line need not name it. The copy
// of demo.out lets `load demo` find the program in the bench's folder.
struct DemoBench : Workbench {
    explicit DemoBench(std::string_view script)
    {
        write("init.cmd", "map off\n" + std::string(script));
        environment["D_SRC"] = build_path("examples");
        std::filesystem::copy_file(build_path("examples/demo.out"), path("demo.out"));
    }
};

void run_script(benchmark::State& state, Shown shown, std::string_view script, const CommandLine& command)
{
    DemoBench bench(script);
    // The display starts before the timed loop and outlives it, so its own start is not in the
    // measurement.
    std::optional<VirtualDisplay> display;
    if (shown == Shown::InAWindow) {
        if (!VirtualDisplay::available())
            return state.SkipWithError("Xvfb or SDL2 is not installed");
        display.emplace(bench);
    }
    time_command(state, bench, command);
}

void waiting_in_a_window(benchmark::State& state, const CommandLine& command)
{
    if (!VirtualDisplay::available())
        return state.SkipWithError("Xvfb or SDL2 is not installed");
    // With an empty script there is no quit, so the debugger stays up to be measured.
    DemoBench bench("");
    const VirtualDisplay display(bench);
    // Declared last, so destroyed first: the debugger goes before the display that it draws on.
    const Process debugger(bench, command);
    // With the focus, the caret blinks.
    display.xdotool({"windowfocus", "--sync", display.find_window("quodbw")});
    measure_idling(state, debugger);
}

void waiting_on_a_terminal(benchmark::State& state)
{
    const DemoBench bench("");
    TerminalSession terminal(bench, {"quodbw"});
    // The title shows that the window is up, so that the work before it does not count as idling.
    if (!terminal.wait_for("DISASSEMBLY"))
        return state.SkipWithError("quodbw failed");
    measure_idling(state, terminal.process());
}

const CommandLine kUsual = {"quodbw"};
const CommandLine kLargest = {"quodbw", "-bL60", "-bW132", "-font", "16"};

void in_milliseconds(benchmark::internal::Benchmark* benchmark)
{
    // The debugger works in a process of its own, so the processor time of this one would show
    // little of the cost.
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(run_script, start_to_quit_in_batch, Shown::Nowhere, "quit\n", kUsual)->Apply(in_milliseconds);
BENCHMARK_CAPTURE(run_script, start_to_quit_in_a_window, Shown::InAWindow, "quit\n", kUsual)->Apply(in_milliseconds);
BENCHMARK_CAPTURE(run_script, 5000_steps_in_batch, Shown::Nowhere, kStepping, kUsual)->Apply(in_milliseconds);
BENCHMARK_CAPTURE(run_script, 5000_steps_in_a_window, Shown::InAWindow, kStepping, kUsual)->Apply(in_milliseconds);
BENCHMARK_CAPTURE(waiting_in_a_window, usual, kUsual)->Apply(in_milliseconds)->Iterations(1);
BENCHMARK_CAPTURE(waiting_in_a_window, largest, kLargest)->Apply(in_milliseconds)->Iterations(1);
BENCHMARK(waiting_on_a_terminal)->Apply(in_milliseconds)->Iterations(1);

} // namespace
} // namespace kaldran::test
