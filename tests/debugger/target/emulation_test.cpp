/*
 * Runs the emulation layer against a simulated board and compares what it reports with what the
 * simulator holds. TargetRig brings up a connected layer for a named board; requests go either
 * straight to it with emu_request or through the target interface with rig.request. A failed
 * request leaves an error that stays until emu_take_error fetches it. Several tests read the 44
 * registers before and after an operation to show that it disturbed none.
 */
#include "tests/debugger/target/target_rig.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using test::TargetRig;
using test::Words;
using testing::ElementsAre;

Words all_registers(EmuState& emu)
{
    Words values(44);
    EXPECT_TRUE(emu_request(emu, EMU_READ_REGS, {.last_register = 43, .buffer = values}));
    return values;
}

Words pattern(std::size_t count, std::uint32_t seed)
{
    Words words(count);
    for (std::uint32_t& word : words)
        word = seed = seed * 1664525 + 1013904223;
    return words;
}

// Makes the processor answer with another high half of its revision word.
void replace_revision(test::FaultyBus& bus, std::uint16_t high_half)
{
    // The hook remembers across accesses whether the last value at SCANREG_PATH was 3006h, and
    // replaces words from SCANREG_RDFIFO only then. Words that are 0 pass unchanged.
    bus.on_access = [high_half, revision_path = false](test::BusAccess& access) mutable {
        const unsigned offset = access.address % 0x20 + (access.address & 0xC00);
        if (offset == SCANREG_PATH)
            revision_path = access.value == 0x3006;
        else if (offset == SCANREG_RDFIFO && revision_path && access.value != 0)
            access.value = high_half;
    };
}

TEST(EmulationTest, IdentifiesTheProcessorOfEveryBoard)
{
    const std::tuple<const char*, int, const char*> boards[] = {
        {"30z", 2, "QDSP30 Silicon Revision (PG) 4"},      {"30", 3, "QDSP30 Silicon Revision (PG) 5"},
        {"31z", 4, "QDSP31 Silicon Revision (PG) 1 or 2"}, {"31m", 5, "QDSP31 Silicon Revision (PG) 4 or 5"},
        {"33", 8, "QDSP31 Silicon Revision (PG) 6"},       {"32l", 9, "QDSP32 Silicon Revision (PG) 2"},
    };
    for (const auto& [board, id, text] : boards) {
        TargetRig rig(board);
        TargetRevisionInfo info;
        ASSERT_TRUE(rig.request(TGT_REVISION, {.revision = &info}));
        EXPECT_EQ(static_cast<int>(info.silicon_id), id);
        EXPECT_EQ(info.silicon_text, text);
        EXPECT_EQ(info.revision_text, "QUODB Revision 1");
    }
}

TEST(EmulationTest, IdentifiesByTheFirstMatchingRevisionBits)
{
    // The board matters as well as the bits: 38h is silicon 6 on a 30 and 7 on a 32l. An
    // identifier of 0 means no match, and the layer then refuses to start with -1203.
    const std::tuple<const char*, std::uint16_t, int> cases[] = {
        {"30", 0x38, 6}, {"30", 0x30, 2},  {"30", 0x08, 0},  {"31", 0x14, 5},
        {"31", 0x10, 0}, {"32l", 0x38, 7}, {"32l", 0x20, 0},
    };
    for (const auto& [board, high_half, id] : cases) {
        TargetRig rig(board);
        EmuState& emu = rig.target.emu;
        replace_revision(rig.bus, high_half);
        EXPECT_EQ(emu_init(emu, rig.bus, {}), id != 0) << board;
        EXPECT_EQ(static_cast<int>(emu.silicon), id);
        EXPECT_EQ(static_cast<int>(emu_take_error(emu).code), id != 0 ? 0 : -1203);
    }
}

