// Running, stepping and halting a small program under the real debugger.
#include "platform/format.h"
#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/terminal_session.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::string dsp_source(std::string_view name)
{
    return contents_of(source_path(pc_format("tests/end_to_end/debugger/execution/dsp/%s", name)));
}

// Each test has a debugger bench of its own with the program's source, object file and start-up
// script written into it. Batch tests go through session() or expect_stops(); terminal tests pass
// the debugger member to a TerminalSession.
struct Execution : ::testing::Test, DebuggerBench {
    Execution()
    {
        write("stepping.c", dsp_source("stepping.c"));
        // The program member is declared last in the struct, but members are initialized before
        // this body runs, so it is already assembled here.
        write("stepping.out", program.coff());
        write("init.cmd", "map off\n");
        debugger = {"quodb", "-o", "stepping.out"};
    }

    // A command, the label at which it leaves the PC, and what an expression gives there.
    struct Stop {
        std::string command;
        std::string label;
        // A stop that gives no expression still sends "? 0" and expects "0" back, so that each
        // stop takes up exactly three replies.
        std::string expression = "0";
        int value = 0;
    };

    // Eight hexadecimal digits after 0x are what `? pc` prints, so the result can be compared with
    // a reply as it stands.
    std::string address(const std::string& label) const { return pc_format("0x%08lx", program[label]); }

    // The batch runs have a start-up script of their own, so they begin by loading the program again.
    std::vector<std::string> session(std::vector<std::string> lines) const
    {
        lines.insert(lines.begin(), {"map off", "load stepping.out"});
        const std::vector<std::string> answers = replies(lines);
        // Leaves out the replies to the two lines put in front, so that answers[n] belongs to the
        // caller's line n.
        return {answers.begin() + 2, answers.end()};
    }

    // Plays all the stops in one session, so each command starts from where the one before it left
    // the machine. The command itself must print nothing; stop 2, for example, is checked against
    // answers 6, 7 and 8.
    void expect_stops(const std::vector<Stop>& stops) const
    {
        std::vector<std::string> lines;
        for (const Stop& stop : stops)
            lines.insert(lines.end(), {stop.command, "? pc", "? " + stop.expression});
        const std::vector<std::string> answers = session(lines);
        ASSERT_EQ(answers.size(), lines.size());
        for (std::size_t index = 0; index < stops.size(); ++index) {
            const Stop& stop = stops[index];
            // The first wrong stop ends the comparison, since the later ones depend on its
            // position.
            ASSERT_THAT((std::array{answers[3 * index], answers[3 * index + 1], answers[3 * index + 2]}),
                        ElementsAre("", address(stop.label), std::to_string(stop.value)))
                << "command " << index << ", " << stop.command << ", should end at " << stop.label;
        }
    }

    // What a debugger that loads nothing finds at a label.
    std::uint32_t word_left_at(const std::string& label)
    {
        // This replaces the debugger for the rest of the test. Without the program's symbols a
        // label means nothing to it, so the expression uses the numeric address. The reply is a
        // signed number, and the cast gives back its 32 bits.
        debugger = {"quodb"};
        return static_cast<std::uint32_t>(std::stol(reply({"map off", "? *(long *)" + address(label)})));
    }

    std::uint32_t program_word(const std::string& label) const
    {
        // The words are indexed from the origin of the program, not from address 0, and at()
        // throws for a label outside them.
        return program.words.at(program[label] - program.origin);
    }

    const TestProgram program = assemble(dsp_source("stepping.asm"));
};

TEST_F(Execution, StepEntersOnlyFunctionsThatHaveSource)
{
    expect_stops({
        {"go line18", "line18", "total", 24},
        {"step", "line19", "i", 3},
        {"step", "line20", "total", 127},
        {"step", "_twice", "n", 127},
        {"step 2", "line6", "R0", 254},
        {"step 2", "line21", "total", 254},
        {"step", "line22", "total", 354},
        {"step 2", "C$$EXIT"},
    });
}

