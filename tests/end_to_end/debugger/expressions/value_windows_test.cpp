// The WATCH and DISP windows, on a terminal.
#include "tests/end_to_end/debugger/expressions/expression_bench.h"
#include "tests/support/screen_fixture.h"

namespace kaldran::test {
namespace {

// In these terminal sequences 6 and 5 before the semicolon mean Page Down and Page Up, and the 5
// after it means that Ctrl is held.
constexpr std::string_view kCtrlPageDown = "\033[6;5~";
constexpr std::string_view kCtrlPageUp = "\033[5;5~";

// In MINIMAL mode nothing but the COMMAND window is in the way.
class ValueWindows : public ScreenFixture {
protected:
    ValueWindows()
    {
        // The program is named on the command line, so the map command, which load_variables()
        // would send first, goes into a file passed with -t.
        terminal.emplace(bench, CommandLine{"quodb", "-t", bench.write("map.cmd", kMapCommand), variables_program()});
    }

    // The waits stand here and not in the constructor because ASSERT macros need a function that
    // returns void. A failure here also keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(shows("Done"));
        ASSERT_TRUE(shows("DISASSEMBLY"));
        command("minimal");
        ASSERT_TRUE(lacks("DISASSEMBLY"));
    }

    // This only types. A test has to see the result with shows() or lacks() before it relies on a
    // position or a colour.
    void command(const std::string& line) { terminal->type(line + "\r"); }

    void press(std::string_view key, int times = 1)
    {
        while (times-- > 0)
            terminal->type(key);
    }