TEST(EmulationTest, FindsNoProcessorOnTheExternalPodAndLeavesTheBoardAlone)
{
    test::TestMachine machine;
    machine.start_dsp();
    // Nothing answers on the external pod that this selects. The processor on the board is already
    // running, and the failed start must not stop it.
    machine.bus().out8(0x240 + EMC_PORT_EXTERNAL, 0);
    EmuState emu;
    EXPECT_FALSE(emu_init(emu, machine.bus(), {}));
    EXPECT_EQ(emu_take_error(emu).code, TargetErrorCode::InvalidRevision);
    EXPECT_TRUE(sim::dsp_is_running(machine.machine()));
}

TEST(EmulationTest, OpensTwiceButClosesOnce)
{
    TargetRig rig;
    EmuState& emu = rig.target.emu;
    // A second open at the same address is accepted but not counted, so the first emu_term closes
    // the layer and the next one fails. Another address is refused while the layer is open.
    EXPECT_TRUE(emu_init(emu, rig.bus, {}));
    rig.write(WordAddress(5), {1, 2, 3});
    EXPECT_FALSE(emu_init(emu, rig.bus, {.io_base = 0x280}));
    EXPECT_EQ(emu_take_error(emu).code, TargetErrorCode::CannotOpen);

    EXPECT_TRUE(emu_term(emu));
    TargetRevisionInfo info;
    EXPECT_TRUE(emu_request(emu, EMU_REVISION, {.revision = &info}));
    EXPECT_EQ(info.silicon_text, "QDSP3x Silicon ID -2");
    EXPECT_FALSE(emu_term(emu));
    EXPECT_EQ(emu_take_error(emu).code, TargetErrorCode::CannotClose);
}

TEST(EmulationTest, HoldsTheFirstErrorAndTakesOtherHandlers)
{
    EmuState emu;
    EXPECT_FALSE(emu_request(emu, EmuCode{19}));
    // This request fails too, but the error held is still that of request 19; taking it leaves
    // none.
    EXPECT_FALSE(emu_request(emu, EMU_HALT));
    const EmuError error = emu_take_error(emu);
    EXPECT_THAT(error, testing::FieldsAre(TargetErrorCode::EmuUnassigned, 1U, 19, 0U));
    EXPECT_EQ(emu_take_error(emu).code, TargetErrorCode::None);

    const EmuHandler agree = [](EmuState&, EmuCode, TargetRequest&) { return true; };
    EXPECT_EQ(emu_set_handler(emu, EmuCode{27}, agree), TargetErrorCode::EmuBadCode);
    EXPECT_EQ(emu_set_handler(emu, EmuCode{19}, agree), TargetErrorCode::None);
    EXPECT_EQ(emu_get_handler(emu, EmuCode{19}), agree);
    EXPECT_TRUE(emu_request(emu, EmuCode{19}));
}

struct FamilyTest : testing::TestWithParam<const char*> {
    TargetRig rig{GetParam()};
    EmuState& emu = rig.target.emu;
};

INSTANTIATE_TEST_SUITE_P(Families, FamilyTest, testing::Values("30", "31", "32l"));

TEST_P(FamilyTest, EachRegisterKeepsTheBitsThatThePathHoldsAndDisturbsNoOther)
{
    const bool qdsp32 = std::string_view(GetParam()) == "32l";
    // For each register in scan order, the bits it can hold. Mantissas and exponents alternate up
    // to register 15, so the odd ones up to there have eight bits.
    Words held(44, 0xFFFFFFFF);
    for (unsigned exponent = 1; exponent < 16; exponent += 2)
        held[exponent] = 0xFF;
    held[29] = qdsp32 ? 0xFFFF : 0x3FFF;
    held[31] = qdsp32 ? 0xFFFFFFFF : 0xFFFF;
    held[32] = 0xEE;
    held[38] = 3;
    held[39] = 1;
    held[40] = held[41] = 0xFFFFE0;

    Words expected = all_registers(emu);
    // The second round writes the complements, so each bit is tried as 0 and as 1. After every
    // single write all 44 registers are compared, those not yet written in this round at their
    // former values.
    for (const std::uint32_t flip : {0U, 0xFFFFFFFF}) {
        const Words values = pattern(44, 7);
        for (std::uint16_t number = 0; number < 44; ++number) {
            rig.put(number, values[number] ^ flip);
            expected[number] = (values[number] ^ flip) & held[number];
            ASSERT_EQ(all_registers(emu), expected) << number;
        }
    }
    // Read from the simulator itself, since a number mixed up in the same way for reading and
    // writing would pass the comparison above.
    EXPECT_EQ(rig.machine.reg(kRegR7), expected[14]);
    EXPECT_EQ(static_cast<std::uint8_t>(rig.machine.state().dsp.exponents[7]), expected[15]);
    EXPECT_EQ(rig.machine.reg(kRegRc), expected[35]);
}

