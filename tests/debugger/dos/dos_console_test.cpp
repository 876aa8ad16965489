/*
 * Drives the console through its con_ functions and checks the result in the cells of video
 * memory, the BIOS video data and the keys returned. The console and the BIOS data are shared by
 * all tests, so the fixture resets them, opens the console and fills the screen with dots before
 * each one. A dot that is still there shows a cell that nothing has written.
 */
#include "debugger/dos/console/dos_console.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/console_capture.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace debugger;

constexpr int kQuitStatus = 42;

class DosConsole : public testing::Test {
protected:
    DosConsole()
    {
        // The BIOS data are reset first, so that a monochrome flag set by an earlier test is gone
        // when the console opens.
        bios_video_data() = {};
        con_attach(dos_console(), {.quit = [] { exit_program(kQuitStatus); }});
        con_set_size({});
        open();
        con_clear(kPlainAttribute, '.');
    }

    static void open()
    {
        run_captured([] {
            con_open();
            return 0;
        });
    }

    static std::string column_text(int column, int rows)
    {
        // A cell has its attribute in the high byte and its character in the low byte, which is
        // all that the cast keeps. The cursor is left on the last row read.
        std::string text;
        for (int row = 0; row < rows; ++row) {
            con_goto(row, column);
            text += static_cast<char>(con_read_cell());
        }
        return text;
    }
};

TEST_F(DosConsole, HasThreeTextModes)
{
    EXPECT_EQ(con_set_size({43, 132}), (ScreenSize{43, 80}));
    EXPECT_EQ(bios_video_data().control & kCursorEmulationOff, 1);
    // Setting a mode would clear the screen, so the x survives only if the second request for 43
    // rows changes nothing.
    con_put_char('x');
    con_set_size({43, 80});
    EXPECT_EQ(column_text(0, 1), "x") << "the mode that is already set is not set again";

    EXPECT_EQ(con_set_size({50, 80}).rows, 50);
    EXPECT_EQ(con_set_size({30, 80}).rows, 25);
    EXPECT_EQ(bios_video_data().control & kCursorEmulationOff, 0);
}

TEST_F(DosConsole, WritesToTheAdaptersSegmentAndNotBeyondTheScreen)
{
    bios_video_data().equipment |= kEquipmentMonochrome;
    // Opened again after the flag is set, so that the console can turn to the monochrome segment.
    open();
    con_set_attr(0x1F);
    // The last cell is 24 * 80 + 79 = 1999. A goes there and B, which would be cell 2000, is
    // dropped.
    con_goto(24, 79);
    con_put_string("AB");
    con_goto(-1, 0);
    // From row -1, 200 characters would reach into row 1 if they were merely counted on, yet none
    // may appear.
    con_put_char_n('C', 200);

    const std::span<const Cell> memory = video_memory(kMonochromeTextSegment);
    EXPECT_EQ(memory[1999], 0x1F41);
    EXPECT_EQ(memory[2000], 0);
    EXPECT_EQ(memory[0], 0);
}

TEST_F(DosConsole, SkipsACellAndClearsTheRestOfTheRow)
{
    con_goto(1, 77);
    con_cursor_right();
    EXPECT_EQ(con_get_col(), 78);
    con_clear_eol();
    EXPECT_EQ(con_get_row(), 2);
    EXPECT_EQ(con_get_col(), 0);
    EXPECT_EQ(column_text(77, 3), "...");
    EXPECT_EQ(column_text(78, 3), ". .");
    EXPECT_EQ(column_text(79, 3), ". .");
    EXPECT_EQ(column_text(0, 3), "...");
}

TEST_F(DosConsole, ScrollsABlockAndLeavesTheRowsBehindIt)
{
    for (int row = 0; row < 5; ++row) {
        con_goto(row, 0);
        con_put_char_n(static_cast<char>('a' + row), 3);
    }
    // The arguments are row, column, height, width and distance, upwards if positive. Column 0
    // moves rows 2 to 4 up by one and row 4 keeps its e; column 1 moves down by two and keeps a
    // and b on top. A distance equal to the height moves nothing.
    con_scroll_block(1, 0, 4, 1, 1);
    con_scroll_block(0, 1, 5, 1, -2);
    con_scroll_block(0, 2, 5, 1, 5);
    EXPECT_EQ(column_text(0, 6), "acdee.");
    EXPECT_EQ(column_text(1, 6), "ababc.");
    EXPECT_EQ(column_text(2, 6), "abcde.");
}

TEST_F(DosConsole, GivesCharactersOrScanCodesAndQuitsAtTheEndOfTheInput)
{
    std::vector<Key> keys;
    const auto read_for_ever = [&]() -> int {
        bios_push_key(0x3B00);
        bios_push_key(0x48E0);
        // The loop has no end of its own: when the input runs out, the console calls the quit
        // hook, which leaves with kQuitStatus. The keys are collected outside the captured run and
        // so remain.
        for (;;)
            keys.push_back(con_read_key());
    };
    EXPECT_EQ(run_captured(read_for_ever, "a\n").status, kQuitStatus);
    EXPECT_EQ(keys, (std::vector<Key>{function_key(1), kKeyUp, 'a', kKeyEnter}));
}

} // namespace
} // namespace kaldran::test
