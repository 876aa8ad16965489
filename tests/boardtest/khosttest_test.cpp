// KHOSTTEST with its real partner, on sound and on broken boards.

#include "boardtest/board_tests.h"
#include "loaders/loaders.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::EndsWith;
using testing::FieldsAre;

// A board whose bus can be damaged in one way at a time, as each of the helpers below replaces the
// hook that the bus had before.
struct HostTestRig : BoardRig {
    using BoardRig::BoardRig;

    FastTicks ticks{0, 20};

    // Loads the DSP's half of the test with the real loader. A failed ASSERT leaves just this
    // function, so the calling test goes on.
    void load_partner()
    {
        const auto load = [this] { return loaders::ldc_main(bus, {build_path("examples/hosttest.out")}); };
        ASSERT_EQ(run_captured(load).status, 0);
    }

    CapturedRun run()
    {
        return run_captured([this] { return boardtest::hit_main(bus); });
    }

    void spoil_word(std::uint32_t real)
    {
        // Flips bit 8 in memory reads that return exactly this value, so 3210h arrives as 3310h.
        // What is stored stays intact, and a value that occurs in one check alone makes that check
        // fail.
        bus.on_access = [real](BusAccess& access) {
            if (access.operation == BusOperation::Read && access.value == real)
                access.value ^= 0x100;
        };
    }

    void stick_status(std::uint8_t bit, bool set)
    {
        // The data port serves whichever flag register is selected, so the bit is forced just
        // while the selector is at the system status.
        bus.on_access = [this, bit, set](BusAccess& access) {
            if (access.operation == BusOperation::PortIn && access.address == port_at(kDefaultIoBase, PORT_FLAG_DATA) &&
                host().selector == FLAG_SYS_STATUS)
                access.value = set ? access.value | bit : access.value & ~unsigned{bit};
        };
    }

    void drop_control_bit(std::uint8_t bit)
    {
        // Alters the value on its way to the port, so the register ends up without the bit
        // although the program wrote it.
        bus.on_access = [bit](BusAccess& access) {
            if (access.operation == BusOperation::PortOut && access.address == port_at(kDefaultIoBase, PORT_CONTROL))
                access.value &= ~unsigned{bit};
        };
    }
};

// Matches a run that ends with status 1 and stops right after the given progress text. The API's
// own line says OK because these failures are found by the test program itself.
auto fails(const std::string& progress, const std::string& message)
{
    return FieldsAre(1, EndsWith(progress + "\n K3X-error: K3X-API error>> OK\n appl-error: " + message + "\n"), "");
}

TEST(HostTest, PassesOnEveryBoardAgainAndAgain)
{
    for (const char* board : {"31", "31z", "31m", "33"}) {
        HostTestRig rig(board);
        rig.load_partner();
        // The partner is loaded once for both runs, so the first run has to leave it ready to
        // start over.
        for (int run = 0; run < 2; ++run) {
            EXPECT_THAT(rig.run(), FieldsAre(0,
                                             EndsWith(" DSP System, s/n: #17\n\n"
                                                      "testing DSP initialization ... passed\n"
                                                      "testing communication via SRAM ... passed\n"
                                                      "testing communication via HM_RQ/MH_RQ ... passed\n"
                                                      "testing MLOCK ... passed\n"
                                                      "testing H-GLOCK ... passed\n"
                                                      "testing H-LOCK ... passed\n\n"),
                                             ""))
                << board;
            EXPECT_EQ(rig.host().control, 0);
        }
    }
}

TEST(HostTest, FailsWithoutItsPartner)
{
    EXPECT_THAT(HostTestRig("31").run(), fails("initialization ... ", "no reply from K3X"));
}

TEST(HostTest, LeavesAStrangeBoardAlone)
{
    HostTestRig rig("32l");
    // A value other than 0 shows that the program gives up before it writes to the control
    // register of a board it does not know.
    rig.host().control = kCycleWord;
    EXPECT_THAT(rig.run(),
                FieldsAre(-10, EndsWith("\n K3X-error: K3X-API error>> KALDRAN-3x not found\n appl-error: \n"), ""));
    EXPECT_EQ(rig.host().control, kCycleWord);
}

TEST(HostTest, NamesTheCheckThatFails)
{
    const std::string wrong_result = "invalid command execution result";
    // The cases follow the order of the checks, and the progress text proves that the earlier ones
    // passed. An acknowledge stuck off stops H-GLOCK, which waits for it; stuck on, it passes
    // there and stops H-LOCK, which must not see it at once.
    const struct {
        std::function<void(HostTestRig&)> damage;
        std::string progress;
        std::string message;
    } cases[] = {
        {[](HostTestRig& rig) { rig.spoil_word(0x111); }, "initialization ... ", "invalid K3X initialization"},
        {[](HostTestRig& rig) { rig.spoil_word(0x3210); }, "via SRAM ... ", wrong_result},
        {[](HostTestRig& rig) { rig.stick_status(SYS_DSP_RQ, false); }, "MH_RQ ... ", "no reply from K3X"},
        {[](HostTestRig& rig) { rig.spoil_word(0x89AB); }, "MH_RQ ... ", wrong_result},
        {[](HostTestRig& rig) { rig.spoil_word(0x9999); }, "MLOCK ... ", "MLOCK/prior memory test error"},
        {[](HostTestRig& rig) { rig.stick_status(SYS_SB_ERROR, false); }, "MLOCK ... ",
         "no SB ERROR detected during MLOCK test"},
        {[](HostTestRig& rig) { rig.spoil_word(0xE987); }, "MLOCK ... ", "MLOCK/post memory test error"},
        {[](HostTestRig& rig) { rig.stick_status(SYS_SB_ERROR, true); }, " ... ", "SB error"},
        {[](HostTestRig& rig) { rig.drop_control_bit(CTL_GLOCK); }, "H-GLOCK ... ", "cannot set H-GLOCK"},
        {[](HostTestRig& rig) { rig.stick_status(SYS_SB_ACK, false); }, "H-GLOCK ... ", "no SB_ACK for H-GLOCK"},
        {[](HostTestRig& rig) { rig.spoil_word(0x7FFF); }, "H-GLOCK ... ", wrong_result},
        {[](HostTestRig& rig) { rig.drop_control_bit(CTL_LOCK); }, "H-LOCK ... ", "cannot set H-LOCK"},
        {[](HostTestRig& rig) { rig.stick_status(SYS_SB_ACK, true); }, "H-LOCK ... ",
         "SB_ACK is set immediatly after H-LOCK"},
    };
    for (const auto& each : cases) {
        HostTestRig rig("31");
        rig.load_partner();
        // The damage comes after the load, because the loader uses the same bus and has to work
        // undisturbed.
        each.damage(rig);
        EXPECT_THAT(rig.run(), fails(each.progress, each.message));
        // Locks and the run bit have to be released after a failure as well.
        EXPECT_EQ(rig.host().control, 0);
    }
}

} // namespace
} // namespace kaldran::test
