/*
 * Runs small assembled programs on the simulated board and checks that breakpoints, steps,
 * benchmarks, halts and disconnects do not change what the programs compute. A test loads a
 * program, which also sets the PC, plants breakpoints, starts the target and polls the status
 * until it stops; then it compares registers, clock and memory with values worked out by hand.
 * Stopping and starting again share state: a breakpoint that has been met is stepped off by the
 * next run, while one planted under the PC stops it first. Breakpoints must be cleared before a
 * program is loaded for another round, because planting one twice is refused.
 */
#include "tests/debugger/target/target_rig.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using test::TargetRig;
using test::TestProgram;

constexpr TargetStatus kHalted = 0x40, kAtBreakpoint = 0x42;

// Every kind of control transfer that a breakpoint could upset. Three rounds of 1 + 2 + 4 + 8, then 4 x (16 + 32),
// 3 x 256 and 1024: 45 + 192 + 768 + 1024.
constexpr std::uint32_t kSum = 2029;
// The word at address 0 holds the address of start, from which the program begins again after a
// reset. The three slots belong to the delayed branch DBD and run in each of its three rounds. RC
// = 3 gives four rounds of the block, and RPTS 2 runs its instruction three times.
constexpr std::string_view kSumProgram = R"(
        .word   start
start:  LDI     0,R0
        LDI     200h,SP
        LDI     2,AR2
again:  ADDI    1,R0
        DBD     AR2,again
slot1:  ADDI    2,R0
slot2:  ADDI    4,R0
slot3:  ADDI    8,R0
        LDI     3,RC
        RPTB    last
        ADDI    16,R0
last:   ADDI    32,R0
        RPTS    2
single: ADDI    256,R0
        CALL    more
        STI     R0,@sum
done:   BR      done
more:   ADDI    1024,R0
        RETS
sum:    .word   0
)";

// R1 and R2 stay equal, give or take one, unless something disturbs the program.
constexpr std::string_view kEndlessProgram = R"(
        .word   start
start:  LDI     0,R1
        LDI     0,R2
        LDI     count,AR0
again:  BRD     again
        ADDI    1,R1
        STI     R1,*AR0
        ADDI    1,R2
never:  NOP
count:  .word   0
)";

struct TargetExecutionTest : testing::Test, TargetRig {
    // The number of stops on the way.
    int stops_until(WordAddress end, TargetCode code, std::uint32_t count = 0)
    {
        int stops = 0;
        // The stop at end itself is not counted, so a first run that gets there directly answers
        // 0. The limit of 1000 ends the loop when end is not reached.
        for (go(code, count); pc() != end && stops < 1000; go(code, count))
            ++stops;
        return stops;
    }

    void expect_endless_program_undisturbed()
    {
        EXPECT_GT(get(kScanR1), 0U);
        // R1 is raised before R2, so the difference is 0 or 1 wherever the program stops. Were R2
        // ahead, the unsigned difference would wrap to a huge value and fail.
        EXPECT_LE(get(kScanR1) - get(4), 1U);
    }
};

TEST_F(TargetExecutionTest, ABreakpointAnywhereStopsAsOftenAsItIsReachedAndChangesNothing)
{
    // One number for each word from start on: 3 for the loop with its slots, 4 for the repeated
    // block, 3 for the instruction under RPTS. The 0 belongs to done, where the count ends.
    const int visits[] = {1, 1, 1, 3, 3, 3, 3, 3, 1, 1, 4, 4, 1, 3, 1, 1, 0, 1, 1};
    for (std::uint32_t index = 0; index < std::size(visits); ++index) {
        // Loading anew also sets the word sum back to 0, so a result from the round before cannot
        // pass for this one.
        const TestProgram program = load(kSumProgram);
        const WordAddress place = program["start"] + index;
        // When the place is done itself, a second request for it would be refused as a repeat, so
        // it is left out.
        ASSERT_TRUE(set_bp(place) && (place == program["done"] || set_bp(program["done"])));
        EXPECT_EQ(stops_until(program["done"], TGT_RUN), visits[index]) << index;
        EXPECT_EQ(machine.peek(program["sum"]), kSum) << index;
        ASSERT_TRUE(request(TGT_CLEAR_ALL_BP));
    }
}

