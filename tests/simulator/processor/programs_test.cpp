// Whole programs with known answers, and what happens between instructions.
#include "hardware/float_format.h"
#include "tests/simulator/programs.h"

#include <algorithm>
#include <random>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;

constexpr unsigned kRegR1 = 1, kRegR2 = 2, kRegR3 = 3, kRegAr2 = kRegAr0 + 2, kRegAr4 = kRegAr0 + 4;

class Programs : public testing::Test {
protected:
    void load(std::string_view source)
    {
        load_dsp_program(machine, source);
        processor.start();
    }

    // Returns the cycles that the program took to reach its breakpoint word.
    std::uint64_t run_file(std::string_view name)
    {
        load(simulator_program(name));
        const sim::RunResult result = processor.run(1'000'000);
        EXPECT_TRUE(result.trapped);
        return result.cycles;
    }

    TestMachine machine;
    sim::Processor& processor = machine.machine().processor;
};

TEST_F(Programs, Crc)
{
    EXPECT_EQ(run_file("crc.asm"), 3 + 9 * (2 + 4 + 8 * 4 + 4) + 1);
    EXPECT_EQ(machine.reg(kRegR0), 0xCBF43926);
}

TEST_F(Programs, Sort)
{
    std::mt19937 random(4);
    std::vector<std::uint32_t> words(50);
    std::ranges::generate(words, [&random] { return static_cast<std::uint32_t>(random() % 2000) - 1000; });
    machine.poke(WordAddress(0x100), words);
    machine.reg(kRegAr2) = 0x100;
    machine.reg(kRegIr0) = 48;
    run_file("sort.asm");
    std::ranges::sort(words, {}, [](std::uint32_t word) { return static_cast<std::int32_t>(word); });
    EXPECT_EQ(machine.peek(WordAddress(0x100), words.size()), words);
}

TEST_F(Programs, Division)
{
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
    const auto tap = [](int delay) { return delay * 7 % 19 - 9; };
    const auto sample = [](int time) { return time < 0 ? 0 : time * time % 101 - 50; };
    const auto word = [](int value) { return float_to_word(float_from_integer(value)); };
    for (int delay = 0; delay < kTaps; ++delay)
        machine.poke(WordAddress(0x100 + kTaps - 1 - delay), word(tap(delay)));
    for (int time = 0; time < kSamples; ++time)
        machine.poke(WordAddress(0x1000 + time), word(sample(time)));
    machine.reg(kRegAr2) = 0x1000;
    machine.reg(kRegAr3) = 0x2000;
    machine.reg(kRegAr4) = kSamples - 1;

    run_file("fir.asm");

    for (int time = 0; time < kSamples; ++time) {
        int sum = 0;
        for (int delay = 0; delay < kTaps; ++delay)
            sum += tap(delay) * sample(time - delay);
        ASSERT_EQ(machine.peek(WordAddress(0x2000 + time)), word(sum)) << time;
    }
}

TEST_F(Programs, BitReversedCopy)
{
    machine.poke(WordAddress(0x100), std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7});
    run_file("bit_reverse.asm");
    EXPECT_THAT(machine.peek(WordAddress(0x200), 8), ElementsAre(0, 4, 2, 6, 1, 5, 3, 7));
}

TEST_F(Programs, AnInterruptWaitsForDelaySlotsAndRpts)
{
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
        processor.run(1);
        machine.reg(kRegIe) = machine.reg(kRegIf) = 1;
        EXPECT_TRUE(processor.run(100).trapped) << line;
        EXPECT_EQ(machine.reg(kRegAr0), passes) << line;
    }
}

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
        processor.execute(kNopWord);
        machine.reg(kRegPc) = resume_at;
        processor.step();
        EXPECT_EQ(machine.reg(kRegPc), next_pc);
    }
}

TEST_F(Programs, IdleEndsWithAStepOrANewPc)
{
    load(" .word 1\n IDLE\n IDLE2\n NOP\n SWI\n");
    EXPECT_EQ(processor.run(1'000'000'000'000).cycles, 1'000'000'000'000U);
    EXPECT_EQ(machine.reg(kRegPc), 2U);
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
    EXPECT_TRUE(processor.run(100).trapped);
    EXPECT_EQ(machine.reg(kRegR0), 1U);
}

} // namespace
} // namespace kaldran::test
