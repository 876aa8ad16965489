/*
 * Tests the k30_ calls against a simulated board, in both of its revisions. A K30Rig builds the
 * machine, ties a board state to its bus and configures the ISA interface. A test then makes its
 * calls and compares the returned status, the state's own copies such as smp_segment, and the
 * simulated registers behind host(). Port traffic is judged from watch() onwards, so set-up
 * belongs before it. Faults come from jam(), which stops a port from taking new values, and
 * invert_flag(), which falsifies what a register reads back.
 */
#include "boards/access/k30.h"
#include "boards/access/k30_config.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace boards;

// The older flag picks the machine and the revision in the board state together; they must agree,
// since the expected indexes and limits differ between the two. kNoConfig skips the configuration,
// for tests of calls that need one. A configuration that fails is reported here, but the test body
// still runs.
struct K30Rig : BoardRig {
    K30BoardState board;

    explicit K30Rig(int config, bool older = false)
        : BoardRig(older ? "30a" : "30"), board{{bus}, older ? kK30ARevision : kK30Revision}
    {
        const FastTicks ticks;
        if (config != kNoConfig) {
            EXPECT_EQ(run_captured([&] { return k30_configure_isa_if(board, config); }).status, 0);
        }
    }
};

TEST(K30Flags, PutBackTheSelectorTheyFound)
{
    K30Rig rig(2);
    ASSERT_EQ(k30_select_flag(rig.board, 0x5A), BRD_OK);
    rig.watch();
    EXPECT_EQ(k30_write_flag(rig.board, FLAG_SMP_BASE, 3), BRD_OK);
    // A flag access takes two ports: 0x753 selects the register and 0x353 carries its data. The
    // third write puts back the 0x5A that was selected before the call, so callers may rely on
    // their selection surviving.
    EXPECT_EQ(rig.writes, (BoardRig::PortWrites{{0x753, 0xE0}, {0x353, 3}, {0x753, 0x5A}}));
    EXPECT_EQ(k30_read_flag(rig.board, FLAG_SMP_BASE).value, 3);
    const DeviceId id = k30_read_device_id(rig.board).value;
    EXPECT_EQ(id.serial, 0x17);
    EXPECT_EQ(id.type, 0x30);
    EXPECT_EQ(rig.host().selector, 0x5A);
}

TEST(K30Flags, AStuckSelectorIsAHardwareErrorAndChangesNothing)
{
    K30Rig rig(2);
    ASSERT_EQ(k30_set_smp_segment(rig.board, 0xD000), BRD_OK);
    // The selector is parked on the DPRAM register before it jams. A call that wrote its data
    // without checking the selector would then change dpram_base, which the last expectation would
    // catch.
    ASSERT_EQ(k30_select_flag(rig.board, FLAG_DPRAM_BASE), BRD_OK);
    rig.jam(PORT_FLAG_SELECT);
    EXPECT_EQ(k30_set_smp_segment(rig.board, 0xD800), BRD_E_HARDWARE);
    EXPECT_EQ(k30_sb_error(rig.board).status, BRD_E_HARDWARE);
    EXPECT_EQ(k30_read_device_id(rig.board).status, BRD_E_HARDWARE);
    EXPECT_EQ(k30_read_smp_window(rig.board), BRD_E_HARDWARE);
    // The state must go on describing the hardware, so a refused change keeps the old segment and
    // not the requested 0xD800.
    EXPECT_EQ(rig.board.smp_segment, 0xD000);
    EXPECT_EQ(rig.host().dpram_base, 0) << "the data went to the register that the selector is stuck on";
}

TEST(K30Flags, AValueThatDoesNotReadBackLeavesItsRegisterSelected)
{
    K30Rig rig(2);
    // The identity register does not take the 0x12, so the comparison after the write fails. On
    // this path the selector is not restored, unlike after a successful write.
    EXPECT_EQ(k30_write_flag(rig.board, FLAG_DEVICE_ID1, 0x12), BRD_E_HARDWARE);
    EXPECT_EQ(rig.host().selector, FLAG_DEVICE_ID1);
}