// The cycles: 3, 3 x 5, 1 + 4 + 4 x 2, 4 + 3, 4 + 1 + 4 and 1.
TEST_F(TargetExecutionTest, BenchmarkRunsAddUpToTheProgramsCyclesWhereverTheyStop)
{
    for (const std::uint32_t spacing : {1, 2, 3, 100}) {
        const TestProgram program = load(kSumProgram);
        ASSERT_TRUE(set_bp(program["done"]));
        // A spacing of 100 plants just the breakpoint at start. The PC stands there already, so
        // the first run stops at once and adds 0 cycles.
        for (WordAddress place = program["start"]; place < program["done"]; place += spacing)
            ASSERT_TRUE(set_bp(place));
        std::uint32_t cycles = 0;
        do {
            ASSERT_EQ(go(TGT_RUN_BENCH), kAtBreakpoint);
            // The clock begins at 0 with each benchmark run, so the parts have to be added up.
            cycles += get(kClockRegister);
        } while (pc() != program["done"]);
        EXPECT_EQ(cycles, 48U) << spacing;
        EXPECT_EQ(machine.peek(program["sum"]), kSum);

        // From done, the branch to itself takes its 4 cycles and meets the same breakpoint again.
        ASSERT_EQ(go(TGT_RUN_BENCH), kAtBreakpoint);
        EXPECT_EQ(get(kClockRegister), 4U);
        ASSERT_TRUE(request(TGT_CLEAR_ALL_BP));
    }
}

// A delayed branch and its slots are one step: 3, 3 x 2, 2 + 8, 1 + 3, 3 and 1.
TEST_F(TargetExecutionTest, StepsComputeWhatARunComputes)
{
    for (const TargetCode code : {TGT_STEP, TGT_RUN}) {
        const TestProgram program = load(kSumProgram);
        // The last stop, at done, is not in the count of stops_until, hence the + 1. A run with a
        // count of 1 must stop in the same places as a step.
        EXPECT_EQ(stops_until(program["done"], code, 1) + 1, 27);
        EXPECT_EQ(machine.peek(program["sum"]), kSum);
    }
}

TEST_F(TargetExecutionTest, TheStepOffABreakpointCounts)
{
    const TestProgram program = load(kSumProgram);
    const WordAddress start = program["start"];
    ASSERT_TRUE(set_bp(start + 1));
    for (const std::uint32_t count : {1, 3}) {
        put(kScanPc, start.value);
        // Five steps are asked for, but the breakpoint at the second instruction ends them after
        // one.
        ASSERT_EQ(go(TGT_STEP, 5), kAtBreakpoint);
        // The record is passed directly because the request writes the remaining count into it.
        // The instruction under the breakpoint is executed within the request itself, so 3 comes
        // back as 2, and the PC still ends up three words further on.
        TargetRequest record{.count = count};
        ASSERT_TRUE(tgt_request(target, TGT_STEP, record));
        EXPECT_EQ(record.count, count - 1);
        EXPECT_EQ(status(), kHalted);
        EXPECT_EQ(pc(), start + 1 + count);
    }
}