TEST_F(Execution, NextStaysInItsOwnActivationOfARecursiveFunction)
{
    expect_stops({
        {"go line11", "line11", "n", 4},
        {"step", "_fact", "n", 3},
        {"next 3", "line11", "n", 3},
        {"next", "line12", "kept", 6},
        {"next 2", "after", "n", 4},
        {"restart", "start"},
        {"go inner", "inner", "n", 4},
        {"asm", "inner"},
        {"next", "after", "R0", 6},
        {"cnext", "line12", "kept", 24},
    });
}

TEST_F(Execution, ReturnEndsInTheCallersFrameAndPassesBreakpoints)
{
    expect_stops({
        {"go line11", "line11", "n", 4},
        {"step", "_fact", "n", 3},
        {"ba line12", "_fact"},
        {"return", "after", "n", 4},
        {"eval kept = 10", "after", "R0", 6},
        {"return", "back", "R0", 60},
    });
}

TEST_F(Execution, ReturnEndsWhenTheProgramExitsInstead)
{
    // The word stored at leave sends the program to C$$EXIT, so it does not come back to the
    // caller where the return would end. The return has to notice the exit instead of waiting.
    expect_stops({
        {"go line11", "line11"},
        {"eval PC = leave", "leave"},
        {"eval R1 = endless", "leave"},
        {"eval *(long *)leave = 0x60000000 + C$$EXIT", "leave"},
        {"return", "C$$EXIT"},
    });
}

TEST_F(Execution, TheCallerIsFoundAtEveryInstructionOfAFunction)
{
    // From the innermost call, with n = 1, through the prologue, the body and the epilogue.
    std::vector<std::string> lines = {"ba fact", "run", "eval main.i = 77", "run", "run", "run", "br", "asm"};
    const std::size_t first = lines.size();
    for (int instruction = 0; instruction < 12; ++instruction)
        lines.insert(lines.end(), {"? main.i", "step"});
    lines.emplace_back("? pc");

    const std::vector<std::string> answers = session(lines);
    // The bound leaves out the last reply, which belongs to `? pc` and has no partner.
    for (std::size_t index = first; index + 1 < answers.size(); index += 2)
        EXPECT_EQ(answers[index], "77") << "instruction " << (index - first) / 2;
    // Twelve steps lead from the entry of fact(1) to just behind the call in fact(2), which shows
    // that the loop covered the whole function.
    EXPECT_EQ(answers.back(), address("after"));
}

TEST_F(Execution, ACallersRegisterVariableIsFollowedThroughTheEpilogue)
{
    // fact has pushed main's R4, which holds "spare".
    expect_stops({
        {"go call", "call", "spare = 77", 77},
        {"eval *SP = 1", "call"},
        {"go line13", "line13", "main.spare", 77},
        {"asm", "line13"},
        {"step 2", "restore", "main.spare++", 77},
        {"step", "release", "main.spare++", 78},
        {"step", "leave", "main.spare++", 79},
        {"step", "back", "spare", 80},
    });
}

TEST_F(Execution, ABreakpointEndsRepeatedStepsButDoesNotLetAReturnEscape)
{
    expect_stops({
        {"go main", "_main"},
        {"ba line19", "_main"},
        {"next 50", "line19"},
        {"restart", "start"},
        {"ba leave", "start"},
        {"run", "leave"},
        {"step", "after", "n", 2},
    });
}

