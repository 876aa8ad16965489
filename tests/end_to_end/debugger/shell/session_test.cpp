// How the debugger starts, shows what its commands ask for, lends the terminal and ends.
#include "platform/command.h"
#include "platform/format.h"
#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/terminal_session.h"

#include <algorithm>
#include <csignal>
#include <cstring>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

class Session : public testing::Test {
protected:
    Session() { bench_.write("init.cmd", "map off\n"); }

    TerminalSession& start(const CommandLine& command = {"quodb"}, int rows = 25)
    {
        terminal_.emplace(bench_, command, rows);
        EXPECT_TRUE(terminal_->wait_for(">>>"));
        // The start-up script swallows keys, so a comment is begun again and again until it shows.
        EXPECT_TRUE(terminal_->wait_until([&] {
            terminal_->type(";");
            return terminal_->screen().shows(">>> ;") || terminal_->screen().shows(";;;");
        }));
        terminal_->type(keys::kEnter);
        return *terminal_;
    }

    // Types a line, and waits for a text to show.
    testing::AssertionResult enter(const std::string& line, std::string_view text)
    {
        terminal_->type(line + "\r");
        return terminal_->wait_for(text) ? testing::AssertionSuccess()
                                         : testing::AssertionFailure() << terminal_->screen().text();
    }

    DebuggerBench bench_;
    std::optional<TerminalSession> terminal_;
};

TEST_F(Session, WithoutATargetNoScriptRunsAndAnInterruptIsIgnored)
{
    bench_.environment["KALDRAN_BOARD"] = "none";
    bench_.write("init.cmd", "dlog ran.log\n");
    start().process().signal(SIGINT);
    EXPECT_TRUE(enter("reconnect", "Reconnect Fail"));
    EXPECT_FALSE(bench_.has("ran.log"));
}

TEST_F(Session, TheFirstReconnectFinishesAStartUpThatHadNoTarget)
{
    bench_.run({"kpan3", "-ex"});
    start({"quodb", build_path("examples/demo")});
    ASSERT_TRUE(terminal_->wait_for("Type QUIT to exit"));
    EXPECT_TRUE(enter("calls\rasm\rsystem KPAN3 -ei,2\rreconnect", "c_int00:"));
    EXPECT_TRUE(enter("mix\rwin CALLS\r" + std::string(keys::kF4) + "win CALLS", "Window not found"));
}

TEST_F(Session, CodeIsShownInAModeThatHasItsWindow)
{
    start({"quodb", build_path("examples/demo")});
    EXPECT_TRUE(enter("func classify", "static enum level classify"));
    EXPECT_TRUE(enter("dasm put_result", "put_result:"));
    EXPECT_TRUE(enter("addr factorial", "int factorial(int"));
    EXPECT_TRUE(terminal_->wait_for("factorial:"));
    EXPECT_TRUE(enter("file filter.c", "FILE: filter.c"));
    EXPECT_TRUE(enter("disp demo", "FILE: demo.c"));
}

TEST_F(Session, RunningOutOfMemoryEndsWithAMessage)
{
    const auto run_limited = [&](const std::string& options) {
        return bench_.run({"sh", "-c", "ulimit -v 400000; exec " + shell_word(build_path("bin/quodb")) + options});
    };
    if (run_limited("").status != 0)
        GTEST_SKIP() << "a sanitized program does not start in so little address space";
    ASSERT_EQ(bench_.run({"truncate", "-s", "1G", "huge.cmd"}).status, 0);
    const Workbench::Result result = run_limited(" -t huge");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, ">> Out of memory, Aborting\n");
}

TEST_F(Session, EndingDuringARunLeavesNoTrapInMemory)
{
    constexpr std::string_view kEndlessLoop = "e *0x1000=0x60001000\ne *0x1001=77\ne pc=0x1000\nba 0x1001\n";
    bench_.write("init.cmd", "map off\n" + std::string(kEndlessLoop));
    bench_.start_up = "map off";
    TerminalSession& terminal = start();
    ASSERT_TRUE(enter("run", "[RUNNING...]"));
    terminal.hang_up();
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_EQ(bench_.reply({"? *0x1001,d"}), "77");

    bench_.debugger = {"quodb", "-r"};
    bench_.script(std::string(kEndlessLoop) + "run\nquit");
    EXPECT_EQ(bench_.reply({"? *0x1001,d"}), "77");
}