// A trap planted where the PC already stands has not been met: it stops a run at once, unless the run names it. Then
// the run starts by stepping off it, and counts and clocks that step as its own.
TEST_F(TargetExecutionTest, ARunThatNamesTheBreakpointUnderThePcStepsOffIt)
{
    const TestProgram program = load(kSumProgram);
    const WordAddress start = program["start"];
    // The address and the attribute together name the breakpoint. The helper go sends a count and
    // nothing else, so the request and the polling are written out here.
    const auto run_named = [&](TargetCode code, std::uint32_t count) {
        EXPECT_TRUE(request(code, {.address = start, .attribute = TGT_BP_SOFTWARE, .count = count}));
        TargetStatus word = status();
        while (word == TGT_ST_RUNNING)
            word = status();
        return word;
    };
    ASSERT_TRUE(set_bp(program["done"]));

    ASSERT_TRUE(set_bp(start));
    EXPECT_EQ(run_named(TGT_STEP, 1), kHalted);
    EXPECT_EQ(pc(), start + 1);
    put(kScanPc, start.value);
    EXPECT_EQ(go(TGT_RUN_BENCH), kAtBreakpoint);
    EXPECT_EQ(pc(), start);
    EXPECT_EQ(get(kClockRegister), 0U);

    // The run before has met the trap, and the next one would step off it anyway. Clearing and
    // planting it again makes it unmet, so that naming it is what gets the run past it.
    ASSERT_TRUE(clear_bp(start) && set_bp(start));
    EXPECT_EQ(run_named(TGT_RUN_BENCH, 0), kAtBreakpoint);
    EXPECT_EQ(pc(), program["done"]);
    EXPECT_EQ(get(kClockRegister), 48U);
    EXPECT_EQ(machine.peek(program["sum"]), kSum);
}

TEST_F(TargetExecutionTest, StepsMaskInterruptsAndCountedRunsTakeThem)
{
    // Word 0 points to start and word 1 to serve, which is where the pending interrupt leads. The
    // stack pointer is set because taking an interrupt pushes the return address.
    const TestProgram program = load(".word start, serve\nstart: NOP\nNOP\nNOP\nserve: NOP");
    put(kScanSp, 0x200);
    put(kScanSt, 0x2000);
    put(kScanIe, 1);
    put(kScanIf, 1);
    go(TGT_STEP, 1);
    EXPECT_EQ(pc(), program["start"] + 1);
    // The step holds the interrupt off, yet leaves no trace of that in ST.
    EXPECT_EQ(get(kScanSt), 0x2000U);
    go(TGT_RUN, 1);
    EXPECT_EQ(pc(), program["serve"]);
}

// With an interrupt due, each piece of code is stepped once, and then stepped off a breakpoint.
TEST_F(TargetExecutionTest, AnInstructionDoesNotNoticeThatItsStepIsMasked)
{
    // The numbers are the values expected in R0, ST and IE after the step.
    struct Case {
        std::string code;
        std::uint32_t r0, st, ie;
    };
    // These pieces read or change ST or IE, the registers that decide whether an interrupt is
    // taken, so a mask applied for the step could show in their results. LDIU ST,R0 must load the
    // real 0x2000, and XOR 6,IE must turn 3 into 5. The delayed branch is one step together with
    // its slots, so its LDI 0,ST counts.
    const Case cases[] = {
        {"ANDN 2000h,ST", 0, 0, 3},
        {"LDIU ST,R0", 0x2000, 0x2000, 3},
        {"OR3 ST,R0,R0", 0x2000, 0x2000, 3},
        {"TRAP 0", 0, 0, 3},
        {"XOR 6,IE\nPUSH ST", 0, 0x2000, 5},
        {"LDIU IE,R0", 3, 0x2000, 3},
        {"BRD start\nNOP\nNOP\nLDI 0,ST", 0, 0, 3},
    };
    for (const auto& [code, r0, st, ie] : cases) {
        for (const bool on_breakpoint : {false, true}) {
            const TestProgram program = load(".space 40h\nstart: " + code);
            // ST is 0 while the program is brought onto the breakpoint, so the interrupt cannot
            // come in before the step under test. It becomes due with the three writes that
            // follow.
            for (const ScanRegister number : {kScanR0, kScanSt})
                put(number, 0);
            ASSERT_TRUE(!on_breakpoint || (set_bp(program["start"]) && go() == kAtBreakpoint));
            put(kScanSt, 0x2000);
            put(kScanIe, 3);
            put(kScanIf, 1);
            go(TGT_STEP, 1);
            // IF must still be 1: the interrupt is put off by the step, neither taken nor lost.
            EXPECT_THAT((test::Words{get(kScanR0), get(kScanSt), get(kScanIe), get(kScanIf)}),
                        testing::ElementsAre(r0, st, ie, 1))
                << code;
            ASSERT_TRUE(request(TGT_CLEAR_ALL_BP));
        }
    }
}

