/*
 * Runs the control centre programs as separate processes against a simulated board and checks
 * their output, exit status and the files they leave. The board's memory and configuration last
 * from one run to the next in a .machine file, which power_cycle deletes while the tools' own
 * records stay. Most tests use run and read plain output; paging and the Esc key need a
 * TerminalSession. Environment variables choose the board, the folder of its state and the
 * debugger options.
 */
#include "platform/files.h"
#include "tests/support/terminal_session.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Joins the test fixture with the Workbench whose folders, environment and limits apply to the
// programs that it starts.
struct ControlCentres : testing::Test, Workbench {
    // The machine's file goes, and what the tools have recorded beside it stays.
    void power_cycle() const
    {
        for (const std::string& name : machines.names()) {
            if (name.ends_with(".machine")) {
                ASSERT_TRUE(remove_file(machines.path(name)));
            }
        }
    }

    // As a shell starts an installed program: by its bare name.
    Result run_along_path(const std::string& command) const
    {
        // The argument after the script becomes $0, so the folder reaches PATH without being
        // quoted into the script. The command itself is pasted in as shell text and is split at
        // its blanks.
        return run({"/bin/sh", "-c", "PATH=\"$0\" " + command, build_path("bin")});
    }
};

TEST_F(ControlCentres, TheBoardKeepsAWordUntilItIsPoweredOff)
{
    const Result written = run({"kpan3", "-bw100,12345678"});
    EXPECT_EQ(written.status, 0);
    EXPECT_THAT(written.out, StartsWith("\nKALDRAN-3x Control Center. v.3.2\nOstrel Systems Ltd\n\n"
                                        "KALDRAN-31 DSP System, s/n: #17\n\n"));
    // This is a new process, so the word can only have come from the state that the first run left
    // behind.
    EXPECT_THAT(run({"kpan3", "-bd100,103"}).out, HasSubstr("\n000100    12345678    00000000"));
    power_cycle();
    EXPECT_THAT(run({"kpan3", "-bd100,103"}).out, HasSubstr("\n000100    00000000    00000000"));
}

TEST_F(ControlCentres, TheUsageMakesNoMachine)
{
    const std::pair<const char*, const char*> banners[] = {{"kpan30", "\nKALDRAN-30 Control Center. v.2.1\n"},
                                                           {"kpan30a", "\nKALDRAN-30 Control Center. v.1.1B\n"},
                                                           {"kpan32", "\nKALDRAN-32L Control Center. v.1.1B\n"}};
    for (const auto& [program, banner] : banners) {
        const Result usage = run({program});
        EXPECT_EQ(usage.status, 255);
        EXPECT_THAT(usage.out, StartsWith(banner));
    }
    // Asking for the usage must not switch a board on, so the state folder stays empty after three
    // programs.
    EXPECT_TRUE(machines.names().empty());
}

TEST_F(ControlCentres, AnEmptyBusGivesEachProgramsOwnError)
{
    environment["KALDRAN_BOARD"] = "none";
    const std::pair<const char*, const char*> errors[] = {{"kpan3", "K3X-API error>> KALDRAN-3x not found\n"},
                                                          {"kpan30", "error: >> KALDRAN-30 hardware error\n"},
                                                          {"kpan30a", "error: >> KALDRAN-30 hardware error\n"},
                                                          {"kpan32", "error: KALDRAN-32L not found\n"}};
    for (const auto& [program, line] : errors) {
        const Result result = run({program, "-c"});
        EXPECT_EQ(result.status, 255);
        EXPECT_THAT(result.out, HasSubstr(line));
    }
}

