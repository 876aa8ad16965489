// Stepping with the windows following, the answer to Esc, loading a large symbol table, and decoding deep names.

#include "debugger/program/symbols/demangler/demangler.h"
#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/coff/object_builder.h"
#include "tests/support/terminal_session.h"

#include <chrono>
#include <stdexcept>

namespace kaldran::test {
namespace {

using debugger::StorageClass;

// The example on a terminal, at the start of main.
struct DemoSession {
    DemoSession()
    {
        bench.environment["D_DIR"] = build_path("examples");
        terminal.emplace(bench, CommandLine{"quodb", build_path("examples/demo.out")});
        await("Done");
    }

    void await(std::string_view text)
    {
        if (!terminal->wait_for(text))
            throw std::runtime_error(terminal->screen().text());
    }

    // Takes the lines as a script, and waits for its end.
    void take(std::string_view lines)
    {
        const std::string mark = pc_format("finished %ld", ++scripts);
        bench.write("lines.cmd", pc_format("%s\necho %s\n", lines, mark));
        terminal->type("take lines.cmd,0\r");
        await(mark);
    }

    Workbench bench;
    std::optional<TerminalSession> terminal;
    long scripts = 0;
};

// The program is still in its filter loop after this many steps of either kind.
constexpr int kSteps = 150;

void steps(benchmark::State& state, std::string_view display_mode)
{
    DemoSession session;
    for ([[maybe_unused]] auto iteration : state)
        session.take(pc_format("loop 10\nrestart\ngo filter_step\n%s\nstep %d\nendloop", display_mode, kSteps));
    state.SetItemsProcessed(state.iterations() * 10 * kSteps);
}

constexpr int kTimedSteps = 1000;

// Instruction steps with mapping off in a window layout, and their time against that of the minimal display mode.
// `steps_seconds` gives the time of the steps alone in the layout that it is given.
template <typename Time>
void steps_against_minimal(benchmark::State& state, std::string_view layout, const Time& steps_seconds)
{
    double spent = 0;
    double minimal = 0;
    for ([[maybe_unused]] auto pass : state) {
        const double seconds = steps_seconds(layout);
        state.SetIterationTime(seconds);
        spent += seconds;
        minimal += steps_seconds("minimal");
    }
    state.SetItemsProcessed(state.iterations() * kTimedSteps);
    state.counters["x_minimal"] = spent / minimal;
}

// In a run whose output is no terminal, so that no screen is ever drawn: a run with the steps, less the same run
// without them.
void batch_steps(benchmark::State& state, std::string_view layout)
{
    Workbench bench;
    bench.write("init.cmd", "map off\n");
    const auto take = [&](std::string_view lines) {
        if (bench.run({"quodb", build_path("examples/demo.out")}, pc_format("go main\n%s\nquit\n", lines)).status != 0)
            throw std::runtime_error("quodb failed");
    };
    steps_against_minimal(state, layout, [&](std::string_view lines) {
        return seconds_of([&] { take(pc_format("%s\nstep %d", lines, kTimedSteps)); }) -
               seconds_of([&] { take(lines); });
    });
}

// The layout is set up first, untimed. Then rounds that each go to the same place and step, less the same rounds
// without the steps: in the minimal mode a thousand steps take no longer than the round trip of one script.
void terminal_steps(benchmark::State& state, std::string_view layout)
{
    constexpr int kRounds = 10;
    DemoSession session;
    std::string rounds;
    std::string stepping_rounds;
    for (int round = 0; round < kRounds; ++round) {
        rounds += "restart\ngo filter_step\n";
        stepping_rounds += pc_format("restart\ngo filter_step\nstep %d\n", kTimedSteps);
    }
    steps_against_minimal(state, layout, [&](std::string_view lines) {
        session.take(pc_format("map off\n%s", lines));
        return (seconds_of([&] { session.take(stepping_rounds); }) - seconds_of([&] { session.take(rounds); })) /
               kRounds;
    });
}

void escape(benchmark::State& state)
{
    DemoSession session;
    for ([[maybe_unused]] auto iteration : state) {
        session.take("cls");
        session.terminal->type("run\r");
        session.await("[RUNNING...]");
        const auto pressed = std::chrono::steady_clock::now();
        session.terminal->type(keys::kEscape);
        session.await("User halt");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count());
    }
}

// Ten symbols for each function, and ten functions in each source file.
Bytes large_program(long function_count)
{
    ObjectBuilder builder;
    for (long number = 0; number < function_count; ++number) {
        if (number % 10 == 0)
            builder.file(pc_format("file%ld.c", number / 10));
        const std::uint32_t tag = builder.begin_tag(pc_format("_record%ld", number));
        builder.variable("_field", StorageClass::StructMember, 0);
        builder.end_tag(tag);
        builder.variable(pc_format("_global%ld", number), StorageClass::External, 0x100000);
        builder.begin_function({.name = pc_format("_function%ld", number), .lines = {{2, 2}, {6, 3}, {12, 5}}});
        for (const char* local : {"_a", "_b", "_c"})
            builder.variable(local, StorageClass::Auto, 1);
        builder.end_function();
    }
    return builder.bytes();
}

// The whole process, the code's way through the scan path included.
void load(benchmark::State& state)
{
    const Workbench bench;
    bench.write("large.out", large_program(state.range()));
    bench.write("init.cmd", "map off\n");
    time_command(state, bench, {"quodb", "large"});
}

// Foo<Foo<...<int>...>>::f(), its template nested as deep as the argument says. The rate stays the same at every depth.
void decode(benchmark::State& state)
{
    std::string component = "12Foo__pt__2_i";
    for (long level = 1; level < state.range(); ++level) {
        const std::string name = pc_format("Foo__pt__%ld_", component.size() + 1) + component;
        component = pc_format("%ld", name.size()) + name;
    }
    const std::string encoded = "__f__" + component + "Fv";
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(debugger::dem_demangle_full(encoded));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(encoded.size()));
}

BENCHMARK_CAPTURE(steps, instructions, "asm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steps, source_lines, "c")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batch_steps, default_layout, "asm")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batch_steps, zoomed_memory, "mem 0\nzoom\nasm")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(terminal_steps, zoomed_memory, "mem 0\nzoom\nasm")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(escape)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Arg(2000)->Arg(4000)->Arg(8000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->Arg(5)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kaldran::test
