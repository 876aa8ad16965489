// Profile runs. Every figure is counted from the programs' listings: a transfer takes 4 cycles, a call through a
// register 5, and anything else 1. In the example:
//
//   factorial    30 when it recurses and 24 when not, so 4 * 30 + 24 = 144 for 5!
//   remember     48        filter_step  72 of its own        classify  19        main  293 of its own
//   put_result   1356 for 120 and 1016 for 10, with its subroutines
#include "tests/end_to_end/debugger/profiler/profiler_bench.h"

namespace kaldran::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using testing::UnorderedElementsAre;

// Marks come before these two in each joined list, so they are in place when pf main starts. The
// stop-point at exit has to be set before the run too, since nothing else would end it there.
const Lines kWholeRun = {"sa exit", "pf main"};

// The five figures of a row are the entries, the inclusive total and its largest single entry,
// then the exclusive total and its largest. A caller's exclusive figure leaves out functions that
// are not marked as well: main's 293 with 144, 19, 960 and the 1356 + 1016 of put_result make up
// the 3788.
TEST_F(Profiler, CountsEveryFunction)
{
    // Recursion is counted once in the inclusive figures. The outermost factorial already holds
    // the other four, so its total and its largest are both 144, while the exclusive largest is
    // the 30 of one activation that recurses.
    EXPECT_THAT(rows_after(joined({"mcfg"}, kWholeRun)),
                UnorderedElementsAre("CF factorial() 5 144 144 144 30", "CF classify() 1 19 19 19 19",
                                     "CF main() 1 3788 3788 293 293", "CF remember() 8 384 48 384 48",
                                     "CF filter_step() 8 960 120 576 72"));
}

// The number and the kind of marks must not leak into the cycle count, so no marks, functions,
// lines and a mixture with single instructions all have to give the same total.
TEST_F(Profiler, RunCyclesAreThoseOfABenchmarkRun)
{
    for (const Lines& marks :
         {Lines{}, {"mcfg"}, {"mclf main", "mclf factorial"}, {"mcfg", "malf factorial", "malf main"}})
        EXPECT_THAT(reply(joined(marks, kWholeRun)), HasSubstr("Run Cycles = 3788   Profile Cycles = 3788 "));

    // The plain debugger, with an ordinary breakpoint at exit and no profiler, has to read the
    // same number from its clock.
    debugger = {"quodb", build_path("examples/demo.out")};
    EXPECT_EQ(reply({"go main", "ba exit", "runb", "? clk"}), "3788");
}

TEST_F(Profiler, ReportsItsEndsAndHits)
{
    // The entry, the return and the stop-point.
    EXPECT_THAT(reply({"mcfe classify", "sa exit", "pf main"}),
                testing::MatchesRegex("Start Point = 0000.... main, at line 50, \"demo.c\"\n"
                                      "Profiling...\n"
                                      "Stop Point = 0000....  \texit\n"
                                      "Run Cycles = 3788   Profile Cycles = 3788    Hits = 3"));
}

TEST_F(Profiler, CountsLinesInEachActivation)
{
    EXPECT_THAT(rows_after(joined({"mclf factorial"}, kWholeRun)),
                ElementsAre("CL <demo>#36 5 15 3 15 3", "CL <demo>#37 5 30 6 30 6", "CL <demo>#38 1 5 5 5 5",
                            "CL <demo>#39 4 124 124 40 10", "CL <demo>#40 4 4 1 4 1", "CL <demo>#41 5 35 7 35 7"));
    // No neighbour's breakpoint helps here.
    EXPECT_THAT(rows_after(joined({"mcle demo.c,39"}, kWholeRun)), ElementsAre("CL <demo>#39 4 124 124 40 10"));
}

TEST_F(Profiler, CountsRangesAndBothPiecesOfALine)
{
    EXPECT_THAT(
        rows_after(joined({"mcre demo.c,37,41", "mcle demo.c,61", "mcre demo.c,62,66", "mcle demo.c,66"}, kWholeRun)),
        ElementsAre("CR <demo>#37-41 5 138 138 114 24", "CL <demo>#61 9 49 6 49 6", "CR <demo>#62-66 8 1142 144 182 24",
                    "CL <demo>#66 3 6 2 6 2"));
}

TEST_F(Profiler, CountsInstructions)
{
    // The first of factorial, its CALL, and its return; then its line 36.
    const Lines rows = rows_after(joined({"malf factorial", "vfalg"}, kWholeRun));
    // The rows are indexed below, so a wrong number of them has to end the test here.
    ASSERT_EQ(rows.size(), 23U);
    EXPECT_EQ(rows[0], "AL factorial() 5 5 1 5 1");
    // The call takes 4 cycles itself and 114 for factorial(4), so 118 for the outermost one.
    EXPECT_THAT(rows[14], EndsWith(" 4 118 118 16 4"));
    EXPECT_THAT(rows[22], EndsWith(" 5 20 4 20 4"));
    EXPECT_THAT(rows_after(joined({"mare (int)factorial+3,(int)factorial+5", "male (int)factorial+5"}, kWholeRun)),
                ElementsAre(EndsWith(" 5 15 3 15 3"), EndsWith(" 5 5 1 5 1")));
}

