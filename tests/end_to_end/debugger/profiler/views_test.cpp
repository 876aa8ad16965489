// Columns, orders, filters and the saved files. The figures are explained in run_test.cpp.
#include "tests/end_to_end/debugger/profiler/profiler_bench.h"

namespace kaldran::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

// Marking with mcfg puts all five functions in view, and view commands are joined on after the
// run.
const Lines kFunctionsRun = {"mcfg", "sa exit", "pf main"};

// The longest bar has 37 characters. The others are in proportion to the largest value shown and
// are cut down: 5 of 8 gives 23, and 1 of 8 gives 4.
std::string bar(std::size_t length)
{
    return std::string(length, '=');
}

TEST_F(Profiler, OneColumnHasSharesAndBars)
{
    // Of 23 entries, the most being 8; of 3788 cycles, the most being 576.
    EXPECT_THAT(rows_after(joined(kFunctionsRun, {"vdc"})),
                ElementsAre("CF filter_step() 8 34% " + bar(37), "CF remember() 8 34% " + bar(37),
                            "CF factorial() 5 21% " + bar(23), "CF classify() 1 4% " + bar(4),
                            "CF main() 1 4% " + bar(4)));
    // Shares are of the run's 3788 cycles even though factorial is disabled: main's 293 is 7% of
    // that, but would be 8% of the 3644 that are left. An area never reached shows 0% without a
    // bar, and a disabled one comes last.
    EXPECT_THAT(rows_after(joined(kFunctionsRun, {"dcfe factorial", "mcle demo.c,46", "vde"})),
                ElementsAre("CF filter_step() 576 15% " + bar(37), "CF remember() 384 10% " + bar(24),
                            "CF main() 293 7% " + bar(18), "CF classify() 19 <1% =", "CL <demo>#46 0 0%",
                            "CF factorial() Disabled"));
    // Unmarking main takes the 3788 row away, so the scale is made anew from the rows that remain,
    // and filter_step gets the full bar.
    EXPECT_EQ(rows_after(joined(kFunctionsRun, {"vdi", "ucfe main"})).front(), "CF filter_step() 960 25% " + bar(37));
    // Before any run the total is zero, and the share must still come out as 0%.
    EXPECT_THAT(rows_after({"mcfe main", "vdi"}), ElementsAre("CF main() 0 0%"));
    EXPECT_THAT(rows_after({"male 0x4000", "vda"}), ElementsAre("AL 00004000 00004000"));
}

TEST_F(Profiler, SortsByEachColumn)
{
    const std::string main = "CF main()", step = "CF filter_step()", remember = "CF remember()",
                      factorial = "CF factorial()", classify = "CF classify()";
    // Unless another order is asked for, the areas come by address, and this is how the five
    // functions lie in memory.
    const Lines by_address = {factorial, classify, main, remember, step};
    // Each pair has the view commands and the order they must give. Numbers go from large to
    // small: by largest inclusive entry that is 3788, 144, 120, 48, 19. Equal counts come out
    // alphabetically here, filter_step before remember with 8 each. In the seventh pair vsd
    // returns to the order of the column on display, and in the last vr undoes the filter, the
    // column and the order together.
    const std::pair<Lines, Lines> orders[] = {
        {{"vsc"}, {step, remember, factorial, classify, main}},
        {{"vsi"}, {main, step, remember, factorial, classify}},
        {{"vsn"}, {main, factorial, step, remember, classify}},
        {{"vse"}, {step, remember, main, factorial, classify}},
        {{"vsx"}, {main, step, remember, factorial, classify}},
        {{"vdc", "vsa"}, by_address},
        {{"vsa", "vdn", "vsd"}, {main, factorial, step, remember, classify}},
        {{"vdx", "vdl"}, by_address},
        {{"@ vsl"}, {classify, factorial, step, main, remember}},
        {{"vfcfm filter.c", "vdc", "vsi", "vr"}, by_address},
    };
    for (const auto& [commands, order] : orders)
        EXPECT_EQ(areas_after(joined(kFunctionsRun, commands)), order) << commands.back();
}

