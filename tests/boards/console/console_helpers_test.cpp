/*
 * Checks the keyboard, cursor, timer and sound helpers against a simulated BIOS, tick clock and
 * ports. Keys are pushed into the buffer or given as input to a captured run, whose status carries
 * the helper's result back. FastTicks lets delays and timeouts pass without real waiting.
 */
#include "boards/console/keyboard_helpers.h"
#include "boards/console/tick_helpers.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/system_ports.h"
#include "tests/support/console_capture.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace boards;

TEST(KeyboardHelpers, EachReaderHasItsOwnFormOfAKey)
{
    struct Case {
        KeyWord pushed;
        std::uint16_t raw, plain, keypad;
    };
    constexpr Case kCases[] = {
        {0x0000, 3, 3, 3},                // Ctrl-Break
        {0x4BE0, 0x4BE0, 0x4B00, 0x4BE0}, // grey Left
        {0x4B00, 0x4B00, 0x4B00, 0x4B00}, // keypad Left
        {0x4B34, 0x4B34, '4', 0x4B34},    // keypad 4
        {0x1E41, 0x1E41, 'A', 'A'},
        {0x00E0, 0x00E0, 0xE0, 0xE0}, // a character, not a grey key
    };
    for (const Case& c : kCases) {
        // Two copies are needed because the peek leaves the key in place, while the plain and the
        // keypad reader take one each.
        bios_push_key(c.pushed);
        bios_push_key(c.pushed);
        EXPECT_EQ(kbd_peek_raw(), c.raw);
        EXPECT_EQ(kbd_read_key(), c.plain);
        EXPECT_EQ(kbd_read_keypad_key(), c.keypad);
        kbd_clear_buffer();
    }
}

TEST(KeyboardHelpers, TheCursorComesBackInItsOldShape)
{
    const CursorShape before = bios_cursor_shape();
    kbd_hide_cursor();
    // A second hide must not save the hidden shape, 201Fh, as the one to bring back.
    kbd_hide_cursor();
    EXPECT_EQ(bios_cursor_shape(), 0x201F);
    kbd_show_cursor();
    EXPECT_EQ(bios_cursor_shape(), before);
}

TEST(KeyboardHelpers, TheCursorColumnFollowsTheOutput)
{
    const auto column_after_text = [] {
        // The tab moves from column 2 to 8, and the letter after it leaves the cursor at 9.
        put_text("\nab\tc");
        return kbd_cursor_column();
    };
    EXPECT_EQ(run_captured(column_after_text).status, 9);
}

TEST(TickHelpers, DelaysAndTimersRunAcrossMidnight)
{
    {
        const FastTicks ticks(kTicksPerDay - 1);
        // 170 ms is about 3 ticks at 18.21 a second. The returned tick counts on past midnight,
        // from kTicksPerDay - 1 to kTicksPerDay + 2, whereas tick_now starts again from 0.
        EXPECT_EQ(tick_delay_ms(170), kTicksPerDay + 2);
        EXPECT_EQ(tick_now(), 3U);
        EXPECT_EQ(tick_delay_ms(0), 5U);
    }
    const FastTicks ticks(5);
    // Tick 5 is taken as belonging to the new day, so 3 ticks remain until kTicksPerDay + 8.
    EXPECT_DOUBLE_EQ(tick_timer_left({kTicksPerDay - 10, kTicksPerDay + 8}), 3 / 18.21);
    tick_set_timeout(0.06);
    EXPECT_EQ(tick_timeout_left(), 0);
    EXPECT_LT(tick_timeout_left(), 0);
}

TEST(TickHelpers, AWaitLooksOnceMoreWhenItsTimeIsOver)
{
    const FastTicks ticks;
    int looks = 0;
    EXPECT_TRUE(tick_wait_until(0, [&looks] { return ++looks == 2; }));
    EXPECT_FALSE(tick_wait_until(1, [] { return false; }));
}

TEST(TickHelpers, ABeepProgramsTheTimerAndLeavesTheSpeakerOff)
{
    const FastTicks ticks;
    const std::pair<void (*)(), int> divisors[] = {
        {tick_beep_triple, 1269}, // 1193180 / 940, its last tone
        {tick_beep_high, 1491},   // 800 Hz
        {tick_beep_low, 29829},   // 40 Hz
    };
    for (const auto& [sound, divisor] : divisors) {
        sound();
        // The divisor comes back low byte first: 1491 reads as 211, then 5.
        EXPECT_EQ(system_in8(kTimer2Port), divisor % 256);
        EXPECT_EQ(system_in8(kTimer2Port), divisor / 256);
        EXPECT_EQ(system_in8(kSpeakerPort) & kSpeakerOn, 0);
    }
}

TEST(TickHelpers, WaitsForTheWantedKeyOnly)
{
    const FastTicks ticks;
    const auto wait_for_y = [] { return tick_wait_key(5, 'y', Alarm::Beeping).value_or(0); };
    EXPECT_EQ(run_captured(wait_for_y, "nny").status, 'y');
    EXPECT_EQ(run_captured(wait_for_y, "nn").status, 0);
    EXPECT_EQ(run_captured(wait_for_y, std::string(1000, 'n') + 'y').status, 0) << "other keys do not stop the clock";
    EXPECT_EQ(run_captured(tick_alarm_read_key, "k").status, 'k');
}

} // namespace
} // namespace kaldran::test