    // The cell that follows a text.
    CellPosition after(std::string_view text)
    {
        // EXPECT is used because a function with a result cannot hold an ASSERT. If the text is
        // missing, the test is already marked as failed and the position returned is a meaningless
        // one near the default cell. The column adds bytes, so the text must be plain ASCII.
        EXPECT_TRUE(shows(text));
        const CellPosition start = screen().find(text).value_or(CellPosition{});
        return {start.row, start.column + static_cast<int>(text.size())};
    }
};

TEST_F(ValueWindows, WatchRowsAreRenumberedAndTheLastOneClosesTheWindow)
{
    command("wa i");
    command("wa ratio,r,f");
    command("wa hue");
    ASSERT_TRUE(shows(" 3: hue BLUE"));
    EXPECT_TRUE(shows(" 1: i 5"));
    EXPECT_TRUE(shows(" 2: r 1.5000000"));
    command("wd 2");
    EXPECT_TRUE(shows(" 2: hue BLUE"));
    EXPECT_TRUE(lacks(" 3: "));
    command("wd 1");
    EXPECT_TRUE(shows(" 1: hue BLUE"));
    // The same command again deletes a different row: hue moved up to 1 when i went.
    command("wd 1");
    EXPECT_TRUE(lacks("WATCH"));
}

// Eleven constants go into a window that shows ten, so row 1 scrolls out. In 11: 11 11 the parts
// are row number, label and value. The blank that leads the short patterns keeps them from
// matching inside two-digit numbers.
TEST_F(ValueWindows, AWatchWindowGrowsToTenRowsAndThenScrolls)
{
    command("wa 1");
    command("move 40,2");
    for (int row = 2; row <= 11; ++row)
        command("wa " + std::to_string(row));
    ASSERT_TRUE(shows("11: 11 11"));
    EXPECT_TRUE(shows(" 2: 2 2"));
    EXPECT_TRUE(lacks(" 1: 1 1"));
}

TEST_F(ValueWindows, NamedWatchWindowsCloseOneByOneOrWithALoad)
{
    command("wa i,,,left");
    ASSERT_TRUE(shows("WATCH LEFT"));
    command("wa u,,,right");
    ASSERT_TRUE(shows("WATCH RIGHT"));
    command("wr right");
    EXPECT_TRUE(lacks("WATCH RIGHT"));
    EXPECT_TRUE(shows("WATCH LEFT"));
    command("disp origin");
    ASSERT_TRUE(shows("DISP: origin"));
    // The last line of load_variables() is the load itself, so the memory map is not entered
    // again.
    command(load_variables().back());
    EXPECT_TRUE(lacks("WATCH"));
    EXPECT_TRUE(lacks("DISP:"));
}

// The other layout is saved later and with another window, so a position taken from the latest
// save or the latest move would not be row 3. Only the values read back from mine.clr give it.
TEST_F(ValueWindows, ANamedWatchWindowOpensWhereItsSavedLayoutSays)
{
    command("mix");
    command("wa i,,,left");
    command("move 50,3");
    command("ssave mine.clr");
    command("wr left");
    command("wa u,,,right");
    command("move 2,12");
    command("ssave other.clr");
    command("wr right");
    command("sconfig mine.clr");
    command("wa i,again,,left");
    ASSERT_TRUE(shows("again 5"));
    EXPECT_EQ(after("WATCH LEFT").row, 3);
}

// A function minus itself would be 0. The result 4294967295, which is -1 in 32 bits, needs two
// different functions, so each use of the name gets its own choice.
TEST_F(ValueWindows, TheUserChoosesBetweenFunctionsOfOneName)
{
    terminal->type("? scale - scale\r");
    ASSERT_TRUE(shows(" 1: scale(double)"));
    terminal->click(after(" 2: scale("));
    terminal->type("\r");
    EXPECT_TRUE(shows("4294967295"));
    EXPECT_TRUE(lacks("Symbol Disambiguation"));
}

TEST_F(ValueWindows, EscapeFromTheChoiceEndsTheCommandWithAMessage)
{
    command("wa scale");
    ASSERT_TRUE(shows(" 1: scale(double)"));
    press(keys::kEscape);
    EXPECT_TRUE(shows("Aborted by user"));
    EXPECT_TRUE(lacks("Symbol Disambiguation"));
    EXPECT_TRUE(lacks("WATCH"));
}

// Rows count from 1, so with a single watch both 0 and 2 are refused. The final wd 1 succeeds,
// which shows that the refusals left the row alone.
TEST(Watch, DeletingWhatIsNotThereIsRefused)
{
    expect_replies({
        {"wd 1", "Invalid watch delete"},
        {"wa i", ""},
        {"wd 0", "Invalid watch delete"},
        {"wd 2", "Invalid watch delete"},
        {"wd 1,other", "Invalid watch delete"},
        {"wd 1", ""},
    });
}

TEST_F(ValueWindows, AWatchShowsChangesAndFailuresByItsColour)
{
    command("take " + bench.write("stop.cmd", "go deep\nwa own\n")); // a run drops the keys that are typed ahead
    const CellPosition value = after(" 1: own ");
    ASSERT_TRUE(shows("own -3"));
    // The screen is read afresh on every call, while the cell stays the one found at the start.
    const auto color = [&] { return screen().attribute(value); };
    const std::uint8_t plain = color();

    command("eval own = 8");
    ASSERT_TRUE(shows("own 8"));
    const std::uint8_t changed = color();
    EXPECT_NE(changed, plain);
    // Assigning to another variable leaves own as it was, so its row goes back to the plain
    // colour.
    command("eval u = 0");
    EXPECT_TRUE(terminal->wait_until([&] { return color() == plain; }));

    // After the return own is out of scope. The row keeps its last value 8 and takes a third
    // colour, and as no text changes, the test must wait for the attribute itself.
    command("return");
    EXPECT_TRUE(terminal->wait_until([&] { return color() != plain && color() != changed; }));
    EXPECT_TRUE(shows("own 8"));
}

// The pointer keeps its value when a character changes, so the watch has to read the string again
// and not just compare the address.
TEST_F(ValueWindows, AWatchedStringFollowsItsCharacters)
{
    command("wa text,t,s");
    ASSERT_TRUE(shows("t \"Hello\""));
    command("eval *text = 'J'");
    EXPECT_TRUE(shows("t \"Jello\""));
}

TEST_F(ValueWindows, AWatchIsEditedInPlaceWhenItCanBeWritten)
{
    command("wa (int)ip,p");
    command("wa *ip");
    // Writing through the cast changes ip itself: 0x110 is the address of five[0], so the second
    // row now shows 50.
    terminal->click(after(" 1: p "));
    terminal->type("0x110\t");
    EXPECT_TRUE(shows("*ip 50"));

    command("wa origin.y");
    ASSERT_TRUE(shows("origin.y 2"));
    press(keys::kF9);
    terminal->type("-7\t");
    EXPECT_TRUE(shows("origin.y -7"));

    command("wa 1+2");
    ASSERT_TRUE(shows("1+2 3"));
    // The sum 1+2 has no place in memory to write to, so the edit is refused.
    press(keys::kF9);
    EXPECT_TRUE(shows("Cannot edit field"));
}

TEST_F(ValueWindows, AnArrayWindowHasARowForEachElement)
{
    command("disp grid,x");
    const CellPosition first = after("[0][0] ");
    ASSERT_TRUE(shows("[2][3] 0x00000017"));
    // The 12 elements of grid fill first.row to first.row + 11, so the bottom border must be on
    // the next row.
    EXPECT_TRUE(screen().row(first.row + 12).find("═══") != std::string::npos) << screen().text();
    press(keys::kF4);
    command("disp grid[1]");
    EXPECT_TRUE(shows("[3] 13"));
    EXPECT_TRUE(lacks("[4]"));
}

// Height 4 includes the two borders, which leaves two elements in view. Nine presses down stop at
// [4], and because the surplus is not remembered, two up reach [2]. Nine up stop at [0], the
// element that F9 then edits.
TEST_F(ValueWindows, AShortWindowScrollsWithinItsArray)
{
    command("disp five");
    command("size 25,4");
    ASSERT_TRUE(shows("[1] 51"));
    ASSERT_TRUE(lacks("[2] 52"));
    press(keys::kDown, 9);
    ASSERT_TRUE(shows("[4] 54"));
    press(keys::kUp, 2);
    EXPECT_TRUE(shows("[2] 52"));
    press(keys::kUp, 9);
    press(keys::kF9);
    terminal->type("7\t");
    EXPECT_TRUE(shows("[0] 7 "));
}

// ip points to five[1], so [-1] is five[0]. The 23 at [-2] equals the last element of grid and
// lies before the array: a pointer sets no lower limit.
TEST_F(ValueWindows, APointerWindowScrollsWithoutBounds)
{
    command("disp *ip");
    ASSERT_TRUE(shows("[0] 51"));
    press(keys::kUp, 2);
    EXPECT_TRUE(shows("[-1] 50"));
    EXPECT_TRUE(shows("[-2] 23"));
}

TEST_F(ValueWindows, AnArrayOfStructuresIsLeafedThrough)
{
    command("disp path");
    ASSERT_TRUE(shows("y 11"));
    // Five presses stop at path[2], the last element, so a single press back gives path[1].
    press(kCtrlPageDown, 5);
    EXPECT_TRUE(shows("DISP: path[2]"));
    EXPECT_TRUE(shows("y 31"));
    press(kCtrlPageUp);
    EXPECT_TRUE(shows("DISP: path[1]"));
    terminal->click(after("y "));
    terminal->type("-9\t");
    command("? path[1].y * 1000");
    EXPECT_TRUE(shows("-9000"));
}

TEST_F(ValueWindows, MembersOpenInWindowsThatCloseWithTheirParent)
{
    command("disp box");
    ASSERT_TRUE(shows("corners [...]"));
    EXPECT_TRUE(shows("fill    GREEN"));
    EXPECT_TRUE(shows("depth   -1"));
    terminal->click(after("next    "));
    ASSERT_TRUE(shows("DISP: *box.next"));
    terminal->click(after("size    "));
    ASSERT_TRUE(shows("DISP: box.next->"));
    EXPECT_TRUE(shows("i 9"));

    // Raising the parent hides both child windows. If F4 closed only the parent, their titles
    // would come back into view and the last check would fail.
    press(keys::kF6, 2);
    ASSERT_TRUE(lacks("box.next"));
    press(keys::kF4);
    EXPECT_TRUE(lacks("DISP:"));
}

// Names get 18 columns. The longer one is cut there and its value 1 follows without a blank, in
// the same column as the 2 of b.
TEST_F(ValueWindows, ALongMemberNameIsCut)
{
    command("disp talk");
    EXPECT_TRUE(shows("a_name_of_twenty_t1"));
    EXPECT_TRUE(shows("b                 2"));
}

TEST_F(ValueWindows, EscapeEndsALongListing)
{
    terminal->type("? huge\r");
    // The bracket appears in the listing but not in the typed command, so Escape is sent only once
    // output has begun.
    ASSERT_TRUE(shows("huge["));
    press(keys::kEscape);
    EXPECT_TRUE(shows("Aborted by user"));
}

} // namespace
} // namespace kaldran::test
