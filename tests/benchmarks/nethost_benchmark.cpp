// Requests from a running DSP program, through the real NETHOST and the machine's file. The time includes the load.

#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/dsp/served_program.h"

namespace kaldran::test {
namespace {

constexpr int kRequests = 100'000;

void echo_requests(benchmark::State& state)
{
    constexpr std::string_view kProgram = R"(
main:   LDI     @count,AR2
again:  LDI     0,R0
        LDI     mailbox+%ld,AR1
        CALL    request
        DB      AR2,again
        LDI     0,R0
        RETS
count:  .word   %ld-1
)";
    const Workbench bench;
    write_served_program(bench, pc_format(kProgram, state.range(0), kRequests));
    time_command(state, bench, {"nethost", "-rls", "net"});
    state.SetItemsProcessed(state.iterations() * kRequests);
}

BENCHMARK(echo_requests)->ArgName("words")->Arg(1)->Arg(3)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kaldran::test
