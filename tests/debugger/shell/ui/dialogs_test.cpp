/*
 * Drives modal dialogs with scripted keys and mouse steps, and checks the cells drawn, the caret
 * and the answers. A modal call takes its input from the script, so script() must come before a
 * direct dlg_ or cmd_arg_dialog call, while play() is for commands typed at the COMMAND window.
 * The first fixture puts a SHOW command with two arguments into the active list, and its callback
 * writes them to a shared string that the tests read. Steps that are functions run while a dialog
 * waits, so they can see it half filled in.
 */
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/argument_dialog.h"
#include "debugger/shell/ui/dialog.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/clock.h"
#include "tests/debugger/shell/ui/scripted_screen.h"

namespace kaldran::debugger {
namespace {

using testing::HasSubstr;
using testing::Pair;

// The arguments of the last SHOW as count|name. It stays empty until the command runs, which tells
// a cancelled dialog from one that went through.
std::string ran_with;

struct ArgumentDialog : ScreenTest {
    CommandDef show = {"SHOW", "Show things", [](CommandDef& command) {
                           ran_with = pc_format("%ld|%s", command.args[0].number(), command.args[1].text);
                       }};

    ArgumentDialog()
    {
        // The count must be given but the name may be left out; a name left out reaches the
        // callback as an empty text, as in "123|".
        show.args.push_back({"Count", ARG_EXPR});
        show.args.push_back({"Window name", ARG_STRING | ARG_OPTIONAL});
        ran_with.clear();
        cmd_set_active_list({&show});
    }
};

TEST_F(ArgumentDialog, AsksForEveryArgumentAndOffersTheLastAnswers)
{
    // The label and bracket take 14 columns, so the text begins at column 7 + 14 = 21; 14 + 46 + 1
    // makes the 61 columns read below.
    const std::string dots(46, '.');
    play({"show\r",
          [&] {
              EXPECT_EQ(text_at(8, 5, 13), "╔Show things═");
              EXPECT_EQ(text_at(10, 7, 61), " Count       [" + dots + "]");
              EXPECT_EQ(text_at(13, 53, 19), "<< OK >>  <Cancel> ");
          },
          "6*7\t100%s\r"});
    EXPECT_EQ(ran_with, "42|100%s");
    EXPECT_EQ(win_count(), 1);

    // The old count 6*7 is offered with the caret on its first character, and typing overwrites: 5
    // makes it 5*7, which is 35.
    play({"show\r", [] { EXPECT_EQ(text_at(11, 20, 8), "[100%s.."); }, "5", alt('O')});
    EXPECT_EQ(ran_with, "35|100%s");
}

TEST_F(ArgumentDialog, StaysOpenOnAnEmptyOrBadAnswer)
{
    const auto focus_on_count = [] { EXPECT_THAT(caret(), Pair(10, 21)); };
    // Enter with no count, or with the unfinished 1+, puts the caret back at the start of Count.
    // Control+K clears the field; without it, 2 would replace just the 1 and leave 2+.
    play({"show\r", "\tname\r", focus_on_count, "1+\t\r", focus_on_count, control_key('K'), "2\r"});
    EXPECT_EQ(ran_with, "2|name");
}

TEST_F(ArgumentDialog, CancelRunsNothing)
{
    // In the last way, the press at row 20 lies outside the dialog and must not end it; the click
    // on Cancel does.
    const std::vector<Step> ways[] = {
        {"1", kKeyEscape},
        {function_key(4)},
        {"1", alt('A')},
        {kKeyShiftTab, kKeyEnter},
        {left_down(20, 2), buttons_up(20, 2), left_down(13, 64), buttons_up(13, 64)},
    };
    for (const auto& way : ways) {
        script(way);
        EXPECT_FALSE(cmd_arg_dialog(show));
        EXPECT_EQ(ran_with, "");
    }
}

TEST_F(ArgumentDialog, ClickingFromFieldToFieldKeepsTheirTexts)
{
    // Arguments on the line need no dialog, yet they become the last answers that the dialog below
    // offers.
    cmd_execute("show 12,abc");
    // A click at column 30 puts the caret at the start of the text, not under the mouse, so X
    // replaces the a of abc.
    script({left_down(10, 30), buttons_up(10, 30), left_down(11, 30), buttons_up(11, 30), "X", left_down(13, 55),
            buttons_up(13, 55)});
    cmd_run_by_name("SHOW");
    EXPECT_EQ(ran_with, "12|Xbc");
}

TEST_F(ArgumentDialog, WorksOnAScreenThatCutsItOff)
{
    resize_screen({.rows = 5, .columns = 20});
    // 1, 2 and 3 fill the field, then 4, 5 and 6 replace one another in its last column.
    play({"show\r", "123456\tunseen\r"});
    EXPECT_EQ(ran_with, "126|unn") << "three columns of each field are left, and the last is overwritten";
}

TEST_F(ArgumentDialog, AResizeKeepsTheDialogAndTheTextBeingTyped)
{
    const auto resize = [] {
        resize_screen({.rows = 30, .columns = 100});
        EXPECT_EQ(text_at(10, 7, 16), " Count       [12");
        EXPECT_EQ(text_at(13, 53, 8) + text_at(29, 95, 5), "<< OK >>▒▒▒▒▒");
    };
    // The resize comes between two keys for the same field, and 3 must still land behind 12.
    play({"show\r", "12", resize, "3\r"});
    EXPECT_EQ(ran_with, "123|");
}

TEST_F(ArgumentDialog, APlainAnswerKeepsItsCommas)
{
    // Enter on the empty field does not end the dialog, so the second step is still taken.
    script({"\r", "1, 2;3\r"});
    EXPECT_EQ(dlg_ask_text("STDIN input buffer", "Input"), "1, 2;3");
    script({kKeyEscape});
    EXPECT_EQ(dlg_ask_text("STDIN input buffer", "Input"), std::nullopt);
}

using Dialogs = ScreenTest;

TEST_F(Dialogs, EveryKindOfControlIsDrawnAndWorks)
{
    constexpr DlgState kStop = kDlgTabStop | kDlgFocusable;
    // Places are row, column, height and width from the inside of the frame: with the dialog at
    // row 1, column 40, the check box at {4, 0} is drawn at row 6, column 41. Fast has no tab
    // stop, as the arrow keys move within the radio group.
    const DlgControlTemplate controls[] = {
        {20, DlgType::GroupBox, kDlgNeverFocused, "Speed", {0, 0, 4, 12}},
        {21, DlgType::RadioButton, kStop | kDlgGroupStart | kDlgChecked, "&Slow", {1, 1, 1, 8}},
        {22, DlgType::RadioButton, kDlgFocusable, "&Fast", {2, 1, 1, 8}},
        {23, DlgType::CheckBox, kStop | kDlgGroupStart, "&Loud", {4, 0, 1, 8}},
        {24, DlgType::Edit, kStop, "N", {5, 0, 1, 9}},
        {25, DlgType::MultiLineEdit, kDlgNeverFocused, ">", {6, 0, 2, 6}},
        {kDlgOk, DlgType::PushButton, kStop | kDlgGroupStart | kDlgChecked, "&OK", {8, 0, 1, 6}},
    };
    // Set by the callback, so that a step of the script can reach the open dialog.
    TextWindow* dialog = nullptr;
    const auto callback = [&](TextWindow& window, DlgEvent event, int id) {
        dialog = &window;
        if (event == DlgEvent::Init)
            dlg_set_text(window, 25, "ab\ncdefghijklmnop");
        if (id != kDlgOk)
            return 0;
        const std::optional<EvalValue> number = dlg_get_value(window, 24);
        if (!number) {
            // The dialog stays open after this, and the next text overwrites 2 3 with 2+3.
            dlg_error(&window, 24, "Bad number");
            return 0;
        }
        // Packs three answers into one number: radio button 22, Loud checked and 2+3 give 2200 +
        // 10 + 5 = 2215.
        const int result =
            dlg_radio_value(window, 21) * 100 + (dlg_is_checked(window, 23) ? 10 : 0) + static_cast<int>(number->value);
        dlg_close(window);
        return result;
    };
    // Down goes to Fast, Down again wraps to Slow, and Up wraps back to Fast.
    script({
        kKeyDown,
        kKeyDown,
        kKeyUp,
        kKeyTab,
        " ",
        [&] {
            EXPECT_EQ(text_at(2, 41, 12), "┌Speed─────┐");
            EXPECT_EQ(text_at(3, 42, 7) + text_at(4, 42, 7) + text_at(6, 41, 7), "( )Slow(*)Fast[X]Loud");
            // The label takes a cell of the first line, and the second line is cut after six
            // characters.
            EXPECT_EQ(text_at(8, 41, 7) + text_at(9, 41, 7), ">ab    cdefgh ");
            dlg_disable(*dialog, 23, 24);
            EXPECT_EQ(text_at(6, 41, 3) + text_at(7, 41, 9), "[ ]N[N/A   ]");
        },
        "l", // disabled
        [&] {
            // The focus has left the disabled check box for OK. Enabling brings back the check
            // mark, which the l must not have changed.
            EXPECT_THAT(caret(), Pair(10, 43));
            dlg_enable(*dialog, 23, 24);
        },
        kKeyShiftTab,
        "2 3\r",
        [] { EXPECT_EQ(last_message(), "Bad number"); },
        "2+3\r",
    });
    EXPECT_EQ(dlg_run("Test", {1, 40, 11, 20}, controls, callback), 2215);
}

TEST_F(Dialogs, APushButtonFlashesThreeTimesForThreeClockTicksEach)
{
    const DlgControlTemplate controls[] = {
        {kDlgOk, DlgType::PushButton, kDlgTabStop | kDlgFocusable | kDlgChecked, "&OK", {0, 0, 1, 6}},
    };
    const auto close = [](TextWindow& window, DlgEvent /*event*/, int id) {
        if (id == kDlgOk)
            dlg_close(window);
        return 1;
    };
    // The clock goes on by a tick at each look, and notes how the button looks then.
    struct Look {
        Attribute button;
        std::uint32_t first_tick;
        std::uint32_t last_tick;
    };
    std::vector<Look> looks;
    std::uint32_t now = 0;
    set_tick_source([&] {
        const Attribute button = attribute_at(2, 42); // its hot letter
        // Successive looks with the same attribute are merged, so one entry spans the ticks from
        // the first of them to the last.
        if (looks.empty() || looks.back().button != button)
            looks.push_back({button, now, now});
        looks.back().last_tick = now;
        return now++;
    });
    script({"\r"});
    EXPECT_EQ(dlg_run("Test", {1, 40, 3, 12}, controls, close), 1);
    // The source above refers to locals of this test, so it must be replaced before they go.
    set_tick_source([] { return 0U; });

    // Three flashes, each lit and then plain, make six entries.
    ASSERT_EQ(looks.size(), 6U);
    for (std::size_t flash = 0; flash < looks.size(); ++flash) {
        EXPECT_EQ(looks[flash].button, scr_color(flash % 2 == 0 ? MENU_HICMD : MENU_CMD)) << flash;
        EXPECT_GE(looks[flash].last_tick - looks[flash].first_tick, 3U) << flash;
    }
}

TEST_F(Dialogs, AChoiceIsMadeByKeyOrClickAndMayBeDeclined)
{
    std::vector<std::string> rows;
    for (int number = 1; number <= 15; ++number)
        rows.push_back(pc_format("overloaded(type%02d)", number));

    script({[] { EXPECT_THAT(whole_screen(), HasSubstr("║10: overloaded(type10) ")); }, function_key(6), kKeyPageDown,
            kKeyDown, function_key(9)});
    EXPECT_EQ(dlg_choose("Symbol Disambiguation", rows), 11U);
    // The press outside the list is ignored, and a click on a row chooses it without Enter.
    script({left_down(20, 2), buttons_up(20, 2), left_down(8, 40), buttons_up(8, 40)});
    EXPECT_EQ(dlg_choose("Symbol Disambiguation", rows), 1U);
    script({function_key(4)});
    EXPECT_EQ(dlg_choose("Symbol Disambiguation", rows), std::nullopt);
    EXPECT_EQ(win_count(), 1);
}

} // namespace
} // namespace kaldran::debugger
