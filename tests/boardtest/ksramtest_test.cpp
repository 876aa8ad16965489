// KSRAMTEST and its address editor.

#include "boardtest/board_tests.h"
#include "boardtest/hex_input.h"
#include "platform/keyboard.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using namespace boardtest;
using testing::EndsWith;
using testing::FieldsAre;
using testing::HasSubstr;

// A BIOS key word has the scan code in its high byte and the character in its low byte; Left has
// no character, so its low byte is 0.
constexpr KeyWord kEscapeKey = 0x011B;
constexpr KeyWord kLeftKey = 0x4B00;

struct SramRig : BoardRig {
    using BoardRig::BoardRig;

    CapturedRun run(std::string_view keys)
    {
        const FastTicks ticks;
        return run_captured([this] { return srt_main(bus); }, keys);
    }

    CapturedRun run(const std::string& start, const std::string& end)
    {
        // Six backspaces empty the field whatever preset it shows: it holds six digits at most,
        // and a backspace in an empty field does nothing.
        const std::string erase(6, '\b');
        return run(erase + start + "\n" + erase + end + "\n");
    }

    // Calls `action` at the access with that number among the window's.
    void at_access(int number, std::function<void(BusAccess&)> action)
    {
        // Counts whole-word accesses from 1 over the rig's life, so the action runs once. The hook
        // holds its own copy of `action`, which outlives this call, and replaces an earlier hook.
        bus.on_access = [this, number, action](BusAccess& access) {
            if (access.bytes == kBytesPerWord && ++accesses == number)
                action(access);
        };
    }
};

TEST(SramTest, GoesThroughTheModesUntilEscapeHoweverShortTheRange)
{
    SramRig rig("31");
    // One word takes a write and a read in each pass. The passes are 1 to 19 in BYTE, 0 to 19 in
    // W16, then 0 and 1 in W32, 41 in all, so access 82 is the read of the pass that the output
    // names last.
    rig.at_access(41 * 2, [](BusAccess&) { bios_push_key(kEscapeKey); });
    const CapturedRun run = rig.run("5", "5");

    EXPECT_THAT(run, FieldsAre(0, EndsWith("\rSB mode: W32    pass:     1  \nUser aborted. status: OK\n\n"), ""));
    for (const char* pass : {"BYTE    pass:     1", "BYTE    pass:    19", "W16    pass:     0", "W16    pass:    19"})
        EXPECT_THAT(run.out, HasSubstr(pass));
    // The pattern grows by 0x13579BDF from pass to pass, which makes 40 steps by the 41st. The
    // words on both sides must stay zero.
    EXPECT_THAT(rig.machine.peek(WordAddress(4), 3), testing::ElementsAre(0, 0xA5F1E251 + 40 * 0x13579BDFU, 0));
    EXPECT_EQ(rig.host().control, kCycleWord);
}

TEST(SramTest, CrossesPagesAndNamesAStuckBit)
{
    SramRig rig("31");
    rig.bus.on_access = [&rig](BusAccess& access) {
        if (access.operation == BusOperation::Write && rig.host().page_mappers[0] == 4 && access.address == 0xD8004)
            access.value &= ~0x100000U;
    };
    EXPECT_THAT(
        rig.run("3fff", "8002"),
        FieldsAre(1, EndsWith("pass:     1  wwrr\nerror: SA=8001H data_wr=a5f22253H  data_rd=a5e22253H\n\n"), ""));
    // Within a pass the pattern grows by one per address: 6000H lies 2001H above the start, and
    // 0xA5F1E251 + 0x2001 = 0xA5F20252.
    EXPECT_EQ(rig.machine.peek(WordAddress(0x6000)), 0xA5F20252);
    EXPECT_EQ(rig.host().page_mappers[0], 0);
}

