// Whole programs with known answers, and what happens between instructions.
#include "hardware/float_format.h"
#include "tests/simulator/programs.h"

#include <algorithm>
#include <random>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;

// Loads small DSP programs into a simulated machine, runs them until a breakpoint word stops them,
// and compares registers, memory and cycle counts with values worked out independently. The tests
// share one fixture, whose machine keeps its memory and registers between loads, so a test may
// poke inputs before loading and a looping test must restore what an earlier round changed. The
// later tests raise interrupt requests or move the PC between two bounded runs or steps, to pin
// down exactly where the processor may be interrupted, stopped or resumed.
constexpr unsigned kRegR1 = 1, kRegR2 = 2, kRegR3 = 3, kRegAr2 = kRegAr0 + 2, kRegAr4 = kRegAr0 + 4;

class Programs : public testing::Test {
protected:
    // Loading comes before starting because word 0 of each inline source holds the address where
    // execution begins.
    void load(std::string_view source)
    {
        load_dsp_program(machine, source);
        processor.start();
    }

    // Returns the cycles that the program took to reach its breakpoint word.
    std::uint64_t run_file(std::string_view name)
    {
        load(simulator_program(name));
        // The argument is a budget in cycles. A program that never reaches its breakpoint
        // therefore comes back untrapped and fails the next check instead of hanging the test.
        const sim::RunResult result = processor.run(1'000'000);
        EXPECT_TRUE(result.trapped);
        return result.cycles;
    }

    TestMachine machine;
    // A reference into machine, so it must stay declared after it: members are initialised in
    // declaration order.
    sim::Processor& processor = machine.machine().processor;
};

TEST_F(Programs, Crc)
{
    // Each of nine message bytes costs 2 + 4 + 8 * 4 + 4 = 42 cycles, the 8 standing for its bits,
    // so the total is 3 + 378 + 1 = 382.
    EXPECT_EQ(run_file("crc.asm"), 3 + 9 * (2 + 4 + 8 * 4 + 4) + 1);
    // The standard CRC-32 check value, the result for the nine ASCII digits 1 to 9.
    EXPECT_EQ(machine.reg(kRegR0), 0xCBF43926);
}

TEST_F(Programs, Sort)
{
    std::mt19937 random(4);
    std::vector<std::uint32_t> words(50);
    // Values run from -1000 to 999. The negative ones wrap to large unsigned words, which is why
    // the expected order below is taken through a signed projection.
    std::ranges::generate(words, [&random] { return static_cast<std::uint32_t>(random() % 2000) - 1000; });
    machine.poke(WordAddress(0x100), words);
    machine.reg(kRegAr2) = 0x100;
    // Two less than the number of words, so it has to change along with the size of the vector.
    machine.reg(kRegIr0) = 48;
    run_file("sort.asm");
    std::ranges::sort(words, {}, [](std::uint32_t word) { return static_cast<std::int32_t>(word); });
    EXPECT_EQ(machine.peek(WordAddress(0x100), words.size()), words);
}

TEST_F(Programs, Division)
{
    // The pairs cover a remainder (33 / 5 gives 6 and 3), a divisor of one, a dividend below its
    // divisor (4 / 9 gives 0 and 4) and an exact quotient.
    for (const auto& [dividend, divisor] : {std::pair{33U, 5U}, {65535U, 1U}, {4U, 9U}, {50000U, 25000U}}) {
        machine.reg(kRegR0) = dividend;
        machine.reg(kRegR1) = divisor;
        run_file("divide.asm");
        EXPECT_EQ(machine.reg(kRegR2), dividend / divisor);
        EXPECT_EQ(machine.reg(kRegR3), dividend % divisor);
    }
}

// Small integers keep every product and sum exact.
TEST_F(Programs, FirFilter)
{
    constexpr int kTaps = 32;
    constexpr int kSamples = 100;
    // Taps lie in -9..9 and samples in -50..50, so no sum exceeds 32 * 9 * 50 = 14400 in
    // magnitude, far inside what the mantissa holds exactly.
    const auto tap = [](int delay) { return delay * 7 % 19 - 9; };
    const auto sample = [](int time) { return time < 0 ? 0 : time * time % 101 - 50; };
    const auto word = [](int value) { return float_to_word(float_from_integer(value)); };
    // Taps are stored backwards: tap 31 lands at 0x100 and tap 0 at 0x11F, so rising addresses
    // pair them with samples from oldest to newest.
    for (int delay = 0; delay < kTaps; ++delay)
        machine.poke(WordAddress(0x100 + kTaps - 1 - delay), word(tap(delay)));
    for (int time = 0; time < kSamples; ++time)
        machine.poke(WordAddress(0x1000 + time), word(sample(time)));
    machine.reg(kRegAr2) = 0x1000;
    machine.reg(kRegAr3) = 0x2000;
    // One less than the number of samples, the usual start for a count that loops until it turns
    // negative.
    machine.reg(kRegAr4) = kSamples - 1;

    run_file("fir.asm");

    // Samples before time 0 count as zero, so the first 31 outputs are partial sums. Output 0 is
    // just tap(0) * sample(0) = -9 * -50 = 450.
    for (int time = 0; time < kSamples; ++time) {
        int sum = 0;
        for (int delay = 0; delay < kTaps; ++delay)
            sum += tap(delay) * sample(time - delay);
        ASSERT_EQ(machine.peek(WordAddress(0x2000 + time)), word(sum)) << time;
    }
}

