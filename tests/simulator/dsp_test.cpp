// The DSP on its board: reset, requests, locks, memory and time.
#include "tests/simulator/board.h"
#include "tests/simulator/programs.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace std::chrono_literals;

constexpr WordAddress kCounter{0x40};
// Converts the growth of kCounter in count.asm to cycles: 300,000 cycles are 30,000 counts.
constexpr std::uint32_t kCyclesPerCount = 10;

AdapterAddress in_window(WordAddress address)
{
    // Valid while the window shows page 0, as start leaves it. Word 0x40 is byte 0x100 of the
    // window.
    return kWindow + to_byte_address(address).value;
}

void start(Board& board, std::string_view source)
{
    load_dsp_program(board, source);
    board.open_window();
    board.set_control(kControlRun);
}

bool is_counting(Board& board)
{
    const std::uint32_t before = board.peek(kCounter);
    // The status itself is not wanted. The read is there because a port access lets the DSP run
    // for a while between the two peeks.
    board.flag(FLAG_SYS_STATUS);
    return board.peek(kCounter) != before;
}

TEST(Dsp, RunsOnlyOutOfReset)
{
    Board board;
    start(board, simulator_program("count.asm"));
    EXPECT_TRUE(is_counting(board));
    EXPECT_EQ(board.flag(FLAG_DSP_STATUS), kDspStatusMreset);

    // IE is given a value so that its clearing by the reset can be seen. R0, which the program has
    // changed, must survive the same reset.
    board.reg(kRegIe) = 0xFF;
    board.set_control(kControlResetByEmulator);
    EXPECT_FALSE(is_counting(board));
    EXPECT_EQ(board.flag(FLAG_DSP_STATUS), 0);
    EXPECT_EQ(board.reg(kRegIe), 0U);
    EXPECT_NE(board.reg(kRegR0), 0U);
}

TEST(Dsp, HandingTheResetToTheEmuctlChangesNothing)
{
    Board board("30");
    load_dsp_program(board, simulator_program("count.asm"));
    // Value 2 keeps whatever state it finds: stopped at the start, running after a 1, stopped
    // after a 3.
    const std::pair<std::uint8_t, bool> steps[] = {{2, false}, {1, true}, {2, true}, {1, true}, {3, false}, {2, false}};
    for (const auto& [reset_bits, runs] : steps) {
        board.set_control(reset_bits);
        EXPECT_EQ(is_counting(board), runs) << int{reset_bits};
    }
}

TEST(Dsp, StaysOnABreakpointUntilReset)
{
    Board board;
    start(board, " .word 1\n ADDI 1,R0\n SWI\n BR 1\n");
    board.pass_time(1s);
    // Setting other control bits without a reset must not move the DSP off the SWI, so R0 stays 1.
    // The reset then starts the program again with R0 kept, and the second pass makes it 2.
    board.set_control(kControlRun | kCycleWord);
    EXPECT_EQ(board.reg(kRegR0), 1U);
    board.set_control(kControlReset);
    board.set_control(kControlRun);
    EXPECT_EQ(board.reg(kRegR0), 2U);
}

TEST(Dsp, AnswersARequestByItsInterrupt)
{
    for (const bool through_selector_0 : {false, true}) {
        Board board;
        const auto request = [&](std::uint8_t command) {
            // A command is given either by touching its own selector, where the data does not
            // matter, or by writing its number as data to FLAG_K31_STATUS.
            board.set_flag(through_selector_0 ? FLAG_K31_STATUS : command, through_selector_0 ? command : 0);
        };
        start(board, simulator_program("echo.asm"));
        board.bus().write32(in_window(WordAddress(0x40)), 99);
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), 0);

        request(FLAG_SYS_STATUS);
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), SYS_DSP_RQ);
        EXPECT_EQ(board.bus().read32(in_window(WordAddress(0x41))), 100U);
        request(FLAG_CLR_DSP_RQ);
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), 0);
    }
}

TEST(Dsp, ExchangesRequestsThroughTheDpram)
{
    const struct {
        const char* model;
        std::uint8_t window_at_d400;
        std::uint32_t request_words;
    } cases[] = {{"30", 12, 0x805FFE}, {"30a", 9, 0x804FFE}};
    for (const auto& [model, window_at_d400, request_words] : cases) {
        Board board(model);
        // AR0 is set before the program starts and the program does not load it, so it has to
        // survive the release from reset.
        board.reg(kRegAr0) = request_words;
        // The fourth word is the vector for bit 2 of IE, which the LDI 4 enables. The handler
        // negates the word after *AR0, where the host wrote 2, and stores the result at *AR0.
        start(board, " .word start, 0, 0, answer\nstart: LDI 4,IE\n LDI 100h,SP\nwait: IDLE\n BR wait\n"
                     "answer: NEGI *+AR0(1),R0\n STI R0,*AR0\n RETI\n");
        board.set_flag(FLAG_DPRAM_BASE, window_at_d400);
        board.bus().write16({0xD7FFC}, 2);
        board.bus().read16({0xD7FFC});
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), SYS_DPRAM_RQ) << model;
        // D7FF8 is the word below the one the host wrote. -2 shows as FFFE in its low half, and
        // reading it withdraws the request that was pending one line earlier.
        EXPECT_EQ(board.bus().read16({0xD7FF8}), 0xFFFE) << model;
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), 0) << model;
    }
}

