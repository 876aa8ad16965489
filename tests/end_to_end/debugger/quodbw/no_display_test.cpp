// QUODBW in a batch run and on a terminal.
#include "tests/end_to_end/debugger/quodbw/counter_bench.h"
#include "tests/support/terminal_session.h"

#include <filesystem>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The refusal is checked twice, by its message and by the file that the shell command would have
// made.
TEST(Quodbw, SaysWhatItsBuildHas)
{
    const CounterBench bench;
    const std::vector<std::string> replies = bench.replies({"version +", "system \"touch made\""});
    EXPECT_THAT(replies[0], testing::EndsWith("Compiled for : MSDOS\nCompiled for : MS_WINDOWS\nCompiled with: C I/O\n"
                                              "Compiled with: Profiler\nCompiled with: Patch Assembler"));
    EXPECT_EQ(replies[1], "Cannot perform system command");
    EXPECT_FALSE(bench.has("made"));
}

TEST(Quodbw, RunsAPatchedInstruction)
{
    // The results only fit if every reply starts again from the program as assembled: 28h is 40,
    // so the first patch leaves 1 + 40 = 41, and the next one, which jumps over the addition,
    // leaves the 1 of the first instruction.
    const CounterBench bench;
    EXPECT_EQ(bench.reply({"go done", "? R0"}), "3");
    EXPECT_EQ(bench.reply({"patch add,addi 28h,r0", "go done", "? R0"}), "41");
    EXPECT_EQ(bench.reply({"patch add,br done", "go done", "? R0"}), "1") << "the line can name a symbol";
    // The breakpoint is set before the patch. The run halts at add, and going on must execute the
    // new instruction there, 1 + 6 = 7.
    EXPECT_EQ(bench.reply({"ba add", "patch add,addi 6,r0", "run", "go done", "? R0"}), "7") << "under a breakpoint";
}

TEST(Quodbw, ShowsWhereAPatchIsWrongAndWritesNothing)
{
    const CounterBench bench;
    const std::vector<std::string> replies = bench.replies({"patch add,ldi 1,r0,r1", "? *0x101,x"});
    // The caret stands under column 9, where the third operand begins.
    EXPECT_EQ(replies[0], "ldi 1,r0,r1\n         ^\nError : WARNING - TRAILING OPERAND(S)");
    // This is the word of ADDI 2,R0, at one past the start at 0x100, so the rejected line has
    // changed nothing.
    EXPECT_EQ(replies[1], "0x02600002");

    // The map allows the four words 0x100 to 0x103, so 0x104 is the first one outside it.
    const std::vector<std::string> outside = bench.replies({"ma 0x100,4,ram", "map on", "patch 0x104,nop", "map off"});
    EXPECT_EQ(outside[2], "Invalid address") << "a word that the target refuses is no patch";
}

TEST(QuodbwTerminal, TakesKeysMenusAndClicks)
{
    const CounterBench bench;
    TerminalSession terminal(bench, bench.debugger);
    ASSERT_TRUE(terminal.wait_for("ADDI"));
    // The place is kept because the later click goes to the same row, when the instruction shown
    // there is no longer ADDI.
    const CellPosition add = *terminal.screen().find("ADDI");
    // The high four bits are the background, and the row is that of LDI because nothing has run
    // yet.
    EXPECT_EQ(terminal.screen().attribute(*terminal.screen().find("LDI")) >> 4, 1) << "the PC's row is blue";

    // The right button opens the patch dialog already filled in with the address and the
    // instruction of the row.
    terminal.click(add, MouseButton::Right);
    ASSERT_TRUE(terminal.wait_for("Patch memory"));
    EXPECT_TRUE(terminal.screen().shows("[0x101."));
    EXPECT_TRUE(terminal.screen().shows("[ADDI   2,R0."));
    terminal.type(std::string(keys::kTab) + std::string(keys::kDelete) + std::string(keys::kDelete) +
                  std::string(keys::kDelete) + std::string(keys::kInsert) + "MPY\r");
    ASSERT_TRUE(terminal.wait_for("0ae00002")) << terminal.screen().text();

    terminal.click(add);
    ASSERT_TRUE(terminal.wait_for("BP>"));
    // The menu's reset has to clear the breakpoint before the single step, which then moves the
    // program counter from 0x100 to 0x101.
    terminal.type("\033br");
    ASSERT_TRUE(terminal.wait_until_gone("BP>"));
    terminal.type(keys::kF10);
    ASSERT_TRUE(terminal.wait_for("PC  00000101")) << terminal.screen().text();

    terminal.type("quit\r");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_TRUE(terminal.terminal_restored());
}