TEST_F(Programs, BitReversedCopy)
{
    // Each word holds its own index, so the output shows the permutation directly: index 1 is 001
    // in three bits, reversed 100, hence 4 in second place.
    machine.poke(WordAddress(0x100), std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7});
    run_file("bit_reverse.asm");
    EXPECT_THAT(machine.peek(WordAddress(0x200), 8), ElementsAre(0, 4, 2, 6, 1, 5, 3, 7));
}

TEST_F(Programs, AnInterruptWaitsForDelaySlotsAndRpts)
{
    // The second value is how many of the one-word adds finish before the routine traps. BZD is
    // not taken, as ST starts with Z clear, yet its three slots still hold the interrupt off. RPTS
    // holds it for all ten passes, while RPTB lets it in before the first. An interrupt taken too
    // late would also run the add of 100.
    for (const auto& [line, passes] :
         {std::pair{"BRD next", 3U}, {"BZD next", 3U}, {"RPTS 9", 10U}, {"RPTB next", 0U}}) {
        processor.reset();
        load(" .word start, routine\n"
             "routine: SWI\n"
             "start: " +
             std::string(line) +
             "\n ADDI 1,AR0\n ADDI 1,AR0\n ADDI 1,AR0\n"
             "next: ADDI 100,AR0\n");
        machine.reg(kRegAr0) = 0;
        machine.reg(kRegSp) = 0x100;
        machine.reg(kRegSt) = sim::kStInterruptsEnabled;
        // Runs only the branch or repeat instruction. Raising the request any earlier would let
        // the interrupt in ahead of it, since ST already enables interrupts.
        processor.run(1);
        machine.reg(kRegIe) = machine.reg(kRegIf) = 1;
        EXPECT_TRUE(processor.run(100).trapped) << line;
        EXPECT_EQ(machine.reg(kRegAr0), passes) << line;
    }
}

// A program that ends on its breakpoint word, with R0 and the cycles it took, worked out by hand.
struct Sequence {
    const char* what;
    const char* source;
    std::uint32_t r0;
    // The closing SWI adds nothing: the first row is LDI 1, BZD 1, three slots and ADDI 1, six in
    // all.
    std::uint64_t cycles;
};