// The exit status of -ic is the configuration number, and 255 when there is none. The records must
// lie in the machine's state folder and not in the working folder, where prog.bsf stays alone. A
// second state folder gets number 2 without disturbing the 4 of the first. After the power is cut
// the record still says 4 but the board has nothing, so -c reports an error and the stale file
// goes.
TEST_F(ControlCentres, TheKaldran30sFilesLieWithTheMachineThatTheyDescribe)
{
    ASSERT_EQ(run({"rawconv", build_path("examples/hello.nli"), "prog", "-fw32", "-l0"}).status, 0);
    EXPECT_EQ(run_along_path("kpan30 -ic").status, 255);
    EXPECT_EQ(run_along_path("kpan30 -ic4").status, 4);
    EXPECT_EQ(run_along_path("kpan30 -cre").status, 0);
    EXPECT_TRUE(machines.has("$IC$350.K30") && machines.has("$CR$350.K30"));
    EXPECT_EQ(names(), std::vector<std::string>{"prog.bsf"});
    EXPECT_THAT(run_along_path("kload30 prog -lg").out, HasSubstr("CNF_ID=#4"));
    EXPECT_EQ(run_along_path("kpan30 -crs").status, 0);

    // Another machine has a configuration of its own.
    const ScratchFolder other;
    environment["KALDRAN_STATE"] = other.path();
    EXPECT_EQ(run_along_path("kpan30 -ic2").status, 2);
    environment.erase("KALDRAN_STATE");
    EXPECT_EQ(run_along_path("kpan30 -ic").status, 4);

    power_cycle();
    EXPECT_THAT(run_along_path("kpan30 -c").out, HasSubstr("error: >> KALDRAN-30 ISA I/F configuration not set\n"));
    EXPECT_FALSE(machines.has("$IC$350.K30")) << "the board has lost its configuration";
}

TEST_F(ControlCentres, Kpan30aKeepsItsFileWhereItIsTold)
{
    write("Tools/readme", "");
    EXPECT_EQ(run({"kpan30a", "-ic5", "-icfTools/"}).status, 5);
    EXPECT_EQ(read_bytes("Tools/$IC$350.K30"), Bytes{5});
    EXPECT_EQ(run({"kpan30a", "-ic", "-icfTOOLS\\"}).status, 5);
    EXPECT_FALSE(machines.has("$IC$350.K30"));
}

TEST_F(ControlCentres, ADownloadThatCannotBeRecordedLeavesNoConfigurationFile)
{
    ASSERT_EQ(run({"rawconv", build_path("examples/hello.nli"), "prog", "-fw32", "-l0"}).status, 0);
    EXPECT_EQ(run({"kpan30", "-ic2"}).status, 2);
    // No file may grow beyond zero bytes now, so the record cannot be written. The earlier run has
    // left one for configuration 2, which must not survive the failed download of 4.
    file_size_limit = 0;
    const Result full = run({"kpan30", "-ic4"});
    EXPECT_EQ(full.status, 255);
    EXPECT_THAT(full.out, HasSubstr("error: file writing error\n"));
    // Lifted again so that the loader fails for want of the configuration file and not because of
    // the limit.
    file_size_limit.reset();
    EXPECT_FALSE(machines.has("$IC$350.K30")) << "it would name the configuration that the board had before";
    const Result load = run({"kload30", "prog", "-lg"});
    EXPECT_EQ(load.status, 1);
    EXPECT_THAT(load.out, HasSubstr("error: KALDRAN-30 ISA I/F configuration file not found\n"));
}

// The base address is read as hexadecimal, with or without 0x and with or without a blank after
// the option. Where /P0x320 and -p280 both stand, the first one counts. kpan32 calls its address
// the default in either case: 280H for -p280, but 240H for -p300.
TEST_F(ControlCentres, TheEmulatorsBaseComesFromTheDebuggersOptions)
{
    const struct {
        const char* options;
        const char* board;
        CommandLine command;
        const char* line;
    } cases[] = {
        {"-b -p 280", "31", {"kpan3", "-im"}, "using 280H @D_OPTIONS EMUCTL I/O base address\n"},
        {"/P0x320 -p280", "31m", {"kpan3", "-ei"}, "ECC is allocated to 320H @D_OPTIONS I/O base address\n"},
        {"-p280 -b", "32l", {"kpan32", "-ei"}, "ECC is allocated to default 280H I/O base address\n"},
        {"-p300", "32l", {"kpan32", "-ei"}, "ECC is allocated to default 240H I/O base address\n"},
    };
    for (const auto& [options, board, command, line] : cases) {
        // Each case may name another board, so the machine of the case before has to go first.
        power_cycle();
        environment = {{"D_OPTIONS", options}, {"KALDRAN_BOARD", board}};
        EXPECT_THAT(run(command).out, HasSubstr(line)) << options;
    }
}

