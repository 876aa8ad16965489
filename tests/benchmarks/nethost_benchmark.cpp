// Requests from a running DSP program, through the real NETHOST and the machine's file. The time includes the load.
// And what NETHOST costs while the program waits.

#include "platform/format.h"
#include "tests/benchmarks/idling.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/dsp/served_program.h"
#include "tests/support/terminal_session.h"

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

void serving(benchmark::State& state, const std::string& waiting_loop)
{
    const Workbench bench;
    write_served_program(bench, "ready: .packed \"serving\"\nmain: LDI ready,AR0\n CALL put_text\n" + waiting_loop);
    TerminalSession terminal(bench, {"nethost", "-rls", "net"});
    if (!terminal.wait_for("serving"))
        return state.SkipWithError("nethost failed");
    rest(std::chrono::milliseconds(500)); // for NETHOST to notice the silence
    measure_idling(state, terminal.process());
}

BENCHMARK_CAPTURE(serving, an_idle_program, " BR $\n")->Iterations(1);
BENCHMARK_CAPTURE(serving, a_wait_for_a_key, " BR get_key\n")->Iterations(1);
BENCHMARK_CAPTURE(serving, a_wait_for_the_time, "ask: LDI 7,R0\n CALL short_request\n BR ask\n")->Iterations(1);
BENCHMARK(echo_requests)->ArgName("words")->Arg(1)->Arg(3)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kaldran::test
