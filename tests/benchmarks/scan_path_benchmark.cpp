// The target interface on a machine in its file, as the programs use it: every port access takes the machine's lock.
#include "debugger/target/interface/target.h"
#include "tests/benchmarks/machine_in_file.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/machine/test_machine.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

namespace kaldran::debugger {
namespace {

constexpr std::uint32_t kBlockWords = 2048;
constexpr std::uint32_t kSteps = 1000;

// Each round of the outer loop takes a little over 20 million cycles.
constexpr std::int64_t kRoundCycles = 2000 * (10000 + 9);
// RC = 4999 repeats the two-instruction block 5000 times, 10000 cycles, and AR1 = 1999 gives 2000
// passes, so a round is 2000 * 10009 = 20,018,000 cycles. The first word holds the address of
// `start` and serves as the reset vector.
constexpr std::string_view kLoop = R"(
        .word   start
start:  LDI     1999,AR1
outer:  LDI     4999,RC
        RPTB    last
        ADDI    R0,R1
last:   XOR     R1,R0
        DB      AR1,outer
round:  BR      start
)";

struct Session : test::MachineInFile {
    Target target;
    test::TestProgram program = test::assemble(kLoop);

    Session()
    {
        if (!tgt_connect(target, *bus, {}))
            throw std::runtime_error("no target");
        tgt_set_options(target, TGT_OPT_MAP_CHECK, false);
        // Loading comes before the reset, so that the vector in the first word is in place when
        // the processor starts over.
        request(TGT_WRITE_BLOCK, {.length = bits_of_words(program.words.size()), .buffer = program.words});
        request(TGT_RESET, {});
    }

    void request(TargetCode code, TargetRequest record)
    {
        if (!tgt_request(target, code, record))
            throw std::runtime_error("a target request failed");
    }

    // Starts the processor and polls until it halts. The status begins as running, so at least one
    // poll is made before the loop can end.
    void run_until_halted(TargetCode code, std::uint32_t count)
    {
        request(code, {.count = count});
        for (TargetStatus status = TGT_ST_RUNNING; status == TGT_ST_RUNNING;)
            request(TGT_STATUS, {.buffer = {&status, 1}});
    }
};

void scan_block(benchmark::State& state, TargetCode code)
{
    Session session;
    std::vector<std::uint32_t> words(kBlockWords, 0x12345678);
    // The session's setup lies outside the timing. The block covers 0x1000 to 0x17FF, clear of the
    // short program, and a read overwrites `words`.
    while (state.KeepRunning())
        session.request(code, {.address = WordAddress(0x1000), .length = bits_of_words(kBlockWords), .buffer = words});
    state.SetBytesProcessed(state.iterations() * kBlockWords * kBytesPerWord);
}
BENCHMARK_CAPTURE(scan_block, write, TGT_WRITE_BLOCK);
BENCHMARK_CAPTURE(scan_block, read, TGT_READ_BLOCK);

void scan_single_steps(benchmark::State& state, TargetCode code)
{
    Session session;
    // The loaded loop never ends, so the steps cannot run out however many iterations there are.
    while (state.KeepRunning())
        session.run_until_halted(code, kSteps);
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK_CAPTURE(scan_single_steps, counted_run, TGT_RUN);
BENCHMARK_CAPTURE(scan_single_steps, interrupts_masked, TGT_STEP);

// The next two count the cycles of the same loop.
void run_under_scan_control(benchmark::State& state)
{
    Session session;
    // The breakpoint at the end of a round is what halts a run, so each iteration goes once round
    // the loop.
    session.request(TGT_SET_BP, {.address = session.program["round"], .attribute = TGT_BP_SOFTWARE});
    while (state.KeepRunning())
        session.run_until_halted(TGT_RUN, 0);
    state.SetItemsProcessed(state.iterations() * kRoundCycles);
}
BENCHMARK(run_under_scan_control);

void run_on_bare_processor(benchmark::State& state)
{
    test::TestMachine machine;
    // At address 0 the program's first word becomes the reset vector, which leads the processor to
    // `start`.
    machine.poke(WordAddress(0), test::assemble(kLoop).words);
    machine.start_dsp();
    while (state.KeepRunning())
        machine.run_dsp(kRoundCycles);
    state.SetItemsProcessed(state.iterations() * kRoundCycles);
}
BENCHMARK(run_on_bare_processor);

} // namespace
} // namespace kaldran::debugger
