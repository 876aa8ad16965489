/*
 * Checks how text windows are drawn, covered, moved, closed and steered, by opening small grids
 * beside the COMMAND window and reading back cells, caret and flags. Grids are opened at fixed
 * places, and the mouse steps aim at cells worked out from them. A newly opened window is the
 * active one, so keys played next go to it.
 */
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "tests/debugger/shell/ui/scripted_screen.h"

namespace kaldran::debugger {
namespace {

using testing::Pair;
using Windows = ScreenTest;

TEST_F(Windows, AFrameHasItsCaptionHandlesAndScrollArrows)
{
    // Nine lines in three inner rows, so the arrows appear on the right border.
    TextWindow& window = open_grid("LIST", {2, 10, 5, 10}, 9);
    EXPECT_EQ(text_at(2, 10, 10), "╔LIST════╗");
    EXPECT_EQ(text_at(3, 10, 10), "║r0      ▲");
    EXPECT_EQ(text_at(4, 10, 10), "║r1      ▼");
    EXPECT_EQ(text_at(6, 10, 10), "╚════════╝");
    EXPECT_EQ(attribute_at(6, 15), 0x06);
    // The handle for sizing, at the right end of the bottom border, has its own color from column
    // 16 on.
    EXPECT_EQ(attribute_at(6, 16), 0x0F);

    window.title = " with a long title";
    // An inactive window gets a single frame. The title follows the name and is cut to the eight
    // columns between the corners.
    win_activate(cmd_window()->z_index);
    EXPECT_EQ(text_at(2, 9, 12), "▒┌LIST wit┐▒");

    // Both have two inner rows, too few for arrows unless the window cannot be resized.
    EXPECT_FALSE(scr_has_scroll_arrows(open_grid("A", {8, 0, 4, 10}, 9)));
    EXPECT_TRUE(scr_has_scroll_arrows(open_grid("B", {8, 20, 4, 10}, 9, 0, WIN_F_NO_RESIZE)));
}

TEST_F(Windows, ACoveredWindowWritesOnlyItsVisibleCells)
{
    TextWindow& below = open_grid("BELOW", {2, 0, 3, 20});
    // Covers columns 5 to 10 of BELOW and leaves cells free on both sides.
    open_grid("TOP", {2, 5, 3, 6});
    EXPECT_TRUE(below.has(WIN_F_COVERED));
    EXPECT_FALSE(below.has(WIN_F_HIDDEN));

    // Sends the scr_ calls to BELOW, although TOP is the active window.
    const DrawingTarget target(below);
    scr_goto(0, 0);
    scr_set_attr(0x11);
    // Longer than the 18 inner columns: it must stop at the frame, and must leave the cells of TOP
    // alone.
    scr_put_string(std::string(200, 'x'));
    EXPECT_EQ(text_at(3, 0, 22), "│xxxx║r0  ║xxxxxxxx│▒▒");
    EXPECT_EQ(attribute_at(3, 1), 0x01) << "blue on blue takes the background of BLANKS";

    open_grid("LID", {3, 1, 3, 18});
    EXPECT_TRUE(below.has(WIN_F_HIDDEN)) << "only its frame still shows";
}

TEST_F(Windows, AreMovedAndShrunkOntoTheDesktop)
{
    // 22 + 6 rows would pass 25, so the row becomes 19; the column becomes 80 - 10 = 70. The
    // second window is also shrunk, to the 24 rows below the bar.
    EXPECT_EQ(open_grid("A", {22, 75, 6, 10}).rect, (WindowRect{19, 70, 6, 10}));
    EXPECT_EQ(open_grid("B", {0, 3, 70, 140}).rect, (WindowRect{1, 0, 24, 80}));

    resize_screen({.rows = 10, .columns = 30});
    EXPECT_EQ(win_active().rect, (WindowRect{1, 0, 9, 30}));
    // COMMAND keeps its eight rows and its place at the bottom: 10 - 8 = 2.
    EXPECT_EQ(cmd_window()->rect, (WindowRect{2, 0, 8, 30}));
    EXPECT_EQ(scr_needed_size(), (ScreenSize{10, 30}));
}

TEST_F(Windows, The128thIsRefused)
{
    // The count includes COMMAND, so this opens 126 grids.
    while (win_count() < 127)
        open_grid("W", {1, 40, 3, 8});
    EXPECT_EQ(win_open(*win_kind_by_name("WATCH"), {.handler = win_default_handler}), nullptr);
    EXPECT_EQ(last_message(), "Cannot open new window");
}

TEST_F(Windows, ClosingTakesTheChildrenAlongAndReturnsToTheParent)
{
    TextWindow& root = open_grid("ROOT", {1, 0, 4, 10});
    open_grid("OTHER", {1, 40, 4, 10});
    TextWindow& middle = open_grid("MIDDLE", {6, 0, 4, 10});
    // ROOT is the parent of MIDDLE, and MIDDLE of LEAF. F4 closes MIDDLE and LEAF, which leaves
    // three of five windows, and ROOT becomes active although OTHER was opened after it.
    middle.parent = &root;
    open_grid("LEAF", {11, 0, 4, 10}).parent = &middle;
    win_activate(middle.z_index);

    play({function_key(4)});
    EXPECT_EQ(win_count(), 3);
    EXPECT_EQ(&win_active(), &root);
    EXPECT_EQ(text_at(12, 0, 3), "▒▒▒");
}

TEST_F(Windows, F6GoesRoundInOrderOfCreationAndSkipsWhatIsOff)
{
    open_grid("A", {1, 0, 4, 10});
    open_grid("OFF", {1, 20, 4, 10}).flags |= WIN_F_OFF;
    open_grid("B", {1, 40, 4, 10});
    // B was opened last, so the round starts again at COMMAND, the oldest.
    for (const char* expected : {"COMMAND", "A", "B"}) {
        play({function_key(6)});
        EXPECT_EQ(win_active().name, expected);
    }
}

TEST_F(Windows, TheCursorWrapsBetweenLinesAndScrolls)
{
    // Inside the frame are columns 1 to 11: the label takes 1 to 3, a starts at 4 and b at 8,
    // while c would need 12 to 14.
    open_grid("GRID", {1, 0, 5, 13}, 8, 3); // the third field does not fit
    play({kKeyRight});
    EXPECT_THAT(caret(), Pair(2, 8));
    play({kKeyRight});
    EXPECT_THAT(caret(), Pair(3, 4));
    // Left returns to b in r0. Three Downs then reach r3, one more than the three inner rows hold,
    // so the view scrolls by one line and the caret keeps its column.
    play({kKeyLeft, kKeyDown, kKeyDown, kKeyDown});
    EXPECT_THAT(caret(), Pair(4, 8));
    EXPECT_EQ(text_at(2, 1, 2) + text_at(4, 1, 2), "r1r3");

    // The second page stops at the last line, and Right has nowhere to go from its last field that
    // fits.
    play({kKeyPageDown, kKeyPageDown, kKeyRight});
    EXPECT_EQ(text_at(4, 1, 2), "r7");
    EXPECT_THAT(caret(), Pair(4, 8));
    play({kKeyPageUp, kKeyPageUp, kKeyPageUp});
    EXPECT_EQ(text_at(2, 1, 2) + text_at(3, 1, 2), "r0r1");
}

TEST_F(Windows, OnlyAClickOnAWholeValueRunsItsAction)
{
    // Static, as the action below captures nothing.
    static std::vector<FieldPosition> clicked;
    clicked.clear();
    for (TextField& field : open_grid("GRID", {1, 0, 5, 14}, 2, 3).lines[1].fields)
        field.action = [](TextWindow&, FieldPosition position, const InputEvent&) { clicked.push_back(position); };

    play({left_down(3, 1), buttons_up(3, 1)});                  // the label
    play({left_down(3, 12), buttons_up(3, 12)});                // a value that is cut off
    // Press and release must be on the same cell, even within one value.
    play({left_down(3, 4), left_down(3, 5), buttons_up(3, 5)}); // released elsewhere
    EXPECT_TRUE(clicked.empty());
    play({left_down(3, 9), buttons_up(3, 9), kKeyDown, function_key(9)});
    EXPECT_THAT(clicked, testing::ElementsAre(FieldPosition{1, 1}, FieldPosition{1, 0}));
}

TEST_F(Windows, TheFrameMovesSizesAndZoomsWithinTheDesktop)
{
    TextWindow& window = open_grid("W", {5, 10, 6, 20});
    // Dragging by the caption would lead to row 0 and column 74; the window stops at row 1 and
    // column 80 - 20 = 60.
    play({left_down(5, 15), left_down(0, 79), buttons_up(0, 79)});
    EXPECT_EQ(window.rect, (WindowRect{1, 60, 6, 20}));
    EXPECT_EQ(text_at(5, 10, 2), "▒▒");

    // A window gets no smaller than three rows of four columns.
    play({left_down(6, 78), left_down(0, 0), buttons_up(0, 0)});
    EXPECT_EQ(window.rect, (WindowRect{1, 60, 3, 4}));

    play({left_down(1, 60), left_down(2, 60), buttons_up(2, 60)});
    EXPECT_EQ(window.rect.height, 3) << "released off the zoom corner";
    play({left_down(1, 60), buttons_up(1, 60)});
    EXPECT_EQ(window.rect, (WindowRect{1, 0, 24, 80}));
    // The zoom corner has moved with the window to column 0, and a second click brings back the
    // old rectangle.
    play({left_down(1, 0), buttons_up(1, 0)});
    EXPECT_EQ(window.rect, (WindowRect{1, 60, 3, 4}));
}

TEST_F(Windows, AWindowThatWasOffIsRebuiltWhenItsModeReturns)
{
    static int rebuilds;
    // A copy, so that the rename does not touch the real CPU kind. Its layout leaves the window
    // off in MINIMAL mode.
    WindowKind kind = *win_kind_by_name("CPU");
    kind.name = "REGISTERS";
    win_open(kind, {.handler = [](TextWindow& window, WindowMessage message) {
                 rebuilds += message == WIN_MSG_RESIZE ? 1 : 0;
                 win_default_handler(window, message);
             }});
    win_apply_updates(DISPLAY_MINIMAL);
    EXPECT_EQ(&win_active(), cmd_window());
    EXPECT_EQ(text_at(1, 54, 3), "▒▒▒");

    // Opening the window may have counted too, so the count starts here.
    rebuilds = 0;
    // An unchanged rectangle must not suppress the resize message, since the window was off in
    // between.
    win_apply_updates(DISPLAY_MIXED); // the same rect as in MINIMAL mode
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(text_at(1, 54, 3), "REG");
}

} // namespace
} // namespace kaldran::debugger
