// QUODBW in a real window, with real key and mouse events.
#include "tests/end_to_end/debugger/quodbw/counter_bench.h"
#include "tests/support/display/virtual_display.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

class QuodbwWindow : public testing::Test {
protected:
    // Without a display server the tests are skipped and not failed.
    void SetUp() override
    {
        if (!VirtualDisplay::available())
            GTEST_SKIP() << "Xvfb or SDL2 is not installed";
        display.emplace(bench);
    }

    // An assertion that fails in here only leaves this function, so callers have to wrap it to
    // stop the test. The window gets the focus last, since typed keys go to the window that has
    // it.
    void start(const CommandLine& command, int font_height)
    {
        for (const BitmapFont& size : load_terminal_fonts()) {
            if (size.cell.height == font_height)
                font = size;
        }
        ASSERT_EQ(font.cell.height, font_height) << "Terminus is not installed";
        debugger.emplace(bench, command);
        window = display->find_window("quodbw");
        ASSERT_TRUE(comes_to_show("ADDI"));
        display->xdotool({"windowfocus", "--sync", window});
    }

    // The text is recognised from the pixels, so the font must be the one the window draws with,
    // and start has to have chosen it.
    std::string text() const { return display->screenshot().text(font); }

    testing::AssertionResult comes_to_show(std::string_view wanted, bool shown = true) const
    {
        if (wait_until([&] { return (text().find(wanted) != std::string::npos) == shown; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << text();
    }

    // The top left pixel of the text's first cell.
    PixelSize place_of(std::string_view wanted) const
    {
        // Place and text come from a single screenshot. The text has one byte per cell, so bytes
        // since the last line break are the column. On the first row rfind finds nothing, and
        // adding 1 to its result wraps to 0. The wanted text has to be on the screen already.
        const std::string shown = text();
        const std::string before = shown.substr(0, shown.find(wanted));
        return {static_cast<int>(before.size() - (before.rfind('\n') + 1)) * font.cell.width,
                static_cast<int>(std::ranges::count(before, '\n')) * font.cell.height};
    }

    void click_on(std::string_view wanted) const
    {
        const auto [x, y] = place_of(wanted);
        // One pixel further in, the click is inside the cell and not on its edge.
        display->xdotool({"mousemove", std::to_string(x + 1), std::to_string(y + 1), "click", "1"});
    }

    void enter(const std::string& line) const
    {
        display->xdotool({"type", line});
        display->xdotool({"key", "Return"});
    }

    // The window may settle on another size than the one asked for, as it holds whole cells: 605
    // by 371 with a cell of 6 by 12 becomes 100 by 30 cells.
    bool resizing_ends_at(PixelSize asked, PixelSize given) const
    {
        display->xdotool({"windowsize", window, std::to_string(asked.width), std::to_string(asked.height)});
        return wait_until([&] { return display->window_size(window) == given; });
    }

    CounterBench bench;
    std::optional<VirtualDisplay> display;
    // Declared after the display, the debugger's process is destroyed before the display that it
    // draws on.
    std::optional<Process> debugger;
    std::string window;
    BitmapFont font;
};

TEST_F(QuodbwWindow, TakesCommandsMenusClicksAndANewSize)
{
    ASSERT_NO_FATAL_FAILURE(start(bench.debugger, 12));
    EXPECT_EQ(display->window_size(window), (PixelSize{80 * 6, 25 * 12}));
    const auto [x, y] = place_of("LDI");
    // The first pixel of the cell is not covered by the letter, so it shows the background.
    EXPECT_EQ(display->screenshot().at(x, y), make_rgb(0, 0, 0x80)) << "the PC's row is blue";
    EXPECT_TRUE(comes_to_show("COMMAND\xCD\xCD\xCD")) << "the active window has a double frame";

    enter("? (1100 + 11) * 3");
    ASSERT_TRUE(comes_to_show("3333"));
    click_on("ADDI");
    ASSERT_TRUE(comes_to_show("BP>"));
    // The program runs from its start to the breakpoint, one instruction further on.
    display->xdotool({"key", "F5"});
    ASSERT_TRUE(comes_to_show("PC  00000101"));
    display->xdotool({"key", "alt+b"});
    ASSERT_TRUE(comes_to_show("Reset"));
    // The new size is taken while the menu is open, and the menu stays.
    EXPECT_TRUE(resizing_ends_at({605, 371}, {100 * 6, 30 * 12}));
    EXPECT_TRUE(comes_to_show("\n" + std::string(100, '\xB1') + "\n\n"));
    click_on("Reset");
    ASSERT_TRUE(comes_to_show("BP>", false));

    // This would be 183 by 75 cells, and the window stops at 132 by 60.
    EXPECT_TRUE(resizing_ends_at({1100, 900}, {132 * 6, 60 * 12}));
    EXPECT_TRUE(comes_to_show("\n" + std::string(132, '\xB1') + "\n\n")) << "the desktop fills the last row";

    enter("quit");
    EXPECT_EQ(debugger->wait(), 0);
}

// Another program started as the window closes finds the target held, or free with the program's own words.
TEST_F(QuodbwWindow, TakesItsTrapsOutWhenItIsClosedDuringARun)
{
    // The first command destroys the window, and the second cuts off the client that owns it. The
    // debugger has to end in order after both.
    for (const char* const closing : {"windowclose", "windowkill"}) {
        ASSERT_NO_FATAL_FAILURE(start({"quodbw", "-font", "16", "counter"}, 16));
        EXPECT_EQ(display->window_size(window), (PixelSize{80 * 8, 25 * 16}));
        enter("go done");
        ASSERT_TRUE(comes_to_show("PC  00000103"));
        // The program already stays at done, so it never reaches this breakpoint. The run goes on
        // with the trap in the target's memory, which is the state that closing has to clear up.
        enter("ba add");
        enter("run");
        ASSERT_TRUE(comes_to_show("RUNNING"));
        display->xdotool({closing, window});
        // With an empty display the next two programs cannot open a window. The old value is put
        // back at the end for the second round.
        const std::string name = std::exchange(bench.environment["DISPLAY"], "");
        bench.run({"quodb", "-x"}, "quit\n");
        EXPECT_EQ(debugger->wait(), 0) << closing;

        // No program is named, so nothing is loaded over the target's memory, and the word read is
        // the one that the closed debugger left: ADDI 2,R0.
        bench.debugger = {"quodbw"};
        EXPECT_EQ(bench.reply({"? *0x101,x"}), "0x02600002") << closing;
        bench.environment["DISPLAY"] = name;
    }
}

} // namespace
} // namespace kaldran::test