TEST(SramTest, StopsAtAnSbError)
{
    // The three words are written in accesses 1 to 3 and read back in 4 to 6, so access 2 writes
    // 11H and access 6 reads 12H.
    for (const auto& [access, line] : {std::pair(2, "write to SA=11H\n\n"), {6, "read from SA=12H\n\n"}}) {
        SramRig rig("31");
        rig.at_access(access, [&rig](BusAccess&) { rig.host().sb_error = true; });
        EXPECT_THAT(rig.run("10", "12"), FieldsAre(1, EndsWith(std::string("\nerror: SB error at ") + line), ""));
        EXPECT_FALSE(rig.host().sb_error);
    }
}

TEST(SramTest, EndsWithoutTesting)
{
    EXPECT_THAT(SramRig("31m").run("fffff", "100000"),
                FieldsAre(1, EndsWith("\nK3X-API error>> invalid SB address area\n"), ""));
    EXPECT_THAT(SramRig("32l").run(""), FieldsAre(-10, EndsWith("\nK3X-API error>> KALDRAN-3x not found\n"), ""));
    // The start that was typed becomes the lower limit of the end prompt. Escape there blanks the
    // line and ends with status 0.
    EXPECT_THAT(
        SramRig("31").run("\b123456\n\033"),
        FieldsAre(0, EndsWith("end SB address   [123456H..ffffffH]: 13ffff\r" + std::string(79, ' ') + "\r"), ""));
}

TEST(HexInput, EditsItsPreset)
{
    // Enter is ignored while the field is empty or its value is outside the limits: f is below
    // 0x10, and 2a1234 is above 0xFFFFF until a backspace makes it 2a123. A capital B, a g and a
    // seventh digit are dropped. Escape and the end of the input both give back the preset, not
    // the digits typed.
    const HexPrompt prompt{.low = 0x10, .high = 0xFFFFF, .preset = 0x2A};
    const struct {
        const char* keys;
        HexAnswer answer;
        const char* shown;
    } cases[] = {
        {"\n", {0x2A}, "2a\n"},
        {"Bgb\n", {0x2AB}, "2ab\n"},
        {"\b\b\b\nf\n0\n", {0xF0}, "2a\b \b\b \bf0\n"},
        {"12345\n\b\n", {0x2A123}, "2a1234\b \b\n"},
        {"1\033", {0x2A, kLeaveByEscape}, "2a1"},
        {"\b", {0x2A, kLeaveByEscape}, "2a\b \b"},
    };
    const FastTicks ticks;
    for (const auto& each : cases) {
        HexAnswer answer;
        EXPECT_EQ(run_captured([&] { return answer = srt_input_hex(prompt), 0; }, each.keys).out, each.shown);
        EXPECT_EQ(answer, each.answer) << each.keys;
    }
}

TEST(HexInput, IsLeftOnlyByTheKeysItIsGiven)
{
    const FastTicks ticks;
    HexAnswer answer;
    run_captured([&answer] {
        bios_push_key(kEscapeKey);
        bios_push_key(kLeftKey);
        // The preset 12 is cut to the upper limit 9. Escape is not among the leaving keys here, so
        // it is passed over and Left ends the input.
        answer = srt_input_hex({.low = 5, .high = 9, .preset = 12, .leaving_keys = kLeaveByLeft | kLeaveByUp});
        return 0;
    });
    EXPECT_EQ(answer, (HexAnswer{9, kLeaveByLeft}));
}

TEST(HexInput, ConvertsTexts)
{
    EXPECT_EQ(srt_hex_text(0) + srt_hex_text(0x1000000), "0ffffff");
    EXPECT_EQ(srt_byte_hex(0xA) + srt_word_hex(0xB0), "0a00b0");
    // A character that is no hexadecimal digit counts as a zero digit, while a text of more than
    // six digits gives 0 as a whole.
    EXPECT_EQ(srt_parse_hex("Ax1"), 0xA01U);
    EXPECT_EQ(srt_parse_hex("1234567"), 0U);
}

} // namespace
} // namespace kaldran::test
