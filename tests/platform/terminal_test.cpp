/*
 * Runs the probe program in a terminal and checks what the user sees, how it exits, and whether
 * the terminal gets its settings back. Each test names one of the probe's small programs and waits
 * for its output before it types or sends a signal, since the program must have set up the
 * terminal by then. The tests without a terminal run the probe through the workbench and look at
 * its status and output.
 */
#include "tests/support/terminal_session.h"

#include <csignal>

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace kaldran::test {
namespace {

std::string probe_path()
{
    return build_path("tests/bin/terminal_probe");
}

CommandLine probe(const std::string& name)
{
    return {probe_path(), name};
}

TEST(Terminal, ALineEchoesAndCanBeEditedAndALoneEscapeArrives)
{
    const Workbench bench;
    TerminalSession session(bench, probe("line"));
    ASSERT_TRUE(session.wait_for("line?"));
    // Ctrl-U drops "junk" and the delete key takes the "x". The Left key changes nothing, or the
    // "c" would land before the "b".
    session.type("junk\025abx\177\033[Dc\r");
    ASSERT_TRUE(session.wait_for("got [abc]"));
    EXPECT_EQ(session.screen().row(0), "line? abc");

    // No byte follows that could make this a longer sequence, so the probe has to settle on the
    // Escape key by itself.
    session.type(keys::kEscape);
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(session.screen().shows("key 011b"));
    EXPECT_TRUE(session.terminal_restored());
}

TEST(Terminal, ASmallTerminalShowsTheTopLeftAndAResizeTheRest)
{
    const Workbench bench;
    TerminalSession session(bench, probe("screen"), 24, 70);
    // The probe paints 25 rows of 80, so the frame corner in its last cell lies outside this
    // terminal and cannot be waited for.
    ASSERT_TRUE(session.wait_until([&] { return session.screen().row(23) == std::string(70, '.'); }));
    EXPECT_EQ(session.screen().row(0), std::string(70, '.'));
    EXPECT_EQ(session.screen().attribute({23, 69}), 0x1E);

    session.resize(25, 80);
    // No key is typed here: the resize alone must bring up the rest.
    ASSERT_TRUE(session.wait_for("┘"));
    EXPECT_EQ(session.screen().find("┘"), (CellPosition{24, 79}));
    EXPECT_EQ(session.screen().row(0), std::string(80, '.'));
}

TEST(Terminal, ACommandGetsTheTerminalAsTheUserHadIt)
{
    const Workbench bench;
    TerminalSession session(bench, probe("screen"));
    ASSERT_TRUE(session.wait_for("┘"));
    session.type("!");
    // The probe fills the screen with "!" only if its command found line mode (icanon) switched
    // on; otherwise it ends with status 1.
    ASSERT_TRUE(session.wait_for("!!!┘"));
    EXPECT_TRUE(session.screen().reports_mouse());
    session.type("q");
    EXPECT_EQ(session.wait_for_exit(), 0);
    // The command wrote to the normal screen, which shows again once the probe has left the
    // alternate one.
    EXPECT_EQ(session.screen().row(0), "cooked");
    EXPECT_TRUE(session.terminal_restored());
}

TEST(Terminal, IsRestoredAfterEverySignalThatEndsTheProgram)
{
    const Workbench bench;
    for (const int number : {SIGTERM, SIGHUP, SIGINT, SIGABRT, SIGSEGV, SIGVTALRM, SIGRTMIN}) {
        TerminalSession session(bench, probe("screen"));
        ASSERT_TRUE(session.wait_for("┘"));
        // Shows that the probe had changed the settings, without which the check after the signal
        // would prove nothing.
        EXPECT_FALSE(session.terminal_restored());
        session.process().signal(number);
        EXPECT_GT(session.wait_for_exit(), 0) << number;
        EXPECT_TRUE(session.terminal_restored()) << number;
    }
}

TEST(Terminal, IsRestoredAfterAStackOverflow)
{
    const Workbench bench;
    // The small stack limit makes the recursion end soon, and exec puts the probe in the shell's
    // place. The clean-up cannot run on the stack that is used up.
    TerminalSession session(bench, {"sh", "-c", "ulimit -s 1024; exec $0 overflow", probe_path()});
    EXPECT_GT(session.wait_for_exit(), 0);
    // This sequence enters the alternate screen, so the probe had taken over the terminal before
    // it failed.
    EXPECT_THAT(session.output(), testing::HasSubstr("\033[?1049h"));
    EXPECT_TRUE(session.terminal_restored());
}

// The script, in which $0 is the probe, runs with job control, as an interactive shell's commands do.
CommandLine with_job_control(const std::string& script)
{
    return {"bash", "-m", "-c", script, probe_path()};
}

TEST(Terminal, BelongsToTheShellWhileTheProgramIsSuspendedOrInTheBackground)
{
    const Workbench bench;
    // Ctrl-Z stops the probe, bg lets it run on behind the shell, and read holds the script until
    // Enter, after which fg brings the probe back.
    TerminalSession session(bench, with_job_control("$0 screen; bg; echo behind; read; fg"));
    ASSERT_TRUE(session.wait_for("┘"));
    session.type("\032");
    ASSERT_TRUE(session.wait_for("behind"));
    // The probe runs in the background now and must not answer the new size by drawing.
    session.resize(26, 80);
    EXPECT_TRUE(session.terminal_restored());

    session.type("\r");
    ASSERT_TRUE(session.wait_until([&] { return session.screen().on_alternate_screen(); }));
    session.type("x");
    ASSERT_TRUE(session.wait_for("xxx┘"));
    session.type("q");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_FALSE(session.screen().shows("...")) << session.screen().text();
    EXPECT_TRUE(session.terminal_restored());
}

TEST(Terminal, AProgramThatRunsInTheBackgroundDrawsNothing)
{
    const Workbench bench;
    // The probe gets its keys from the pipe but its output is still the terminal, so only its
    // place in the background keeps it from drawing.
    TerminalSession session(bench, with_job_control("echo abq | $0 screen & wait $!"));
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_THAT(session.output(), testing::Not(testing::HasSubstr("\033")));
}

TEST(Terminal, SettingsThatAnotherProgramHadMadeAreNotPutBack)
{
    const Workbench bench;
    ASSERT_EQ(mkfifo(bench.path("pipe").c_str(), S_IRWXU), 0);
    // The shell plays the other program, which ends as soon as the probe has begun to read keys.
    const std::string script = "found=$(stty -g); stty -icanon -echo min 1 time 0; $0 line </dev/tty >pipe & "
                               "exec 3<pipe; head -c 6 <&3 >/dev/null; stty $found; echo alone; wait";
    TerminalSession session(bench, {"sh", "-c", script, probe_path()});
    ASSERT_TRUE(session.wait_for("alone"));
    session.type("\r\r");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(session.terminal_restored());
}

TEST(Program, ADeferredTerminationEndsAWaitForANamedPipe)
{
    const Workbench bench;
    ASSERT_EQ(mkfifo(bench.path("pipe").c_str(), S_IRWXU), 0);
    TerminalSession session(bench, probe("wait"));
    ASSERT_TRUE(session.wait_for("waiting"));
    // The signal is repeated because one that arrives before the probe blocks in opening the pipe
    // is only noted, and the wait would then go on.
    EXPECT_TRUE(wait_until([&] {
        session.process().signal(SIGTERM);
        return session.process().status().has_value();
    }));
    EXPECT_EQ(session.process().status(), 0);
}

TEST(Program, AHangUpThatNohupIgnoresStaysIgnored)
{
    const Workbench bench;
    // The probe ends with 0 only if the hang-up did not count as a request to end. An ignored
    // signal stays ignored across exec, which is how nohup works.
    EXPECT_EQ(bench.run(probe("hang-up")).status, 1);
    EXPECT_EQ(bench.run({"nohup", probe_path(), "hang-up"}).status, 0);
}

TEST(Program, OutputThatIsLostIsNoSuccess)
{
    // Each write to /dev/full fails as on a full disk. The probe itself returns 0, so the status
    // must come from the check of its output.
    const Workbench::Result result = Workbench().run({"sh", "-c", "$0 line >/dev/full", probe_path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "error writing standard output\n");
}

TEST(Terminal, NothingIsDrawnIntoAPipe)
{
    const Workbench::Result result = Workbench().run(probe("screen"), "abq");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace kaldran::test
