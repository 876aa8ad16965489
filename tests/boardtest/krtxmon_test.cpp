// KRTXMON's mailbox protocol, with the test in the DSP's place.

#include "boardtest/board_tests.h"
#include "platform/keyboard.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"

#include <map>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;

constexpr WordAddress kOutputFlag{0x40}, kInputFlag{0x42}, kCounter{0x44};
// The same mailbox seen through the window at D8000h, four bytes to a word: 40h becomes D8100h.
// D810Ch is word 43h, the data word that follows the input flag.
constexpr std::uint32_t kOutputFlagPlace = 0xD8100, kInputPlace = 0xD810C;

struct MonitorRig : BoardRig {
    std::map<int, KeyWord> keys; // by the pass in which they are pressed
    // Passes count from 1, so 0 means that the flag is not cleared at all.
    int taken_in_pass = 0;       // when the DSP clears the input flag
    std::vector<std::uint32_t> posted;

    MonitorRig() : BoardRig("31") { host().smp_base = 5; }

    CapturedRun run()
    {
        // Escape in pass 10 ends the monitor, and so the run.
        keys[10] = 0x011B;
        int pass = 0;
        bus.on_access = [&](BusAccess& access) {
            if (access.address == kInputPlace)
                posted.push_back(access.value);
            // One read of the output flag marks the start of a pass.
            if (access.operation != BusOperation::Read || access.address != kOutputFlagPlace)
                return;
            if (keys.contains(++pass))
                bios_push_key(keys[pass]);
            if (pass == taken_in_pass)
                machine.poke(kInputFlag, 0);
        };
        return run_captured([this] { return boardtest::rtx_main(bus); });
    }
};

TEST(Monitor, GreetsASilentProgramAndHoldsTheLatestKey)
{
    MonitorRig rig;
    rig.keys = {{2, 'a'}, {3, 'b'}};
    rig.taken_in_pass = 5;
    EXPECT_EQ(rig.run().status, 0);
    // The carriage return is still waiting when a and b are pressed, so b replaces a and is posted
    // once the flag clears in pass 5.
    EXPECT_THAT(rig.posted, ElementsAre('\r', 'b'));
    EXPECT_EQ(rig.machine.peek(kInputFlag), 1U);
}

TEST(Monitor, ShowsWaitingOutputAndPostsCursorKeysAsZero)
{
    MonitorRig rig;
    // The flag is set and the next word carries the character in its low byte; 12h above it is
    // ignored. Of the counter, the low 16 bits are shown.
    rig.machine.poke(kOutputFlag, std::array{7U, 0x1200U + '>'});
    rig.machine.poke(kCounter, 0x123ABC);
    rig.keys = {{4, 0x48E0}};
    EXPECT_THAT(rig.run().out, testing::EndsWith("press ESC to exit to DOS ...    (cnt:3abc)\n\n>\n\n"));
    EXPECT_THAT(rig.posted, ElementsAre(0));
    EXPECT_EQ(rig.machine.peek(kOutputFlag), 0U);
}

} // namespace
} // namespace kaldran::test