// The exclusive columns and order are asked for before and after the quick run. None of them takes
// effect: the rows keep the count and the inclusive figures, and stay in address order, where
// sorting by exclusive cycles would put filter_step first.
TEST_F(Profiler, QuickRunHasNoExclusiveFigures)
{
    EXPECT_THAT(rows_after({"mcfe factorial", "mcfe filter_step", "vde", "sa exit", "pq main", "vdx", "vse"}),
                ElementsAre("CF factorial() 5 144 144", "CF filter_step() 8 960 120"));
}

TEST_F(Profiler, DisabledAreaIsLeftOutOfItsCallers)
{
    // The 8 * 48 = 384 cycles of the disabled function vanish from filter_step's inclusive 960,
    // which leaves 576, and from the profile cycles, 3788 - 384 = 3404. The run cycles still hold
    // them.
    const Lines commands = joined({"mcfe filter_step", "mcfe remember", "dcfe remember"}, kWholeRun);
    EXPECT_THAT(rows_after(commands), ElementsAre("CF remember() Disabled", "CF filter_step() 8 576 72 576 72"));
    EXPECT_THAT(log(), HasSubstr("Run Cycles = 3788   Profile Cycles = 3404 "));
    // Enabling the area again must bring back the full figures in a second run of the same
    // session.
    EXPECT_THAT(rows_after(joined(commands, {"ebag", "pf main"})),
                ElementsAre("CF remember() 8 384 48 384 48", "CF filter_step() 8 960 120 576 72"));
}

TEST_F(Profiler, ResumesInsideActiveAreas)
{
    // Each halt at remember happens while main and filter_step are both entered but not left, so a
    // resumed run has to carry on with their open activations.
    const Lines start = {"mcfe main", "mcfe filter_step", "sa remember", "pf main"};
    const Lines finish = {"sr", "sa exit", "pr"};
    // A plain pr adds to the figures so far, and after two halts and a new stop-point they equal
    // those of one unbroken run. With pr 1 the figures start afresh, which is why only 148 cycles
    // are reported below.
    EXPECT_THAT(rows_after(joined(joined(start, {"pr", "pr"}), finish)),
                ElementsAre("CF main() 1 3788 3788 293 293", "CF filter_step() 8 960 120 576 72"));
    // From one call of remember to the next: 120 in the filter and 28 in main's loop.
    EXPECT_THAT(reply(joined(start, {"pr 1"})), HasSubstr("Run Cycles = 148 "));
    // An active area may go.
    EXPECT_THAT(rows_after(joined(joined(start, {"ucfe filter_step"}), finish)),
                ElementsAre("CF main() 1 3788 3788 293 293"));
}

TEST_F(Profiler, ServesTheProgramsOutput)
{
    // The option is appended after the program's path, and the program's own lines then appear
    // between the profiler's messages.
    debugger.emplace_back("-o");
    const std::string printed = reply(joined({"mcfg"}, kWholeRun));
    EXPECT_THAT(printed, testing::ContainsRegex("Profiling...\n ?5! = 120\n ?peak = 10\nStop Point"));
    EXPECT_THAT(printed, HasSubstr("Run Cycles = 3788 "));
    // The breakpoint of the program's exit ends a run that never reaches its start.
    EXPECT_THAT(reply({"sa exit", "pf 0x7000"}), EndsWith("Cannot start profiler"));
}

TEST_F(Profiler, ServesARequestAtAStopPointOnce)
{
    // The label C$$IO$$ is both the place where output is requested and a stop-point here. Each
    // line of output must appear before the halt, and resuming from there must not print it a
    // second time.
    debugger.emplace_back("-o");
    const Lines printed = replies({"mcfg", "sa C$$IO$$", "sa exit", "pf main", "pr", "pr"});
    EXPECT_THAT(printed[3], testing::ContainsRegex("Profiling...\n ?5! = 120\nStop Point"));
    EXPECT_THAT(printed[4], testing::ContainsRegex("Profiling...\n ?peak = 10\nStop Point"));
    // The last stretch prints nothing, and its total covers all three stretches.
    EXPECT_THAT(printed[5], testing::ContainsRegex("Profiling...\nStop Point.*Run Cycles = 3788 "));
}

TEST_F(Profiler, RefusesWhatCannotRun)
{
    // A resume needs an earlier run, and it needs the program counter where that run left it:
    // after eval pc++ it is refused, although the halt at classify was a good one.
    EXPECT_THAT(replies({"pf 0", "pr", "sa classify", "pf main", "eval pc++", "pr"}),
                ElementsAre("No profile start point", "Cannot resume profile", "", HasSubstr("classify, at line 43"),
                            "", "Cannot resume profile"));
    // This drops the program's path, so the debugger starts with nothing loaded.
    debugger.pop_back();
    EXPECT_EQ(reply({"pf 0x100"}), "No profile start point");
}