TEST_F(Programs, TransfersAndRepeatsDoWhatTheySayInTheirTime)
{
    // The least obvious result is the trap row. With GIE cleared, the routine adds ST = 0 to R0 =
    // 0, and that zero result sets the Z flag, 4. RETI then sets GIE, 2000h, so the add after the
    // return yields 0x2004. In the DB rows the last, untaken branch costs four cycles like the
    // others.
    const Sequence runs[] = {
        // A delayed branch is decided at once, before its slots change the flags.
        {"decided at once", R"(
        .word   start
start:  LDI     0,R0
        BZD     taken
        LDI     1,R1
        LDI     2,R2
        ADDI    4,R0
        SWI
taken:  ADDI    8,R0
        SWI
)",
         12, 1 + 1 + 3 + 1},
        // The register target is read at once.
        {"register read at once", R"(
        .word   start
start:  LDI     taken,R1
        BUD     R1
        LDI     0,R1
        NOP
        NOP
        SWI
taken:  LDI     7,R0
        SWI
)",
         7, 1 + 1 + 3 + 1},
        // DBD counts down at once; a slot sees the new count.
        {"DBD counts at once", R"(
        .word   start
start:  LDI     5,AR0
        DBD     AR0,taken
        LDI     AR0,R0
        NOP
        NOP
        SWI
taken:  ADDI    10h,R0
        SWI
)",
         0x14, 1 + 1 + 3 + 1},
        // A block runs RC + 1 times.
        {"RPTB passes", R"(
        .word   start
start:  LDI     4,RC
        RPTB    last
        ADDI    1,R0
last:   ADDI    10h,R0
        SWI
)",
         0x55, 1 + 4 + 10},
        // A block inside a DB loop starts afresh on each pass.
        {"block in a loop", R"(
        .word   start
start:  LDI     2,AR0
outer:  LDI     3,RC
        RPTB    inner
        ADDI    1,R0
inner:  NOP
        DB      AR0,outer
        SWI
)",
         12, 1 + 3 * (1 + 4 + 4 * 2 + 4)},
        // DB goes round while the count is not negative.
        {"DB loop", R"(
        .word   start
start:  LDI     2,AR0
loop:   ADDI    1,R0
        DB      AR0,loop
        SWI
)",
         3, 1 + 3 * 5},
        // A DBcond stops on its condition even while the count lasts.
        {"DBcond on condition", R"(
        .word   start
start:  LDI     9,AR0
loop:   ADDI    1,R0
        CMPI    3,R0
        DBNZ    AR0,loop
        SWI
)",
         3, 1 + 3 * 6},
        // CALL and RETS nest.
        {"calls nest", R"(
        .word   start
start:  LDI     100h,SP
        CALL    one
        SWI
one:    ADDI    1,R0
        CALL    two
        ADDI    4,R0
        RETS
two:    ADDI    2,R0
        RETSU
)",
         7, 1 + 4 + 1 + 4 + 1 + 4 + 1 + 4},
        // TRAP clears GIE, RETI sets it.
        {"trap and return", R"(
        .word   start
        .org    25h
        .word   routine
start:  LDI     100h,SP
        LDI     2000h,ST
        TRAPU   5
        ADDI    ST,R0
        SWI
routine: ADDI   ST,R0
        RETI
)",
         0x2004, 1 + 1 + 5 + 1 + 4 + 1},
        // RPTS and a block of one instruction both run it RC + 1 times.
        {"RPTS and a block of one", R"(
        .word   start
start:  RPTS    2
        ADDI    1,R0
        LDI     1,RC
        RPTB    one
one:    ADDI    10h,R0
        SWI
)",
         0x23, 4 + 3 + 1 + 4 + 2},
    };
    for (const Sequence& run : runs) {
        SCOPED_TRACE(run.what);
        processor.reset();
        // The programs add to R0 without loading it first, and ST must start without flags or GIE.
        // The PC is left out because load sets it.
        for (unsigned code = 0; code < kRegPc; ++code)
            machine.reg(code) = 0;
        load(run.source);
        const sim::RunResult result = processor.run(1000);
        EXPECT_TRUE(result.trapped);
        EXPECT_EQ(result.cycles, run.cycles);
        EXPECT_EQ(machine.reg(kRegR0), run.r0);
    }
}

TEST_F(Programs, TheLowestRequestGoesFirstAndRetiLetsTheNextOneIn)
{
    load(R"(
        .word   start, first, second
start:  LDI     100h,SP
        LDI     3,IE
        LDI     2000h,ST
        LDI     3,IF
        ADDI    100h,R0
        SWI
first:  LSH     4,R0
        ADDI    1,R0
        RETI
second: LSH     4,R0
        ADDI    2,R0
        RETI
)");
    EXPECT_TRUE(processor.run(1000).trapped);
    // Each routine shifts R0 left by four and adds its digit, so the value records the order: 1,
    // then 0x12, then 0x112 from the main program. The reverse order would give 0x121, and letting
    // the main add in between the routines would give 0x1012.
    EXPECT_EQ(machine.reg(kRegR0), 0x112U);
    // Taking an interrupt clears its request bit; otherwise RETI would let the same one in again.
    EXPECT_EQ(machine.reg(kRegIf), 0U);
    EXPECT_EQ(machine.reg(kRegSp), 0x100U);
}

TEST_F(Programs, AnInterruptInsideABlockLeavesItsPassesAlone)
{
    load(R"(
        .word   start, routine
start:  LDI     100h,SP
        LDI     1,IE
        LDI     2000h,ST
        LDI     9,RC
        RPTB    last
        ADDI    1,R0
last:   NOP
        SWI
routine: ADDI   1,R1
        RETI
)");
    // Four loads, four cycles for RPTB, then two passes of two cycles and the ADDI of the third,
    // so the request arrives in the middle of a pass.
    processor.run(4 + 4 + 5); // into the third pass
    machine.reg(kRegIf) = 1;
    EXPECT_TRUE(processor.run(1000).trapped);
    // RC = 9 means ten passes, so an interrupt that lost or repeated one would show here.
    EXPECT_EQ(machine.reg(kRegR0), 10U);
    EXPECT_EQ(machine.reg(kRegR1), 1U);
    EXPECT_EQ(machine.reg(kRegSt) & sim::kStRepeatMode, 0U);
}

