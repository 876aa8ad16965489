// Marking, enabling, disabling and unmarking by command; the aliases; stop-points.
#include "platform/format.h"
#include "tests/end_to_end/debugger/profiler/profiler_bench.h"

namespace kaldran::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

// Accepted areas stay marked for the rows after them, so order matters. Both ends of a range
// belong to it: 0x4004 is already taken by 0x4000,0x4004. A single line may lie inside a marked
// range, and marking it twice leaves one entry.
TEST_F(Profiler, RefusesAreasWithAReason)
{
    // This replaces the fixture's map off. With the map on, memory ends at 0x7fff, so the range up
    // to 0x8001 is refused at 8000.
    start_up = "ma 0,0x8000,RAM\nma 0x809800,0x800,RAM\nmap on";
    const std::pair<std::string, std::string> cases[] = {
        {"mcre demo.c,56,60", ""},
        {"mcre demo.c,57,61", "Overlapping Range"},
        {"mcre demo.c,39,46", "Range overlaps function"},
        {"mcle demo.c,57", ""},
        {"mcle demo.c,57", ""},
        {"mcle demo.c,59", "line 59 not found"},
        {"mcle other.c,5", "File not found"},
        {"mcfm other.c", "File not found"},
        {"mcfe 0x5000", "Function not found"},
        {"mare 0x4000,0x4004", ""},
        {"mare 0x4004,0x4008", "Overlapping Range"},
        {"mare 0x7fff,0x8001", "Cannot step\nInvalid profile area at 8000"},
        {"mare 0x5000,-1", "Invalid profile area at 1000000"},
        {"male 0", ""},
        {"vac", "filename required"},
        {"@ MFXFG", ""},
        {"@ MFCXG", ""},
        {"@ MFCF", ""},
        {"@ XFCFG", ""},
        {"@ MDC", ""},
    };
    Lines commands;
    for (const auto& [command, message] : cases)
        commands.push_back(command);
    const Lines printed = replies(commands);
    // Only the text before the first run of dashes is the message. Without dashes find gives npos
    // and substr keeps the whole reply.
    for (std::size_t index = 0; index < commands.size(); ++index)
        EXPECT_EQ(trimmed(printed[index].substr(0, printed[index].find("---"))), cases[index].second)
            << commands[index];
    // The commands run again, this time followed by a save of the view, to show that the refused
    // ones left no area behind.
    EXPECT_THAT(areas_after(commands), ElementsAre("CR <demo>#56-60", "CL <demo>#57", "AR 00004000-00004004"));
}

TEST_F(Profiler, SelectsByLevelKindAndScope)
{
    const Lines marks = {"mcfm filter.c", "mclf classify", "mcre filter.c,18,19", "male main"};
    const std::pair<std::string, Lines> remaining[] = {
        {"ubag", {}},
        {"ucag", {"AL main()"}},
        {"ubam demo.c", {"CF remember()", "CF filter_step()", "CR <filter>#18-19"}},
        {"ublg", {"CF remember()", "CF filter_step()", "CR <filter>#18-19"}},
    };
    // joined() takes its first list by value, so each command meets the full set of marks. The
    // lines of classify belong to demo.c, which is why ubam demo.c removes them together with main
    // and leaves the areas of filter.c.
    for (const auto& [command, areas] : remaining)
        EXPECT_EQ(areas_after(joined(marks, {command})), areas) << command;

    EXPECT_THAT(areas_after(joined(marks, {"ucfe filter_step", "uclf classify", "uale main", "ucle filter.c,18"})),
                ElementsAre("CF remember()", "CR <filter>#18-19"));
    // Everything in filter.c is disabled, then the areas of one function are enabled again. A
    // disabled area shows a word in place of figures, while an enabled one that has not run shows
    // five zeros.
    EXPECT_THAT(rows_after({"mcfm filter.c", "mcle filter.c,7", "dcam filter.c", "ecaf filter_step"}),
                ElementsAre("CF remember() Disabled", "CL <filter>#7 Disabled", "CF filter_step() 0 0 0 0 0"));
}