TEST_F(Session, EverySignalThatEndsItTakesTheBreakpointsOutFirst)
{
    constexpr int kTrapped = 0x1000, kBreakpoints = 200;
    std::string script = pc_format("map off\nfill %d,%d,0\n", kTrapped, kBreakpoints);
    std::vector<std::string> reads;
    for (int offset = 0; offset < kBreakpoints; ++offset) {
        script += pc_format("ba %d\n", kTrapped + offset);
        reads.push_back(pc_format("? *%d,x", kTrapped + offset));
    }
    bench_.write("init.cmd", script);
    bench_.start_up = "map off";

    // After SIGTERM and a hang-up it ends as QUIT does, after the others as the signal itself ends a program.
    const struct {
        std::string program;
        int number;
        int status;
    } cases[] = {
        {"quodb", SIGTERM, 0},
        {"quodb", SIGHUP, 0},
        {"quodb", SIGQUIT, 128 + SIGQUIT},
        {"quodb", SIGUSR1, 128 + SIGUSR1},
        {"quodb", SIGUSR2, 128 + SIGUSR2},
        {"quodb", SIGALRM, 128 + SIGALRM},
        {"quodb", SIGPIPE, 128 + SIGPIPE},
        {"quodb", SIGXCPU, 128 + SIGXCPU},
        {"quodb", SIGXFSZ, 128 + SIGXFSZ},
        {"quodb", SIGVTALRM, 128 + SIGVTALRM},
        {"quodb", SIGPROF, 128 + SIGPROF},
        {"quodb", SIGSYS, 128 + SIGSYS},
        {"quodb", SIGTRAP, 128 + SIGTRAP},
        {"quodb", SIGIO, 128 + SIGIO},
        {"quodb", SIGRTMIN, 128 + SIGRTMIN},
        {"quodbw", SIGTERM, 0},
        {"quodbw", SIGQUIT, 128 + SIGQUIT},
        {"quodbw", SIGPIPE, 128 + SIGPIPE},
    };
    for (const auto& [program, number, status] : cases) {
        start({program}).process().signal(number);
        EXPECT_EQ(terminal_->wait_for_exit(), status) << program << " " << sigabbrev_np(number);
        EXPECT_TRUE(terminal_->terminal_restored()) << program << " " << sigabbrev_np(number);
        EXPECT_EQ(std::ranges::count(bench_.replies(reads), "0x66000000"), 0) << program << " " << sigabbrev_np(number);
    }
}

TEST_F(Session, EscOnTheTerminalHaltsARunWhoseCommandsComeThroughAPipe)
{
    bench_.write("init.cmd", "map off\ne *0x1000=0x60001000\ne pc=0x1000\n");
    // QUODBW paints nothing while piped keys wait, so its run is the last command.
    const struct {
        CommandLine debugger;
        std::string commands;
        std::string_view running;
        std::string_view logged;
    } cases[] = {
        {{"quodb"}, "run\n? 6*7", "[RUNNING...]", "\n;User halt\n? 6*7\n;? 6*7 42"},
        {{"quodbw", "-profile", build_path("examples/demo")}, "mcfe main\npf main,1", "Profiling...", "\n;User halt\n"},
    };
    for (const auto& [debugger, commands, running, logged] : cases) {
        CommandLine command = {"/bin/sh", "-c", "keys=$1; shift; printf \"$keys\" | \"$0\" \"$@\"",
                               build_path("bin/" + debugger[0]), "dlog run.log\n" + commands + "\n"};
        command.insert(command.end(), debugger.begin() + 1, debugger.end());
        TerminalSession terminal(bench_, command);
        ASSERT_TRUE(terminal.wait_for(running)) << debugger[0];
        terminal.type(keys::kEscape);
        EXPECT_EQ(terminal.wait_for_exit(), 0) << debugger[0];
        EXPECT_THAT(bench_.read("run.log"), testing::HasSubstr(logged)) << debugger[0];
        EXPECT_TRUE(terminal.terminal_restored()) << debugger[0];
    }
}