TEST(K30Status, NeedsAConfigurationBeforeItTouchesAPort)
{
    K30Rig rig(kNoConfig);
    rig.watch();
    EXPECT_EQ(k30_sys_status(rig.board).status, BRD_E_NO_CONFIG);
    EXPECT_EQ(k30_host_request(rig.board), BRD_E_NO_CONFIG);
    EXPECT_EQ(k30_set_smp_segment(rig.board, 0xD800), BRD_E_NO_CONFIG);
    EXPECT_EQ(k30_sb_locate(rig.board, ByteAddress(0), 0).status, BRD_E_NO_CONFIG);
    EXPECT_EQ(rig.accesses, 0);
    // Switching the window off is allowed without a configuration. It comes after the check of the
    // access count because it is not part of that promise.
    EXPECT_EQ(k30_smp_off(rig.board), BRD_OK);
}

TEST(K30Status, RequestsAndClearsTakeTheRoadOfTheConfiguration)
{
    // The same request is made in two ways: configuration 0 writes 0x10 to register 0x00, while
    // configuration 3 writes 0 to register 0x10. Both end by restoring the 0xF0 selected
    // beforehand.
    const std::pair<int, BoardRig::PortWrites> cases[] = {
        {0, {{0x753, 0x00}, {0x353, 0x10}, {0x753, 0xF0}}},
        {3, {{0x753, 0x10}, {0x353, 0x00}, {0x753, 0xF0}}},
    };
    for (const auto& [config, writes] : cases) {
        SCOPED_TRACE(config);
        K30Rig rig(config);
        rig.host().selector = 0xF0;
        rig.watch();
        EXPECT_EQ(k30_host_request(rig.board), BRD_OK);
        EXPECT_EQ(rig.writes, writes);

        rig.host().sb_error = true;
        rig.machine.state().dsp.signals.acknowledged = true;
        rig.machine.state().dsp.signals.doorbell_rung = true;
        EXPECT_EQ(k30_clear_sb_error(rig.board), BRD_OK);
        EXPECT_EQ(k30_sys_status(rig.board).value, 0x60);
        EXPECT_TRUE(k30_dsp_request(rig.board).value);
        EXPECT_EQ(k30_clear_dsp_request(rig.board), BRD_OK);
        EXPECT_FALSE(k30_dsp_request(rig.board).value);
        // The request through the DPRAM is a signal of its own: clearing the other DSP request
        // must leave it pending.
        EXPECT_TRUE(k30_dsp_request_dpram(rig.board).value);
        EXPECT_FALSE(k30_sb_ack(rig.board).value);
    }
}

TEST(K30Smp, TheSegmentsEntryMustHaveTheSpanOfTheConfiguration)
{
    const struct {
        bool older;
        int config;
        std::uint16_t segment;
        int index; // 0: refused
    } cases[] = {
        {false, 4, 0xD800, 5}, {false, 3, 0xD800, 21}, {false, 5, 0xD400, 28}, {false, 0, 0xD400, 0},
        {true, 2, 0xD800, 26}, {true, 3, 0xD800, 10},  {true, 4, 0xB400, 0},
    };
    // The index depends on the configuration and revision as well as the segment: 0xD800 is entry
    // 5 under configuration 4, entry 21 under configuration 3 and entry 26 on the older board
    // under configuration 2. A refused segment leaves the register at 0.
    for (const auto& [older, config, segment, index] : cases) {
        K30Rig rig(config, older);
        EXPECT_EQ(k30_set_smp_segment(rig.board, segment), index != 0 ? BRD_OK : BRD_E_PARAM);
        EXPECT_EQ(rig.host().smp_base, index);
        // A junk value, so that the read has to replace it; otherwise a read that did nothing
        // could pass with the segment left by the call above.
        rig.board.smp_segment = 1;
        EXPECT_EQ(k30_read_smp_window(rig.board), BRD_OK);
        EXPECT_EQ(rig.board.smp_segment, index != 0 ? segment : 0);
    }
}

