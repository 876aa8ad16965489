/*
 * Types commands that move, size, zoom and color windows, and checks the resulting rectangle, the
 * cells and the refusal in the COMMAND window. Colors and border styles are shared by the whole
 * program, so the fixture saves the colors first and puts both back afterwards.
 */
#include "debugger/shell/commands/command_table.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/colors.h"
#include "debugger/shell/ui/window_manager.h"
#include "tests/debugger/shell/ui/scripted_screen.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

struct ScreenCommands : ScreenTest {
    // A copy, taken before a test can change the table.
    std::vector<ColorEntry> first_colors{scr_colors().begin(), scr_colors().end()};

    ScreenCommands() { cmd_set_active_list(cmd_debug_list()); }
    ~ScreenCommands() override
    {
        std::ranges::copy(first_colors, scr_colors().begin());
        scr_border_styles() = {};
    }
};

TEST_F(ScreenCommands, MoveAndSizeKeepAWindowOnTheDesktop)
{
    // A rectangle is row, column, height, width, but the commands take column, row, width, height.
    // So "move 60,19" gives {19, 60, 6, 20}, which just fits: 19 + 6 = 25 and 60 + 20 = 80. Row 0
    // is refused.
    const WindowRect start = {5, 10, 6, 20};
    const struct {
        std::string_view line;
        WindowRect rect;
        std::string_view refusal;
    } cases[] = {
        {"move 60,19", {19, 60, 6, 20}},
        {"move 0,1,80,24", {1, 0, 24, 80}},
        {"size 4,3", {5, 10, 3, 4}},
        {"move 61,19", start, "Invalid window position"},
        {"move 0,0", start, "Invalid window position"},
        {"move -1,1", start, "Invalid window position"},
        {"move 256,1", start, "Invalid window position"},
        {"move 0,1,3,10", start, "Invalid window size"},
        {"move 0,1,-5,-5", start, "Invalid window size"},
        {"move 0,1,80,2", start, "Invalid window size"},
        {"size 71,5", start, "Invalid window size"},
        {"size 0x7fffffff,5", start, "Invalid window size"},
        {"win grid", start, "Window not found"},
    };
    TextWindow& window = open_grid("GRID", start);
    for (const auto& [line, rect, refusal] : cases) {
        // Puts the window back to the start, and CLS makes the last message empty, which is what
        // an accepted line must leave. The width 0x7fffffff added to column 10 would pass the
        // largest 32-bit int, and has to be refused just like 71.
        cmd_execute("move 10,5,20,6");
        cmd_execute("cls");
        cmd_execute(line);
        EXPECT_EQ(window.rect, rect) << line;
        EXPECT_EQ(last_message(), refusal) << line;
    }

    window.flags |= WIN_F_NO_RESIZE;
    cmd_execute("size 10,10");
    EXPECT_EQ(last_message(), "Window cannot be resized");
    window.flags |= WIN_F_NO_MOVE;
    cmd_execute("move 1,1");
    EXPECT_EQ(last_message(), "Window cannot be relocated");
}

TEST_F(ScreenCommands, WithoutNumbersTheArrowKeysSteerAnOutline)
{
    TextWindow& window = open_grid("GRID", {2, 0, 4, 5});
    // The second Up stops at row 1 and Left stops at column 0, so Right ends at column 1. Escape
    // keeps the place reached.
    play({"move\r", kKeyUp, kKeyUp, kKeyLeft, kKeyRight, [] { EXPECT_EQ(text_at(1, 0, 7), "▒┌───┐▒"); }, kKeyEscape});
    EXPECT_EQ(window.rect, (WindowRect{1, 1, 4, 5}));
    // The second Up changes nothing, as three rows is the least height.
    play({"size\r", kKeyUp, kKeyUp, kKeyRight, kKeyEnter});
    EXPECT_EQ(window.rect, (WindowRect{1, 1, 3, 6}));
    play({"zoom\r", "zoom\r", "win COM\r"});
    EXPECT_EQ(window.rect, (WindowRect{1, 1, 3, 6}));
    EXPECT_EQ(win_active().name, "COMMAND");
}

TEST_F(ScreenCommands, ColorsAndBordersAreSetByAbbreviatedWords)
{
    cmd_execute("color win_hib,bright,wh,r");
    // Bright white, 0xF, on red, 0x4.
    EXPECT_EQ(scr_color(WIN_HIBORDER), 0x4F);
    EXPECT_EQ(attribute_at(17, 5), 0x06) << "COLOR does not repaint";
    cmd_execute("scolor back,blink,bright");
    // Unlike COLOR, SCOLOR shows at once: 0x80 for blink and 0x08 for bright.
    EXPECT_EQ(attribute_at(2, 2), 0x88);

    cmd_execute("color nothing,red");
    EXPECT_EQ(last_message(), "Invalid attribute name");
    cmd_execute("color blanks,pink");
    EXPECT_EQ(last_message(), "Invalid color name");

    // The repaint also brings out the frame color set at the start.
    cmd_execute("border 12");
    EXPECT_EQ(text_at(17, 0, 9), "┌COMMAND─");
    EXPECT_EQ(attribute_at(17, 5), 0x4F);
}

} // namespace
} // namespace kaldran::debugger
