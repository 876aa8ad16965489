// The profiler on a terminal: its menus, the clicks in the code windows, the PROFILE window, and Esc.
#include "tests/end_to_end/debugger/profiler/profiler_bench.h"
#include "tests/support/screen_fixture.h"

namespace kaldran::test {
namespace {

using namespace keys;
using testing::AssertionResult;

// Screen attributes have the foreground in the low four bits and the background in the high four.
// These are all on black: grey, bright white, red and green.
constexpr std::uint8_t kRow = 0x07, kCurrentRow = 0x0F, kDisabled = 0x04, kEnabledMark = 0x02;
constexpr std::uint8_t kPlainText = 0x07, kMarkedText = 0x0F;

class ProfilerScreen : public ScreenFixture {
protected:
    // The start-up commands have to be on disk before the debugger starts, and no key may be typed
    // until the program is loaded, which "Done" tells.
    void SetUp() override
    {
        bench.write("init.cmd", "map off\n");
        terminal.emplace(bench, CommandLine{"quodbw", "-profile", build_path("examples/demo.out")});
        ASSERT_TRUE(shows("Done"));
    }

    // However many blanks stand between the words.
    bool has(std::string_view text) const override { return squeezed(screen().text()).find(text) != std::string::npos; }

    // The keys are sent as a terminal would send them: "\033" and a letter opens a menu, "\t" goes
    // to the next field and "\r" enters. The result should be a text that was not on the screen
    // before, or the wait proves nothing.
    AssertionResult typing(std::string_view keys, std::string_view result)
    {
        terminal->type(keys);
        return shows(result);
    }

