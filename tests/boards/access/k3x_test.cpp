/*
 * Tests the k3x_ library, which serves several board types through one K3xApiState. Opening
 * identifies the board at a base and fills the state; the later calls depend on that type for
 * their memory areas, registers and kind of emulator control. A failed open or a close leaves the
 * library closed, and calls then answer with an error and stay off the bus. Besides the status it
 * returns, a call leaves its result as the last status, and an error also raises a flag that stays
 * until it is cleared.
 */
#include "boards/access/k3x.h"
#include "tests/support/machine/board_rig.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace boards;

// Opens at 0x350, so the board named must answer there. The constructor uses EXPECT because
// GoogleTest's ASSERT macros return from the function and cannot be used in a constructor; a
// failed open therefore does not stop the test.
struct OpenBoard : BoardRig {
    K3xApiState api{bus};

    explicit OpenBoard(std::string_view board) : BoardRig(board) { EXPECT_EQ(k3x_open(api, 0x350), K3X_OK); }
};

TEST(K3xOpen, IdentifiesTheBoardAndLeavesItAlone)
{
    // A number after the @ moves the board away from 0x350. The last two rows fail for different
    // reasons: no board is at 0x300, and the 32l is present but is not a type this library takes.
    // Their missing fields default to an empty name and base 0.
    const struct {
        std::string_view board;
        Port base;
        BoardStatus status;
        std::string_view name = {};
        Port last_base = 0;
    } cases[] = {
        {"31", 0x350, K3X_OK, "KALDRAN-31", 0x370},
        {"33@300", 0x300, K3X_OK, "KALDRAN-33", 0x370},
        {"31z@218", 0x218, K3X_OK, "KALDRAN-31Z", 0x228},
        {"31m", 0x350, K3X_OK, "KALDRAN-31M", 0x350},
        {"31", 0x300, K3X_E_NOT_FOUND},
        {"32l", 0x350, K3X_E_NOT_FOUND},
    };
    for (const auto& [board, base, status, name, last_base] : cases) {
        SCOPED_TRACE(board);
        BoardRig rig(board);
        // Both registers are set before the open: the selector has to come back as 0x5A, and index
        // 4 has to be picked up as segment 0xD000.
        rig.host().selector = 0x5A;
        rig.host().smp_base = 4;
        K3xApiState api(rig.bus);
        EXPECT_EQ(k3x_open(api, base), status);
        EXPECT_EQ(rig.host().selector, 0x5A);
        EXPECT_EQ(k3x_board_name(api).value, name);
        EXPECT_EQ(k3x_io_base(api), ok(status) ? base : 0);
        EXPECT_EQ(k3x_smp_segment(api), ok(status) ? 0xD000 : 0);

        int count = 0;
        // The list of bases ends with a 0. After a failed open it is empty, so count stays 0 and
        // the lookup below asks for entry -1, which must also give 0.
        while (k3x_nth_io_base(api, count) != 0)
            ++count;
        EXPECT_EQ(k3x_nth_io_base(api, count - 1), last_base);
    }
}

TEST(K3xOpen, AFailureClosesTheLibrary)
{
    OpenBoard rig("31m");
    rig.watch();
    // These bases are refused before any port is touched, yet the board opened by the rig is
    // closed all the same.
    for (const Port base : std::initializer_list<Port>{0x354, 0x378, 0x1F8})
        EXPECT_EQ(k3x_open(rig.api, base), K3X_E_PARAM);
    EXPECT_EQ(k3x_board_type(rig.api), K3X_TYPE_NONE);
    EXPECT_EQ(rig.accesses, 0);

    for (const std::uint8_t selector : {FLAG_SMP_BASE, FLAG_ECC_BASE}) {
        rig.invert_flag(selector, 8);
        EXPECT_EQ(k3x_open(rig.api, 0x350), K3X_E_HARDWARE);
        EXPECT_EQ(k3x_board_type(rig.api) + k3x_io_base(rig.api) + k3x_emu_base(rig.api), 0);
        // Even when the open fails halfway, the selector goes back to the value it had.
        EXPECT_EQ(rig.host().selector, 0);
    }
    // With a dead selector the board cannot be identified at all, so the answer is "not found" and
    // not a hardware error.
    rig.jam(PORT_FLAG_SELECT);
    EXPECT_EQ(k3x_open(rig.api, 0x350), K3X_E_NOT_FOUND);
}