TEST(K30Smp, EachWindowHasItsOwnMapper)
{
    K30Rig rig(5);
    ASSERT_EQ(k30_set_smp_segment(rig.board, 0xD800), BRD_OK);
    // Configuration 5 has two windows of 0x2000 bytes side by side. Address 0x6004 is page 3 with
    // offset 4, and window 1 adds 0x2000, which gives 0x2004.
    EXPECT_EQ(k30_sb_locate(rig.board, ByteAddress(0x6004), 1).value, (SbLocation{3, {0xD800, 0x2004}}));
    // The first byte past the last word: 0x4000000 / 4 is 0x1000000, one more than the top word
    // 0xFFFFFF.
    EXPECT_EQ(k30_sb_locate(rig.board, ByteAddress(0x4000000), 0).status, BRD_E_PARAM);
    EXPECT_EQ(k30_sb_locate(rig.board, ByteAddress(0), 2).status, BRD_E_INCOMPATIBLE);

    // Both windows are mapped before either is written, so loading the second mapper must not move
    // the first window. The words follow from the byte addresses: 0x6004 / 4 is 0x1801 and
    // 0x3FFFFFC / 4 is 0xFFFFFF.
    const FarPointer low = k30_load_sbpm(rig.board, ByteAddress(0x6004), 0).value;
    const FarPointer high = k30_load_sbpm(rig.board, ByteAddress(0x3FFFFFC), 1).value;
    rig.bus.write32(low.address(), 11);
    rig.bus.write32(high.address(), 22);
    EXPECT_EQ(rig.machine.peek(WordAddress(0x1801)), 11U);
    EXPECT_EQ(rig.machine.peek(WordAddress(0xFFFFFF)), 22U);

    rig.jam(PORT_SBPM1);
    EXPECT_EQ(k30_load_sbpm(rig.board, ByteAddress(0), 1).status, BRD_E_HARDWARE);
    EXPECT_EQ(k30_load_sbpm(rig.board, ByteAddress(0), 0).status, BRD_OK);
}

TEST(K30Dpram, BothModesReachTheSameWords)
{
    K30Rig rig(2);
    EXPECT_EQ(k30_dpram_locate(rig.board, ByteAddress(0)).status, BRD_E_DPRAM_OFF);
    ASSERT_EQ(k30_set_dpram_window(rig.board, 0xD400, 0x4000), BRD_OK);
    EXPECT_EQ(rig.host().dpram_base, 12);
    EXPECT_EQ(k30_select_dpram_page(rig.board, 2), BRD_E_PARAM);
    // In a 16 KB window bytes 0x1000 and 0x5000 share one far pointer, on pages 0 and 1. Locating
    // an address also switches the page, so each pointer must be used before the next call. The
    // values written are read back below through the 32 KB window, where the two places are
    // distinct.
    for (const std::uint32_t byte : {0x1000U, 0x5000U}) {
        const FarPointer place = k30_dpram_locate(rig.board, ByteAddress(byte)).value;
        EXPECT_EQ(place, (FarPointer{0xD400, 0x1000}));
        rig.bus.write32(place.address(), byte);
    }
    EXPECT_EQ(k30_write_semaphore(rig.board, 7, 1), BRD_OK);

    ASSERT_EQ(k30_set_dpram_window(rig.board, 0xD000, 0x8000), BRD_OK);
    EXPECT_EQ(rig.host().dpram_base, 0x84);
    for (const std::uint32_t byte : {0x1000U, 0x5000U})
        EXPECT_EQ(rig.bus.read32(k30_dpram_locate(rig.board, ByteAddress(byte)).value.address()), byte);
    EXPECT_TRUE(k30_read_semaphore(rig.board, 7).value);
    EXPECT_FALSE(k30_read_semaphore(rig.board, 6).value);
}

