// The control centres from start to exit.

#include "tests/benchmarks/timed_command.h"

namespace kaldran::test {
namespace {

void control_centre(benchmark::State& state, const CommandLine& command)
{
    const Workbench bench;
    time_command(state, bench, command);
}

BENCHMARK_CAPTURE(control_centre, show_control, {"kpan3", "-c"})->UseRealTime();
// Addresses 0 to 1FFFFh are 20000h words of four bytes: 131,072 x 4 = 524,288 bytes, the 512 KB of
// the name.
BENCHMARK_CAPTURE(control_centre, dump_512_kb, {"kpan32", "-bd0,1FFFF"})->UseRealTime();
BENCHMARK_CAPTURE(control_centre, configure, {"kpan30", "-ic0", "-icf./"})->UseRealTime();

} // namespace
} // namespace kaldran::test
