// QUODB on a terminal, as its user sees it.
#include "tests/support/dsp/sample_program.h"
#include "tests/support/screen_fixture.h"

#include <csignal>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using namespace keys;
using testing::AssertionResult;
using testing::StartsWith;

// The low half of an attribute is the foreground and the high half the background. A breakpoint at
// the PC combines both marks: 0x17 | 0x0F is 0x1F, bright white on blue.
constexpr std::uint8_t kPlain = 0x07, kChanged = 0x0F, kBreakpoint = 0x0F, kAtPc = 0x17, kUnreadable = 0x04;

// A test starts QUODB on a terminal, types or clicks, and waits for the screen to show the result.
// Since the display changes some time after the input, a wait between two steps is what keeps the
// second from acting on the old picture.
class DebuggerScreen : public ScreenFixture {
protected:
    DebuggerScreen() { write_sample_program(bench); }

    AssertionResult start(const CommandLine& command, std::string_view text, int rows = 25)
    {
        terminal.emplace(bench, command, rows);
        // The prompt is awaited along with the text, so keys typed next find the command line
        // ready. A repeated call replaces the terminal of the call before.
        return until([&] { return screen().shows(text) && screen().shows(">>> "); });
    }

    AssertionResult shows_at(std::string_view text, CellPosition cell)
    {
        // Cells are counted from zero, row first, and name the first character of the text.
        return until([&] { return screen().find(text) == cell; });
    }

    void type(std::string_view keys) { terminal->type(keys); }
    // The click lands on the first cell of the text, or columns_on cells to its right when the
    // text found begins with a frame or a bracket.
    void click(std::string_view text, int columns_on = 0)
    {
        terminal->click({place_of(text).row, place_of(text).column + columns_on});
    }

    void drag(CellPosition from, CellPosition to)
    {
        terminal->press(from);
        terminal->drag_to(to);
        terminal->release(to);
    }
};

TEST_F(DebuggerScreen, ComesUpInEveryScreenSize)
{
    // The windows fill 25 rows, so larger screens end in background. On a terminal of 24 rows the
    // lower frame is cut off and the command line is the last row seen.
    const struct {
        std::string option;
        int terminal_rows;
        std::string_view last_row;
    } cases[] = {{"-x", 25, "╚══"}, {"-b", 43, "▒▒▒"}, {"-bb", 50, "▒▒▒"}, {"-x", 24, "║>>>"}};
    for (const auto& [option, rows, last_row] : cases) {
        ASSERT_TRUE(start({"quodb", option}, "PC  ", rows));
        EXPECT_TRUE(
            until([&, &rows = rows, &last_row = last_row] { return screen().row(rows - 1).starts_with(last_row); }));
        EXPECT_THAT(screen().row(0),
                    StartsWith("▒Load▒▒Break▒▒Watch▒▒Memory▒▒Color▒▒MoDe▒▒Run=F5▒▒Step=F8▒▒Next=F10▒"));
        // The first letter of Load is red on cyan, the other letters black on cyan.
        EXPECT_EQ(screen().attribute({0, 1}), 0x34);
        EXPECT_EQ(screen().attribute({0, 2}), 0x30);
        EXPECT_EQ(place_of("┌DISASSEMBLY─"), (CellPosition{1, 0}));
        EXPECT_EQ(place_of("┌CPU─"), (CellPosition{1, 53}));
        EXPECT_EQ(place_of("╔COMMAND═"), (CellPosition{17, 0}));
        EXPECT_EQ(screen().attribute({17, 1}), 0x06);
        type("quit\r");
        EXPECT_EQ(terminal->wait_for_exit(), 0);
        EXPECT_TRUE(terminal->terminal_restored());
    }
}

TEST_F(DebuggerScreen, TheTerminalIsGivenBackAfterASignal)
{
    // Termination and hang-up count as a normal exit, while an abort is reported as 128 plus the
    // signal number.
    for (const auto& [number, status] : {std::pair{SIGTERM, 0}, {SIGHUP, 0}, {SIGABRT, 128 + SIGABRT}}) {
        ASSERT_TRUE(start({"quodb"}, "┌CPU"));
        // An open menu makes sure the signal arrives while the screen is in the middle of
        // something.
        type("\033l");
        ASSERT_TRUE(shows("REstart"));
        terminal->process().signal(number);
        EXPECT_EQ(terminal->wait_for_exit(), status);
        EXPECT_TRUE(terminal->terminal_restored()) << "signal " << number;
    }
}