TEST(K30Dpram, RefusesWhatIsOutOfRange)
{
    K30Rig rig(2);
    // Number and value are checked before the window: 8 and 2 are parameter errors even with the
    // DPRAM off, and only the valid call gets as far as BRD_E_DPRAM_OFF.
    EXPECT_EQ(k30_read_semaphore(rig.board, 8).status, BRD_E_PARAM);
    EXPECT_EQ(k30_write_semaphore(rig.board, 0, 2), BRD_E_PARAM);
    EXPECT_EQ(k30_write_semaphore(rig.board, 0, 1), BRD_E_DPRAM_OFF);
    // Segment 0xD400 starts at 0xD4000, which is not a multiple of the 32 KB asked for; 0xD000 is.
    EXPECT_EQ(k30_set_dpram_window(rig.board, 0xD400, 0x8000), BRD_E_PARAM);
    EXPECT_EQ(k30_set_dpram_window(rig.board, 0xD000, 0x2000), BRD_E_PARAM);

    ASSERT_EQ(k30_set_dpram_window(rig.board, 0xD000, 0x8000), BRD_OK);
    // Bytes 0x7FC0 to 0x7FDF are a hole that may not be located, though the bytes after it up to
    // 0x7FFF may. The pairs test both edges of the hole and the end of the window.
    const std::pair<std::uint32_t, bool> bytes[] = {{0x7FBF, true}, {0x7FC0, false}, {0x7FDF, false},
                                                    {0x7FE0, true}, {0x7FFF, true},  {0x8000, false}};
    for (const auto& [byte, allowed] : bytes)
        EXPECT_EQ(k30_dpram_locate(rig.board, ByteAddress(byte)).status, allowed ? BRD_OK : BRD_E_PARAM) << byte;

    rig.invert_flag(FLAG_DPRAM_BASE, 0x21);
    EXPECT_EQ(k30_read_dpram_window(rig.board), BRD_E_HARDWARE);
    // A register that makes no sense must not overwrite the last segment known to be good.
    EXPECT_EQ(rig.board.dpram_segment, 0xD000);
}

TEST(K30Dpram, TheOlderBoardHasOnePageOfSixteenKilobytes)
{
    K30Rig rig(2, true);
    // Semaphore 8 is in range on this revision, so what stops the call is the window that is off;
    // the newer board answers BRD_E_PARAM.
    EXPECT_EQ(k30_read_semaphore(rig.board, 8).status, BRD_E_DPRAM_OFF);
    EXPECT_EQ(k30_set_dpram_window(rig.board, 0xD000, 0x8000), BRD_E_PARAM);
    ASSERT_EQ(k30_set_dpram_window(rig.board, 0xD400, 0x4000), BRD_OK);
    EXPECT_EQ(k30_dpram_locate(rig.board, ByteAddress(0x3FF8)).value, (FarPointer{0xD400, 0x3FF8}));
    EXPECT_EQ(k30_dpram_locate(rig.board, ByteAddress(0x3FC0)).status, BRD_E_PARAM);
    EXPECT_EQ(k30_dpram_locate(rig.board, ByteAddress(0x4000)).status, BRD_E_PARAM);
    EXPECT_EQ(k30_write_semaphore(rig.board, 1, 1), BRD_OK);
    EXPECT_EQ(rig.machine.peek(WordAddress(0x804FF1)), 1U);
    // The same segment and size give 12 on the newer board, so the indexes of the two revisions
    // are not interchangeable.
    EXPECT_EQ(rig.host().dpram_base, 9);

    rig.invert_flag(FLAG_DPRAM_BASE, 0x10);
    EXPECT_EQ(k30_read_dpram_window(rig.board), BRD_E_HARDWARE);
}

} // namespace
} // namespace kaldran::test
