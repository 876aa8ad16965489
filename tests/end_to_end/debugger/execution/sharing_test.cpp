// One machine and several programs that want its scan controller: the first holds it until it has ended cleanly.
#include "platform/format.h"
#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/terminal_session.h"

#include <csignal>
#include <functional>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::uint32_t kTrapWord = 0x66000000;
constexpr int kBreakpoints = 200;
constexpr int kProgramWords = kBreakpoints + 9;
constexpr std::string_view kReady = "24301"; // what `? 0x5eed` prints

// A straight run of instructions, each word different from the one before, and a branch back.
TestProgram program_of(std::string_view instruction)
{
    std::string source = "        .text   100h\nstart:\n";
    for (int index = 0; index < kProgramWords - 1; ++index)
        source += pc_format("        %s %d,R%d\n", instruction, index + 1, index % 8);
    return assemble(source + "        BR      start\n");
}

struct Ending {
    std::string_view name;
    std::function<void(TerminalSession&)> end;
};

Ending by_signal(std::string_view name, int number)
{
    return {name, [number](TerminalSession& terminal) { terminal.process().signal(number); }};
}

// Each way in which a debugger can end while it holds the target, short of SIGKILL.
const Ending kEndings[] = {
    by_signal("SIGTERM", SIGTERM),
    by_signal("SIGHUP", SIGHUP),
    {"a hang-up", [](TerminalSession& terminal) { terminal.hang_up(); }},
    by_signal("SIGQUIT", SIGQUIT),
    by_signal("SIGUSR1", SIGUSR1),
    by_signal("SIGUSR2", SIGUSR2),
    by_signal("SIGALRM", SIGALRM),
    by_signal("SIGPIPE", SIGPIPE),
    by_signal("SIGXCPU", SIGXCPU),
    by_signal("SIGXFSZ", SIGXFSZ),
    by_signal("SIGVTALRM", SIGVTALRM),
    by_signal("SIGPROF", SIGPROF),
    by_signal("SIGSYS", SIGSYS),
    by_signal("SIGTRAP", SIGTRAP),
};

struct Newcomer {
    CommandLine command;
    std::string input;
};

struct Sharing : ::testing::Test, DebuggerBench {
    Sharing()
    {
        write("first.out", first.coff());
        write("second.out", second.coff());
        std::string lines = "map off\nload first.out\n";
        for (int index = 0; index < kBreakpoints; ++index)
            lines += pc_format("ba 0x%lx\n", (first["start"] + index).value);
        write("holder.cmd", lines + "? 0x5eed\n");
        start_up = "map off";
    }

    // The first debugger, on a terminal, with a breakpoint on each of the program's first 200 words.
    std::unique_ptr<TerminalSession> start_holder() const
    {
        auto terminal = std::make_unique<TerminalSession>(*this, CommandLine{"quodb", "-t", "holder.cmd"});
        EXPECT_TRUE(terminal->wait_for(kReady)) << terminal->screen().text();
        return terminal;
    }

    // What a debugger that comes later finds where the programs lie.
    std::vector<std::uint32_t> memory()
    {
        std::vector<std::string> lines;
        for (int index = 0; index < kProgramWords; ++index)
            lines.push_back(pc_format("? *(unsigned long *)0x%lx", (first["start"] + index).value));
        std::vector<std::uint32_t> words;
        for (const std::string& reply : replies(lines))
            words.push_back(static_cast<std::uint32_t>(std::stoul(reply)));
        return words;
    }

    static std::vector<std::uint32_t> words_of(const TestProgram& program)
    {
        const auto from = program.words.begin() + (program["start"] - program.origin);
        return {from, from + kProgramWords};
    }

    const TestProgram first = program_of("ADDI");
    const TestProgram second = program_of("SUBI");
};

TEST_F(Sharing, ADebuggerThatEndsTakesOutEveryBreakpointWhateverStartsThen)
{
    const Newcomer newcomers[] = {
        {{"quodb", "-x"}, "quit\n"},
        {{"quodb", "-x"}, "map off\nload second.out\nba 0x101\nba 0x102\nquit\n"},
        {{"emuload", "-n", "second"}, ""},
    };
    for (const Ending& ending : kEndings) {
        for (const Newcomer& newcomer : newcomers) {
            const std::string trial = pc_format("%s, then %s with %s", ending.name, newcomer.command[0],
                                                newcomer.input.empty() ? newcomer.command.back() : newcomer.input);
            const std::unique_ptr<TerminalSession> holder = start_holder();
            ending.end(*holder);
            run(newcomer.command, newcomer.input);
            EXPECT_NE(holder->wait_for_exit(), -1) << trial;

            // Whoever came second found the target free, or found it held and did nothing.
            const std::vector<std::uint32_t> words = memory();
            EXPECT_THAT(words, Not(::testing::Contains(kTrapWord))) << trial;
            EXPECT_THAT(words, ::testing::AnyOf(words_of(first), words_of(second))) << trial;
        }
    }
}

// A second debugger cannot load its program while the first holds the target, so the first's clean-up cannot put the
// old words back over it.
TEST_F(Sharing, ADebuggerNeverWritesIntoAnotherDebuggersProgram)
{
    const std::unique_ptr<TerminalSession> holder = start_holder();
    EXPECT_EQ(run({"quodb", "-x"}, "map off\nload second.out\nba 0x101\nba 0x102\nquit\n").status, 0);
    holder->type("quit\r");
    EXPECT_EQ(holder->wait_for_exit(), 0);
    EXPECT_EQ(memory(), words_of(first));

    EXPECT_THAT(replies({"load second.out", "ba 0x101", "ba 0x102", "run", "? *(long *)0x101", "? pc"}),
                ElementsAre(HasSubstr("Done"), "", "", "",
                            std::to_string(second.words.at(WordAddress(0x101) - second.origin)), "0x00000101"));
}

TEST_F(Sharing, OthersAreRefusedUntilTheHolderHasEndedAndReconnectTriesAgain)
{
    const std::unique_ptr<TerminalSession> holder = start_holder();
    const Result loader = run({"emuload", "-n", "second"});
    EXPECT_EQ(loader.status, 255);
    EXPECT_THAT(loader.out, HasSubstr("\n>> can't intialize the target system\n"));

    TerminalSession late(*this, {"quodb"});
    ASSERT_TRUE(late.wait_for("Type QUIT to exit")) << late.screen().text();
    EXPECT_TRUE(late.wait_for("Init error -1"));
    late.type("reconnect\r");
    EXPECT_TRUE(late.wait_for("Reconnect Fail"));

    holder->process().signal(SIGKILL);
    EXPECT_EQ(holder->wait_for_exit(), 128 + SIGKILL);
    late.type("reconnect\r");
    EXPECT_TRUE(late.wait_for("┌CPU")) << late.screen().text();
}

TEST_F(Sharing, ADebuggerThatCouldNotConnectHoldsNothing)
{
    ASSERT_EQ(run({"kpan3", "-ex"}).status, 0);
    TerminalSession failed(*this, {"quodb"});
    ASSERT_TRUE(failed.wait_for("Type QUIT to exit")) << failed.screen().text();
    ASSERT_EQ(run({"kpan3", "-ei"}).status, 0);
    EXPECT_THAT(replies({"? 1+1"}), ElementsAre("2"));
    EXPECT_THAT(log(), Not(HasSubstr("Init error")));
}

} // namespace
} // namespace kaldran::test