TEST_P(FamilyTest, RunsOfMemoryMakeARoundTripAndDisturbNoRegister)
{
    Words registers = pattern(44, 3);
    ASSERT_TRUE(emu_request(emu, EMU_WRITE_REGS, {.last_register = 43, .buffer = registers}));
    registers = all_registers(emu);

    // The data buffer holds 2154 words.
    WordAddress address(0x101);
    // The last three lengths fill the buffer exactly, pass it by one word, and need it three
    // times: 4311 = 2 * 2154 + 3.
    for (const std::uint32_t count : {1, 2, 3, 8, 2154, 2155, 4311}) {
        Words words = pattern(count, count);
        rig.write(address, words);
        EXPECT_EQ(rig.machine.peek(address, count), words);
        EXPECT_EQ(rig.read(address, count), words);

        std::uint32_t value = 0xC0DE0000 + count;
        ASSERT_TRUE(rig.request(TGT_FILL_MEM, {.address = address, .length = count * 32, .buffer = {&value, 1}}));
        EXPECT_EQ(rig.machine.peek(address, count), Words(count, value));
        // The words on both sides were never written; the address moves on by count + 1 to keep a
        // free word between runs.
        EXPECT_EQ(rig.machine.peek(address - 1), 0U);
        EXPECT_EQ(rig.machine.peek(address + count), 0U);
        address += count + 1;
    }
    EXPECT_EQ(all_registers(emu), registers);
}

TEST_P(FamilyTest, ResetStartsFromTheVector)
{
    rig.write(WordAddress(0), {0x1234});
    rig.put(kScanSt, 0x2000);
    ASSERT_TRUE(rig.request(TGT_RUN));
    ASSERT_TRUE(rig.request(TGT_RESET));
    EXPECT_EQ(rig.status(), 0x40U);
    EXPECT_EQ(rig.pc().value, 0x1234U);
    EXPECT_EQ(rig.get(kScanSt), 0U);
}

TEST_P(FamilyTest, BreakpointsComeAndGoWithoutDisturbingARegister)
{
    Words registers = pattern(44, 5);
    registers[kScanIdl] = 0;
    ASSERT_TRUE(emu_request(emu, EMU_WRITE_REGS, {.last_register = 43, .buffer = registers}));
    registers = all_registers(emu);

    const WordAddress address(0x120);
    rig.machine.poke(address, 0x08000000); // an instruction that sets flags when it is loaded
    std::uint32_t saved = 0;
    // Planting puts the replaced word into saved and removal writes it back from there, so both
    // requests need the same buffer. Each request is sent as a copy, which leaves this one
    // unchanged for the next.
    const TargetRequest breakpoint{.address = address, .attribute = TGT_BP_SOFTWARE, .buffer = {&saved, 1}};
    ASSERT_TRUE(emu_request(emu, EMU_PLANT_BP, TargetRequest(breakpoint)));
    EXPECT_EQ(rig.machine.peek(address), TRAP_WORD);
    EXPECT_EQ(all_registers(emu), registers);
    ASSERT_TRUE(emu_request(emu, EMU_REMOVE_BP, TargetRequest(breakpoint)));
    EXPECT_EQ(rig.machine.peek(address), 0x08000000U);
    EXPECT_EQ(all_registers(emu), registers);
    EXPECT_EQ(rig.machine.reg(kRegSt), registers[kScanSt]);
}

