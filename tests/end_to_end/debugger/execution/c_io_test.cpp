// A DSP program's files and console, served by the real debugger.
#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/terminal_session.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds copy.out in the work folder before each test and starts the debugger with -o, without
// which the program's requests are not served.
struct ProgramIo : ::testing::Test, DebuggerBench {
    ProgramIo()
    {
        write("copy.out", assemble(source).coff());
        debugger = {"quodb", "-o"};
    }

    // A member initialiser runs before the constructor's body, which already assembles this text.
    const std::string source = contents_of(source_path("tests/end_to_end/debugger/execution/dsp/copy_input.asm"));
};

// The input file has a name in capitals here and in small letters in the next test, and the same
// program must find both. The map is switched off in init.cmd, before the program named on the
// command line is used.
TEST_F(ProgramIo, ReadsTheDialogAndAFileAndWritesAFileAndTheWindow)
{
    write("GIVEN.TXT", "first\tline\r\nsecond line");
    write("init.cmd", "map off\n");
    TerminalSession terminal(*this, {"quodb", "-o", "copy"});
    ASSERT_TRUE(terminal.wait_for("Done"));
    terminal.type("run\r");
    ASSERT_TRUE(terminal.wait_for("STDIN input buffer"));
    terminal.type("Hello, DSP\r");
    ASSERT_TRUE(terminal.wait_for("second line")) << terminal.screen().text();
    EXPECT_TRUE(terminal.screen().shows("first line"));
    EXPECT_EQ(read("typed.txt"), "Hello, DSP\n");
}

TEST_F(ProgramIo, LongOutputReachesTheLogWhole)
{
    const std::string text = std::string(1000, 'x') + "end";
    write("given.txt", text);
    // The last entry is no command: it answers the input dialog that the running program opens.
    replies({"map off", "load copy", "br", "run", "typed"});
    EXPECT_THAT(log(), HasSubstr(text));
}

// Stopping on the request must leave it unserved, with PC at C$$IO$$ and the old file untouched. A
// later run then serves it, and the file holds the new line. After a restart the waiting request
// is forgotten, so a step must not serve it.
TEST_F(ProgramIo, ARequestOnWhichTheProgramWasLeftIsServedOnceWhenItGoesOn)
{
    // Each of these ends at the first request, which creates the file.
    for (const std::string command : {"run 1000", "runb", "step 1000"}) {
        SCOPED_TRACE(command);
        write("typed.txt", "old");
        EXPECT_EQ(reply({"map off", "load copy", command, "? PC == C$$IO$$"}), "1");
        EXPECT_EQ(read("typed.txt"), "old");
        replies({"map off", "load copy", command, "run", "new"});
        EXPECT_EQ(read("typed.txt"), "new\n");
    }

    write("typed.txt", "old");
    replies({"map off", "load copy", "runb", "restart", "step"});
    EXPECT_EQ(read("typed.txt"), "old");
}

TEST_F(ProgramIo, NothingIsServedWithoutTheOption)
{
    debugger = {"quodb"};
    EXPECT_THAT(reply({"map off", "load copy", "go C$$EXIT", "bl"}), Not(HasSubstr("C$$")));
    EXPECT_FALSE(has("typed.txt"));
}

TEST_F(ProgramIo, WarnsOfWhatItCannotSetUp)
{
    std::string without_exit = source;
    // Cuts sixteen characters and puts back the directive without C$$EXIT, so the other names in
    // the list stay global.
    without_exit.replace(without_exit.find(".global C$$EXIT,"), 16, ".global ");
    write("endless.out", assemble(without_exit).coff());
    const std::vector<std::string> answers = replies({"map off", "load endless", "map on", "sload copy"});
    EXPECT_THAT(answers[1], EndsWith("Done\nWarning - Program exit point not found"));
    EXPECT_THAT(answers[3], HasSubstr("Warning - Cannot initialize C I/O system"));
}

// The map covers 1004h words from 0, so 1003h is the last one inside. The read at 1004h and the
// write that starts at 1003h must both be reported, and typed.txt is never created.
TEST_F(ProgramIo, ABufferOutsideTheMapIsReportedAndTheProgramRunsOn)
{
    replies({"ma 0,0x1004,ram", "load copy", "run", "typed"});
    EXPECT_THAT(log(), HasSubstr(">> error in data read at 1004 96"));
    EXPECT_THAT(log(), HasSubstr(">> Error in write data 1003 64"));
    EXPECT_FALSE(has("typed.txt"));
}

} // namespace
} // namespace kaldran::test
