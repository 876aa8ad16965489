#include "tests/support/terminal_session.h"

#include <csignal>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

CommandLine probe(const std::string& mode)
{
    return {build_path("tests/bin/terminal_probe"), mode};
}

TEST(Terminal, ALineEchoesAndCanBeEditedAndALoneEscapeArrives)
{
    const Workbench bench;
    TerminalSession session(bench, probe("line"));
    ASSERT_TRUE(session.wait_for("line?"));
    session.type("junk\025abx\177\033[Dc\r");
    ASSERT_TRUE(session.wait_for("got [abc]"));
    EXPECT_EQ(session.screen().row(0), "line? abc");

    session.type(keys::kEscape);
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(session.screen().shows("key 011b"));
    EXPECT_TRUE(session.terminal_restored());
}

TEST(Terminal, ASmallTerminalShowsTheTopLeftAndAResizeTheRest)
{
    const Workbench bench;
    TerminalSession session(bench, probe("screen"), 24, 70);
    ASSERT_TRUE(session.wait_until([&] { return session.screen().row(23) == std::string(70, '.'); }));
    EXPECT_EQ(session.screen().row(0), std::string(70, '.'));
    EXPECT_EQ(session.screen().attribute({23, 69}), 0x1E);

    session.resize(25, 80);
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
    ASSERT_TRUE(session.wait_for("!!!┘"));
    EXPECT_TRUE(session.screen().reports_mouse());
    session.type("q");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_EQ(session.screen().row(0), "cooked");
    EXPECT_TRUE(session.terminal_restored());
}

TEST(Terminal, IsRestoredAfterEverySignalThatEndsTheProgram)
{
    const Workbench bench;
    for (const int number : {SIGTERM, SIGHUP, SIGINT, SIGABRT, SIGSEGV}) {
        TerminalSession session(bench, probe("screen"));
        ASSERT_TRUE(session.wait_for("┘"));
        EXPECT_FALSE(session.terminal_restored());
        session.process().signal(number);
        EXPECT_GT(session.wait_for_exit(), 0) << number;
        EXPECT_TRUE(session.terminal_restored()) << number;
    }
}

TEST(Terminal, NothingIsDrawnIntoAPipe)
{
    const Workbench::Result result = Workbench().run(probe("screen"), "abq");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace kaldran::test
