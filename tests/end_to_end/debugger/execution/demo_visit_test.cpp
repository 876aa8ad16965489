// A whole visit to the example program: by script and log in every layout of its object file, and by mouse.
#include "platform/format.h"
#include "platform/text.h"
#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/terminal_session.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

// A command and the words that it prints.
constexpr std::pair<std::string_view, std::string_view> kVisit[] = {
    {"go main", ""},
    {"cstep 5", ""},
    {"? n", "5"},

    // Down to the innermost call, and out again with the 2 of 5! turned into a 7.
    {"ba factorial", ""},
    {"run n > 1", ""},
    {"br", ""},
    {"? calls", "4"},
    {"return", ""},
    {"? n", "2"},
    {"eval n = 7", ""},
    {"return", ""},
    {"return", ""},
    {"cnext", ""},
    {"? result", "84"},
    {"return", ""},
    {"return", ""},
    {"cnext", ""},
    {"? product", "420"},

    // main keeps i in a register, which filter_step has saved on the stack. Changing it skips the second sample.
    {"go filter_step", "5! = 420"},
    {"cnext 2", ""},
    {"? filter->weight[1]", "3.7500000e-01"},
    {"? i", "Name \"i\" not found"},
    {"? main.i", "0"},
    {"eval main.i = 1", ""},
    {"return", ""},
    {"? i", "1"},

    // The largest output is now 8 * 3/8 + 16 * 3/8.
    {"run", "peak = 9"},
    {"? PC == C$$EXIT", "1"},
    {"? smooth.count", "7"},
    {"? summary", "summary.name 0x00001000 summary.level LOUD summary.finished 1 summary.trend -1 "
                  "summary.peak.real 9.0000000e+00 summary.peak.bits 51380224"},
};

std::string words_of(std::string_view text)
{
    std::string words;
    for (const std::string_view word : split(text, " \t\n"))
        words.append(words.empty() ? "" : " ").append(word);
    return words;
}

struct DemoVisit : ::testing::Test, DebuggerBench {
    DemoVisit() { environment["D_DIR"] = environment["D_SRC"] = build_path("examples"); }
};

TEST_F(DemoVisit, GoesAlikeInEveryLayoutWithAndWithoutLazyLoading)
{
    std::string commands;
    std::string expected;
    for (const auto& [command, printed] : kVisit) {
        commands += pc_format("echo [%s]\n%s\n", command, command);
        expected += pc_format("[%s] %s\n", command, printed);
    }
    for (const char* object : {"examples/demo.out", "tests/support/dsp/demo_coff1.out",
                               "tests/support/dsp/demo_coff2.out", "tests/support/dsp/demo_swapped.out"}) {
        for (const char* options : {"-o", "-ov"}) {
            debugger = {"quodb", options};
            const std::string output = script(pc_format("take init.cmd\nload %s\n%s", build_path(object), commands));
            EXPECT_THAT(words_of(output), ::testing::EndsWith("Symbols loaded Done " + words_of(expected)))
                << object << ' ' << options;
        }
    }
}

TEST_F(DemoVisit, GoesByMouseWithTheWindowsFollowing)
{
    // What is clicked, or typed if it ends in Enter, and what the screen shows then.
    const std::pair<std::string_view, std::string_view> actions[] = {
        {"go main\r", "1: main()"},
        {"func factorial\r", "calls++;"},
        {"calls++;", "BP>"},
        {"Run=F5", "2: factorial()"},
        {"wa n\r", "n 5"},
        {"Run=F5", "n 4"},
        {"calls++;", "0036         calls++;"},
        {"wa calls\r", "calls 1"},
        {"Step=F8", "calls 2"},
        {"go filter_step\r", "FILE: filter.c"},
        {"main()", "FILE: demo.c"},
        {"disp smooth\r", "count   0"},
        {"Run=F5", "count   8"},
    };
    TerminalSession terminal(*this, {"quodb", "-o", build_path("examples/demo.out")});
    ASSERT_TRUE(terminal.wait_for("Done"));
    for (const auto& [action, effect] : actions) {
        if (action.ends_with('\r'))
            terminal.type(action);
        else
            terminal.click(terminal.screen().find(action).value());
        ASSERT_TRUE(terminal.wait_for(effect)) << action << '\n' << terminal.screen().text();
    }
    EXPECT_TRUE(terminal.wait_for("peak = 10"));
}

} // namespace
} // namespace kaldran::test