TEST_F(ControlCentres, ALongDumpPagesOnATerminalAndShowsThePcsCharacters)
{
    run({"kpan3", "-bw0,9BB17F1B"});
    TerminalSession terminal(*this, {"kpan3", "-bd0,1000"});
    ASSERT_TRUE(terminal.wait_for("press any key"));
    // The characters follow the word from its low byte up: 1B has no picture and gives a dot, then
    // 7F, B1 and 9B give the signs of the PC's code page 437.
    EXPECT_TRUE(terminal.screen().shows("9BB17F1B    00000000    -    00000000    00000000    .⌂▒¢...."));
    // A row holds four words. The first page ends with row 30h and the second runs from 34h to
    // 84h, so a row past these shows that a pause was missed.
    EXPECT_FALSE(terminal.screen().shows("000034"));

    terminal.type(" ");
    // Waits for the prompt as well as the last row, so that the Esc arrives during the second
    // pause.
    ASSERT_TRUE(
        terminal.wait_until([&] { return terminal.screen().shows("000084") && terminal.screen().shows("press"); }));
    EXPECT_THAT(terminal.screen().text(), HasSubstr("....\n000034")) << "the first pause has left no trace";
    terminal.type(keys::kEscape);
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    // Leaving a dump with Esc must still run the closing steps: the segment is switched off, the
    // status is 0 and the terminal gets its settings back.
    EXPECT_TRUE(terminal.screen().shows("ISA SMP segment is set to OFF"));
    EXPECT_FALSE(terminal.screen().shows("000088"));
    EXPECT_TRUE(terminal.terminal_restored());
}

TEST_F(ControlCentres, OneEscapeOnATerminalStopsTheConfigurationDownloadAtOnce)
{
    // The shell reads the first line, so the Esc is waiting when the download first looks for a key.
    TerminalSession terminal(*this, {"/bin/sh", "-c", "read line; exec \"$0\" -ic3 -icf./", build_path("bin/kpan30")});
    terminal.type("\r" + std::string(keys::kEscape));
    EXPECT_EQ(terminal.wait_for_exit(), 255);
    EXPECT_TRUE(terminal.screen().shows("error: K30-IC>> KALDRAN-30 ISA I/F configuring is user aborted"));
    EXPECT_FALSE(has("$IC$350.K30"));
    EXPECT_TRUE(terminal.terminal_restored());
}

// A pause needs a terminal for the output as well. The second dump has a terminal as its input but
// a pipe as its output, and it must run to the end without a prompt.
TEST_F(ControlCentres, ALongDumpRunsThroughIntoAPipe)
{
    const Result batch = run({"kpan32", "-bd0,1FFFF"});
    EXPECT_THAT(batch.out, HasSubstr("\n01FFFC    00000000"));
    EXPECT_THAT(batch.out, Not(HasSubstr("\033")));

    TerminalSession typed(*this, {"/bin/sh", "-c", "\"$0\" -bd0,FFF | cat >dump", build_path("bin/kpan3")});
    // The status of a pipeline is that of cat, so the contents of the dump file are the real
    // check.
    EXPECT_EQ(typed.wait_for_exit(), 0);
    EXPECT_THAT(read("dump"), HasSubstr("\n000FFC    00000000"));
    EXPECT_THAT(read("dump"), Not(HasSubstr("press any key")));
}

} // namespace
} // namespace kaldran::test