TEST(K3xOpen, TheBaseMustSuitTheType)
{
    BoardRig rig("31@320");
    K3xApiState api(rig.bus);
    // Fakes a 31M at 0x320: whenever the identity register is selected, the data port at base + 3
    // yields that type's code. The base is fine for a 31, so the refusal can come only after the
    // type has been read.
    rig.bus.on_access = [&](BusAccess& access) {
        if (access.address == 0x323 && rig.host().selector == FLAG_DEVICE_ID1)
            access.value = kDeviceId31M;
    };
    EXPECT_EQ(k3x_open(api, 0x320), K3X_E_PARAM);
}

TEST(K3xStatus, AClosedLibraryTouchesNoPort)
{
    OpenBoard rig("31");
    EXPECT_EQ(k3x_close(rig.api), K3X_OK);
    EXPECT_FALSE(k3x_get_error_flag(rig.api));
    rig.watch();
    EXPECT_EQ(k3x_read_flag(rig.api, FLAG_DEVICE_ID1).value, 0);
    EXPECT_EQ(k3x_last_status_text(rig.api), "K3X-API error>> API is not open");
    // The calls all run while the list is built, before the first comparison. The area check below
    // is kept apart because it answers K3X_E_PARAM when closed.
    for (const BoardStatus status :
         {k3x_select_flag(rig.api, 0), k3x_write_flag(rig.api, 0, 0), k3x_host_request(rig.api), k3x_smp_off(rig.api),
          k3x_sb_map(rig.api, ByteAddress(0)).status, k3x_mlock(rig.api).status, k3x_get_emu_base(rig.api).status,
          k3x_emu_reset(rig.api), k3x_emu_state(rig.api).status, k3x_set_compat_reset_enable(rig.api, 1)})
        EXPECT_EQ(status, K3X_E_NOT_OPEN);
    EXPECT_EQ(k3x_check_word_area(rig.api, WordAddress(0)), K3X_E_PARAM);
    EXPECT_EQ(rig.accesses, 0);
}

TEST(K3xStatus, TheErrorFlagOutlastsTheLastStatus)
{
    OpenBoard rig("31");
    rig.jam(PORT_FLAG_SELECT);
    EXPECT_EQ(k3x_sb_ack(rig.api).status, K3X_E_HARDWARE);
    EXPECT_EQ(k3x_get_status(rig.api), K3X_E_HARDWARE);
    // Removing the hook frees the jammed port, so the next call succeeds. The last status then
    // turns to OK, while the error flag still tells of the earlier failure.
    rig.bus.on_access = nullptr;
    EXPECT_EQ(k3x_sb_ack(rig.api).status, K3X_OK);
    EXPECT_EQ(k3x_last_status_text(rig.api), "K3X-API error>> OK");
    EXPECT_TRUE(k3x_get_error_flag(rig.api));
    k3x_clear_error_flag(rig.api);
    EXPECT_FALSE(k3x_get_error_flag(rig.api));

    EXPECT_FALSE(k3x_is_status(-4));
    EXPECT_EQ(k3x_status_text(-4), "K3X-API error>> invalid error code");
}

TEST(K3xSb, EachTypeHasItsAreas)
{
    const struct {
        std::string_view board;
        std::vector<std::uint32_t> inside;
        std::vector<std::uint32_t> outside;
    } cases[] = {
        {"31", {0x1FFFFF, 0xC00000, 0xFFFFFF}, {0x200000, 0xBFFFFF, 0x1000000}},
        {"33", {0x0FFFFF, 0xF00000}, {0x100000, 0xEFFFFF}},
        {"31z", {0x0FFFFF}, {0x100000, 0xC00000}},
        {"31m", {0x0FFFFF}, {0x100000, 0xFFFFFF}},
    };
    for (const auto& [board, inside, outside] : cases) {
        OpenBoard rig(board);
        // Inside words are tested by their last byte and outside words by their first, which pins
        // the border to the byte: on a 31, word 0x1FFFFF ends at byte 0x7FFFFF, which passes, and
        // word 0x200000 starts at 0x800000, which fails.
        for (const std::uint32_t word : inside)
            EXPECT_EQ(k3x_check_byte_area(rig.api, ByteAddress(word * 4 + 3)), K3X_OK) << board << ' ' << word;
        for (const std::uint32_t word : outside)
            EXPECT_EQ(k3x_check_byte_area(rig.api, ByteAddress(word * 4)), K3X_E_SB_AREA) << board << ' ' << word;
    }
}