TEST_F(Profiler, FiltersTheView)
{
    // The marks cover both levels and all three kinds of area, spread over two source files, so
    // that each filter has something to leave out.
    const Lines marks = {"mcfe main", "mcle demo.c,56", "mcre demo.c,57,60", "mcfe remember", "male classify"};
    // The filters narrow by level, kind, source file, enclosing function or a single area. A
    // filter outlasts the command that set it: in the last pair mcfg marks all functions
    // afterwards, but only those of filter.c appear.
    const std::pair<Lines, Lines> filters[] = {
        {{"vfaag"}, {"AL classify()"}},
        {{"vfblg"}, {"AL classify()", "CL <demo>#56"}},
        {{"vfcfm filter.c"}, {"CF remember()"}},
        {{"vfcaf main"}, {"CF main()", "CL <demo>#56", "CR <demo>#57-60"}},
        {{"vfcre demo.c,57"}, {"CR <demo>#57-60"}},
        {{"vfcfe main"}, {"CF main()"}},
        {{"vfale classify"}, {"AL classify()"}},
        {{"vfcfm filter.c", "mcfg"}, {"CF remember()", "CF filter_step()"}},
    };
    for (const auto& [commands, areas] : filters)
        EXPECT_EQ(areas_after(joined(marks, commands)), areas) << commands.front();
}

TEST_F(Profiler, SavesEveryView)
{
    // A quick run is saved, so the file goes from the largest inclusive entry straight to the
    // addresses, without any exclusive sections.
    EXPECT_EQ(reply({"mcfe classify", "sa exit", "pq main", "vaa All.txt"}), "All view data saved to: \"All.txt\"");
    const std::string saved = read("All.txt");
    EXPECT_THAT(saved, ContainsRegex("^Program Name:   .*demo.out\n"
                                     "Start Address:  0000.... main, at line 50, \"demo.c\"\n"
                                     "Stop Address:   0000....  \texit\n"
                                     "Run Cycles:     3788\nProfile Cycles: 3788\nBP Hits:        3\n\n\n\\*{75}\n"));
    const std::string rule = std::string(75, '*') + "\n";
    // Every section starts with the rule and its own header. With one area the bar is at full
    // length whatever its share, even for the 19 cycles that are less than 1% of 3788.
    EXPECT_THAT(saved, HasSubstr(rule +
                                 "     Area Name               Count  Inclusive   Incl-Max \n"
                                 "CF classify()                   1         19         19 \n\n" +
                                 rule +
                                 "     Area Name               Count \n"
                                 "CF classify()                   1 100% " +
                                 bar(37) + "\n\n" + rule +
                                 "     Area Name           Inclusive \n"
                                 "CF classify()                  19  <1% " +
                                 bar(37) + "\n\n" + rule +
                                 "     Area Name            Incl-Max \n"
                                 "CF classify()                  19  <1% " +
                                 bar(37) + "\n\n" + rule + "     Area Name             Address\n"));
}

TEST_F(Profiler, FailedSaveKeepsTheOldFile)
{
    // The folder does not exist, so the save fails on opening and not on writing.
    EXPECT_EQ(reply({"vac missing/view.txt"}), "Cannot open file: \"missing/view.txt\"");

    // Marking each instruction of main makes the text of all views longer than the limit below.
    const Lines commands = {"malf main", "vaa view.txt"};
    write("view.txt", "as it was");
    file_size_limit = 8192;
    EXPECT_EQ(reply(commands), "Cannot write file: \"view.txt\"");
    // The write broke off part of the way, so the old content can only survive if the named file
    // is not touched before the save is complete.
    EXPECT_EQ(read("view.txt"), "as it was");
}

} // namespace
} // namespace kaldran::test