TEST_F(TargetExecutionTest, ATrapOfTheProgramStopsOnceAndIsThenSkipped)
{
    const TestProgram program = load("start: ADDI 1,R0\ntrap: SWI\nADDI 2,R0\nNOP\nend: SWI");
    EXPECT_EQ(go(), kAtBreakpoint);
    EXPECT_EQ(pc(), program["trap"]);
    EXPECT_EQ(go(), kAtBreakpoint);
    EXPECT_EQ(pc(), program["end"]);

    // A breakpoint at the new PC must not be taken for the trap and skipped with its instruction.
    ASSERT_TRUE(set_bp(program["start"]));
    put(kScanPc, program["start"].value);
    // The stops are the breakpoint at start and the program's own trap. R0 is not reset between
    // the two passes, so it ends at twice 1 + 2.
    EXPECT_EQ(stops_until(program["end"], TGT_RUN), 2);
    EXPECT_EQ(get(kScanR0), 6U);
}

TEST_F(TargetExecutionTest, AccessesHaltARunningTargetOnlyForTheMoment)
{
    const TestProgram program = load(kEndlessProgram);
    ASSERT_TRUE(request(TGT_RUN));
    EXPECT_FALSE(request(TGT_STEP, {.count = 1}));
    EXPECT_EQ(drain_code(), -2060);

    std::uint32_t last = 0;
    for (int look = 0; look < 20; ++look) {
        write(program["count"] + 1, {1, 2, 3});
        const std::uint32_t count = read(program["count"], 1)[0];
        // The exchange hands back the previous count while storing the new one. A count that does
        // not grow would mean that the program has not been set running again.
        EXPECT_GT(count, std::exchange(last, count));
        // This request fails because the trap does not verify at that address. A failed access
        // must resume the program just as a successful one does.
        EXPECT_FALSE(set_bp(WordAddress(0x400000)));
        EXPECT_EQ(status(), TGT_ST_RUNNING);
    }
    ASSERT_TRUE(request(TGT_HALT));
    EXPECT_EQ(status(), kHalted);
    expect_endless_program_undisturbed();

    // The breakpoint is planted while the program runs. The register read that follows must not
    // make the interface forget that the processor has stopped on a trap.
    ASSERT_TRUE(request(TGT_RUN) && set_bp(program["again"]));
    get(kScanR0);
    EXPECT_EQ(status(), kAtBreakpoint);
    EXPECT_EQ(pc(), program["again"]);
}

TEST_F(TargetExecutionTest, AFreeRunShutsOutEverythingUntilItIsTakenBack)
{
    load(kEndlessProgram);
    for (const auto& [code, running] : {std::pair(TGT_RUN_FREE, TGT_ST_FREE), {TGT_RUN_BENCH, TGT_ST_RUNNING}}) {
        EXPECT_TRUE(request(code));
        EXPECT_EQ(status(), running);
        EXPECT_FALSE(request(TGT_MAP_RESET));
        EXPECT_EQ(drain_code(), -2060);
        ASSERT_TRUE(request(TGT_HALT));
        expect_endless_program_undisturbed();
        EXPECT_EQ(get(kClockRegister), 0U); // a halt measures no benchmark
    }
}