// Each mark is set first in one case and second in the other, and the first is then removed. The
// survivor must still count, so taking one away may not remove what the other needs to stop at.
TEST_F(Profiler, FunctionAndLinesComeAndGoIndependently)
{
    const Lines run = {"sa exit", "pf main"};
    EXPECT_THAT(rows_after(joined({"mcle demo.c,39", "mcfe factorial", "ucle demo.c,39"}, run)),
                ElementsAre("CF factorial() 5 144 144 144 30"));
    EXPECT_THAT(rows_after(joined({"mcfe factorial", "mcle demo.c,39", "ucfe factorial"}, run)),
                ElementsAre("CL <demo>#39 4 124 124 40 10"));
    // Nothing is left to stop at but the stop-point.
    EXPECT_THAT(reply(joined({"mcfg", "mclf main", "ubag"}, run)), testing::EndsWith("Hits = 1"));
}

// Adding 0x4000 twice lists it once. sd 1 leaves both remaining entries, so the 1 is not taken as
// a position in the list. The dots in the pattern stand for address digits that depend on the
// build.
TEST_F(Profiler, ListsStopPoints)
{
    EXPECT_THAT(
        reply({"sa (int)main+5", "sa 0x4000", "sa classify", "sa 0x4000", "sd classify", "sd 1", "sl"}),
        MatchesRegex("Address  \tSymbolic Information\n[^\n]+\n0000.... main, in line 56, \"demo.c\"\n00004000"));
}

// The load drops the marks, the filter of the view and the stop-point at classify. The second pf
// main sets no stop-point of its own, so the run relies on the one at exit. pr is refused because
// the interrupted profile is gone, and the log is searched since rows_after() does not return
// replies.
TEST_F(Profiler, LoadStartsAfreshWithAStopPointAtExit)
{
    const std::string load = "load " + build_path("examples/demo.out");
    const Lines before = {"mcfg", "sa classify", "vfcfm filter.c", "vdc", "pf main", load};
    EXPECT_THAT(rows_after(joined(before, {"pr", "mcfe classify", "pf main"})),
                ElementsAre("CF classify() 1 19 19 19 19"));
    EXPECT_THAT(log(), HasSubstr("Cannot resume profile"));
}

TEST_F(Profiler, HasItsOwnCommandsAndAliases)
{
    // Maps each candidate name to whether it must exist. The loops first enter every combination
    // as false and expect() then overwrites the real ones, so the order of these steps matters.
    std::map<std::string, bool> defined = {{"@", true}};
    const auto expect = [&](std::string_view prefix, std::string_view names) {
        for (const std::string_view name : split(names, " "))
            defined[pc_format("%s%s", prefix, name)] = true;
    };
    for (const char* action : {"M", "E", "D", "U", "VF"}) {
        for (const char level : {'C', 'A', 'B'}) {
            for (const char kind : {'L', 'R', 'F', 'A'}) {
                for (const char scope : {'E', 'F', 'M', 'G'})
                    defined[pc_format("%s%c%c%c", action, level, kind, scope)] = false;
            }
        }
    }
    // These two look as if they belonged to the V family but must not exist.
    defined["VDD"] = defined["VSL"] = false;
    expect("M", "CLE CLF CRE CFE CFM CFG ALE ALF ARE");
    for (const char* action : {"E", "D", "U", "VF"}) {
        expect(action,
               "CLE CLF CLM CLG CRE CRF CRM CRG CFE CFM CFG CAF CAM CAG ALE ALF ALM ALG ARE ARF ARM ARG AAF AAM "
               "AAG BLF BLM BLG BRF BRM BRG BFM BFG BAF BAM BAG");
    }
    expect("V", "DC DI DN DE DX DA DL SC SI SN SE SX SA SD AC AA R");
    expect("A", "A D R L E");
    // Guards the table itself, as a repeated or mistyped name would change the total: 1 for @, 9
    // for M, 4 times 36 for E, D, U and VF, 17 for V and 5 for A make 176.
    ASSERT_EQ(std::ranges::count(defined, true, &std::pair<const std::string, bool>::second), 176);

    Lines questions;
    for (const auto& [name, is_alias] : defined)
        questions.push_back("alias " + name);
    const Lines answers = replies(questions);
    // The map iterates in the same sorted order as when the questions were built, so one iterator
    // can walk the answers beside it.
    auto answer = answers.begin();
    for (const auto& [name, is_alias] : defined)
        EXPECT_EQ(*answer++, pc_format(is_alias ? "\"%s\" is a command name" : "\"%s\" not aliased", name));

    // run does not exist here, while aa and al do work: the range that one adds is listed by the
    // other.
    EXPECT_THAT(replies({"run", "aa 0x10,0x20,RAM", "al"}),
                ElementsAre("Command \"RUN\" not found", "", HasSubstr("00000010")));
}

} // namespace
} // namespace kaldran::test