TEST_F(Execution, ABreakpointPlantedWhereThePcStandsLetsItsInstructionRun)
{
    // The instruction at endless adds one to R7, so R7 tells whether the instruction under the
    // breakpoint really ran, and ran once. A command that skipped it would leave R7 behind, and
    // one that stopped again at once would not move at all. The `eval 0` changes nothing; it only
    // allows R7 to be checked after the runb, whose own check was spent on CLK.
    expect_stops({
        {"eval PC = endless", "endless"},
        {"eval R7 = 0", "endless", "R7", 0},
        {"ba endless", "endless"},
        {"step", "spin", "R7", 1},
        {"eval PC = endless", "endless", "R7", 1},
        {"run", "endless", "R7", 2},
        {"bd endless", "endless", "R7", 2},
        {"go endless", "endless", "R7", 3},
        {"ba endless", "endless", "R7", 3},
        {"run 2", "endless", "R7", 4},
        {"bd endless", "endless", "R7", 4},
        {"ba endless", "endless", "R7", 4},
        {"runb", "endless", "CLK", 1 + 4},
        {"eval 0", "endless", "R7", 5},
        {"ba " + address("spin"), "endless", "R7", 5},
        {"run", "spin", "R7", 6},
        {"eval PC = endless", "endless", "R7", 6},
        {"step", "spin", "R7", 7},
    });
}

TEST_F(Execution, CountsAndConditions)
{
    // One pass of the endless loop takes two instructions. Of the 2501 in the first run, one leads
    // from repeated to endless and 2500 make 1250 passes. A condition that is false at the start,
    // such as R7 < 10, runs nothing. With the breakpoint set, `run !(R7 == 1258)` goes on from
    // stop to stop until the condition fails, while `run 100` ends after a single pass.
    expect_stops({
        {"step 0", "second"},
        {"eval PC = repeat", "repeat"},
        {"step -3", "repeats"},
        {"step", "repeated", "R0", 20},
        {"eval R7 = 0", "repeated"},
        {"run 2501", "endless", "R7", 1250},
        {"run R7 < 10", "endless", "R7", 1250},
        {"step R7 < 1255", "spin", "R7", 1255},
        {"ba endless", "spin"},
        {"run !(R7 == 1258)", "endless", "R7", 1258},
        {"run 100", "endless", "R7", 1259},
        {"runb", "endless", "CLK", 1 + 4},
    });
}

TEST_F(Execution, ALoopOfRunsOrStepsEndsAtAFailedRequest)
{
    // Both conditions are true for good, so only the refused request can end these loops;
    // otherwise the session would hang. The second runf does not report a free run again, and
    // after the halt the debugger still evaluates expressions.
    const std::vector<std::string> answers =
        session({"go line11", "runf", "run 1 == 1", "step 1 == 1", "run 5000", "return", "runf", "halt", "? 1"});
    EXPECT_EQ(answers[1], "Target running free.  Use HALT command to reconnect");
    for (std::size_t index = 2; index <= 4; ++index)
        EXPECT_THAT(answers[index], HasSubstr("--- Processor is already running")) << index;
    EXPECT_THAT(answers[6], Not(HasSubstr("running free")));
    EXPECT_EQ(answers.back(), "1");
}

TEST_F(Execution, AStepThatCannotPlantItsBreakpointsLeavesNone)
{
    // With 197 breakpoints set there is too little room for those that the step needs. It must
    // give back what it had planted: the PC is unchanged and one more ba succeeds. The return then
    // fails for want of room too.
    std::vector<std::string> lines = {"go line11"};
    for (int count = 0; count < 197; ++count)
        lines.push_back(pc_format("ba %d", 0x2000 + count));
    lines.insert(lines.end(), {"step", "? pc", "ba 0x3000", "return"});
    const std::vector<std::string> answers = session(lines);
    EXPECT_THAT(std::span(answers).last(4),
                ElementsAre("Too many breakpoints\nCANNOT STEP", address("line11"), "", "Too many breakpoints"));
}

TEST_F(Execution, AFreeRunHasNoBreakpointsAndHaltTakesControlAgain)
{
    const std::vector<std::string> answers = session({"ba line18", "disconnect", "halt", "run 2000", "? total", "bl"});
    EXPECT_EQ(answers[1], "Disconnected from target Use HALT command to reconnect");
    EXPECT_EQ(answers[4], "354");
    EXPECT_THAT(answers[5], Not(HasSubstr("line18")));
}

