#include "platform/files.h"
#include "tests/support/display/virtual_display.h"
#include "tests/support/dsp/served_program.h"
#include "tests/support/terminal_session.h"

#include <csignal>
#include <filesystem>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

constexpr std::string_view kPrompt = "-- Exit, Shell or Continue?";

// Says that it runs, then echoes lines of standard input and counts them for its exit code.
const std::string kLineEcho = R"(
main:   LDI     ready,AR0
        CALL    put_text
        LDI     0,R7
again:  CALL    put_newline
        LDI     SRV_STDIO | 18 << 8,R0
        CALL    short_request
        BN      ended
        LDI     payload,AR0
        LDI     line,AR1
        CALL    copy_text
        LDI     '>',R0
        CALL    put_char
        LDI     line,AR0
        CALL    put_text
        ADDI    1,R7
        BR      again
ended:  LDI     R7,R0
        RETS
ready:  .packed "serving"
line:   .space  MAILBOX_WORDS
)";

// Says that it runs, and then asks for nothing more.
const std::string kSilent = R"(
main:   LDI     ready,AR0
        CALL    put_text
        BR      $
ready:  .packed "serving"
)";

class Nethost : public testing::Test {
protected:
    void copy_example(const std::string& name)
    {
        for (const char* extension : {".out", ".nli"})
            bench.write(name + extension, read_file(build_path("examples/" + name + extension)).value());
    }

    Workbench bench;
};

TEST_F(Nethost, HelloIsLoadedServedAndCanBeRunAgain)
{
    copy_example("hello");
    const std::string description =
        bench.read("hello.nli") + "#" + std::string(100, '1') + "\n#" + std::string(99, '2');
    bench.write("hello.nli", description);
    const std::string copied = std::to_string(description.size()) + " bytes copied from hello.nli to hello.cpy\n";

    const Workbench::Result first = bench.run({"nethost", "-rls", "hello", "a", "b c"});
    EXPECT_EQ(first.status, 2);
    EXPECT_THAT(first.out, EndsWith("\nHello from the DSP\nargument 1: a\nargument 2: b c\n" + copied));
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(bench.read("hello.cpy"), description);

    bench.file_size_limit = description.size() - 1;
    EXPECT_EQ(bench.run({"nethost", "-ls", "hello"}).status, 255) << "the copy cannot be written in full";
}

TEST_F(Nethost, ThePromptRunsAShellAndExits)
{
    write_served_program(bench, kSilent);
    // COMSPEC names the shell's file, which may have a blank in its path.
    const std::string shell = bench.write("my shell/sh", "#!/bin/sh\necho in the shell\n");
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    bench.environment["COMSPEC"] = shell;
    TerminalSession session(bench, {"nethost", "-rls", "net"}, 50);
    ASSERT_TRUE(session.wait_for("serving"));

    session.type(keys::kCtrlC);
    ASSERT_TRUE(session.wait_for(kPrompt));
    session.type("\r?S");
    ASSERT_TRUE(session.wait_for("in the shell"));
    ASSERT_TRUE(session.wait_until([&] { return session.output().ends_with("? "); }));
    session.type("X");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_THAT(session.output(),
                HasSubstr("Continue? ?\r\n-- Exit, Shell or Continue? S\r\nin the shell\r\n\r\n-- Exit"));
    EXPECT_TRUE(session.terminal_restored());
}

TEST_F(Nethost, AfterCtrlCALineReadContinues)
{
    write_served_program(bench, kLineEcho);
    TerminalSession session(bench, {"nethost", "-rls", "net"}, 50);
    ASSERT_TRUE(session.wait_for("serving"));
    session.type("one\r");
    ASSERT_TRUE(session.wait_for(">one"));
    session.type(keys::kCtrlC);
    ASSERT_TRUE(session.wait_for(kPrompt));
    session.type("ctwo\r\4");
    EXPECT_EQ(session.wait_for_exit(), 2);
    EXPECT_THAT(session.output(), HasSubstr(">two"));
}

TEST_F(Nethost, FiveUnansweredBreaksEndIt)
{
    write_served_program(bench, kSilent);
    TerminalSession session(bench, {"nethost", "-rls", "net"}, 50);
    ASSERT_TRUE(session.wait_for("serving"));
    ASSERT_TRUE(session.wait_until([&] {
        session.process().signal(SIGINT);
        return session.process().status().has_value();
    }));
    EXPECT_EQ(session.wait_for_exit(), 15);
    EXPECT_TRUE(session.terminal_restored());
}

TEST_F(Nethost, PlotRunsUnseenWithoutADisplay)
{
    copy_example("plot");
    const Workbench::Result result = bench.run({"nethost", "-rls", "plot"}, "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, EndsWith("-- Warning : BGIPATH undefined\nPress a key to end\n"));
    EXPECT_EQ(result.err, "-- No display, graphics are drawn unseen\n");
}

TEST_F(Nethost, PlotShowsInAWindowUntilAKeyIsPressedThere)
{
    if (!VirtualDisplay::available())
        GTEST_SKIP() << "no window can be shown";
    copy_example("plot");
    const VirtualDisplay display(bench);
    Process nethost(bench, {"nethost", "-rls", "plot"});
    const std::string window = display.find_window("NETHOST");
    display.xdotool({"windowmove", window, "0", "0", "windowfocus", "--sync", window});

    // The filter delays the slow sine by 3.5 samples, so its last trough is at sample 227.5.
    constexpr Rgb kYellow = 0xFFFF55, kBlue = 0x0000AA;
    ASSERT_TRUE(wait_until([&] { return display.screenshot().at(88 + 455, 240 + 119) == kYellow; }));
    EXPECT_EQ(display.screenshot().at(88 + 455, 240 - 100), kBlue);

    display.xdotool({"key", "space"});
    EXPECT_EQ(nethost.wait(), 0);
}

} // namespace
} // namespace kaldran::test
