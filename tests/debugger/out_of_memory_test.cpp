// The rooms that report a lack of memory and carry on, over a heap that refuses whatever it is allowed to refuse.
#include "debugger/views/assembler/patch_assembler.h"
#include "platform/allocation.h"
#include "tests/debugger/target/target_rig.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

bool starved = false;

} // namespace

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return starved && kaldran::allocation_may_fail ? nullptr : std::malloc(std::max<std::size_t>(size, 1));
}

[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (void* block = operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t /*size*/) noexcept
{
    std::free(block);
}

namespace kaldran::debugger {
namespace {

struct OutOfMemory : testing::Test {
    void SetUp() override { starved = false; }
};

TEST_F(OutOfMemory, PatchGivesUpTheLineAndTakesTheNext)
{
    std::string shown;
    const auto show = [&shown](std::string_view text) { shown += text; };
    starved = true;
    EXPECT_EQ(pasm_patch("LDI 5,R0", WordAddress(0), {}, show), std::nullopt);
    starved = false;
    EXPECT_EQ(pasm_patch("LDI 5,R0", WordAddress(0), {}, show), 0x08600005U);
    EXPECT_EQ(shown, "\r>> Out of memory, Aborting");

    // Its error message is longer than a string holds without memory of its own.
    shown.clear();
    starved = true;
    EXPECT_EQ(pasm_patch("LDI 5,R0,R1,R2,R3,R4,R5,R6,R7", WordAddress(0), {}, show), std::nullopt);
    EXPECT_EQ(shown, "\r>> Out of memory, Aborting");

    // The program's symbols are looked up as ever.
    const auto lookup = [](std::string_view name) {
        const std::string copy = std::string(name) + std::string(40, '_');
        return copy.starts_with("x_") ? std::optional(WordAddress(0x1234)) : std::nullopt;
    };
    EXPECT_EQ(pasm_patch("LDI @x,R0", WordAddress(0), lookup, show), 0x08201234U);
    starved = false;
    EXPECT_EQ(pasm_patch("LDI 5,R0,R1", WordAddress(0), {}, show), std::nullopt);
    EXPECT_EQ(shown, "\r>> Out of memory, Aborting\rLDI 5,R0,R1\r         ^\rError : WARNING - TRAILING OPERAND(S)");
}

TEST_F(OutOfMemory, TheTargetRefusesWhatItCannotRemember)
{
    test::TargetRig rig;
    const WordAddress place(0x100);
    starved = true;
    EXPECT_FALSE(rig.request(TGT_UNASSIGNED));
    EXPECT_EQ(rig.drain_code(), 0);

    starved = false;
    rig.put(kScanR0, 0); // its notice makes room on the error stack
    starved = true;
    EXPECT_FALSE(rig.set_bp(place));
    EXPECT_EQ(rig.drain_code(), -2120);
    EXPECT_EQ(rig.machine.peek(place), 0U);
    EXPECT_FALSE(rig.request(TGT_MAP_ADD, {.address = place, .length = kWordBits, .attribute = kAttrRead}));
    EXPECT_EQ(rig.drain_code(), -2050);

    tgt_disconnect(rig.target);
    EXPECT_FALSE(tgt_connect(rig.target, rig.bus, {}));
    EXPECT_EQ(rig.target.current_error.code, TargetErrorCode::CannotOpen);
}

// The scan driver finds the runs of bits in a new pair of position tables in memory of its own, or copies bit by bit.
TEST_F(OutOfMemory, RegistersTravelAsEverWhenTheirRunsCannotBeKept)
{
    test::TargetRig rig;
    EmuState& emu = rig.target.emu;
    test::Words values = {0x12345678, 0x9ABCDEF0, 0x0F1E2D3C};
    test::Words read(3);
    starved = true;
    ASSERT_TRUE(
        emu_request(emu, EMU_WRITE_REGS, {.first_register = kScanRs, .last_register = kScanRc, .buffer = values}));
    ASSERT_TRUE(emu_request(emu, EMU_READ_REGS, {.first_register = kScanRs, .last_register = kScanRc, .buffer = read}));
    starved = false;
    EXPECT_EQ(read, values);
    EXPECT_EQ(rig.machine.reg(kRegRs), values[0]);
    EXPECT_EQ(rig.machine.reg(kRegRe), values[1]);
    EXPECT_EQ(rig.machine.reg(kRegRc), values[2]);
}

} // namespace
} // namespace kaldran::debugger
