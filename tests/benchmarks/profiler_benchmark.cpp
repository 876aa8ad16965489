// Profile stops a second, on a terminal, with every function and line of the example marked.

#include "platform/format.h"
#include "tests/support/terminal_session.h"

#include <benchmark/benchmark.h>

namespace kaldran::test {
namespace {

// Ten profile runs share one script, which thins out the cost of typing the command and waiting
// for its mark.
constexpr int kRuns = 10;

void await(TerminalSession& terminal, std::string_view text)
{
    if (!terminal.wait_for(text))
        throw std::runtime_error(terminal.screen().text());
}

// The argument is the update rate.
void profile_stops(benchmark::State& state)
{
    Workbench bench;
    bench.write("init.cmd", "map off\n");
    TerminalSession terminal(bench, {"quodbw", "-profile", build_path("examples/demo.out")});
    await(terminal, "Done");

    // The number rises with each script, so a mark still on the screen from an earlier one cannot
    // end the wait for the next.
    long scripts = 0;
    const auto take = [&](std::string_view lines) {
        const std::string mark = pc_format("finished %ld", ++scripts);
        bench.write("lines.cmd", pc_format("%s\necho %s\n", lines, mark));
        terminal.type("take lines.cmd,0\r");
        await(terminal, mark);
    };
    // This run is untimed. Its saved view gives the number of stops in a run.
    take("mcfg\nmclf main\nmclf factorial\nmclf filter_step\nmclf remember\nsa exit\npf main\nvac view.txt");
    const std::string saved = bench.read("view.txt");
    const std::string_view label = "BP Hits:";
    const long hits = std::stol(saved.substr(saved.find(label) + label.size()));

    for ([[maybe_unused]] auto iteration : state)
        take(pc_format("loop %d\npf main,%ld\nendloop", kRuns, state.range()));
    // Counts each timed run as having the hits of the first: with 25 hits, 3 iterations make 3 *
    // 10 * 25 = 750.
    state.SetItemsProcessed(state.iterations() * kRuns * hits);
}

BENCHMARK(profile_stops)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kaldran::test