// The layer keeps what it has read of a halted processor; another program may still reset it.
TEST(EmulationTest, ReadsTheRegistersAgainAfterAnotherProgramHasResetTheProcessor)
{
    TargetRig rig;
    EmuState& emu = rig.target.emu;
    rig.put(kScanSt, 0x2000);
    // This read gives the layer its copy. The port write that follows goes past the layer, which
    // must still find out that the copy is out of date.
    ASSERT_EQ(all_registers(emu)[kScanSt], 0x2000U);
    rig.machine.bus().out8(kDefaultIoBase + PORT_CONTROL, kControlReset);
    EXPECT_EQ(all_registers(emu)[kScanSt], 0U);
}

TEST(EmulationTest, RefusesRequestsThatWrapOrOverrunTheirBuffer)
{
    TargetRig rig;
    Words words(4, 9);
    // Address and length in bits: two words that run past the 24-bit range, two that run past 32
    // bits, no length at all, no whole number of words, five words for a buffer of four, and 2^32
    // + 32 bits, which a 32-bit length cannot hold.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0xFFFFFF, 64}, {0xFFFFFFFF, 64}, {0, 0}, {0, 33}, {0, 160}, {0, bits_of_words(0x8000001)},
    };
    for (const auto& [address, length] : cases) {
        const TargetRequest request{.address = WordAddress(address), .length = length, .buffer = words};
        EXPECT_FALSE(emu_request(rig.target.emu, EMU_WRITE_MEM, TargetRequest(request)));
        EXPECT_EQ(emu_take_error(rig.target.emu).classes, TGT_ERRC_MEMORY);
        EXPECT_FALSE(rig.request(TGT_WRITE_MEM, request));
        EXPECT_EQ(rig.drain_code(), -2140);
    }
    EXPECT_FALSE(
        emu_request(rig.target.emu, EMU_READ_REGS, {.first_register = 42, .last_register = 44, .buffer = words}));
    EXPECT_EQ(rig.machine.peek(WordAddress(0)), 0U);
    EXPECT_EQ(rig.machine.peek(WordAddress(0xFFFFFF)), 0U);
}

TEST(EmulationTest, AQdsp32IsInItsProgramBusModeOnlyDuringTheAccess)
{
    TargetRig rig("32l");
    const WordAddress control(0x808064);
    rig.machine.poke(control, 0x11);
    rig.machine.poke(control + 4, 0x20022);
    Words seen(5);
    // Attribute 200h sets bit 17 of the control word for the access, so 11h reads as 20011h. The
    // second read shows the bit gone again, while the word four on has that bit of its own and
    // keeps it.
    ASSERT_TRUE(emu_request(rig.target.emu, EMU_READ_MEM,
                            {.address = control, .length = 160, .attribute = 0x200, .buffer = seen}));
    EXPECT_THAT(seen, ElementsAre(0x20011, 0, 0, 0, 0x20022));
    EXPECT_THAT(rig.read(control, 5), ElementsAre(0x11, 0, 0, 0, 0x20022));
}

TEST(EmulationTest, ACountedRunStopsAfterItsCyclesAndStepsStopAtATrap)
{
    TargetRig rig;
    EmuState& emu = rig.target.emu;
    rig.machine.poke(WordAddress(22), TRAP_WORD);
    ASSERT_TRUE(emu_request(emu, EMU_RUN_CYCLES, {.count = 20}));
    EXPECT_EQ(rig.status(), 0x40U);
    EXPECT_EQ(rig.pc().value, 20U);

    // Nine steps from 20 would end at 29, but the trap at 22 stops them. The processor's PC is
    // then 23 and the layer reports 22; asking twice shows that it does not step back again.
    ASSERT_TRUE(emu_request(emu, EMU_RUN, {.count = 9}));
    EXPECT_EQ(rig.machine.reg(kRegPc), 23U);
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(rig.status(), 0x42U);
        EXPECT_EQ(rig.pc().value, 22U);
    }
}

} // namespace
} // namespace kaldran::debugger