TEST_F(DebuggerScreen, WithoutABoardTheFailureFillsTheScreen)
{
    bench.environment["KALDRAN_BOARD"] = "none";
    ASSERT_TRUE(start({"quodb"}, "Type QUIT to exit"));
    // The command window moves up from row 17 to the first row below the menu bar.
    EXPECT_EQ(place_of("╔COMMAND"), (CellPosition{1, 0}));
    EXPECT_TRUE(shows_in("Init error", 0x4F));
    type("quit\r");
    EXPECT_EQ(terminal->wait_for_exit(), 0);
}

TEST_F(DebuggerScreen, RecallsLinesAndRunsAliases)
{
    ASSERT_TRUE(start({"quodb"}, "┌CPU"));
    type("alias twice,\"? 2*%1\"\rtwice 617\r");
    ASSERT_TRUE(shows("1234"));
    // Tab recalls "twice 617", \177 deletes the 7 and the 8 makes it 618, which doubles to 1236.
    type("\t\1778\r");
    EXPECT_TRUE(shows("1236"));
}

TEST_F(DebuggerScreen, MenusAndDialogsWorkByKeyAndByMouse)
{
    ASSERT_TRUE(start({"quodb"}, "┌CPU"));
    // Escape followed by l opens the Load menu, and the second l chooses its Load entry.
    type("\033ll");
    ASSERT_TRUE(shows("╔Load program"));
    type("sample\r");
    ASSERT_TRUE(shows("FILE: main.c"));

    click("Watch");
    ASSERT_TRUE(shows("│Add"));
    // One column on is the A, past the frame character that tells this entry from other text.
    click("│Add", 1);
    ASSERT_TRUE(shows("<< OK >>"));
    type("pair.x");
    ASSERT_TRUE(shows("[pair.x"));
    click("<< OK >>", 3);
    EXPECT_TRUE(shows("1: pair.x 7"));
}

TEST_F(DebuggerScreen, WindowsAreArrangedSavedAndRestored)
{
    ASSERT_TRUE(start({"quodb", "-b"}, "┌CPU", 43));
    // The title is grabbed seven columns right of the corner at column 53, so dropping it at
    // column 10 puts the corner at column 3.
    drag({1, 60}, {25, 10});
    ASSERT_TRUE(shows_at("╔CPU", {25, 3}));
    // Dragging the lower right corner widens the window by 27 columns and leaves it six rows high,
    // frame included.
    drag({41, 29}, {30, 56});
    ASSERT_TRUE(until([&] { return screen().row(26).find("R1  ") != std::string::npos; })) << "four registers a row";
    type("scolor background,white,red\rssave\r");
    // Without a name ssave writes init.clr, which sconfig without a name and the next start-up
    // read.
    ASSERT_TRUE(until([&] { return bench.has("init.clr"); }));

    // A click on the upper left corner zooms the window; the zoom command then undoes that, so
    // that move can place it.
    terminal->click({25, 3});
    ASSERT_TRUE(shows_at("╔CPU", {1, 0}));
    type("zoom\rmove 40,30,30,5\r");
    ASSERT_TRUE(shows_at("╔CPU", {30, 40}));
    type("sconfig\r");
    EXPECT_TRUE(shows_at("╔CPU", {25, 3}));

    // No -b is given: the 43 rows come from the saved file, and so does 0x47, white on red, in the
    // background.
    ASSERT_TRUE(start({"quodb"}, "┌CPU", 43));
    EXPECT_TRUE(shows_at("┌CPU", {25, 3}));
    EXPECT_TRUE(until([&] { return screen().attribute({42, 0}) == 0x47; }));
}