TEST_F(Programs, AnInterruptEndsIdleAndReturnsAfterIt)
{
    load(R"(
        .word   start, routine
start:  LDI     100h,SP
        LDI     1,IE
        IDLE
        ADDI    1,R0
        SWI
routine: ADDI   10h,R0
        RETI
)");
    // Without a request the program stays in IDLE until the budget runs out. It never sets GIE
    // itself, so waking relies on IDLE enabling interrupts.
    EXPECT_FALSE(processor.run(1000).trapped);
    EXPECT_TRUE(processor.is_waiting());
    machine.reg(kRegIf) = 1;
    const sim::RunResult result = processor.run(1000);
    EXPECT_TRUE(result.trapped);
    // Interrupt entry 4, ADDI 1, RETI 4, the ADDI after IDLE 1, and nothing for SWI.
    EXPECT_EQ(result.cycles, 4U + 1 + 4 + 1 + 0);
    EXPECT_EQ(machine.reg(kRegR0), 0x11U);
}

// Word 0 starts execution at address 1, so the branch is at 1, its slots at 2 to 4, and the add of
// 8 at 5 runs only if the branch is lost.
constexpr std::string_view kDelayedBranch = R"(
        .word   1
        BRD     20h
        ADDI    1,R0
        ADDI    2,R0
        ADDI    4,R0
        ADDI    8,R0
)";

TEST_F(Programs, AStepTakesADelayedBranchWholeAndThenABreakpoint)
{
    load(kDelayedBranch);
    machine.poke(WordAddress(0x20), kSwiWord);
    const sim::RunResult result = processor.step();
    // One cycle for the branch and three for its slots. The SWI at the target is met within the
    // same step at no cost, leaving the PC just past it at 0x21.
    EXPECT_EQ(result.cycles, 4U);
    EXPECT_TRUE(result.trapped);
    EXPECT_EQ(machine.reg(kRegR0), 7U);
    EXPECT_EQ(machine.reg(kRegPc), 0x21U);
    EXPECT_EQ(machine.state().dsp.idl, kIdlTrapped);
}

TEST_F(Programs, ABranchStaysPendingOverABreakpointInItsSlots)
{
    // The breakpoint is in the last slot. The debugger goes on from there, or from outside the slots.
    for (const auto& [resume_at, next_pc] : {std::pair{4U, 0x20U}, {5U, 6U}}) {
        load(kDelayedBranch);
        const std::uint32_t slot = machine.peek(WordAddress(4));
        machine.poke(WordAddress(4), kSwiWord);
        EXPECT_TRUE(processor.step().trapped);
        EXPECT_EQ(machine.reg(kRegPc), 5U);

        machine.poke(WordAddress(4), slot);
        // An instruction the debugger feeds in directly must not count as a delay slot or use up
        // the pending branch.
        processor.execute(kNopWord);
        machine.reg(kRegPc) = resume_at;
        processor.step();
        EXPECT_EQ(machine.reg(kRegPc), next_pc);
    }
}

TEST_F(Programs, IdleEndsWithAStepOrANewPc)
{
    load(" .word 1\n IDLE\n IDLE2\n NOP\n SWI\n");
    // Waiting uses up the whole budget, and a budget this large is practical only if idle time is
    // skipped rather than simulated cycle by cycle.
    EXPECT_EQ(processor.run(1'000'000'000'000).cycles, 1'000'000'000'000U);
    EXPECT_EQ(machine.reg(kRegPc), 2U);
    // The step leaves the first IDLE, after which the processor settles in IDLE2 with the PC at 3.
    // Only writing the PC gets it out of there, straight to the SWI at 4.
    processor.step();
    EXPECT_FALSE(processor.run(100).trapped);
    EXPECT_EQ(machine.reg(kRegPc), 3U);
    machine.reg(kRegPc) = 4;
    EXPECT_TRUE(processor.run(100).trapped);
}

TEST_F(Programs, CodeThatChangesItselfRunsAsChanged)
{
    load(R"(
        .word   start
start:  ADDI    1,R0
        LDI     @stop,R1
        STI     R1,@start
        BR      start
stop:   SWI
)");
    // The program overwrites its first instruction with the SWI word and branches back to it. If a
    // stale decoded copy ran instead, R0 would keep growing and the budget would run out without a
    // trap.
    EXPECT_TRUE(processor.run(100).trapped);
    EXPECT_EQ(machine.reg(kRegR0), 1U);
}

} // namespace
} // namespace kaldran::test