TEST_F(Profiler, RecoversFromARefusedBreakpoint)
{
    // The map covers 0 to 0x7fff and 0x809800 to 0x809fff, so a breakpoint at 0x9000 is refused,
    // first as the start and then as a stop-point.
    start_up = "ma 0,0x8000,RAM\nma 0x809800,0x800,RAM\nmap on";
    const Lines printed = replies({"pf 0x9000", "sa 0x9000", "pf main", "sr", "mcfe classify", "sa exit", "pf main"});
    EXPECT_THAT(printed[0], HasSubstr("Fatal Error: Start Point BP set failure at 9000\nCannot start profiler"));
    EXPECT_THAT(printed[2], HasSubstr("Fatal Error: Cannot set stoppoint at 9000"));
    // Three hits, as in a session without failures, show that the refused runs left no breakpoint
    // of their own behind.
    EXPECT_THAT(printed.back(), EndsWith("Run Cycles = 3788   Profile Cycles = 3788    Hits = 3"));
}

TEST_F(Profiler, SaysWhenTheBreakpointsRunOut)
{
    // The 500 marks lie at 0x4000 to 0x41f3. The 498th, at 0x41f1, still gets its breakpoint, and
    // 0x41f2 is the first to go without.
    const std::string printed =
        reply({"eval r0 = 0x4000", "take " + write("many.cmd", "loop 500\nmale r0++\nendloop\n") + ",0", "sa exit",
               "pf main"});
    EXPECT_THAT(printed, HasSubstr("BP limit exceeded (41f2)"));
    EXPECT_THAT(printed, Not(HasSubstr("BP limit exceeded (41f1)")));
    EXPECT_THAT(printed, HasSubstr("Fatal Error: Cannot set CTS point at 41f3"));
}

TEST_F(Profiler, FollowsEveryKindOfTransfer)
{
    debugger.back() = build_path("tests/end_to_end/debugger/profiler/transfers.out");
    // The exclusive column adds up to the driver's 161. The three calls of leaf cost 4 each and
    // show up as the difference between inclusive and exclusive in wrapper, indirect and odd.
    const Lines functions = {"CF driver() 1 161 161 38 38", "CF wrapper() 1 12 12 8 8",  "CF leaf() 3 12 4 12 4",
                             "CF indirect() 1 14 14 10 10", "CF delayed() 1 5 5 5 5",    "CF spin() 1 19 19 19 19",
                             "CF down() 3 35 35 35 13",     "CF repeat() 1 15 15 15 15", "CF maybe() 1 10 10 10 10",
                             "CF odd() 1 13 13 9 9"};
    EXPECT_EQ(rows_after({"mcfg", "sa done", "pf driver"}), functions);
    // Marks on the instructions of a repeated block must see each of its three passes, and must
    // leave the function figures alone.
    EXPECT_THAT(rows_after({"mcfg", "malf repeat", "male slot", "sa done", "pf driver"}),
                IsSupersetOf(joined(functions, {"AL repeated 3 3 1 3 1", "AL repeated_last 3 3 1 3 1"})));
}

// Of the 19 cycles of an interrupt, the 14 outside the marked handler go to the function that it interrupts.
TEST_F(Profiler, InterruptsCountTowardsWhatTheyInterrupt)
{
    debugger.back() = build_path("tests/end_to_end/debugger/profiler/interrupts.out");
    const Lines run = {"mcfg", "sa done", "pf driver"};
    // Each of busy, maybe, sleep and critical is interrupted once. In busy that gives 22 + 5 = 27
    // inclusive, where the 22 hold the 14 cycles of the interrupt outside handler and 8 of its
    // own. The exclusive column adds up to 132.
    const Lines functions = {"CF driver() 1 132 132 20 20", "CF busy() 1 27 27 22 22",     "CF maybe() 1 30 30 25 25",
                             "CF sleep() 1 27 27 22 22",    "CF critical() 1 28 28 23 23", "CF handler() 4 20 5 20 5"};
    EXPECT_EQ(rows_after(run), functions);
    EXPECT_THAT(rows_after(joined({"male service", "malf sleep", "malf critical"}, run)),
                IsSupersetOf(joined(functions, {"AL service 4 4 1 4 1", "AL in_critical 1 1 1 1 1"})));
    // The routine's own call is a call, whatever function it has interrupted.
    EXPECT_THAT(rows_after({"male busy", "male (int)service+1", "sa done", "pf driver"}),
                testing::Contains(EndsWith(" 4 36 9 16 4")));

    // The list copies the program's path before the assignment drops the old arguments.
    debugger = {"quodb", debugger.back()};
    EXPECT_EQ(reply({"go driver", "ba done", "runb", "? clk"}), "132");
}

} // namespace
} // namespace kaldran::test