    // The text to click has to be drawn before its place can be looked up, so a missing one is
    // reported as a failure of its own. It is matched with its blanks as drawn, whereas the result
    // is compared with blanks squeezed.
    AssertionResult clicking(std::string_view text, std::string_view result, MouseButton button = MouseButton::Left)
    {
        if (AssertionResult found = until([&] { return screen().shows(text); }); !found)
            return found;
        terminal->click(place_of(text), button);
        return shows(result);
    }
};

TEST_F(ProfilerScreen, MenusMarkRunAndSave)
{
    // The letters typed after "\033" are those of the command, so the menus reach mcre, mcfg, dcfe
    // and the rest by the same spelling.
    ASSERT_TRUE(shows("Stop-points"));
    ASSERT_TRUE(typing("\033m", "Asm level >"));
    EXPECT_FALSE(has("Both levels"));
    ASSERT_TRUE(typing("cr", "Explicitly"));
    // A range can only be marked explicitly, so the wider choices must be missing from its menu.
    EXPECT_FALSE(has("in one") || has("Globally") || has("All areas"));
    ASSERT_TRUE(typing("e", "Enter Line Range"));
    ASSERT_TRUE(typing("demo.c\t62\t66\rwin PROFILE\r", "CR <demo>#62-66 0"));
    ASSERT_TRUE(typing("\033mcfg", "CF remember() 0"));

    ASSERT_TRUE(typing("\033d", "Both levels>"));
    ASSERT_TRUE(typing("cfe", "Enter Function Name"));
    ASSERT_TRUE(typing("classify\r", "CF classify() Disabled"));
    // An empty field runs nothing.
    ASSERT_TRUE(typing("\033ubaf", "Enter Function Name"));
    terminal->type(kEnter);
    ASSERT_TRUE(lacks("Enter Function Name"));

    // The quick run gives the range the same 1142 and 144 as a full run does, and the menu opened
    // next must not offer the exclusive columns that it has no figures for.
    ASSERT_TRUE(typing("\033saexit\r\033pqmain\r", "CR <demo>#62-66 8 1142 144"));
    ASSERT_TRUE(typing("\033vd", "Inclusive Max"));
    EXPECT_FALSE(has("Exclusive"));
    // There are 30 entries in all, 5 + 1 + 8 + 8 for the functions still enabled and 8 for the
    // range, so factorial has 5 of 30, cut down to 16%.
    ASSERT_TRUE(typing("c", "CF factorial() 5 16%"));
    ASSERT_TRUE(typing("\033vac", "Save Current Data View to File"));
    // The quotes keep the semicolon inside the name. The saved file draws its bars with "=" where
    // the screen has a line-drawing character.
    ASSERT_TRUE(typing("\"view;1.txt\"\r", "saved to"));
    EXPECT_THAT(squeezed(bench.read("view;1.txt")), testing::HasSubstr("CF factorial() 5 16% ="));
    ASSERT_TRUE(typing("\033vr", "CF factorial() 5 144 144"));
}

TEST_F(ProfilerScreen, ClicksPickSourceAreas)
{
    // The file window is enlarged so that all of factorial is in view and every line can be
    // clicked without scrolling.
    ASSERT_TRUE(typing("func factorial\rwin FILE\rmove 0,1,80,18\r", "return result"));
    // A click on the line that names a function picks the whole function, while clicks on other
    // lines pick lines or ranges.
    ASSERT_TRUE(clicking("int factorial", "Fe> int factorial"));
    EXPECT_TRUE(shows_in("Fe>", kEnabledMark));
    // A line without code picks nothing, and leaves the function above it alone.
    terminal->click(place_of("int result"));
    ASSERT_TRUE(clicking("calls++", ">> calls++"));
    EXPECT_TRUE(has("Fe> int factorial"));
    // A pick that waits for its end marks no area yet.
    EXPECT_TRUE(shows_in("calls++", kPlainText));
    // The second click on the same line closes the pick as a single line. Further clicks switch it
    // between enabled and disabled, and the right button removes it, which brings the line number
    // back.
    ASSERT_TRUE(clicking("calls++", "Le> calls++"));
    EXPECT_TRUE(shows_in("calls++", kMarkedText));
    ASSERT_TRUE(clicking("calls++", "Ld> calls++"));
    EXPECT_TRUE(shows_in("Ld>", kDisabled));
    ASSERT_TRUE(clicking("calls++", "0036 calls++", MouseButton::Right));

    // A range may be picked from its end.
    ASSERT_TRUE(clicking("return result", ">> return result"));
    ASSERT_TRUE(clicking("if (n <= 1)", "Re> if (n <= 1)"));
    EXPECT_TRUE(shows("<< return result"));

    // The stop-point lies inside the range that was just picked. It may be added there, but a new
    // pick must not begin on it.
    ASSERT_TRUE(clicking("return 1", "* return 1", MouseButton::Right));
    ASSERT_TRUE(clicking("return 1", "No ranges allowed at Stoppoint"));
    // Line 37 five times, and four times the part of line 39 up to its call.
    ASSERT_TRUE(typing("pf main\r", "CR <demo>#37-40 5 82 0 58 0"));
}

TEST_F(ProfilerScreen, ClicksPickInstructions)
{
    // The same gestures on instructions. The range is switched off by a click on its last
    // instruction and on again by one on its first.
    ASSERT_TRUE(typing("dasm classify\rwin DISASSEMBLY\r", "CMPF"));
    ASSERT_TRUE(clicking("LDF", ">> LDF"));
    ASSERT_TRUE(clicking("CMPF", "<< CMPF"));
    EXPECT_TRUE(shows("Re> LDF"));
    ASSERT_TRUE(clicking("CMPF", "Rd> LDF"));
    ASSERT_TRUE(clicking("LDF", "Re> LDF"));
    ASSERT_TRUE(clicking("BGE", ">> BGE"));
    EXPECT_TRUE(shows_in("BGE", kPlainText));
    // With a pick pending, the right button only cancels it. It takes another right click to set
    // the stop-point.
    terminal->click(place_of("BGE"), MouseButton::Right);
    ASSERT_TRUE(lacks(">> BGE"));
    ASSERT_TRUE(clicking("BGE", "* BGE", MouseButton::Right));
    ASSERT_TRUE(clicking("BGE", "No areas allowed on Stoppoint"));
    // The run halts at BGE, so the range has been passed just once, with one cycle for LDF and one
    // for CMPF.
    ASSERT_TRUE(typing("pf main\r", " 1 2 2 2 2"));
}

TEST_F(ProfilerScreen, WindowScrollsAndChangesItsColumn)
{
    ASSERT_TRUE(typing("mclf main\rsa exit\rpf main\r", "CL <demo>#56 1 152 152 8 8"));
    EXPECT_TRUE(shows_in("CL <demo>#56", kCurrentRow));
    terminal->type(kDown);
    EXPECT_TRUE(shows_in("CL <demo>#57", kCurrentRow));
    EXPECT_TRUE(shows_in("CL <demo>#56", kRow));
    terminal->type(kEnd);
    ASSERT_TRUE(shows_in("CL <demo>#75", kCurrentRow));
    EXPECT_TRUE(lacks("#56") && shows("Area Name"));
    ASSERT_TRUE(typing("vac view.txt\r", "saved to"));
    EXPECT_THAT(bench.read("view.txt"), testing::HasSubstr("#56"));
    terminal->type(kHome);
    ASSERT_TRUE(shows_in("CL <demo>#56", kCurrentRow));

    ASSERT_TRUE(clicking("Area Name", "CL <demo>#61 9 19% ═"));
    ASSERT_TRUE(clicking("Area Name", "CL <demo>#57 1365 36% ═"));
    ASSERT_TRUE(clicking("Area Name", "Area Name Count ▲", MouseButton::Right));

    // A right click on an area's row brings its source line up in the file window.
    terminal->click(place_of("<demo>#70"), MouseButton::Right);
    ASSERT_TRUE(typing("win FILE\r", "Le> summary.level = classify"));
}

TEST_F(ProfilerScreen, AnAreaRowStopsAfterAHundredColumns)
{
    terminal.emplace(bench, CommandLine{"quodbw", "-profile", "-bw132", build_path("examples/demo.out")}, 25, 132);
    ASSERT_TRUE(shows("Done"));
    ASSERT_TRUE(typing("mcfe main\rwin PROFILE\rmove 0,1,132,17\r", "CF main() 0"));
    // Column 0 is the window's frame, so the highlighted row runs from column 1 to column 100, and
    // the next cell has the plain colour although the window is wider.
    const CellPosition row = place_of("CF main()");
    ASSERT_TRUE(until([&] { return screen().attribute({row.row, 1 + 99}) == kCurrentRow; }));
    EXPECT_EQ(screen().attribute({row.row, 1 + 100}), kRow);
}

TEST_F(ProfilerScreen, SmallestWindowKeepsItsHeaderWhileScrolling)
{
    // At this height there is room for one area, so a page down must move by one row.
    ASSERT_TRUE(typing("mclf factorial\rwin PROFILE\rsize 60,3\r", "CL <demo>#36"));
    ASSERT_TRUE(lacks("#37"));
    ASSERT_TRUE(typing(kPageDown, "CL <demo>#37"));
    ASSERT_TRUE(typing("size 60,8\r", "CL <demo>#41"));
    ASSERT_TRUE(clicking("▲", "CL <demo>#36"));
    // The header must stand directly above the first area again, and not have scrolled away with
    // the rows.
    EXPECT_EQ(place_of("Area Name").row + 1, place_of("#36").row);
}

TEST_F(ProfilerScreen, EscapeEndsARunThatCanBeResumed)
{
    // With no stop-point the run goes on after the program has ended, until a key halts it. The
    // window is brought up to date meanwhile, and a click on its header is served too.
    ASSERT_TRUE(typing("win COMMAND\rmove 0,14,80,11\rmcfe main\rpf main,1\r", "Warning: No profile stoppoints"));
    ASSERT_TRUE(shows("CF main() 1 "));
    ASSERT_TRUE(clicking("Area Name", "CF main() 1 100%"));
    ASSERT_TRUE(typing(kEscape, "User halt"));
    ASSERT_TRUE(shows("Run Cycles"));
    // The halted run can go on to a new stop-point. The address shown, 0x106, is one past exit.
    ASSERT_TRUE(typing("cls\rsa (int)exit+1\rpr 1\r", "Stop Point = 00000106"));
}

} // namespace
} // namespace kaldran::test