TEST(Dsp, KeepsOnlyWhatItWritesToRam)
{
    // The addresses straddle the ends of RAM, such as 0x1FFFFF and 0x200000 on the 31. Each
    // program stores its address at that very address; where nothing is kept, the load gives 0.
    const struct {
        const char* model;
        std::uint32_t address;
        bool is_ram;
    } cases[] = {
        {"31", 0x1FFFFF, true}, {"31", 0x200000, false}, {"31", 0x809FFF, true},  {"31", 0x80A000, false},
        {"31", 0xC00000, true}, {"33", 0xC00000, false}, {"32l", 0x87FFFF, true}, {"32l", 0x020000, false},
    };
    for (const auto& [model, address, is_ram] : cases) {
        Board board(model);
        board.reg(kRegAr0) = address;
        start(board, " .word 1\n STI AR0,*AR0\n LDI *AR0,R0\n SWI\n");
        EXPECT_EQ(board.reg(kRegR0), is_ram ? address : 0) << model << " " << address;
    }
}

TEST(Dsp, AHostAccessWaitsALittleForTheMemoryLock)
{
    for (const auto& [hold_cycles, gets_through] : {std::pair{80, true}, {400, false}}) {
        Board board;
        // LDII takes the lock, the repeated NOP holds it for about hold_cycles, and SIGI lets it
        // go. The access outlasts 80 cycles but gives up before 400.
        start(board, " .word 1\n LDII @0,R0\n RPTS " + std::to_string(hold_cycles) + "\n NOP\n SIGI\n IDLE\n");
        // Without the lock held at this point, the access below would prove nothing.
        ASSERT_TRUE(board.state().dsp.signals.memory_lock);
        board.bus().write32(in_window(kCounter), 5);
        EXPECT_EQ(board.peek(kCounter), gets_through ? 5U : 0U);
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), gets_through ? 0 : SYS_SB_ERROR);
        EXPECT_EQ(board.flag(FLAG_DSP_STATUS) & kDspStatusMlock, gets_through ? 0 : kDspStatusMlock);
    }
}

TEST(Dsp, WaitsWhileTheHostOwnsTheBus)
{
    Board board;
    start(board, simulator_program("count.asm"));
    // CTL_GLOCK takes the bus at once. CTL_LOCK, further down, leaves the DSP running until the
    // host first touches the window, here with read8.
    board.set_control(kControlRun | CTL_GLOCK);
    EXPECT_EQ(board.flag(FLAG_SYS_STATUS), SYS_SB_ACK);
    EXPECT_FALSE(is_counting(board));

    board.set_control(kControlRun);
    board.set_control(kControlRun | CTL_LOCK);
    EXPECT_EQ(board.flag(FLAG_SYS_STATUS), 0);
    EXPECT_TRUE(is_counting(board));
    board.bus().read8(kWindow);
    EXPECT_EQ(board.flag(FLAG_SYS_STATUS), SYS_SB_ACK);
    EXPECT_FALSE(is_counting(board));

    board.set_control(kControlRun);
    EXPECT_TRUE(is_counting(board));
}

TEST(DspTime, APauseIsMadeUpBeforeTheNextAccess)
{
    // 10 ms are 300,000 cycles, so the clock makes 30 million a second. An hour is made up by
    // 3,000,000 at most, the equivalent of 0.1 s.
    const std::pair<std::chrono::nanoseconds, std::uint32_t> cases[] = {{10ms, 300'000}, {1h, 3'000'000}};
    for (const auto& [pause, cycles] : cases) {
        Board board;
        // This hour passes before the DSP is released and must not be credited to the program.
        board.pass_time(1h);
        start(board, simulator_program("count.asm"));
        board.pass_time(pause);
        EXPECT_NEAR(board.bus().read32(in_window(kCounter)), cycles / kCyclesPerCount, 10);
    }
}

TEST(DspTime, SlicesGrowOnlyWhileTheHostPolls)
{
    Board board;
    start(board, simulator_program("count.asm"));
    const auto cycles_for_each_of_100 = [&board](auto access) {
        const std::uint32_t before = board.peek(kCounter);
        for (std::uint32_t index = 0; index < 100; ++index)
            access(index);
        return (board.peek(kCounter) - before) * kCyclesPerCount / 100;
    };
    // Polling alternates between the two halves of one word and reads the status as well. Reads
    // that move on through memory and repeated writes to one place do not count as polling, so
    // their slices stay small.
    const auto poll = [&board](std::uint32_t index) {
        board.bus().read16(kWindow + index % 2 * 2);
        board.flag(FLAG_SYS_STATUS);
    };
    EXPECT_GT(cycles_for_each_of_100(poll), 10'000U);
    EXPECT_LT(cycles_for_each_of_100([&board](std::uint32_t index) { board.bus().read8(kWindow + 100 + index); }), 50U);
    EXPECT_LT(cycles_for_each_of_100([&board](std::uint32_t) { board.bus().write8(kWindow + 0x1000, 0); }), 50U);
}

TEST(DspTime, TimeSpentWaitingIsNotMadeUp)
{
    Board board;
    start(board, " .word 1\n BU 1\n ADDI 1,R0\n BR 2\n");
    board.pass_time(1s);
    // The program spins on word 1 until the host puts a NOP there. The second that passed before
    // went into the spinning, so R0 may count just the short time since this write.
    board.bus().write32(in_window(WordAddress(1)), kNopWord);
    board.bus().read8(kWindow);
    EXPECT_GT(board.reg(kRegR0), 0U);
    EXPECT_LT(board.reg(kRegR0), 100U);
}

} // namespace
} // namespace kaldran::test