TEST_F(DebuggerScreen, SystemLeavesTheScreenAndComesBack)
{
    ASSERT_TRUE(start({"quodb"}, "┌CPU"));
    // The typed line holds the sum, not its result, so "out2side" on the screen can only be the
    // output of the shell.
    type("system \"echo out$((1+1))side\"\r");
    ASSERT_TRUE(shows("Type Carriage Return To Return To Debugger"));
    EXPECT_TRUE(screen().shows("out2side"));
    type(kEnter);
    ASSERT_TRUE(shows_at("┌CPU", {1, 53}));

    type("system \"echo again\"\r");
    ASSERT_TRUE(shows("again"));
    EXPECT_FALSE(screen().shows("out2side")) << "the shell gets a clear screen";
    type(kEnter);
    ASSERT_TRUE(shows_at("┌CPU", {1, 53}));

    for (const std::string_view command : {"system \"/no/such/program\"", "system"}) {
        // The environment has to be set before the start, as a running debugger would not see the
        // change.
        bench.environment["COMSPEC"] = "/no/such/command.com";
        ASSERT_TRUE(start({"quodb"}, "┌CPU"));
        type(std::string(command) + "\r");
        EXPECT_TRUE(shows("Cannot perform system command")) << command;
    }
}

TEST_F(DebuggerScreen, WatchAndDispFollowARealTimeRun)
{
    ASSERT_TRUE(start({"quodb", "-r", "sample"}, "FILE: main.c"));
    // Reads the number behind a label on the screen. A missing label gives -1, so a wait for a
    // value above 0 goes on until the window is drawn.
    const auto count_after = [&](std::string_view label) {
        const std::string text = screen().text();
        const std::size_t at = text.find(label);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
    };
    // The watch is removed before disp, so the second case depends on its own window.
    for (const auto& [shown_by, label] : {std::pair{"wa count", "1: count "}, {"wr\rdisp *&count", "[0] "}}) {
        type(std::string(shown_by) + "\rrun\r");
        ASSERT_TRUE(until([&, label = label] { return count_after(label) > 0; })) << shown_by;
        const int first = count_after(label);
        // A second, higher number proves that the window is refreshed during the run and not just
        // once when it starts.
        EXPECT_TRUE(until([&, label = label] { return count_after(label) > first; })) << shown_by;
        type("halt\r");
    }
}

TEST_F(DebuggerScreen, FileAndCallsFollowAVisitByKeysAndMouse)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    ASSERT_TRUE(shows_in("int main()", kAtPc));
    // A click on a source line switches its breakpoint: it is set here and cleared by the same
    // click further down.
    click("total = twice");
    ASSERT_TRUE(shows("0013 BP>         total = twice"));
    EXPECT_TRUE(shows_in("total = twice", kBreakpoint));
    type(kF5);
    ASSERT_TRUE(shows_in("total = twice", kAtPc | kBreakpoint));

    type(kF8);
    ASSERT_TRUE(shows("FILE: twice.c"));
    EXPECT_TRUE(shows("0004     }"));
    EXPECT_TRUE(shows("*eof"));
    // The innermost call is listed first but has the highest number.
    EXPECT_TRUE(shows_at(" 2: twice()", {18, 57}));
    ASSERT_TRUE(shows_at(" 1: main()", {19, 57}));
    // Choosing a caller shows its source again, while the PC stays in twice().
    click("1: main()", 4);
    ASSERT_TRUE(shows("╔FILE: main.c"));
    ASSERT_TRUE(shows("BP> "));
    // With the breakpoint gone the next run reaches the endless loop in main, where Escape has to
    // stop it.
    click("total = twice");
    ASSERT_TRUE(lacks("BP> "));

    // The beginning of a title is enough to name a window.
    type("win COM\r");
    ASSERT_TRUE(shows("╔COMMAND"));
    click("Run=F5");
    ASSERT_TRUE(shows("[RUNNING...]"));
    type(kEscape);
    EXPECT_TRUE(shows("User halt"));
    EXPECT_TRUE(shows_in("for (;;)", kAtPc));
    EXPECT_TRUE(lacks("twice()"));
}

TEST_F(DebuggerScreen, FileScrollsToItsEndsAndSideways)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    type("win FILE\r");
    type(kEnd);
    ASSERT_TRUE(shows_at("0060     // line 60", {16, 1}));
    type(std::string(kDown) + std::string(kHome) + std::string(kUp) + std::string(kRight));
    ASSERT_TRUE(shows_at("0012     total = 21;", {13, 1}));

    // The button is pressed and not released, so the end of the file can only be reached by
    // repetition.
    terminal->press(place_of("▼"));
    EXPECT_TRUE(shows_at("0060", {16, 1})) << "a held arrow repeats";
    terminal->release({15, 79});
}