// A new size is taken at once, and a dialog that is open stays open and takes what is typed.
TEST(QuodbwTerminal, FollowsTheTerminalsSizeAlsoWhileADialogIsOpen)
{
    const CounterBench bench;
    TerminalSession terminal(bench, bench.debugger);
    // Rows count from 0, so row 39 is the last of 40 and does not exist until the new size has
    // been taken.
    const auto desktop_reaches_row_39 = [&] { return terminal.screen().row(39).starts_with("▒"); };
    ASSERT_TRUE(terminal.wait_for("ADDI"));
    terminal.type("patch\r");
    ASSERT_TRUE(terminal.wait_for("Patch memory"));
    terminal.resize(40, 100);
    EXPECT_TRUE(terminal.wait_until(desktop_reaches_row_39)) << terminal.screen().text();
    // The keys must still reach the dialog's first field after the screen has been laid out again.
    terminal.type("start");
    EXPECT_TRUE(terminal.wait_for("[start")) << terminal.screen().text();

    terminal.type(keys::kEscape);
    EXPECT_TRUE(terminal.wait_until_gone("Patch memory"));
}

// The program is copied to a folder of its own, so that a test can put a DLL beside it, or leave
// it out, without touching the built program or the folder that the debugger runs in.
class KeyInjection : public testing::Test {
protected:
    KeyInjection()
    {
        std::filesystem::copy_file(build_path("bin/quodbw"), program);
        bench.debugger = {program, "-@"};
    }

    static void put_dll_in(const ScratchFolder& folder)
    {
        std::filesystem::copy_file(build_path("tests/end_to_end/debugger/quodbw/VELDRIN.DLL"),
                                   folder.path("VELDRIN.DLL"));
    }

    CounterBench bench;
    ScratchFolder installed;
    // The path comes from the folder declared above it, so that one has to stay first.
    std::string program = installed.path("quodbw");
};

TEST_F(KeyInjection, TypesCommandsAndIsStoppedByQuit)
{
    put_dll_in(installed);
    TerminalSession terminal(bench, {program, "-@", "counter"});
    // The DLL types "? 1111*3" as it starts, and 3333 is the answer to it.
    ASSERT_TRUE(terminal.wait_for("3333"));
    // Until this file exists the DLL's thread only polls. Then it types quit, and the file
    // "stopped" proves that the debugger told the DLL to stop before it ended.
    bench.write("go", "");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_TRUE(bench.has("stopped"));

    // With the file left in place, the thread would type quit in the batch run as well.
    std::filesystem::remove(bench.path("go"));
    bench.write("init.cmd", "dlog batch.log\n");
    EXPECT_EQ(bench.run(bench.debugger, "quit\n").status, 0);
    EXPECT_THAT(bench.read("batch.log"), HasSubstr("3333")) << "its keys come before those of a pipe";
}

TEST_F(KeyInjection, NeedsTheOptionAndASoundDllBesideTheProgram)
{
    // This DLL lies in the folder the debugger runs in, and the search path names that folder too.
    // Neither may be enough to load it.
    put_dll_in(bench);
    bench.environment["LD_LIBRARY_PATH"] = ".";
    EXPECT_EQ(bench.reply({"? 1"}), "1");

    installed.write("VELDRIN.DLL", "not a library");
    EXPECT_EQ(bench.reply({"? 2"}), "2");

    // Copying onto an existing file is an error, so the broken one has to go first. Now the DLL is
    // good and in the right place, and only the option is missing.
    std::filesystem::remove(installed.path("VELDRIN.DLL"));
    put_dll_in(installed);
    bench.debugger = {program};
    EXPECT_EQ(bench.reply({"? 3"}), "3");
    EXPECT_THAT(bench.log(), Not(HasSubstr("3333")));
    EXPECT_FALSE(bench.has("stopped"));
}

} // namespace
} // namespace kaldran::test
