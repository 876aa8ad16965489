/*
 * Checks how terminal bytes become BIOS key words and mouse reports, and how keys, lines and
 * single bytes are read from one input. The decoder is tested alone, through a helper that feeds
 * it byte by byte. The reading functions share one stream, so they are tested in a fixed order in
 * a captured run.
 */
#include "platform/keyboard.h"
#include "tests/support/console_capture.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

// A byte completes at most one event. The final give_up settles what is still open, so a lone
// Escape becomes 011Bh.
std::vector<TerminalEvent> decode(std::string_view bytes)
{
    KeyDecoder decoder;
    std::vector<TerminalEvent> events;
    for (const char byte : bytes) {
        if (const auto event = decoder.feed(static_cast<std::uint8_t>(byte)))
            events.push_back(*event);
    }
    if (const auto event = decoder.give_up())
        events.push_back(*event);
    return events;
}

TEST(KeyDecoder, GivesTheBiosKeyWords)
{
    // The high byte is the scan code and the low byte the character: 1E61h is "a". A character
    // that has no key, such as "é", comes with scan code 0, and "€" gives nothing. The "x" after
    // an unknown or broken sequence shows that the decoder has recovered.
    const std::pair<std::string_view, std::vector<KeyWord>> cases[] = {
        {"aA 1?", {0x1E61, 0x1E41, 0x3920, 0x0231, 0x353F}},
        {"\r\n\t\177\b\003", {0x1C0D, 0x1C0D, 0x0F09, 0x0E08, 0x0E08, 0x2E03}},
        {"\033", {0x011B}},
        {"\033\033[A", {0x011B, 0x48E0}},
        {"\033f\033F\0331\0330\033O", {0x2100, 0x2100, 0x7800, 0x8100, 0x1800}},
        {"\033OD\033[1;5C\033[H\033[4~\033[6;5~\033[Z", {0x4BE0, 0x74E0, 0x47E0, 0x4FE0, 0x76E0, 0x0F00}},
        {"\033OP\033[1;2Q\033[15;5~\033[20;3~\033[21~\033[[E", {0x3B00, 0x5500, 0x6200, 0x7000, 0x4400, 0x3F00}},
        {"\033O2P\033O1;5Q", {0x5400, 0x5F00}},
        {"é€x", {0x0082, 0x2D78}},
        {"\033[23~\033[?1;2c\033[99999999999999999999999999999999999999~x", {0x2D78}},
        {"\033[1;\r\xC3x", {0x1C0D, 0x2D78}},
    };
    for (const auto& [bytes, keys] : cases)
        EXPECT_EQ(decode(bytes), std::vector<TerminalEvent>(keys.begin(), keys.end())) << testing::PrintToString(bytes);
}

TEST(KeyDecoder, FollowsTheMouseButtonsAndIgnoresTheWheel)
{
    // Reports count cells from 1, events from 0. Pressing the second button turns the mask from 1
    // into 3, and releasing the first leaves 2. The wheel, 64, gives no event.
    EXPECT_EQ(decode("\033[<0;1;1M\033[<32;10;5M\033[<64;3;3M\033[<2;10;5M\033[<0;200;60m"),
              (std::vector<TerminalEvent>{MouseReport{1, 0, 0}, MouseReport{1, 9, 4}, MouseReport{3, 9, 4},
                                          MouseReport{2, 199, 59}}));
}

TEST(Keyboard, KeysAndLinesComeFromOnePipedStream)
{
    const auto reads = [] {
        // Peeking takes nothing away, so the line read next still starts with "a".
        EXPECT_EQ(bios_peek_key(), 0x1E61);
        EXPECT_EQ(read_input_line(), "ab");
        EXPECT_EQ(bios_read_key(), kEscapeKeyWord);
        EXPECT_EQ(bios_peek_key(), kEnterKeyWord);
        EXPECT_EQ(read_input_byte(), '\n');
        EXPECT_EQ(read_input_line(), "[A");

        EXPECT_TRUE(input_ended());
        EXPECT_EQ(bios_peek_key(), std::nullopt);
        // At the end of input a peek finds nothing, but a read gives Enter, so a program that
        // waits for a key can go on.
        EXPECT_EQ(bios_read_key(), kEnterKeyWord);
        EXPECT_EQ(read_input_line(), std::nullopt);
        return testing::Test::HasFailure() ? 1 : 0;
    };
    const CapturedRun run = run_captured(reads, "ab\r\n\033\n[A");
    EXPECT_EQ(run.status, 0) << run.out;
}

} // namespace
} // namespace kaldran::test