TEST_F(Execution, ReconnectRestoresTheMapAndLeavesNoTrapBehind)
{
    // The mapped range ends at 0x1fff, so 0x2000 is the first address that a restored map must
    // refuse.
    const std::vector<std::string> answers = session(
        {"ma 0,0x2000,ram", "map on", "ba line18", "reconnect", "? *(long *)line18", "? *(long *)0x2000", "bl"});
    EXPECT_EQ(answers[4], std::to_string(program_word("line18")));
    EXPECT_EQ(answers[5], "Invalid Address");
    // The breakpoint is still listed even though memory shows the program's own word. The list
    // prints addresses without 0x, hence the substr(2).
    EXPECT_THAT(answers[6], HasSubstr(address("line18").substr(2)));
}

TEST_F(Execution, WithoutABoardEveryCommandComesBack)
{
    // The commands include a loop whose condition stays true and a run of 5000, so one that waited
    // for a missing target would keep the last reply from coming.
    environment["KALDRAN_BOARD"] = "none";
    const std::vector<std::string> answers = replies({"dlog debugger.log", "run", "run 5000", "runb", "step 1 == 1",
                                                      "next", "return", "halt", "reset", "runf", "reconnect"});
    EXPECT_THAT(log(), Not(HasSubstr("running free")));
    EXPECT_THAT(answers.back(), ::testing::EndsWith("Type QUIT to exit\nReconnect Fail"));
}

TEST_F(Execution, MapCommands)
{
    // The second argument of ma is a length, so 0x2000 with 0x800 words ends at 0x27ff. A range is
    // deleted by its start, which is why 0x2001 is not found, and the range with the unknown
    // attribute does not appear in the list.
    EXPECT_THAT(
        session({"ml", "ma 0x2000,0x800,ram", "ma 0x3000,1,r|ex", "ma 0,1,fast", "md 0x2001", "ml", "mr", "ml"}),
        ElementsAre("-- No maps currently configured", "", "", "Invalid memory attribute", "Specified map not found",
                    ::testing::EndsWith("\n00002000 - 000027ff  \tRAM\n00003000 - 00003000  \tR | EX"), "",
                    "-- No maps currently configured"));
}

TEST_F(Execution, ADeletedRangeIsRefusedByTheTargetToo)
{
    // The same write works before the md and fails after it. The neighbouring range must survive,
    // and 0x1fff is its last word.
    EXPECT_THAT(session({"ma 0,0x2000,ram", "ma 0x2000,0x800,ram", "map on", "e *0x2000=1", "md 0x2000", "? *0x2000",
                         "e *0x2000=1", "e *0x1fff=1"}),
                ElementsAre("", "", "", "", "", "Invalid Address", "Target Error", ""));
}

TEST_F(Execution, ARealTimeRunGoesOnWhileCommandsAreTaken)
{
    debugger.push_back("-r");
    const std::vector<std::string> answers =
        session({"eval PC = endless", "ba line18", "run", "? R7", "? R7", "bd line18", "halt", "bd line18", "go line19",
                 "halt", "bl", "ba line20", "run"});
    // R7 grows between two queries, so the loop is running while they are answered.
    EXPECT_LT(std::stol(answers[3]), std::stol(answers[4]));
    EXPECT_EQ(answers[5], "Can not perform command while running");
    EXPECT_EQ(answers[7], "");
    EXPECT_THAT(answers[10], Not(HasSubstr(address("line19").substr(2))));

    // The session has ended in the middle of a run.
    EXPECT_EQ(word_left_at("line20"), program_word("line20"));
    // No command in this test sets a breakpoint at C$$IO$$, but its word has to be the program's
    // own again as well.
    EXPECT_EQ(word_left_at("C$$IO$$"), program_word("C$$IO$$"));
}

