// The loaders, the board tests and the monitor as real programs, which meet in the machine's state file.

#include "tests/support/bsf/bsf_builder.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/terminal_session.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::HasSubstr;

TEST(Loaders, StartAProgramWhoseResultAControlCentreSees)
{
    const TestProgram program =
        assemble("LDP 0\n LDI 1234h,R0\n MPYI R0,R0\n STI R0,@100h\n BR $", WordAddress(0x809800));
    const std::pair<std::string, std::string> pairs[] = {
        {"kload3", "kpan3"},   {"kload30", "kpan30"}, {"kload30a", "kpan30a"},
        {"kload32", "kpan32"}, {"kload3z", "kpan3"},
    };
    for (const auto& [loader, centre] : pairs) {
        SCOPED_TRACE(loader);
        Workbench bench;
        bench.write("square.bsf", bsf_file({word_section(0, {0x809800}), word_section(0x809800, program.words)}));
        const auto run = [&, &centre = centre](CommandLine command) {
            if (centre.starts_with("kpan30"))
                command.emplace_back("-icf./");
            return bench.run(command);
        };
        if (centre.starts_with("kpan30"))
            run({centre, "-ic5"});

        const Workbench::Result loaded = run({loader, "square", "-cr0"});
        EXPECT_EQ(loaded.status, 0);
        EXPECT_THAT(loaded.out, HasSubstr("BSF file : SQUARE.BSF\n"));
        if (loader == "kload3z")
            bench.environment["KALDRAN_BOARD"] = "31z";
        EXPECT_THAT(run({centre, "-bd100,100"}).out, testing::ContainsRegex("14[bB]5[aA]90"));
    }
}

TEST(Loaders, ShowProgressOnOneRowAndLeaveOnlyTheReport)
{
    Workbench bench;
    bench.write("two.bsf", bsf_file({word_section(0, {1}), word_section(1, {2})}));
    TerminalSession terminal(bench, {"kload3", "two"});
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_EQ(terminal.screen().row(6), "BSF file : TWO.BSF");
    EXPECT_FALSE(terminal.screen().shows("section #"));
}

TEST(HostTest, PassesAfterItsPartnerHasBeenLoaded)
{
    Workbench bench;
    ASSERT_EQ(bench.run({"kobjld3", build_path("examples/hosttest.out")}).status, 0);
    const Workbench::Result tested = bench.run({"khosttest"});
    EXPECT_EQ(tested.status, 0);
    EXPECT_THAT(tested.out, testing::EndsWith("testing H-LOCK ... passed\n\n"));

    bench.environment["KALDRAN_BOARD"] = "none";
    EXPECT_EQ(bench.run({"khosttest"}).status, 0xF6);
}

TEST(SramTest, RunsUntilEscape)
{
    const Workbench bench;
    TerminalSession terminal(bench, {"ksramtest"});
    ASSERT_TRUE(terminal.wait_for("start SB address [000000H..ffffffH]: 0"));
    // Until the program has read a key, the terminal itself would act on Backspace.
    terminal.type(keys::kEnter);
    ASSERT_TRUE(terminal.wait_for("end SB address"));
    terminal.type("\177\177\177\177\1774000\r");
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.output().find("SB mode: W16") != std::string::npos; }));
    terminal.type(keys::kEscape);
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_TRUE(terminal.screen().shows("User aborted. status: OK"));
    EXPECT_TRUE(terminal.terminal_restored());
}

TEST(Monitor, HoldsADialogueAndTakesItUpAgain)
{
    const Workbench bench;
    ASSERT_EQ(bench.run({"kobjld3", build_path("examples/console.out"), "-imD8000", "-cr0"}).status, 0);
    {
        TerminalSession terminal(bench, {"krtxmon"});
        ASSERT_TRUE(terminal.wait_for("dsp>"));
        terminal.type("stressed outt\177\r\rdrawer\r");
        const std::string dialogue = "dsp> stressed out\ntuo desserts\ndsp>\ndsp> drawer\nreward\ndsp>";
        ASSERT_TRUE(terminal.wait_until([&] { return terminal.screen().text().find(dialogue) != std::string::npos; }))
            << terminal.screen().text();
        terminal.type(keys::kEscape);
        EXPECT_EQ(terminal.wait_for_exit(), 0);
        EXPECT_TRUE(terminal.terminal_restored());
    }
    TerminalSession again(bench, {"krtxmon"});
    EXPECT_TRUE(again.wait_for("(cnt:2)"));
    EXPECT_TRUE(again.wait_for("dsp>"));
}

} // namespace
} // namespace kaldran::test