TEST_F(Session, SystemLendsTheTerminalToAShellAndTakesItBack)
{
    bench_.environment["COMSPEC"] = "/bin/sh";
    TerminalSession& terminal = start({"quodb", "-bb"}, 50);
    ASSERT_TRUE(enter("system", "Type Exit To Return To Debugger"));
    EXPECT_FALSE(terminal.screen().on_alternate_screen());
    EXPECT_TRUE(enter("echo in the $((6*8))th shell", "in the 48th shell"));
    EXPECT_TRUE(enter("exit", "DISASSEMBLY"));
    EXPECT_TRUE(enter("? 6*9", "54"));
    EXPECT_NE(terminal.screen().row(49), "");
}

TEST_F(Session, WithoutAScreenTheErrorsGoToTheErrorStream)
{
    const Workbench::Result batch = bench_.run({"quodb", "-x"}, "dlog /dev/full\n? 1+1\nnonsense\nquit\n");
    EXPECT_EQ(batch.status, 1) << "the log was lost";
    EXPECT_THAT(batch.err, testing::HasSubstr("Cannot write log file\n"));
    EXPECT_THAT(batch.err, testing::HasSubstr("Command \"NONSENSE\" not found\n"));
    EXPECT_EQ(batch.out, "");

    TerminalSession terminal(bench_, {"sh", "-c", "exec " + build_path("bin/quodb") + " >shown.txt"});
    EXPECT_TRUE(terminal.wait_for("quodb: the screen is not drawn, since standard output is not a terminal"));
    // Keys typed during start-up are dropped, so the line is typed until it is answered.
    EXPECT_TRUE(terminal.wait_until([&] {
        terminal.type("? nosuch\r");
        return terminal.screen().shows("Name \"nosuch\" not found");
    }));
    terminal.type("quit\r");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_EQ(terminal.output().find("the screen is not drawn"), terminal.output().rfind("the screen is not drawn"));
}

TEST_F(Session, TheModeChosenAtStartUpHolds)
{
    start({"quodb", "-min", build_path("examples/demo")});
    EXPECT_TRUE(enter("? 617*2", "1234"));
    EXPECT_FALSE(terminal_->screen().shows("DISASSEMBLY"));
    EXPECT_TRUE(enter("mem 0x1000", "DISASSEMBLY"));

    bench_.write("init.cmd", "mix\n");
    EXPECT_TRUE(start().wait_for("FILE:"));
}

TEST_F(Session, MemoryIsShownByThePointersTypeOrTheFormat)
{
    bench_.write("init.cmd", "map off\nfill 0x1000,64,0x01000041\n");
    start();
    EXPECT_TRUE(enter("mem 0x1000", "01000041"));
    EXPECT_TRUE(enter("mem (int*)0x1000", "16777281"));
    EXPECT_TRUE(enter("mem1 0x1000,f", "2.0000"));
    EXPECT_TRUE(terminal_->screen().shows("MEMORY MEM1"));
}

TEST_F(Session, AFileOutsideTheProgramStaysWhenTheNextCannotBeRead)
{
    bench_.write("one.txt", "first file\n");
    bench_.write("two.txt", "second file\n");
    start();
    EXPECT_TRUE(enter("file one.txt", "first file"));
    EXPECT_TRUE(enter("file two.txt", "second file"));
    EXPECT_TRUE(enter("file none.txt", "Cannot open"));
    terminal_->type("asm\r");
    EXPECT_TRUE(terminal_->wait_until_gone("second file"));
    EXPECT_TRUE(enter("mix", "second file"));
}

TEST_F(Session, DebugShowsTheHeap)
{
    start({"quodb", "-debug", "1"}).type(keys::kUp);
    EXPECT_TRUE(terminal_->wait_for("usz:"));
    EXPECT_THAT(terminal_->screen().row(24), testing::ContainsRegex("^usz: *[0-9]+, ucnt: *[1-9][0-9]*, fsz:"));
}

} // namespace
} // namespace kaldran::test