TEST(K3xSb, MapsThroughTheWindow)
{
    OpenBoard rig("31");
    const ByteAddress top = to_byte_address(WordAddress(0x1FFFFF));
    EXPECT_EQ(k3x_sb_map(rig.api, top).status, K3X_E_SMP_OFF);
    EXPECT_EQ(k3x_set_smp_segment(rig.api, 0xD400), K3X_E_PARAM);
    ASSERT_EQ(k3x_set_smp_segment(rig.api, k3x_nth_smp_segment(5)), K3X_OK);
    // The top word is byte 0x7FFFFC; with pages of 0x8000 bytes that is page 0xFF and offset
    // 0x7FFC. Segment 0xD800 is entry 5 of the table.
    EXPECT_EQ(k3x_sb_pointer(rig.api, top).value, (SbLocation{0xFF, {0xD800, 0x7FFC}}));
    rig.bus.write32(k3x_sb_map(rig.api, top).value.address(), 0xCAFE);
    EXPECT_EQ(rig.machine.peek(WordAddress(0x1FFFFF)), 0xCAFEU);
    EXPECT_EQ(k3x_sb_map(rig.api, top + 4).status, K3X_E_SB_AREA);
    // The table has entries 0 to 7, and an index on either side of them gives 0.
    EXPECT_EQ(k3x_nth_smp_segment(8) + k3x_nth_smp_segment(-1), 0);
}

TEST(K3xFlags, TheCompatibilityBitKeepsItsNeighbours)
{
    OpenBoard rig("33");
    // Only bit 0 may change: 0xA0 becomes 0xA1 and then 0xA0 again. The refused value 2 must not
    // disturb the register either.
    rig.host().compatibility = 0xA0;
    EXPECT_EQ(k3x_set_compat_reset_enable(rig.api, 2), K3X_E_PARAM);
    EXPECT_EQ(k3x_set_compat_reset_enable(rig.api, 1), K3X_OK);
    EXPECT_EQ(k3x_read_compat(rig.api).value, 0xA1);
    EXPECT_EQ(k3x_set_compat_reset_enable(rig.api, 0), K3X_OK);
    EXPECT_EQ(k3x_read_compat(rig.api).value, 0xA0);
}

TEST(K3xEmulator, AnEmuctlIsSwitchedThroughItsPorts)
{
    OpenBoard rig("31@350,280");
    // The library starts from 0x240, not from the 0x280 where this rig's emulator control sits, so
    // the base has to be set before the switching calls can reach it.
    EXPECT_EQ(k3x_get_emu_base(rig.api).value, 0x240);
    EXPECT_EQ(k3x_set_emu_base(rig.api, 0), K3X_E_PARAM);
    ASSERT_EQ(k3x_set_emu_base(rig.api, k3x_nth_emu_base(1)), K3X_OK);
    rig.watch();
    EXPECT_EQ(k3x_emu_external(rig.api), K3X_OK);
    EXPECT_FALSE(k3x_emu_state(rig.api).value);
    EXPECT_EQ(k3x_emu_onboard(rig.api), K3X_OK);
    EXPECT_TRUE(k3x_emu_state(rig.api).value);
    EXPECT_EQ(k3x_emu_reset(rig.api), K3X_OK);
    // Offsets from base 0x280 are 0x801 for external, 0x800 for onboard and 0x818 for reset. The
    // two state queries in between add no writes.
    EXPECT_EQ(rig.writes, (BoardRig::PortWrites{{0xA81, 0}, {0xA80, 0}, {0xA98, 0}}));
}

TEST(K3xEmulator, AnEccMustBeAllocated)
{
    OpenBoard rig("31m");
    for (const BoardStatus status : {k3x_emu_reset(rig.api), k3x_emu_onboard(rig.api), k3x_emu_state(rig.api).status})
        EXPECT_EQ(status, K3X_E_NOT_ALLOWED);
    // On this type, setting the base is what allocates the ECC: the board's register takes the
    // index of the slot, and the calls refused above are then allowed.
    ASSERT_EQ(k3x_set_emu_base(rig.api, 0x280), K3X_OK);
    EXPECT_EQ(k3x_nth_ecc_slot(rig.host().ecc_base), 0x280);
    EXPECT_EQ(k3x_emu_onboard(rig.api), K3X_OK);
    EXPECT_EQ(k3x_emu_state(rig.api).status, K3X_OK);
    EXPECT_EQ(k3x_emu_external(rig.api), K3X_OK);
    // Switching to external gives the allocation up, so both the register and the library's base
    // return to 0.
    EXPECT_EQ(rig.host().ecc_base + k3x_emu_base(rig.api), 0);
}

} // namespace
} // namespace kaldran::test