TEST_F(DebuggerScreen, ASourceFileStaysInViewWhenItsProgramGoes)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    // Four rows less the frame leave two lines of text, so End puts the last one in row 3.
    type("func twice\rsize 40,5\rwin FILE\rsize 40,4\r");
    ASSERT_TRUE(shows("╔FILE: twice.c"));
    type(kEnd);
    EXPECT_TRUE(shows_at("0004     }", {3, 1})) << "the last line has no newline";
    type("load sample\r");
    EXPECT_TRUE(shows("FILE: main.c"));
}

TEST_F(DebuggerScreen, AFailedLoadTakesTheMarksOfTheOldProgramAway)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "1: main()"));
    type("ba main\r");
    ASSERT_TRUE(shows("BP> "));
    // A source file is no object file, so this load fails after the old program has been given up.
    type("load main.c\r");
    EXPECT_TRUE(lacks("BP> "));
    EXPECT_TRUE(lacks("1: main()"));
}

TEST_F(DebuggerScreen, CallsFollowsAPcOrSymbolsThatAreReplaced)
{
    // The script saves one word of memory as an object file without symbols and loads its symbols,
    // which takes the names away while the PC stays in twice.
    bench.write("nothing.cmd", "ms 0,1,nothing.out\nsload nothing");
    for (const std::string command : {"restart", "load sample", "take nothing"}) {
        ASSERT_TRUE(start({"quodb", "sample"}, "1: main()"));
        type("mix\rgo twice\r");
        ASSERT_TRUE(shows("2: twice()"));
        type(command + "\r");
        EXPECT_TRUE(lacks("2: twice()")) << command;
    }
}

TEST_F(DebuggerScreen, CModeWaitsInAsmModeUntilThePcIsInAFunction)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    // Address 1 lies in no function, so the CALLS window has no name to show.
    type("mix\reval pc=1\r");
    ASSERT_TRUE(shows("**UNKNOWN"));
    // C mode has no source for this PC, so the disassembly takes the place of FILE until restart
    // brings the PC back to main.
    type("c\r");
    ASSERT_TRUE(lacks("FILE: main.c"));
    EXPECT_TRUE(shows("DISASSEMBLY"));
    type("restart\r");
    EXPECT_TRUE(shows("FILE: main.c"));
    EXPECT_TRUE(lacks("DISASSEMBLY"));
}

TEST_F(DebuggerScreen, AfterTheStartUpScriptTheCodeAtThePcChoosesTheMode)
{
    // The bench's own commands are in init.cmd, so the script of a case is added behind them
    // instead of replacing them.
    const std::string start_up = bench.read("init.cmd");
    const struct {
        std::string script;
        CommandLine command;
        bool file_shown;
        bool disassembly_shown;
    } cases[] = {
        {"load sample\nasm\n", {"quodb"}, true, false},
        {"mix\n", {"quodb", "sample"}, true, true},
        {"asm\n", {"quodb", "sample"}, false, true},
        {"load sample\nasm\n", {"quodb", "-min"}, false, false},
    };
    for (const auto& [script, command, file_shown, disassembly_shown] : cases) {
        bench.write("init.cmd", start_up + script);
        ASSERT_TRUE(start(command, "Done")) << script;
        // The answer shows that the start-up is over, so a window missing now is not merely late.
        type("? 6*7\r");
        ASSERT_TRUE(shows("42"));
        EXPECT_EQ(screen().shows("FILE: main.c"), file_shown) << script;
        EXPECT_EQ(screen().shows("DISASSEMBLY"), disassembly_shown) << script;
    }
}

TEST_F(DebuggerScreen, ThePromptIsSetAndTheOutputCleared)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "Done"));
    // The quotes keep the comma and the blank in the prompt, and the x shows that typing starts
    // right behind it.
    type("prompt \"a, b>\"\rcls\rx");
    EXPECT_TRUE(shows("║a, b> x"));
    EXPECT_FALSE(screen().shows("Done"));
}