TEST_F(Execution, AStepEndsARealTimeRunThatHasMetABreakpoint)
{
    debugger.push_back("-r");
    const std::string second = address("second");
    // The run returns without waiting for its breakpoint. The step must first settle that run at
    // second and then move one instruction on; the empty reply to bd shows that the target no
    // longer counts as running.
    EXPECT_THAT(session({"asm", "ba " + second, "run", "step", "bd " + second, "? pc"}),
                ElementsAre("", "", "", "", "", pc_format("0x%08lx", program["second"] + 1)));
}

TEST_F(Execution, AMousePressHaltsUnlessSafeHaltIsOn)
{
    TerminalSession terminal(*this, debugger);
    // Clicks again on each attempt, since a single press could come before the run has started.
    const auto click_until = [&](std::string_view text) {
        return terminal.wait_until([&] {
            terminal.click({20, 30});
            return terminal.screen().shows(text);
        });
    };
    ASSERT_TRUE(terminal.wait_for("Done"));
    terminal.type("take " + write("safe.cmd", "safehalt on\neval PC = endless\nstep R7 < 500\n? R7 * 1000\n") + "\r");
    // The clicks go on while the script steps, and 500 * 1000 appears only if none of them cut the
    // loop short. The product is in no typed command, so it can only come from the evaluation.
    ASSERT_TRUE(click_until("500000")) << terminal.screen().text();

    terminal.type("take " + write("unsafe.cmd", "safehalt off\nrun\n") + "\r");
    EXPECT_TRUE(click_until("User halt")) << terminal.screen().text();
}

TEST_F(Execution, TheFunctionKeysStepIntoStepOverAndRun)
{
    // Each input waits for the effect of the one before, since a run or a step throws away what was typed ahead.
    const std::pair<std::string_view, std::string_view> inputs[] = {
        {"", "Done"},
        {"go line11\r", "2: fact()"},
        {keys::kF8, "3: fact()"},
        {"wa total\r", "total 0"},
        {"go line20\r", "total 127"},
        {keys::kF10, "total 254"},
        {keys::kF5, "total 354"},
    };
    TerminalSession terminal(*this, debugger);
    for (const auto& [input, effect] : inputs) {
        terminal.type(input);
        ASSERT_TRUE(terminal.wait_for(effect)) << effect << '\n' << terminal.screen().text();
    }
}

TEST_F(Execution, EscapeHaltsEveryKindOfEndlessRun)
{
    // Some of these would end by themselves but for their setting: the count of 0x7fffffff is too
    // large to run out in time, `go repeat` waits for a label outside the loop, and cnext waits
    // for a call that does not come back.
    const std::pair<std::string_view, std::string_view> runs[] = {
        {"endless", "run"},         {"endless", "runb"},      {"endless", "run 0x7fffffff"},
        {"endless", "step 1 == 1"}, {"endless", "go repeat"}, {"line19", "cnext"},
        {"chatter", "run"},
    };
    for (const auto& [label, command] : runs) {
        SCOPED_TRACE(command);
        // Each command gets a new debugger, which loads the program afresh after the last one has
        // patched it.
        TerminalSession terminal(*this, debugger);
        ASSERT_TRUE(terminal.wait_for(">>>"));
        // From now on the routine that line 19 calls never returns.
        terminal.type("eval *(long *)stuck = 0x60000000 + endless\r");
        // Setting the PC by hand skips the code that leads up to the label, so the stack pointer
        // is given a value as well.
        terminal.type(pc_format("eval PC = %s\reval SP = 0x1100\r%s\r", label, command));
        ASSERT_TRUE(terminal.wait_for(command));
        // A key that arrives before the run has begun is thrown away.
        ASSERT_TRUE(terminal.wait_until([&] {
            terminal.type(keys::kEscape);
            return terminal.screen().shows("User halt");
        })) << terminal.screen().text();
    }
}

} // namespace
} // namespace kaldran::test
