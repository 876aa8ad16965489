/*
 * Checks how a configuration image, chosen by its number, gets into the board, and how a small
 * file hands that number to the next run. The board code works on a simulated machine whose bus
 * and flags can be disturbed at a chosen point. The tests compare the status returned with the
 * board's state and with what the machine or the folder then holds. A download that fails on the
 * way has to leave no configuration, whereas a number out of range leaves the former one.
 */
#include "boards/access/k30_config.h"
#include "boards/access/k30_state_files.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"
#include "tests/support/scratch_folder.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace boards;

// The order of the members matters: the board is built on the rig's bus, and the file on the
// folder. The slash is added here because the name is joined to the path as it stands.
struct K30Config : testing::Test {
    BoardRig rig{"30"};
    K30BoardState board{{rig.bus}};
    FastTicks ticks;
    ScratchFolder folder;
    IcFile file = k30_ic_file(folder.path() + "/", 0x350);

    BoardStatus download(int number, std::string_view keys = {})
    {
        BoardStatus status = BRD_OK;
        run_captured([&] { return status = k30_configure_isa_if(board, number); }, keys);
        return status;
    }

    void expect_failure(BoardStatus status, std::string_view keys = {})
    {
        EXPECT_EQ(download(3, keys), status);
        EXPECT_EQ(board.cnf_id, kNoConfig);
        EXPECT_EQ(board.smp_size, 0);
        // Ends the fault first, so that the answer comes from the board and not from a disturbed
        // bus.
        rig.bus.on_access = nullptr;
        EXPECT_EQ(k30_check_configured(board), BRD_E_NO_CONFIG);
    }
};

TEST_F(K30Config, EachImageLoadsItsOwnConfiguration)
{
    const std::pair<int, int> windows[] = {{0x8000, 1}, {0x8000, 1}, {0x8000, 1},
                                           {0x4000, 1}, {0x4000, 2}, {0x2000, 2}};
    for (int number = 0; number < 6; ++number) {
        // The download must keep the selector and clear the base. Both are set anew, so neither
        // check can pass on what the last image left.
        rig.host().selector = 0x5A;
        rig.host().smp_base = 5;
        EXPECT_EQ(download(number, "other keys"), BRD_OK);
        EXPECT_EQ(rig.machine.state().isa.configuration, number);
        EXPECT_EQ(std::pair(int{board.smp_size}, int{board.smp_count}), windows[number]);
        EXPECT_EQ(rig.host().smp_base, 0);
        EXPECT_EQ(rig.host().selector, 0x5A);
    }
    // Six is the first number without an image. The text below still shows image 5, with its two
    // windows of 0x2000 bytes.
    EXPECT_EQ(download(6), BRD_E_PARAM);
    EXPECT_EQ(k30_config_text(board), "2xSMP @8KB");
}

TEST_F(K30Config, EscapeLeavesTheBoardUnconfigured)
{
    // A working configuration comes first, so the abort is seen to take it away. The x before
    // Escape has to be read past.
    ASSERT_EQ(download(2), BRD_OK);
    expect_failure(ICFG_E_ABORTED, "x\033");
}

TEST_F(K30Config, EachFaultOfTheControlRegisterHasItsStatus)
{
    const std::pair<std::uint8_t, BoardStatus> faults[] = {
        {0x08, ICFG_E_ECHO}, {0x02, ICFG_E_RESET_STATE}, {0x04, ICFG_E_RESET_ERROR}, {0x10, ICFG_E_RESET_ERROR}};
    for (const auto& [bit, status] : faults) {
        rig.invert_flag(FLAG_ICFG_CTRL, bit);
        expect_failure(status);
    }
}

TEST_F(K30Config, OneWrongBitAfterTheEchoedOnesSpoilsTheImage)
{
    rig.bus.on_access = [this](BusAccess& access) {
        // Flips the lowest bit written once 1000 bits are sent, past the echoed part, so the fault
        // shows only as an image that is not done.
        if (access.operation == BusOperation::PortOut && access.address == 0x353 && board.bits_sent == 1000)
            access.value ^= 1;
    };
    expect_failure(ICFG_E_NOT_DONE);
}

TEST_F(K30Config, TheFileCarriesTheNumberToTheNextRun)
{
    ASSERT_EQ(download(4), BRD_OK);
    ASSERT_EQ(k30_save_config(board, file), BRD_OK);
    EXPECT_EQ(folder.read_bytes("$IC$350.K30"), Bytes{4});

    // A fresh state knows nothing of the download, so the number can only come from the file.
    K30BoardState next{{rig.bus}};
    EXPECT_EQ(k30_load_config(next, file), BRD_OK);
    EXPECT_EQ(next.cnf_id, 4);
    EXPECT_EQ(next.smp_count, 2);
    EXPECT_EQ(k30_save_config(board, k30_ic_file(folder.path("missing/"), 0x350)), CC_E_FILE_WRITE);
    EXPECT_EQ(k30_cr_file("C:\\TMP", 0x2A0).name, "C:\\TMP$CR$2A0.K30");
}

TEST_F(K30Config, ABadFileGivesNoConfiguration)
{
    // The board itself holds image 4 throughout, so each refusal below is due to the file alone.
    ASSERT_EQ(download(4), BRD_OK);
    EXPECT_EQ(k30_load_config(board, file), CC_E_IC_FILE_MISSING);
    const std::pair<Bytes, BoardStatus> files[] = {
        {{}, CC_E_FILE_READ}, {{1, 1}, CC_E_FILE_READ}, {{6}, CC_E_IC_FILE_INVALID}, {{0xFF}, CC_E_IC_FILE_INVALID}};
    for (const auto& [contents, status] : files) {
        folder.write("$IC$350.K30", contents);
        EXPECT_EQ(k30_load_config(board, file), status);
        EXPECT_EQ(board.cnf_id, kNoConfig);
    }
    folder.write("$IC$350.K30", Bytes{4});
    std::filesystem::permissions(folder.path("$IC$350.K30"), std::filesystem::perms::owner_read);
    EXPECT_EQ(k30_load_config(board, file), CC_E_IC_FILE_MISSING) << "a write-protected file never follows a download";
}

TEST_F(K30Config, OnlyABoardThatSaysItIsUnconfiguredCostsTheFile)
{
    folder.write("$IC$350.K30", Bytes{2});
    // A board that cannot be read proves nothing about its configuration, so the file stays. Once
    // it answers that it has none, the file's number is out of date and the file goes.
    rig.jam(PORT_FLAG_SELECT);
    EXPECT_EQ(k30_load_config(board, file), BRD_E_HARDWARE);
    EXPECT_TRUE(folder.has("$IC$350.K30"));
    rig.bus.on_access = nullptr;
    EXPECT_EQ(k30_load_config(board, file), BRD_E_NO_CONFIG);
    EXPECT_FALSE(folder.has("$IC$350.K30"));

    folder.write("$IC$350.K30", Bytes{2});
    std::filesystem::permissions(folder.path("$IC$350.K30"), std::filesystem::perms::owner_read);
    EXPECT_EQ(k30_load_config(board, file), BRD_E_NO_CONFIG);
    EXPECT_TRUE(folder.has("$IC$350.K30")) << "a write-protected file stays";
}

} // namespace
} // namespace kaldran::test
