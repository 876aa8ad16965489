/*
 * Tests the k32_ calls, and the k3z_ variants of the page mapper calls, on a simulated 32l board.
 * The fixture gives each test a new machine and a board state on its bus. Settings are made
 * through the calls and then checked in the registers, in the state and, for the windows, through
 * a second state that has to learn them from the hardware.
 */
#include "boards/access/k32.h"
#include "tests/support/machine/board_rig.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace boards;

// The rig must stay declared before the board, because members are built in that order and the
// board is initialised from the rig's bus.
struct K32 : testing::Test {
    BoardRig rig{"32l"};
    K32BoardState board{{rig.bus}};
};

TEST_F(K32, WindowAndEccAreTableIndexes)
{
    EXPECT_EQ(k32_set_smp_segment(board, 0xB400), BRD_E_PARAM);
    EXPECT_EQ(k32_set_ecc_base(board, 0x300), BRD_E_PARAM);
    EXPECT_EQ(k32_set_smp_segment(board, 0xE800), BRD_OK);
    EXPECT_EQ(k32_set_ecc_base(board, 0x280), BRD_OK);
    EXPECT_EQ(k32_read_flag(board, FLAG_SMP_BASE).value, 7);
    EXPECT_EQ(k32_read_flag(board, FLAG_ECC_BASE).value, 5);

    // A second state on the same bus starts without knowing the settings, so it can get 0xE800 and
    // 0x280 only by turning indexes 7 and 5 back into addresses.
    K32BoardState next{{rig.bus}};
    EXPECT_EQ(k32_read_smp_window(next), BRD_OK);
    EXPECT_EQ(k32_read_ecc_base(next), BRD_OK);
    EXPECT_EQ(next.smp_segment, 0xE800);
    EXPECT_EQ(next.ecc_base, 0x280);

    EXPECT_EQ(k32_smp_off(board), BRD_OK);
    EXPECT_EQ(k32_ecc_off(board), BRD_OK);
    EXPECT_EQ(rig.host().smp_base + rig.host().ecc_base + board.smp_segment + board.ecc_base, 0);

    rig.invert_flag(FLAG_SMP_BASE, 8);
    EXPECT_EQ(k32_read_smp_window(board), BRD_E_HARDWARE);
    EXPECT_EQ(k32_write_flag(board, FLAG_SMP_BASE, 1), BRD_E_HARDWARE);
}

TEST_F(K32, OnlyFourBitsOfThePageMapperCount)
{
    // Pages are 0x8000 bytes: 0x7FFFC is page 15 with offset 0x7FFC, and 0x80000 would need a
    // seventeenth page. The k3z_ call reaches page 127.
    EXPECT_EQ(k32_sb_locate(board, ByteAddress(0x7FFFC)).value, (SbLocation{15, {0, 0x7FFC}}));
    EXPECT_EQ(k32_sb_locate(board, ByteAddress(0x80000)).status, BRD_E_PARAM);
    EXPECT_EQ(k3z_sb_locate(board, ByteAddress(0x3FFFFC)).value, (SbLocation{127, {0, 0x7FFC}}));
    EXPECT_EQ(k3z_sb_locate(board, ByteAddress(0x400000)).status, BRD_E_PARAM);

    // The mapper is stuck at 0x1F. The k32_ call compares four bits, so page 15 passes and page 14
    // fails. The k3z_ call compares more: page 15 fails and page 31, which is 0x1F, passes.
    rig.host().page_mappers[0] = 0x1F;
    rig.jam(PORT_SBPM0);
    EXPECT_EQ(k32_load_sbpm(board, ByteAddress(0x78000)).status, BRD_OK);
    EXPECT_EQ(k32_load_sbpm(board, ByteAddress(0x70000)).status, BRD_E_HARDWARE);
    EXPECT_EQ(k3z_load_sbpm(board, ByteAddress(0x78000)).status, BRD_E_HARDWARE);
    EXPECT_EQ(k3z_load_sbpm(board, ByteAddress(0xF8000)).status, BRD_OK);
}

TEST_F(K32, StatusAndRequests)
{
    rig.host().sb_error = true;
    rig.machine.state().dsp.signals.acknowledged = true;
    EXPECT_TRUE(k32_sb_error(board).value);
    EXPECT_FALSE(k32_sb_ack(board).value);
    EXPECT_EQ(k32_clear_sb_error(board), BRD_OK);
    EXPECT_TRUE(k32_dsp_request(board).value);
    EXPECT_EQ(k32_clear_dsp_request(board), BRD_OK);

    rig.invert_flag(FLAG_SYS_STATUS, 0x3F);
    EXPECT_EQ(k32_sys_status(board).value, 0x01);

    // Selected before watch(), so the record holds just the request and the return to 0xF0.
    EXPECT_EQ(k32_select_flag(board, 0xF0), BRD_OK);
    rig.watch();
    EXPECT_EQ(k32_host_request(board), BRD_OK);
    EXPECT_EQ(rig.writes, (BoardRig::PortWrites{{0x753, 0x10}, {0x353, 0}, {0x753, 0xF0}}));
}

} // namespace
} // namespace kaldran::test