// A benchmark is measured by the first status that finds the processor on a trap, whatever run or step has come in
// between; a halt gives it no length.
TEST_F(TargetExecutionTest, OnlyATrapStopEndsABenchmark)
{
    const TestProgram program = load(kSumProgram);
    const WordAddress start = program["start"];
    ASSERT_TRUE(request(TGT_RUN_BENCH));
    // The program needs 48 cycles, so it has long been looping at done when the halt comes.
    machine.run_dsp(1000);
    ASSERT_TRUE(request(TGT_HALT));
    EXPECT_EQ(get(kClockRegister), 0U);

    put(kScanPc, start.value);
    ASSERT_EQ(go(TGT_STEP, 1), kHalted);
    ASSERT_TRUE(set_bp(program["done"]));
    ASSERT_EQ(go(TGT_RUN), kAtBreakpoint);
    // The step took the first of the 48 cycles, and the clock covers the run that followed it.
    EXPECT_EQ(get(kClockRegister), 47U);

    // A new benchmark that ends with its step off the breakpoint under the PC is that one instruction.
    ASSERT_TRUE(request(TGT_CLEAR_ALL_BP) && request(TGT_RUN_BENCH));
    machine.run_dsp(1000);
    ASSERT_TRUE(request(TGT_HALT));
    put(kScanPc, start.value);
    ASSERT_TRUE(set_bp(start) && set_bp(start + 1));
    // Named, the breakpoint at start is stepped off, and the run is then at start + 1, where the
    // next one ends it: one instruction of one cycle.
    ASSERT_TRUE(request(TGT_RUN_BENCH, {.address = start, .attribute = TGT_BP_SOFTWARE}));
    EXPECT_EQ(status(), kAtBreakpoint);
    EXPECT_EQ(get(kClockRegister), 1U);
}

TEST_F(TargetExecutionTest, AFreeRunWaitsAtABreakpointAndResetKeepsIt)
{
    const TestProgram program = load(kSumProgram);
    ASSERT_TRUE(set_bp(program["slot3"]) && set_bp(program["done"]) && request(TGT_RUN_FREE));
    machine.run_dsp(1000);
    // During a free run the status does not tell that the processor has met a trap. The halt then
    // finds it waiting there.
    EXPECT_EQ(status(), TGT_ST_FREE);
    ASSERT_TRUE(request(TGT_HALT));
    EXPECT_EQ(pc(), program["slot3"]);

    ASSERT_TRUE(request(TGT_RESET));
    // Three stops at slot3 show that the program has started from the beginning and that the
    // breakpoints are still planted.
    EXPECT_EQ(stops_until(program["done"], TGT_RUN), 3);
    EXPECT_EQ(machine.peek(program["sum"]), kSum);
}

TEST_F(TargetExecutionTest, DisconnectingLeavesNoTrapBehind)
{
    const TestProgram program = load(kSumProgram);
    ASSERT_TRUE(set_bp(program["slot2"]) && set_bp(program["last"]) && request(TGT_RUN));
    machine.run_dsp(1000); // it stops, and nobody has asked for the status
    tgt_disconnect(target);
    // The comparison takes in the word sum as well. It is still 0, because the processor stopped
    // at slot2 before the result was stored.
    EXPECT_EQ(machine.peek(program.origin, program.words.size()), program.words);

    ASSERT_TRUE(tgt_connect(target, bus, {}) && request(TGT_RUN_FREE));
    machine.run_dsp(1000);
    // The right sum shows that the instruction under the trap was executed after all: the PC was
    // left on it, not behind it.
    EXPECT_EQ(machine.peek(program["sum"]), kSum);
}

TEST_F(TargetExecutionTest, AProgramThatWasRunningGoesOnAfterTheDisconnect)
{
    for (const TargetCode code : {TGT_RUN, TGT_RUN_FREE}) {
        const TestProgram program = load(kEndlessProgram);
        // The word lies behind the three slots of the endless branch and is not reached, so the
        // trap there has to be removed without having been met.
        ASSERT_TRUE(set_bp(program["never"]) && request(code));
        tgt_disconnect(target);
        EXPECT_EQ(machine.peek(program["never"]), kNopWord);
        const std::uint32_t count = machine.peek(program["count"]);
        machine.run_dsp(100);
        EXPECT_GT(machine.peek(program["count"]), count);

        ASSERT_TRUE(tgt_connect(target, bus, {}));
        // The next round's load writes to memory that is not in the map, so the check has to be
        // off again after the new connect.
        tgt_set_options(target, TGT_OPT_MAP_CHECK, false);
        EXPECT_EQ(status(), kHalted);
        expect_endless_program_undisturbed();
    }
}

} // namespace
} // namespace kaldran::debugger