TEST_F(DebuggerScreen, FileShowsANameAndATextInUtf8)
{
    bench.write("größe.txt", "20 °C ± 1\n");
    bench.write("show.cmd", "file größe.txt\n");
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    type("take show\r");
    // The name from the script and the text of the file must both arrive with their letters
    // unchanged.
    EXPECT_TRUE(shows("FILE: größe.txt"));
    EXPECT_TRUE(shows("0001     20 °C ± 1"));
}

TEST_F(DebuggerScreen, DisassemblyAndCpuFollowThePc)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    type("asm\r");
    ASSERT_TRUE(shows_at("809800 0f2b0000     main:", {3, 1}));
    // Four steps of one word each lead from 0x809800 to 0x809804. That row is still in view, so
    // the window stays where it is.
    type("step 4\r");
    ASSERT_TRUE(shows_in("00809804", kChanged));
    EXPECT_TRUE(shows_in("STI    R0,@total", kAtPc));
    EXPECT_TRUE(shows_at("809800 ", {3, 1})) << "the window has not moved";

    click("CALL   twice");
    ASSERT_TRUE(shows("BP> "));
    type("run\r");
    ASSERT_TRUE(shows_in("CALL   twice", kAtPc | kBreakpoint));
    type(kF8);
    EXPECT_TRUE(shows_at("809880 0f2b", {3, 1})) << "far away, the PC comes to the second row";

    // This puts 0x809881 in the first row, so moving the PC back by one address takes it just out
    // of view.
    type("dasm 0x809881\rstep\r");
    ASSERT_TRUE(shows("PC  00809881"));
    type("eval PC = 0x809880\r");
    EXPECT_TRUE(shows_at("809880 0f2b", {2, 1})) << "just above, the window scrolls by a row";
}

TEST_F(DebuggerScreen, MemoryAndRegistersAreEditedInPlace)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    type("asm\rmem &total,x\r");
    ASSERT_TRUE(shows("809c00 00000000 00000000 00000007"));
    // Six digits and a blank come before the first word, so the click lands on its first digit.
    click("809c00 ", 7);
    // The g is no hex digit and is ignored. Enter stores a word and goes on to the next, and
    // Escape ends the editing.
    type("1g2\rabc\r\033");
    ASSERT_TRUE(shows("809c00 00000012 00000abc 00000007"));
    ASSERT_TRUE(shows_in("00000007", kPlain));
    type("? total + count\r");
    // The edited words are total and count: 0x12 + 0xabc is 18 + 2748.
    EXPECT_TRUE(shows("2766"));

    type(kUp);
    // A row holds four words, so one row up from 0x809c00 is 0x809bfc.
    EXPECT_TRUE(shows_at("809bfc ", {18, 37}));

    click("AR5 ", 4);
    type("beef\t");
    ASSERT_TRUE(shows("AR5 0000beef"));
    type("? AR5\r");
    EXPECT_TRUE(shows("0x0000beef"));

    type("mem &pair.y,f,second\r");
    EXPECT_TRUE(shows_at("╔MEMORY SECOND", {16, 36}));
    EXPECT_TRUE(shows("1.5"));
    type(kF4);
    EXPECT_TRUE(lacks("MEMORY SECOND"));
}

TEST_F(DebuggerScreen, RowsOutsideTheMemoryMapAreReadAgainLater)
{
    ASSERT_TRUE(start({"quodb", "sample"}, "FILE: main.c"));
    // Four words from 0x809800 can be read. They fill rows 2 to 5, and the first unreadable
    // address falls in row 6.
    type("asm\rmr\rma 0x809800,4,ram\rmap on\rdasm main\r");
    ASSERT_TRUE(shows_in("Invalid address", kUnreadable));
    EXPECT_EQ(place_of("Invalid address").row, 6);
    type("map off\rfill 0x809804,1,0x0c800000\r");
    // The row marked as unreadable must be fetched again once the map no longer forbids it.
    EXPECT_TRUE(shows("809804 0c800000"));
    EXPECT_TRUE(lacks("Invalid address"));
}

} // namespace
} // namespace kaldran::test
